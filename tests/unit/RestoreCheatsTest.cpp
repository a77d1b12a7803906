// "游戏重开后恢复修改": with the option checked, the cheats that were on come
// back when the trainer finds its game again (a game started anew, or a
// window or Kelvane opened again), as clicks would bring them: only on a
// verified game, refused where a click would be refused, with one sound for
// the whole set, and kept across runs in the profile folder.

#include "DosBoxFixture.h"
#include "Swd3wFixture.h"
#include "Swd4Fixture.h"
#include "Swd5Fixture.h"
#include "SwdcfFixture.h"

#include "launcher/CodePatch.h"
#include "launcher/PlayerKeys.h"
#include "trainers/dos/Swd1Trainer.h"
#include "trainers/swd4/Swd4bTrainer.h"
#include "trainers/swd4/Swd4bWindow.h"

#include <gtest/gtest.h>

#include <functional>

namespace kelvane::testing {
namespace {

// One trainer with its simulated game, as the table below drives it.
class RestoreGame {
  public:
    virtual ~RestoreGame() = default;
    virtual void Begin() = 0; // a fresh system, no game, no trainer
    virtual void End() = 0;
    virtual void StartGame() = 0;
    virtual void EndGame() = 0;
    // The trainer opened; it attaches at its next ticks.
    virtual void OpenTrainer() = 0;
    virtual void CloseTrainer() = 0;
    virtual TrainerWindow& Trainer() = 0;
    ui::Form& Form() { return Trainer().form(); }

    int cheat = 0;  // a cheat that keeps a state
    int option = 0; // "游戏重开后恢复修改"
    const char* file = "";
    // Whether the cheat is on in the game (its patch in place, or its timer running).
    std::function<bool()> cheatWorks;
};

// Long enough for any trainer to attach, verify (a search included) and run
// the clicks posted by its tick.
void Settle() {
    sim::AdvanceClock(2500);
}

struct Swd3wGame final : Swd3wFixture, RestoreGame {
    static constexpr Address kLifePatch = 0x495473;
    Swd3wGame() {
        cheat = swd3::CheatControl(swd3::kCheatLife);
        option = swd3::kRestoreOption;
        file = "SWD3W";
        cheatWorks = [this] { return Peek8(kLifePatch) == 0x01; };
    }
    void TestBody() override {}
    void Begin() override { SetUp(); }
    void End() override { TearDown(); }
    void StartGame() override { Swd3wFixture::StartGame(); }
    void EndGame() override { sim::EndProcess(game); }
    void OpenTrainer() override {
        trainer = std::make_unique<Swd3Trainer>(swd3::Swd3wEdition(), *owner, host);
    }
    void CloseTrainer() override { trainer.reset(); }
    TrainerWindow& Trainer() override { return *trainer; }
};

struct Swd4Game final : Swd4Fixture, RestoreGame {
    Swd4Game() {
        cheat = swd4::CheatControl(1);
        option = swd4::kRestoreOption;
        file = "SWD4";
        cheatWorks = [this] { return trainer->form().Checked(cheat); };
    }
    void TestBody() override {}
    void Begin() override { SetUp(); }
    void End() override { TearDown(); }
    void StartGame() override { Swd4Fixture::StartGame(); }
    void EndGame() override { sim::EndProcess(game); }
    void OpenTrainer() override { trainer = std::make_unique<Swd4Trainer>(edition, *owner, host); }
    void CloseTrainer() override { trainer.reset(); }
    TrainerWindow& Trainer() override { return *trainer; }
};

struct Swd5Game final : Swd5Fixture, RestoreGame {
    Swd5Game() {
        cheat = swd5::CheatControl(swd5::kMoneyKept);
        option = swd5::kRestoreOption;
        file = "SWD5";
        cheatWorks = [this] { return sim::Peek(game, addresses.moneyPatchByte, 1) != Bytes{0x2B}; };
    }
    void TestBody() override {}
    void Begin() override { SetUp(); }
    void End() override { TearDown(); }
    void StartGame() override { Swd5Fixture::StartGame(); }
    void EndGame() override { sim::EndProcess(game); }
    void OpenTrainer() override { trainer = std::make_unique<Swd5Trainer>(edition, *owner, host); }
    void CloseTrainer() override { trainer.reset(); }
    TrainerWindow& Trainer() override { return *trainer; }
};

struct SwdcfGame final : SwdcfFixture, RestoreGame {
    SwdcfGame() {
        cheat = swdcf::kStepLock;
        option = swdcf::kRestoreOption;
        file = "SWDCF";
        cheatWorks = [this] { return trainer->form().TimerPeriod(swdcf::kStepLockTimer) != 0; };
    }
    void TestBody() override {}
    void Begin() override { SetUp(); }
    void End() override { TearDown(); }
    void StartGame() override { StartKnownGame(); }
    void EndGame() override { sim::EndProcess(game); }
    void OpenTrainer() override { trainer = std::make_unique<SwdcfTrainer>(*owner, host); }
    void CloseTrainer() override { trainer.reset(); }
    TrainerWindow& Trainer() override { return *trainer; }
};

struct Swd1Game final : DosBoxFixture, RestoreGame {
    Swd1Game() {
        cheat = swd1::kCheatHealth;
        option = swd1::kRestoreOption;
        file = "SWD1";
        cheatWorks = [this] { return trainer->form().TimerPeriod(swd1::kCheatLockTimer + 1) != 0; };
    }
    void TestBody() override {}
    void Begin() override {
        SetUp();
        owner = ui::CreateForm(ui::WindowSpec{}, nullptr);
    }
    void End() override {
        trainer.reset();
        owner.reset();
        TearDown();
    }
    void StartGame() override {
        StartDosBox();
        PokeSwd1Game();
    }
    void EndGame() override { sim::EndProcess(dosbox); }
    void OpenTrainer() override { trainer = std::make_unique<Swd1Trainer>(*owner, host); }
    void CloseTrainer() override { trainer.reset(); }
    TrainerWindow& Trainer() override { return *trainer; }

