// What sets the SWD4W trainer apart from the SWD4 trainer it shares its
// engine with: its game and hero, its record boxes and settings lines, its
// battle word, escorts, encounter number and missing cheats.

#include "Swd4Fixture.h"

#include "input/VirtualKeys.h"
#include "trainers/swd4/CheatTable.h"
#include "trainers/swd4/Settings.h"

namespace kelvane::testing {
namespace {

using namespace swd4;

// Character records are kStride apart. For example, Record(2, 0x90) = 0xBD3028 + 2 * 0x5FC + 0x90
// = 0xBD3CB0.
constexpr Address kHero = 0xBD3028;
constexpr std::uint32_t kStride = 0x5FC;
// Any nonzero word here counts as a battle.
constexpr Address kBattle = 0x92A414;
// Gauge units are kUnit apart, so unit 4 is at kGauges + 0x71F0.
constexpr Address kGauges = 0x90EEA0;
constexpr std::uint32_t kUnit = 0x1C7C;
// The word here names an escort; its record starts 0x560 beyond that value.
constexpr Address kEscortPointers = 0x915A00;
constexpr Address kPatchSite = 0x47DF42;
constexpr Address kNumberWord = 0xA7B3D4;

class Swd4wTrainerTest : public Swd4Fixture {
  protected:
    void StartSwd4w() {
        game = sim::StartProcess("swd4w.exe");
        // Maps 0x400000 up to 0xF00000 plus the heap, so every fixed address in these tests can be
        // read.
        sim::MapRegion(game, 0x400000, 0xB00000, sim::Protection::ReadWrite);
        sim::MapRegion(game, kSwd4Heap, kSwd4HeapSize, sim::Protection::ReadWrite);
        PokeText(kHero, "\xA8\xAE\xAA\xE5"); // 車芸
        // The patch site's operand starts out naming kNumberWord; Ctrl+F3 moves it.
        Poke32(kPatchSite, kNumberWord);
        window = sim::AddWindow({game, 7, "SWDMD", "SWDMD", true});
        edition = Swd4wEdition();
    }
    ui::Form& OpenSwd4w() {
        StartSwd4w();
        return OpenAttached();
    }
    static Address Record(int character, std::uint32_t offset) {
        return kHero + kStride * static_cast<std::uint32_t>(character) + offset;
    }
    // Returns kFirstField plus the index of the edition field with this offset. If no field
    // matches, it records a failure and returns 0.
    static int FieldControl(std::uint32_t offset) {
        const auto& fields = Swd4wEdition().fields;
        for (std::size_t field = 0; field < fields.size(); ++field) {
            if (fields[field].offset == offset)
                return kFirstField + static_cast<int>(field);
        }
        ADD_FAILURE() << "no field at " << offset;
        return 0;
    }
    // Clicks the cheat's box, then lets one second pass so its timer can write.
    void Tick(int box) {
        sim::UserClick(form(), CheatControl(box));
        sim::AdvanceClock(1000);
    }
};

TEST_F(Swd4wTrainerTest, TheSideStoryIsFoundByItsHeroAndTheBoxesFollowItsRecord) {
    StartSwd4w();
    Poke16(Record(2, 0x90), 23);
    Poke16(Record(2, 0x7A), 140);
    OpenAttached();
    EXPECT_EQ(form().Text(kStatusLabel), "肆外外传已经运行");
    EXPECT_EQ(form().Text(kCharacterList), "车芸");
    // The record fields plus the equipment slots and money boxes make 34 boxes.
    EXPECT_EQ(Swd4wEdition().fields.size() + kEquipmentSlots + kMoneyFields, 34u);
    sim::UserSelect(form(), kCharacterList, 2); // 桓远之
    // One second passes so the boxes refresh from character 2's record.
    sim::AdvanceClock(1000);
    EXPECT_EQ(form().Text(FieldControl(0x90)), "23");
    EXPECT_EQ(form().Text(FieldControl(0x7A)), "140");
    sim::UserType(form(), FieldControl(0x92), "-2");
    EXPECT_EQ(Peek16(Record(2, 0x92)), -2);
    // Money words are 4 bytes apart, so box 4 writes 0xBD3CFC + 0x10.
    sim::UserType(form(), kFirstMoney + 4, "88"); // 芸点
    EXPECT_EQ(Peek32(0xBD3CFC + 0x10), 88);
}

TEST_F(Swd4wTrainerTest, WithoutTheGameItsOwnTextIsShown) {
    edition = Swd4wEdition();
    // No game was started, so the first tick shows the not-running text.
    trainer = std::make_unique<Swd4Trainer>(edition, *owner, host);
    sim::AdvanceClock(1000);
    EXPECT_EQ(form().Text(kStatusLabel), "轩辕剑肆外传没有运行，先运行轩辕剑肆外传");
}

// The side story's hero is 车芸: the name box and the notice ask for his
// name, which a renamed game then holds in BIG5.
TEST_F(Swd4wTrainerTest, ARenamedHeroIsAskedForByHisOwnName) {
    OpenSwd4w();
    EXPECT_EQ(form().Text(kHeroNameBox), "车芸");
    // Clicking the unchanged-name box raises one notice asking for the new name.
    sim::UserClick(form(), kNameUnchanged);
    ASSERT_EQ(NoticeCount(), 1u);
    EXPECT_EQ(sim::Notices()[0].text, "在后面输入修改后的车芸名字，简体");
    sim::AdvanceClock(1000);
    EXPECT_EQ(form().Text(kStatusLabel), "肆外外传已经运行") << "车芸 in BIG5 is 車芸";
}

// Each trainer replaces only its own four lines: open together, neither
// undoes the other's choices.
TEST_F(Swd4wTrainerTest, TheTwoTrainersShareTheSettingsFile) {
    StartSwd4w();
    // Both trainers run on one host and write one settings file.
    auto swd4w = std::make_unique<Swd4Trainer>(Swd4wEdition(), *owner, host);
    auto swd4 = std::make_unique<Swd4Trainer>(Swd4Edition(), *owner, host);
    sim::UserClick(swd4w->form(), kSounds);
    sim::UserClick(swd4->form(), kHotkeys);
    // The SWD4 block comes first and ends with 水镜, and the side story's block ends with 车芸. Each
    // block has one 0, the option its own trainer's click turned off.
    EXPECT_EQ(sim::FileOnDisk(kSettingsFileName), "1\r\n1\r\n0\r\n水镜\r\n1\r\n0\r\n1\r\n车芸\r\n");
}

TEST_F(Swd4wTrainerTest, ABattleIsAnyBattleWordButZero) {
    StartSwd4w();
    // Cheat 1 copies each record's 0x44 into 0x40, but only while the battle word is nonzero; 3
    // counts the same as 1.
    for (int character = 0; character < 3; ++character)
        Poke32(Record(character, 0x44), 600);
    OpenAttached();
    sim::UserClick(form(), CheatControl(1));
    sim::AdvanceClock(1000);
    EXPECT_EQ(Peek32(Record(1, 0x40)), 0) << "the word reads 0: no battle";
    Poke32(kBattle, 3);
    sim::AdvanceClock(1000);
    EXPECT_EQ(Peek32(Record(1, 0x40)), 600);
}

// A battle word that cannot be read is no battle: the field cheats go on,
// the battle cheats rest.
TEST_F(Swd4wTrainerTest, ABattleWordThatCannotBeReadIsNoBattle) {
    game = sim::StartProcess("swd4w.exe");
    // The three regions leave 0x92A000–0x92AFFF unreadable, and kBattle falls inside that page.
    sim::MapRegion(game, 0x400000, 0x92A000 - 0x400000, sim::Protection::ReadWrite);
    sim::MapRegion(game, 0x92A000, 0x1000, sim::Protection::NoAccess);
    sim::MapRegion(game, 0x92B000, 0xF00000 - 0x92B000, sim::Protection::ReadWrite);
    PokeText(kHero, "\xA8\xAE\xAA\xE5");
    window = sim::AddWindow({game, 7, "SWDMD", "SWDMD", true});
    edition = Swd4wEdition();
    // Cheat 8 clears this word; it still runs while the battle cheat rests.
    Poke32(0xA88D30, 40);
    Poke32(Record(0, 0x44), 600);
    OpenAttached();
    sim::UserClick(form(), CheatControl(8));
    sim::UserClick(form(), CheatControl(1));
    sim::AdvanceClock(1000);
    EXPECT_EQ(Peek32(0xA88D30), 0) << "不遇敌 ran";
    EXPECT_EQ(Peek32(Record(0, 0x40)), 0) << "锁定生命 rested";
}

TEST_F(Swd4wTrainerTest, TheCheatsUseTheSideStorysUnitsAndEscorts) {
    struct Case {
        const char* what;
        int box;
        Address address;
        std::int32_t before;
        std::int32_t after;
    };
    // The escort's life lies at the record's start, and the value it is raised to lies at +4.
    const Address escort0 = kSwd4Heap + 0x1000; // its pointer's value; the record lies 0x560 further
    // Units 4 and 9 show that box 5 fills only party gauges below 1000 and box 6 empties an enemy
    // gauge.
    for (const Case& c : {Case{"a party gauge filled to 1000", 5, kGauges + kUnit * 4, 10, 1000},
                          Case{"a full gauge left alone", 5, kGauges, 1500, 1500},
                          Case{"an enemy gauge emptied", 6, kGauges + kUnit * 9, 301, 0},
                          Case{"an escort's life", 16, escort0 + 0x560, 5, 250}}) {
        SCOPED_TRACE(c.what);
        trainer.reset();
        SetUp();
        StartSwd4w();
        Poke32(kBattle, 1);
        Poke32(kEscortPointers, static_cast<std::int64_t>(escort0));
        Poke32(escort0 + 0x560 + 4, 250);
        Poke32(c.address, c.before);
        OpenAttached();
        Tick(c.box);
        EXPECT_EQ(Peek32(c.address), c.after);
    }
}

// An escort pointer whose record would lie in no data of the game is not
// followed.
TEST_F(Swd4wTrainerTest, AnEscortPointerNamingNothingIsSkipped) {
    StartSwd4w();
    Poke32(kBattle, 1);
    // 0x400000 is mapped and readable, yet the pointer is not followed and its 0 stays.
    Poke32(kEscortPointers, 0x3FFAA0); // + 0x560 = 0x400000
    Poke32(0x400000 + 4, 250);
    OpenAttached();
    Tick(16);
    EXPECT_EQ(Peek32(0x400000), 0);
}

TEST_F(Swd4wTrainerTest, TheEncounterNumberIsAtLeastOneAndCtrlF3PatchesItsOperand) {
    OpenSwd4w();
    sim::SetForeground(window);
    sim::AdvanceClock(1000);
    // Presses the modifier first, holds both keys for 20 ms, and releases them in reverse order.
    const auto press = [](int modifier, int key) {
        sim::SetKeyDown(modifier, true);
        sim::SetKeyDown(key, true);
        sim::AdvanceClock(20);
        sim::SetKeyDown(key, false);
        sim::SetKeyDown(modifier, false);
        sim::AdvanceClock(20);
    };
    press(vk::kControl, vk::F(3));
    EXPECT_EQ(sim::Peek(game, kPatchSite, 4), (Bytes{0xD8, 0xB3, 0xA7, 0x00}));
    // The number word is raised to at least 1; typing 0 shows 1 and keeps 1 in the game.
    EXPECT_EQ(Peek32(kNumberWord), 1);
    sim::UserType(form(), kEncounterNumberBox, "0");
    EXPECT_EQ(form().Text(kEncounterNumberBox), "1");
    EXPECT_EQ(Peek32(kNumberWord), 1);
    // A second Ctrl+F3 puts back the operand StartSwd4w wrote.
    press(vk::kControl, vk::F(3));
    EXPECT_EQ(sim::Peek(game, kPatchSite, 4), (Bytes{0xD4, 0xB3, 0xA7, 0x00}));
}

TEST_F(Swd4wTrainerTest, ThereAreNoCompanionOrMachineCheats) {
    OpenSwd4w();
    // Cheats 10 and 11 are not in the side story's table, so their Shift keys find nothing to
    // switch.
    EXPECT_FALSE(HasCheat(Swd4wEdition(), 10));
    EXPECT_FALSE(HasCheat(Swd4wEdition(), 11));
    sim::SetForeground(window);
    sim::AdvanceClock(1000);
    for (int key : {10, 11}) {
        sim::SetKeyDown(vk::kShift, true);
        sim::SetKeyDown(vk::F(key), true);
        sim::AdvanceClock(20);
        sim::SetKeyDown(vk::F(key), false);
        sim::SetKeyDown(vk::kShift, false);
        sim::AdvanceClock(20);
    }
    EXPECT_EQ(SoundCount(), 0u) << "no cheat answered Shift+F10 or Shift+F11";
}

} // namespace
} // namespace kelvane::testing
