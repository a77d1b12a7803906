// The game inside one DOSBox may change while the DOS trainers stay
// attached to the same DOSBox process: what the trainer did belongs to the
// DOS game it did it in. The journal goes with the game, and SWD1's kept
// cheats come back only into a game that shows SWD1's signs.

#include "DosBoxFixture.h"

#include "trainers/dos/Swd1Trainer.h"
#include "trainers/dos/Swd2Trainer.h"

#include <functional>

namespace kelvane::testing {
namespace {

constexpr std::uint32_t kSwd2MarkAt = 0x119D2;
const std::string kSwd2Mark("\xB0\x67\xC2\xDC\xB5\x55\xAE\xB1\xA1\x40\xA1\x40\0", 13); // 迷蹤猴拳　　
constexpr std::uint32_t kSwd2StateWord = 0x1369A;
constexpr std::uint32_t kSwd2wMarkAt = 0x3D2E6;
const std::string kSwd2wMark("\xBB\xC8\xB6\xF4\xA1\x40"); // 銀塊
constexpr std::uint32_t kSwd1Status = 0x1E54F + 30;       // the first character's 状态
constexpr std::uint32_t kSwd1HealthMax = 0x1E54F + 22;    // and 体力 maximum

class DosGameChangeTest : public DosBoxFixture {
  protected:
    void Fresh() {
        swd1.reset();
        swd2.reset();
        owner.reset();
        SetUp();
        owner = ui::CreateForm(ui::WindowSpec{}, nullptr);
    }
    void OpenSwd1() {
        swd1 = std::make_unique<Swd1Trainer>(*owner, host);
        sim::AdvanceClock(2000);
    }
    void OpenSwd2() {
        swd2 = std::make_unique<Swd2Trainer>(Swd2Game(), *owner, host);
        sim::AdvanceClock(2000);
    }
    void PokeSwd2Game() {
        PokeGameBytes(kSwd2MarkAt, kSwd2Mark);
        PokeGame16(kSwd2StateWord, 70);
    }
    void ClearMarks() {
        PokeGameBytes(kSwd2MarkAt, std::string(kSwd2Mark.size(), '\0'));
        PokeGameBytes(kSwd2wMarkAt, std::string(kSwd2wMark.size(), '\0'));
    }
    TrainerWindow& Trainer() {
        if (swd1)
            return *swd1;
        return *swd2;
    }

    TestHost host;
    std::unique_ptr<ui::Form> owner;
    std::unique_ptr<Swd1Trainer> swd1;
    std::unique_ptr<Swd2Trainer> swd2;
};

// An act journaled in one game, then the game in DOSBox changes (or only
// seems to, in a battle that overwrites SWD2's text): "撤销" is there as
// long as the game is the same, and gone once another game runs.
TEST_F(DosGameChangeTest, TheJournalGoesWithTheGameInsideDosBox) {
    struct Case {
        const char* what;
        std::function<void()> startGame;
        std::function<void()> open;
        int box; // a value typed into it is journaled
        std::function<void()> change;
        bool anotherGame;
    };
    const Case cases[] = {
        {"SWD1, SWD2 started in the same DOSBox", [this] { PokeSwd1Game(); }, [this] { OpenSwd1(); },
         swd1::kFirstField + swd1::kLevelWord, [this] { PokeSwd2Game(); }, true},
        {"SWD1, SWD2W started in the same DOSBox", [this] { PokeSwd1Game(); }, [this] { OpenSwd1(); },
         swd1::kFirstField + swd1::kLevelWord, [this] { PokeGameBytes(kSwd2wMarkAt, kSwd2wMark); }, true},
        {"SWD1, left for the DOS prompt", [this] { PokeSwd1Game(); }, [this] { OpenSwd1(); },
         swd1::kFirstField + swd1::kLevelWord, [this] { PokeGame16(kSwd1HealthMax, 0); }, true},
        {"SWD1, going on", [this] { PokeSwd1Game(); }, [this] { OpenSwd1(); },
         swd1::kFirstField + swd1::kLevelWord, [this] { PokeGame16(kSwd1Status, 1); }, false},
        {"SWD2, SWD2W started in the same DOSBox", [this] { PokeSwd2Game(); }, [this] { OpenSwd2(); },
         swd2::kFirstField + swd2::kLevelField,
         [this] {
             ClearMarks();
             PokeGameBytes(kSwd2wMarkAt, kSwd2wMark);
         },
         true},
        {"SWD2, its text overwritten in a battle", [this] { PokeSwd2Game(); }, [this] { OpenSwd2(); },
         swd2::kFirstField + swd2::kLevelField,
         [this] {
             ClearMarks();
             PokeGame16(kSwd2StateWord, 3);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        StartDosBox();
        c.startGame();
        c.open();
        sim::UserType(Trainer().form(), c.box, "5");
        ASSERT_EQ(Trainer().journal().size(), 1u);
        c.change();
        sim::AdvanceClock(3000);
        EXPECT_EQ(Trainer().journal().empty(), c.anotherGame);
    }
}

// 回复健康 kept with "游戏重开后恢复修改": it comes back into SWD1 only,
// never into another game DOSBox runs, and the status line says why not.
TEST_F(DosGameChangeTest, Swd1KeptCheatsComeBackOnlyIntoAGameShowingSwd1sSigns) {
    struct Case {
        const char* what;
        std::function<void()> startGame;
    };
    const Case cases[] = {
        {"SWD2", [this] { PokeSwd2Game(); }},
        {"SWD2W", [this] { PokeGameBytes(kSwd2wMarkAt, kSwd2wMark); }},
        {"SWD2 beside SWD1's records",
         [this] {
             PokeSwd1Game();
             PokeSwd2Game();
         }},
        {"nothing loaded yet", [] {}},
        {"records that are no records",
         [this] {
             PokeSwd1Game();
             PokeGame16(kSwd1Status + 0x20, 0x4000);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        StartDosBox();
        PokeSwd1Game();
        OpenSwd1();
        ui::Form& form = swd1->form();
        sim::UserClick(form, swd1::kRestoreOption);
        sim::UserClick(form, swd1::kCheatStatus);
        ASSERT_TRUE(form.Checked(swd1::kCheatStatus));
        swd1.reset();
        sim::EndProcess(dosbox);

        StartDosBox();
        c.startGame();
        PokeGame16(kSwd1Status, 3); // what the cheat would zero
        OpenSwd1();
        sim::AdvanceClock(2000);
        ui::Form& again = swd1->form();
        EXPECT_FALSE(again.Checked(swd1::kCheatStatus));
        EXPECT_EQ(PeekGame16(kSwd1Status), 3);
        EXPECT_EQ(again.Text(swd1::kStatusLabel), "DOSBOX已经运行，但游戏看来不是轩辕剑壹，没有恢复修改");

        // SWD1 started in the same DOSBox: now it comes back.
        ClearMarks();
        PokeSwd1Game();
        PokeGame16(kSwd1Status, 3);
        sim::AdvanceClock(2500);
        EXPECT_TRUE(again.Checked(swd1::kCheatStatus));
        EXPECT_EQ(PeekGame16(kSwd1Status), 0);
        EXPECT_EQ(again.Text(swd1::kStatusLabel), "DOSBOX已经运行");
    }
}

} // namespace
} // namespace kelvane::testing