    TestHost host;
    std::unique_ptr<ui::Form> owner;
    std::unique_ptr<Swd1Trainer> trainer;
};

struct Swd4bGame final : Swd4Fixture, RestoreGame {
    Swd4bGame() {
        cheat = swd4b::CheatControl(swd4b::kLockLife);
        option = swd4b::kRestoreOption;
        file = "SWD4B";
        cheatWorks = [this] { return b->form().Checked(cheat); };
    }
    void TestBody() override {}
    void Begin() override { SetUp(); }
    void End() override {
        b.reset();
        TearDown();
    }
    void StartGame() override { Swd4Fixture::StartGame(); }
    void EndGame() override { sim::EndProcess(game); }
    void OpenTrainer() override { b = std::make_unique<Swd4bTrainer>(*owner, host); }
    void CloseTrainer() override { b.reset(); }
    TrainerWindow& Trainer() override { return *b; }

    std::unique_ptr<Swd4bTrainer> b;
};

struct RestoreCase {
    const char* name;
    std::function<std::unique_ptr<RestoreGame>()> make;
};

class RestoreCheatsTableTest : public ::testing::TestWithParam<RestoreCase> {
  protected:
    void SetUp() override {
        g = GetParam().make();
        g->Begin();
    }
    void TearDown() override { g->End(); }

    // The option checked and the cheat switched on by a click, in a verified game.
    void CheatOnWithOption(bool option) {
        g->StartGame();
        g->OpenTrainer();
        Settle();
        if (option)
            sim::UserClick(g->Form(), g->option);
        sim::UserClick(g->Form(), g->cheat);
        ASSERT_TRUE(g->cheatWorks());
    }

    std::unique_ptr<RestoreGame> g;
};

// Case (b): the window opened again, and Kelvane started again (the kept
// list read back from the profile file), before the game is there and after.
TEST_P(RestoreCheatsTableTest, AKeptCheatComesBackOnceTheGameIsFoundAndVerified) {
    CheatOnWithOption(true);
    ASSERT_NE(sim::FileOnDisk(sim::ProfileFileName(PlayerKeysFile(g->file))), std::nullopt);
    g->CloseTrainer();
    g->EndGame();

    g->OpenTrainer();
    Settle();
    EXPECT_TRUE(g->Form().Checked(g->option)) << "the option outlasts the window";
    EXPECT_FALSE(g->Form().Checked(g->cheat)) << "nothing comes back without a game";

    const std::size_t sounds = sim::SoundsPlayed().size();
    g->StartGame();
    Settle();
    EXPECT_TRUE(g->cheatWorks());
    EXPECT_TRUE(g->Form().Checked(g->cheat));
    EXPECT_EQ(sim::SoundsPlayed().size(), sounds + 1);
    ASSERT_FALSE(g->Trainer().journal().empty()) << "journaled as a click is";
    EXPECT_NE(g->Trainer().journal().front().name.find(" 开"), std::string::npos);
}

// Case (a): the game ends and starts again under the same window.
TEST_P(RestoreCheatsTableTest, AKeptCheatComesBackWithTheGameStartedAgain) {
    CheatOnWithOption(true);
    g->EndGame();
    Settle();
    g->StartGame();
    Settle();
    EXPECT_TRUE(g->cheatWorks());
}

TEST_P(RestoreCheatsTableTest, WithTheOptionOffNothingComesBack) {
    CheatOnWithOption(false);
    g->CloseTrainer();
    g->EndGame();
    g->StartGame();
    g->OpenTrainer();
    Settle();
    EXPECT_FALSE(g->Form().Checked(g->option));
    EXPECT_FALSE(g->Form().Checked(g->cheat));
    EXPECT_TRUE(g->Trainer().journal().empty());
}

// A cheat the player switched off is no longer kept.
TEST_P(RestoreCheatsTableTest, ACheatSwitchedOffStaysOff) {
    CheatOnWithOption(true);
    sim::UserClick(g->Form(), g->cheat);
    ASSERT_FALSE(g->cheatWorks());
    g->CloseTrainer();
    g->OpenTrainer();
    Settle();
    EXPECT_FALSE(g->Form().Checked(g->cheat));
}

INSTANTIATE_TEST_SUITE_P(
    EveryKindOfTrainer, RestoreCheatsTableTest,
    ::testing::Values(RestoreCase{"SWD1", [] { return std::make_unique<Swd1Game>(); }},
                      RestoreCase{"SWD3W", [] { return std::make_unique<Swd3wGame>(); }},
                      RestoreCase{"SWD4", [] { return std::make_unique<Swd4Game>(); }},
                      RestoreCase{"SWD4B", [] { return std::make_unique<Swd4bGame>(); }},
                      RestoreCase{"SWD5", [] { return std::make_unique<Swd5Game>(); }},
                      RestoreCase{"SWDCF", [] { return std::make_unique<SwdcfGame>(); }}),
    [](const ::testing::TestParamInfo<RestoreCase>& param) { return std::string(param.param.name); });

class Swd3wRestoreTest : public Swd3wFixture {
  protected:
    static constexpr Address kLifePatch = 0x495473;
    static constexpr Address kSpiritPatch = 0x481191;
    int Life() const { return swd3::CheatControl(swd3::kCheatLife); }
    int Spirit() const { return swd3::CheatControl(swd3::kCheatSpirit); }
    void BothOnWithOption() {
        OpenAttached();
        sim::UserClick(form(), swd3::kRestoreOption);
        sim::UserClick(form(), Life());
        sim::UserClick(form(), Spirit());
    }
    void GameStartedAgain() {
        sim::EndProcess(game);
        Settle();
        game = 0;
    }
};

// The whole set sounds once, not once per cheat.
TEST_F(Swd3wRestoreTest, TheSoundPlaysOnceForTheSet) {
    BothOnWithOption();
    GameStartedAgain();
    const std::size_t sounds = sim::SoundsPlayed().size();
    StartGame();
    Settle();
    EXPECT_EQ(Peek8(kLifePatch), 0x01);
    EXPECT_EQ(Peek8(kSpiritPatch), 0x01);
    EXPECT_EQ(sim::SoundsPlayed().size(), sounds + 1);
    EXPECT_EQ(trainer->journal().size(), 2u) << "each cheat one act, as a click";
}

// A game whose code at a kept patch's site is neither the game's nor the
// patch's: the patch is refused as a click is, the other comes back.
TEST_F(Swd3wRestoreTest, AForeignPatchIsRefusedAsAClickIs) {
    BothOnWithOption();
    GameStartedAgain();
    StartGame();
    Poke8(kLifePatch, 0x77);
    const std::size_t notices = sim::Notices().size();
    Settle();
    EXPECT_EQ(Peek8(kLifePatch), 0x77);
    EXPECT_EQ(form().Text(Life()), "叁外生命不减＝F2");
    EXPECT_EQ(Peek8(kSpiritPatch), 0x01);
    ASSERT_EQ(sim::Notices().size(), notices + 1);
    EXPECT_EQ(sim::Notices().back().text, ForeignPatchNotice("叁外生命不减＝F2"));
}

// A release the trainer does not know is never written to.
TEST_F(Swd3wRestoreTest, NothingComesBackInAnUnverifiedGame) {
    BothOnWithOption();
    GameStartedAgain();
    StartGame("v1.00");
    Settle();
    EXPECT_EQ(Peek8(kLifePatch), 0x29);
    EXPECT_EQ(Peek8(kSpiritPatch), 0x29);
}

// The foreign-code notice names the key the player chose, in every trainer
// whose patches may meet foreign code.
TEST(ForeignPatchNoticeTest, NamesTheCheatAndTheKeyTheBoxShows) {
    const struct {
        std::string caption;
        std::string named;
    } cases[] = {
        {"叁外生命不减＝C＋1", "游戏中叁外生命不减（C＋1）所改的代码"},
        {" 练级＝F3 ", "游戏中练级（F3）所改的代码"},
        {"自由存档", "游戏中自由存档所改的代码"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ForeignPatchNotice(c.caption).rfind(c.named, 0), 0u) << ForeignPatchNotice(c.caption);
}

} // namespace
} // namespace kelvane::testing
