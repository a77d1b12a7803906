// The SWD4 trainer's attachment by the hero's name, its attributes tab, its
// settings and its cheats.

#include "Swd4Fixture.h"

#include <algorithm>
#include <vector>

#include "input/VirtualKeys.h"
#include "system/sim/SimClock.h"
#include "text/ChineseText.h"
#include "trainers/swd4/CheatTable.h"
#include "trainers/swd4/Settings.h"

namespace kelvane::testing {
namespace {

using namespace swd4;

// Tests the SWD4 trainer against a simulated game process, a simulated clock and a simulated
// window, all set up by Swd4Fixture. Each test starts the game, sometimes with its data shifted by
// an offset. It seeds memory, opens the trainer, drives it with simulated clicks, typing and key
// state, and advances the clock so the refresh timer fires. It then checks both the game's memory
// and the form's controls. Data addresses go through At and Record, which follow the shift, while
// the patch site and kSwd4Heap are used as they stand. FieldControl turns a record offset into its
// attributes control by the field's index in the edition's table, counted from kFirstField; an
// unknown offset fails the test and yields 0.
int FieldControl(std::uint32_t offset) {
    const auto& fields = Swd4Edition().fields;
    for (std::size_t field = 0; field < fields.size(); ++field) {
        if (fields[field].offset == offset)
            return kFirstField + static_cast<int>(field);
    }
    ADD_FAILURE() << "no field at " << offset;
    return 0;
}

class Swd4TrainerTest : public Swd4Fixture {};

// With no game running, the refresh timer has period 0 and the status shows the not-running text.
// Once the game starts, the next second of clock brings the running text and a 1000 ms refresh,
// without raising any notice.
TEST_F(Swd4TrainerTest, WithoutTheGameTheStatusSaysSoAndNothingRefreshes) {
    trainer = std::make_unique<Swd4Trainer>(Swd4Edition(), *owner, host);
    sim::AdvanceClock(1000);
    EXPECT_EQ(form().Text(kStatusLabel), "轩辕剑肆没有运行，先运行轩辕剑肆");
    EXPECT_EQ(form().TimerPeriod(TrainerWindow::kRefreshTimer), 0);
    StartGame();
    sim::AdvanceClock(1000);
    EXPECT_EQ(form().Text(kStatusLabel), "轩辕剑肆已经运行");
    EXPECT_EQ(form().TimerPeriod(TrainerWindow::kRefreshTimer), 1000);
    EXPECT_EQ(NoticeCount(), 0u);
}

TEST_F(Swd4TrainerTest, TheChosenCharactersRecordIsShownAndWhatIsTypedIsWrittenAtOnce) {
    StartGame();
    // Character 1's record is seeded, along with the money word, before the window opens.
    // Selecting index 1 in the list and letting one refresh pass must then show these values.
    Poke32(Record(1, 0x40), 321);
    PokeFloat(Record(1, 0x80), 12.75f);
    Poke16(Record(1, 0xBA), 17);
    Poke32(At(kSwd4Money), 5000);
    OpenAttached();
    sim::UserSelect(form(), kCharacterList, 1); // 姬良
    sim::AdvanceClock(1000);
    EXPECT_EQ(form().Text(FieldControl(0x40)), "321");
    // The float 12.75 is shown with its fraction dropped, as "12".
    EXPECT_EQ(form().Text(FieldControl(0x80)), "12");
    EXPECT_EQ(form().Text(FieldControl(0xBA)), "17");
    EXPECT_EQ(form().Text(kFirstMoney), "5000");

    // width is 4 or 2 for an integer of that many bytes, and written is the value expected in
    // memory afterwards.
    struct Case {
        int control;
        const char* typed;
        Address address;
        int width; // 0: a float
        std::int32_t written;
    };
    // Worked cases: 70000 typed into a 2-byte field keeps only the low 16 bits, so 70000 - 65536 =
    // 4464. "12.9" becomes 12, and "abc" becomes 0 in the second money box, the word 4 bytes past
    // the first. "250" in a float field is stored as 250.0f.
    for (const Case& c : {Case{FieldControl(0x40), "999", Record(1, 0x40), 4, 999},
                          Case{FieldControl(0x4C), "70000", Record(1, 0x4C), 2, 4464},
                          Case{kFirstMoney, "12.9", At(kSwd4Money), 4, 12},
                          Case{kFirstMoney + 1, "abc", At(kSwd4Money) + 4, 4, 0},
                          Case{FieldControl(0x84), "250", Record(1, 0x84), 0, 250}}) {
        SCOPED_TRACE(c.typed);
        // UserType writes at once; no clock advance is needed before reading memory back.
        sim::UserType(form(), c.control, c.typed);
        if (c.width == 0)
            EXPECT_EQ(PeekFloat(c.address), static_cast<float>(c.written));
        else
            EXPECT_EQ(c.width == 4 ? Peek32(c.address) : Peek16(c.address), c.written);
    }
}

// Written back, the refresh would cut every float to a whole number and the
// float that overlaps 攻击 and 防御 would zero them.
TEST_F(Swd4TrainerTest, RefreshingWritesNothingBack) {
    // The seeded values include a float with a fraction and two adjacent 16-bit words. Three
    // refreshes must leave all three as they were, while the form still shows the 16-bit value.
    StartGame();
    PokeFloat(Record(0, 0x7C), 3.5f);
    Poke16(Record(0, 0x9C), 120);
    Poke16(Record(0, 0x9E), 80);
    OpenAttached();
    sim::AdvanceClock(3000);
    EXPECT_EQ(PeekFloat(Record(0, 0x7C)), 3.5f);
    EXPECT_EQ(Peek16(Record(0, 0x9C)), 120);
    EXPECT_EQ(Peek16(Record(0, 0x9E)), 80);
    EXPECT_EQ(form().Text(FieldControl(0x9C)), "120");
}

TEST_F(Swd4TrainerTest, EquipmentShowsItsCodesAndAChosenRowWritesItsCode) {
    StartGame();
    // Equipment slot i of a record sits at 0x6A + 2*i. So slot 2 is 0x6E, slot 1 is 0x6C and slot
    // 5 is 0x74, as the writes below check.
    Poke16(Record(0, 0x6A), 3001);
    Poke16(Record(2, 0x6A + 4), 9929);
    OpenAttached();
    EXPECT_EQ(form().Text(kFirstEquipmentCode), "3001");
    EXPECT_EQ(form().Text(kFirstEquipmentList), "草药");
    // Switching to character 2 must refresh the equipment codes and names straight away, not at
    // the next timer tick.
    sim::UserSelect(form(), kCharacterList, 2);
    EXPECT_EQ(form().Text(kFirstEquipmentCode + 2), "9929") << "at once, before the next refresh";
    EXPECT_EQ(form().Text(kFirstEquipmentList + 2), "紫云塔");
    // Choosing row 1 in slot 1's list writes that row's code, 9928, into character 2's record.
    // Typing a code in slot 5's code box writes it as it stands.
    sim::UserSelect(form(), kFirstEquipmentList + 1, 1); // 机关屋
    EXPECT_EQ(Peek16(Record(2, 0x6C)), 9928);
    sim::UserType(form(), kFirstEquipmentCode + 5, "4001");
    EXPECT_EQ(Peek16(Record(2, 0x74)), 4001);
}

// A game whose data moved is found by its hero's name nearby; every data
// address moves with it, the code patch's do not.
TEST_F(Swd4TrainerTest, DataThatMovedIsFoundByTheHerosNameAndNoticedOnce) {
    // With the data shifted by 0x20, the trainer still attaches. The status shows the caution text
    // and exactly one notice is raised. Later refreshes and writes must not raise another.
    StartGame(0x20);
    Poke32(Record(1, 0x40), 444);
    OpenAttached();
    EXPECT_EQ(form().Text(kStatusLabel), "轩辕剑肆游戏版本可能不对，谨慎修改");
    ASSERT_EQ(NoticeCount(), 1u);
    EXPECT_EQ(sim::Notices()[0].text, "轩辕剑肆已经运行，但是游戏版本可能不对，谨慎修改");
    sim::UserSelect(form(), kCharacterList, 1);
    sim::AdvanceClock(3000);
    EXPECT_EQ(form().Text(FieldControl(0x40)), "444");
    sim::UserType(form(), kFirstMoney, "77");
    // At(kSwd4Money) is the shifted money address, so "77" lands 0x20 past the reference place.
    EXPECT_EQ(Peek32(At(kSwd4Money)), 77);
    EXPECT_EQ(NoticeCount(), 1u);

    // With shifted data the patch site is treated as unknown. The click leaves the word at
    // kSwd4PatchSite holding kSwd4NumberWord, its unpatched operand, and the box stays unchecked.
    sim::UserClick(form(), CheatControl(kEncounterPatchBox));
    EXPECT_EQ(Peek32(kSwd4PatchSite), static_cast<std::int32_t>(kSwd4NumberWord)) << "the patch site is unknown";
    EXPECT_FALSE(form().Checked(CheatControl(kEncounterPatchBox)));
}

// Below the reference layout as above it, the cheats' places move with the
// data: the battle word, the gauges, the pointer to a battle record and the
// escorts.
TEST_F(Swd4TrainerTest, TheCheatsFollowDataThatMovedDown) {
    // The shift here is negative, -0x30. The escort address, the battle word, the gauge and the
    // pointer are all shifted by At. The pointer's target, kSwd4Heap, is not shifted, since it is
    // a value read from memory rather than a fixed address.
    StartGame(-0x30);
    const Address escort1 = At(0xAC063C) + 0x240;
    Poke32(At(kSwd4Battle), kSwd4InBattle);
    Poke32(At(0x94FA04), 10);
    Poke32(At(0x950A30), kSwd4Heap);
    Poke32(kSwd4Heap + 0x4E4, 700);
    Poke32(escort1 + 4, 400);
    OpenAttached();
    // Boxes 5, 10 and 16 are checked together; one refresh then applies all three.
    for (int box : {5, 10, 16})
        sim::UserClick(form(), CheatControl(box));
    sim::AdvanceClock(1000);
    EXPECT_EQ(Peek32(At(0x94FA04)), 999);
    EXPECT_EQ(Peek32(kSwd4Heap + 0x4E0), 700);
    EXPECT_EQ(Peek32(escort1), 400);
    // Nothing is written at the unshifted gauge address; only the shifted one changes.
    EXPECT_EQ(Peek32(0x94FA04), 0) << "the reference places hold other data";
}

// Until the name is found, and whenever it is gone again, nothing is read or
// written: a name box left empty names nothing.
TEST_F(Swd4TrainerTest, WithoutTheHerosNameNothingIsWritten) {
    StartGame();
    OpenAttached();
    // Unchecking kNameUnchanged and clearing both the name box and the game's name leaves nothing
    // to search for. The trainer stays detached, so typing money writes nothing.
    sim::UserClick(form(), kNameUnchanged);
    sim::UserType(form(), kHeroNameBox, "");
    PokeText(kSwd4HeroName, "");
    sim::AdvanceClock(1000);
    EXPECT_EQ(form().Text(kStatusLabel), "轩辕剑肆游戏版本可能不对，谨慎修改");
    sim::UserType(form(), kFirstMoney, "99");
    EXPECT_EQ(Peek32(kSwd4Money), 0);

    // The player renamed the hero: the typed name, in BIG5, is looked for.
    PokeText(kSwd4HeroName, ConvertChineseText("小明", ChineseConversion::GbkToBig5));
    sim::UserType(form(), kHeroNameBox, "小明");
    sim::AdvanceClock(1000);
    EXPECT_EQ(form().Text(kStatusLabel), "轩辕剑肆已经运行");
    sim::UserType(form(), kFirstMoney, "99");
    EXPECT_EQ(Peek32(kSwd4Money), 99);
}

// On the traditional screen the player types the hero's new name in
// traditional characters: the trainer gets the bytes the simplified name
// gives, looks for the same BIG5 name and keeps the same settings.
TEST_F(Swd4TrainerTest, ANameTypedOnTheTraditionalScreenReachesTheTrainerAsItsSimplifiedBytes) {
    // typed is what the player enters on the traditional screen; program is the text the box is
    // expected to read back.
    const struct {
        const char* typed;
        const char* program;
    } cases[] = {
        {"阿鏡", "阿镜"},
        {"阿镜", "阿镜"},
        // No form of 发, whose traditional form is 發.
        {"髮", "髮"},
    };
    StartGame();
    OpenAttached();
    // Only the shown script changes. Form().Text still returns the simplified text, while
    // ShownText gives the traditional rendering.
    ui::SwitchScript(ui::Script::Traditional);
    sim::UserClick(form(), kNameUnchanged);
    for (const auto& each : cases) {
        SCOPED_TRACE(each.typed);
        PokeText(kSwd4HeroName, ConvertChineseText(each.program, ChineseConversion::GbkToBig5));
        sim::UserType(form(), kHeroNameBox, each.typed);
        EXPECT_EQ(form().Text(kHeroNameBox), each.program);
        // The settings file is CRLF-separated, with the name on its fourth line. Here the first
        // line is 0 because kNameUnchanged was unchecked, and the second is 1 because sounds were
        // left on.
        EXPECT_EQ(sim::FileOnDisk(kSettingsFileName),
                  std::string("0\r\n1\r\n1\r\n") + each.program + "\r\n1\r\n1\r\n1\r\n车芸\r\n");
        sim::AdvanceClock(1000);
        EXPECT_EQ(form().Text(kStatusLabel), "轩辕剑肆已经运行");
        EXPECT_EQ(sim::ShownText(form(), kStatusLabel), "軒轅劍肆已經運行");
    }
}

TEST_F(Swd4TrainerTest, TheSettingsFileIsCreatedAndFollowsTheBoxes) {
    OpenAttached();
    // Opening the trainer creates the settings file with the default text.
    EXPECT_EQ(sim::FileOnDisk(kSettingsFileName), std::string(kDefaultSettingsText));
    sim::UserClick(form(), kNameUnchanged);
    // Unchecking kNameUnchanged enables the name box and raises one notice telling the player how
    // to enter the name.
    EXPECT_FALSE(form().Checked(kNameUnchanged));
    EXPECT_TRUE(form().Enabled(kHeroNameBox));
    ASSERT_EQ(NoticeCount(), 1u);
    EXPECT_EQ(sim::Notices()[0].text, "在后面输入修改后的水镜名字，简体");
    sim::UserClick(form(), kSounds);
    sim::UserType(form(), kHeroNameBox, "阿水");
    // Sounds were switched off, so the second line is now 0; each click or keystroke rewrites the
    // file at once.
    EXPECT_EQ(sim::FileOnDisk(kSettingsFileName), "0\r\n0\r\n1\r\n阿水\r\n1\r\n1\r\n1\r\n车芸\r\n");

    // The old trainer is destroyed before a new one is built, so the new one reads back the file
    // just saved.
    trainer.reset();
    trainer = std::make_unique<Swd4Trainer>(Swd4Edition(), *owner, host);
    EXPECT_FALSE(form().Checked(kNameUnchanged));
    EXPECT_FALSE(form().Checked(kSounds));
    EXPECT_EQ(form().Text(kHeroNameBox), "阿水");
    EXPECT_TRUE(form().Enabled(kHeroNameBox));
}

TEST_F(Swd4TrainerTest, AFileThatCannotBeWrittenIsSaidOnce) {
    OpenAttached();
    // FailNextFileReplace makes only the next save fail. The first failure raises a notice; a
    // second failure in the same window raises none.
    sim::FailNextFileReplace();
    sim::UserClick(form(), kSounds);
    ASSERT_EQ(NoticeCount(), 1u);
    EXPECT_EQ(sim::Notices()[0].title, "注意");
    sim::FailNextFileReplace();
    sim::UserClick(form(), kSounds);
    EXPECT_EQ(NoticeCount(), 1u);
}

TEST_F(Swd4TrainerTest, LifeLockWorksOnlyInBattleForEveryCharacter) {
    StartGame();
    for (int character = 0; character < 3; ++character) {
        Poke32(Record(character, 0x40), 10);
        Poke32(Record(character, 0x44), 500 + character);
    }
    OpenAttached();
    // Cheat 1 copies each character's 0x44 word into 0x40, but only while the battle word holds
    // kSwd4InBattle. Outside battle, one refresh leaves 0x40 at 10.
    sim::UserClick(form(), CheatControl(1));
    sim::AdvanceClock(1000);
    EXPECT_EQ(Peek32(Record(0, 0x40)), 10) << "no battle";
    // The unshifted battle address is correct here because the game started with no shift.
    Poke32(kSwd4Battle, kSwd4InBattle);
    sim::AdvanceClock(1000);
    for (int character = 0; character < 3; ++character)
        EXPECT_EQ(Peek32(Record(character, 0x40)), 500 + character);
}

TEST_F(Swd4TrainerTest, TheBattleAndFieldCheatsWriteTheirValues) {
    struct Word {
        Address address;
        int width;
        std::int64_t value;
    };
    struct Case {
        int box;
        bool battle;
        Address address;
        int width;
        std::int32_t before;
        std::int32_t after;
        // also holds the words that must already be in memory for the cheat to act: the
        // companions' maxima and the pointers to heap objects.
        std::vector<Word> also{}; // what else the game holds: maxima, pointers
    };
    const Address gauge0 = 0x94FA04;
    const Address enemy0 = 0x958FC0;
    // 屈娴's and 机关屋's objects, their battle records 0x4E0 in, and the
    // pointers that name them.
    const Address companion = kSwd4Heap;
    const Address machine = kSwd4Heap + 0x1000;
    const Word toCompanion{0x950A30, 4, companion};
    const Word toMachine{0x94EF84, 4, machine};
    const Address escort1 = 0xAC063C + 0x240;
    // Some cases expect no change. Box 3 does nothing outside battle. Box 10 leaves its target
    // unchanged when its pointer holds 0x400000. Box 5 leaves the gauge at gauge0, which starts at
    // 1200, alone. Box 6 zeroes the slot at stride 5 (301) but keeps 300 at stride 9. Box 9 acts
    // outside battle (40 to 1000) but not inside it.
    for (const Case& c :
         {Case{2, true, Record(1, 0x4C), 2, 10, 250, {{Record(1, 0x4E), 2, 250}}},
          Case{3, true, Record(2, 0x50), 2, 3, 77, {{Record(2, 0x52), 2, 77}}},
          Case{3, false, Record(2, 0x50), 2, 3, 3, {{Record(2, 0x52), 2, 77}}},
          Case{10, true, companion + 0x4E0, 4, 5, 700, {toCompanion, {companion + 0x4E4, 4, 700}}},
          Case{10, true, companion + 0x4EC, 2, 1, 60, {toCompanion, {companion + 0x4EE, 2, 60}}},
          Case{10, true, companion + 0x4F0, 2, 2, 70, {toCompanion, {companion + 0x4F2, 2, 70}}},
          Case{10, true, 0x4004E0, 4, 5, 5, {{0x950A30, 4, 0x400000}, {0x4004E4, 4, 700}}},
          Case{11, true, machine + 0x4E0, 4, 9, 500, {toMachine, {machine + 0x4E4, 4, 500}}},
          Case{11, true, machine + 0x4F0, 2, 3, 80, {toMachine, {machine + 0x4F2, 2, 80}}},
          Case{16, true, escort1, 4, 7, 400, {{escort1 + 4, 4, 400}}},
          Case{16, true, 0xAC063C + 0x0C, 2, 1, 55, {{0xAC063C + 0x0E, 2, 55}}},
          Case{16, true, escort1 + 0x10, 2, 4, 90, {{escort1 + 0x12, 2, 90}}},
          Case{4, true, Record(1, 0x2C), 2, 150, 100},
          Case{5, true, gauge0 + 0x1AAC * 4, 4, 10, 999},
          Case{5, true, gauge0, 4, 1200, 1200},
          Case{6, true, gauge0 + 0x1AAC * 5, 4, 301, 0},
          Case{6, true, gauge0 + 0x1AAC * 9, 4, 300, 300},
          Case{7, true, enemy0 + 0x1AAC * 4, 4, 900, 0},
          Case{8, false, 0xAC3DA8, 4, 40, 0},
          Case{9, false, 0xAC3DA8, 4, 40, 1000},
          Case{9, true, 0xAC3DA8, 4, 40, 40},
          Case{12, false, 0xA35CD0 + 4, 4, 7, 0},
          Case{14, true, Record(2, 0x24), 4, 1, 0}}) {
        SCOPED_TRACE(::testing::Message() << "box " << c.box << " at " << std::hex << c.address);
        // Every case rebuilds the fixture and a fresh game, so memory left by one case cannot
        // reach the next.
        trainer.reset();
        SetUp();
        game = 0;
        StartGame();
        // The supporting words are poked before the target, so a pointer and a maximum are both in
        // place when the refresh runs.
        for (const Word& word : c.also) {
            if (word.width == 2)
                Poke16(word.address, static_cast<int>(word.value));
            else
                Poke32(word.address, word.value);
        }
        if (c.width == 2)
            Poke16(c.address, c.before);
        else
            Poke32(c.address, c.before);
        Poke32(kSwd4Battle, c.battle ? kSwd4InBattle : 0);
        OpenAttached();
        // One click and one second of clock are enough for the cheat's refresh to write its value.
        sim::UserClick(form(), CheatControl(c.box));
        sim::AdvanceClock(1000);
        EXPECT_EQ(c.width == 2 ? Peek16(c.address) : Peek32(c.address), c.after);
    }
}

TEST_F(Swd4TrainerTest, AvoidingAndSeekingEncountersExcludeEachOther) {
    OpenAttached();
    // Checking box 9 disables box 8. Re-enabling box 8 by hand and clicking it must still leave it
    // unchecked, and no sound is played.
    sim::UserClick(form(), CheatControl(9));
    EXPECT_FALSE(form().Enabled(CheatControl(8)));
    const std::size_t sounds = SoundCount();
    form().SetEnabled(CheatControl(8), true);
    sim::UserClick(form(), CheatControl(8));
    EXPECT_FALSE(form().Checked(CheatControl(8)));
    EXPECT_EQ(SoundCount(), sounds);
    // Unchecking box 9 enables box 8 again. The last two key events sent are space, then down.
    sim::UserClick(form(), CheatControl(9));
    EXPECT_TRUE(form().Enabled(CheatControl(8)));
    const auto& keys = sim::SentKeyEvents();
    ASSERT_GE(keys.size(), 2u);
    EXPECT_EQ(keys[keys.size() - 2].virtualKey, vk::kSpace);
    EXPECT_EQ(keys.back().virtualKey, vk::kDown);
}

TEST_F(Swd4TrainerTest, TheEncounterPatchMovesTheOperandAndWritesTheNumber) {
    OpenAttached();
    const int box = CheatControl(kEncounterPatchBox);
    // Checking the patch rewrites the operand at kSwd4PatchSite to kSwd4NumberWord + 4, puts 1 in
    // kSwd4NumberWord and enables the number box.
    sim::UserClick(form(), box);
    EXPECT_EQ(Peek32(kSwd4PatchSite), static_cast<std::int32_t>(kSwd4NumberWord + 4));
    EXPECT_EQ(Peek32(kSwd4NumberWord), 1);
    EXPECT_TRUE(form().Enabled(kEncounterNumberBox));
    sim::UserType(form(), kEncounterNumberBox, "0");
    EXPECT_EQ(Peek32(kSwd4NumberWord), 0);
    // Unchecking restores the operand to kSwd4NumberWord and disables the number box again.
    sim::UserClick(form(), box);
    EXPECT_EQ(Peek32(kSwd4PatchSite), static_cast<std::int32_t>(kSwd4NumberWord));
    EXPECT_FALSE(form().Checked(box));
    EXPECT_FALSE(form().Enabled(kEncounterNumberBox));
}

TEST_F(Swd4TrainerTest, TheEncounterPatchShowsTheCodeItFindsAndRefusesForeignCode) {
    StartGame();
    // A patch site that already holds the patched operand shows the box checked at open, and no
    // sound is played for it.
    Poke32(kSwd4PatchSite, kSwd4NumberWord + 4);
    OpenAttached();
    const int box = CheatControl(kEncounterPatchBox);
    EXPECT_TRUE(form().Checked(box)) << "left on by an earlier window";
    EXPECT_EQ(SoundCount(), 0u);
    sim::UserClick(form(), box);
    EXPECT_EQ(Peek32(kSwd4PatchSite), static_cast<std::int32_t>(kSwd4NumberWord));

    trainer.reset();
    // Foreign code at the site is left untouched. The click is refused, and one notice names the
    // encounter number.
    Poke32(kSwd4PatchSite, 0x12345678);
    OpenAttached();
    sim::UserClick(form(), box);
    EXPECT_FALSE(form().Checked(box));
    EXPECT_EQ(Peek32(kSwd4PatchSite), 0x12345678);
    ASSERT_EQ(NoticeCount(), 1u);
    EXPECT_NE(sim::Notices()[0].text.find("遇敌编号"), std::string::npos);
}

// The number box writes the encounter number word only while this game's
// code holds the patch: code the game restored meanwhile, or a box left on
// by an earlier game, leaves the word to the game. Every game found, its
// data moved or not, shows its own code's state.
TEST_F(Swd4TrainerTest, TheNumberIsWrittenOnlyWhileThisGamesCodeShowsThePatch) {
    OpenAttached();
    const int box = CheatControl(kEncounterPatchBox);
    sim::UserClick(form(), box);
    ASSERT_EQ(Peek32(kSwd4PatchSite), static_cast<std::int32_t>(kSwd4NumberWord + 4));
    // The game is made to restore its own operand. After that, typing into the number box must not
    // write the word, which stays at 1.
    Poke32(kSwd4PatchSite, kSwd4NumberWord);
    sim::UserType(form(), kEncounterNumberBox, "5");
    EXPECT_EQ(Peek32(kSwd4NumberWord), 1) << "the game's own operand is back";

    // The old game's site is left patched before it ends. The new game, shifted by 0x20, starts
    // from its own unpatched code, so the box clears and typing writes nothing.
    Poke32(kSwd4PatchSite, kSwd4NumberWord + 4);
    sim::EndProcess(game);
    StartGame(0x20);
    sim::AdvanceClock(1000);
    ASSERT_EQ(form().Text(kStatusLabel), "轩辕剑肆游戏版本可能不对，谨慎修改");
    EXPECT_FALSE(form().Checked(box)) << "the new game's code is not patched";
    EXPECT_FALSE(form().Enabled(kEncounterNumberBox));
    sim::UserType(form(), kEncounterNumberBox, "7");
    EXPECT_EQ(Peek32(kSwd4NumberWord), 0);

    sim::EndProcess(game);
    StartGame(-0x20);
    // kSwd4PatchSite is not shifted, since code does not move with the data. A game found patched
    // is shown as checked, and its number box writes.
    Poke32(kSwd4PatchSite, kSwd4NumberWord + 4);
    sim::AdvanceClock(1000);
    EXPECT_TRUE(form().Checked(box)) << "patched by an earlier window";
    sim::UserType(form(), kEncounterNumberBox, "3");
    EXPECT_EQ(Peek32(kSwd4NumberWord), 3);
}

// The game's data never moves while it runs. A hero's name gone for a
// moment (a save being loaded) closes the game until it is back where it
// was found; a copy of the name within reach is not taken for the record.
TEST_F(Swd4TrainerTest, WhileTheHerosNameIsGoneACopyOfItIsNotTakenForTheRecord) {
    const struct {
        std::int32_t shift;
        std::int32_t copy; // from the record's place
    } cases[] = {{0, 0x100}, {0x20, -0x300}, {-0x40, 0x1000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shift);
        trainer.reset();
        SetUp();
        StartGame(c.shift);
        OpenAttached();
        const Address hero = At(kSwd4HeroName);
        const auto copy = static_cast<Address>(static_cast<std::int64_t>(hero) + c.copy);
        const auto copysMoney = static_cast<Address>(static_cast<std::int64_t>(At(kSwd4Money)) + c.copy);
        // The name is erased at the attached place and a copy is placed elsewhere. After a refresh
        // the trainer stays detached, so the money goes neither to the real place nor to the
        // copy's.
        PokeText(hero, "");
        PokeText(copy, "\xA4\xF4\xC3\xE8");
        sim::AdvanceClock(1000);
        sim::UserType(form(), kFirstMoney, "55");
        EXPECT_EQ(Peek32(At(kSwd4Money)), 0);
        EXPECT_EQ(Peek32(copysMoney), 0) << "where the copy would put the money";

        // With the name back where it was first found, the trainer attaches again. The money goes
        // to the original address, and the status reflects whether the data was shifted.
        PokeText(hero, "\xA4\xF4\xC3\xE8");
        sim::AdvanceClock(1000);
        sim::UserType(form(), kFirstMoney, "66");
        EXPECT_EQ(Peek32(At(kSwd4Money)), 66);
        EXPECT_EQ(Peek32(copysMoney), 0);
        EXPECT_EQ(form().Text(kStatusLabel),
                  c.shift == 0 ? "轩辕剑肆已经运行" : "轩辕剑肆游戏版本可能不对，谨慎修改");
    }
}

TEST_F(Swd4TrainerTest, AutoLevelSetsANumberOfZeroToOneAtTheFirstBattleTick) {
    OpenAttached();
    sim::UserClick(form(), CheatControl(kEncounterPatchBox));
    // With the encounter number at 0 and auto-level checked, the first refresh in battle raises
    // the number to 1, both in the box and in memory.
    sim::UserType(form(), kEncounterNumberBox, "0");
    sim::UserClick(form(), CheatControl(17));
    Poke32(kSwd4Battle, kSwd4InBattle);
    sim::AdvanceClock(1000);
    EXPECT_EQ(form().Text(kEncounterNumberBox), "1");
    EXPECT_EQ(Peek32(kSwd4NumberWord), 1);
}

// In a battle with the game in front, auto-level holds the down arrow and
// presses the space bar; a window closed meanwhile still lets the key go.
TEST_F(Swd4TrainerTest, AutoLevelReleasesItsKeyEvenWhenTheWindowClosesDuringItsWait) {
    StartGame();
    Poke32(kSwd4Battle, kSwd4InBattle);
    Poke32(0x958FC0, 500);
    OpenAttached();
    // The game window is in front, which auto-level requires before it sends keys.
    sim::SetForeground(window);
    sim::UserClick(form(), CheatControl(17));
    bool closed = false;
    // At 1100 ms the window is closed once, while auto-level is in its wait. The flag keeps later
    // timer firings from closing it again.
    sim::StartClockTimer(1100, [&] {
        if (!closed) {
            closed = true;
            sim::UserClose(form());
        }
    });
    sim::AdvanceClock(1500);
    EXPECT_TRUE(closed);
    // The enemies' life at the unshifted address is zeroed during auto-level.
    EXPECT_EQ(Peek32(0x958FC0), 0) << "the enemies' life";
    const auto& keys = sim::SentKeyEvents();
    ASSERT_FALSE(keys.empty());
    EXPECT_EQ(keys.front().virtualKey, vk::kDown);
    EXPECT_EQ(keys.back().virtualKey, vk::kDown);
    // Bit 2 of the last event's flags marks a key release: the down arrow pressed first is let go
    // even though the window closed.
    EXPECT_EQ(keys.back().flags & 2u, 2u) << "released";
    // Exactly ten space presses are sent during that run.
    EXPECT_EQ(std::count_if(keys.begin(), keys.end(),
                            [](const sim::KeyEvent& key) { return key.virtualKey == vk::kSpace; }),
              10);
}

TEST_F(Swd4TrainerTest, PracticeLevelsOnlyWhileTheTwoExperiencesDiffer) {
    StartGame();
    const Address hall = 0xAB8F70;
    // Cheat 13 zeroes the word at hall + 0x0C only while the words at hall + 6 and hall + 8
    // differ. With both at 5 it stays 3; once hall + 8 becomes 9 it is zeroed.
    Poke16(hall + 6, 5);
    Poke16(hall + 8, 5);
    Poke16(hall + 0x0C, 3);
    OpenAttached();
    sim::UserClick(form(), CheatControl(13));
    sim::AdvanceClock(1000);
    EXPECT_EQ(Peek16(hall + 0x0C), 3);
    Poke16(hall + 8, 9);
    sim::AdvanceClock(1000);
    EXPECT_EQ(Peek16(hall + 0x0C), 0);
}

TEST_F(Swd4TrainerTest, HotkeysWorkWhileTheGameIsInFrontAndTheOptionIsChecked) {
    StartGame();
    Poke32(Record(0, 0x44), 700);
    Poke32(kSwd4Battle, kSwd4InBattle);
    OpenAttached();
    sim::SetForeground(window);
    sim::AdvanceClock(1000);
    // Shift+F1 is held for 20 ms and then released, so the hotkey poll sees both the press and the
    // release.
    const auto press = [] {
        sim::SetKeyDown(vk::kShift, true);
        sim::SetKeyDown(vk::F(1), true);
        sim::AdvanceClock(20);
        sim::SetKeyDown(vk::F(1), false);
        sim::SetKeyDown(vk::kShift, false);
        sim::AdvanceClock(20);
    };
    // The hotkey checks cheat 1, and the next refresh in battle copies 700 into 0x40.
    press();
    EXPECT_TRUE(form().Checked(CheatControl(1)));
    sim::AdvanceClock(1000);
    EXPECT_EQ(Peek32(Record(0, 0x40)), 700);

    // Unchecking kHotkeys stops the keys from toggling anything, so cheat 1 stays on.
    sim::UserClick(form(), kHotkeys);
    sim::AdvanceClock(1000);
    press();
    EXPECT_TRUE(form().Checked(CheatControl(1))) << "the key no longer switches it off";
}

TEST_F(Swd4TrainerTest, SoundsPlayOnlyWhileTheirOptionIsChecked) {
    OpenAttached();
    // Checking a cheat plays one sound; once kSounds is unchecked, a further click plays none.
    sim::UserClick(form(), CheatControl(1));
    EXPECT_EQ(SoundCount(), 1u);
    sim::UserClick(form(), kSounds);
    sim::UserClick(form(), CheatControl(1));
    EXPECT_EQ(SoundCount(), 1u);
}

TEST_F(Swd4TrainerTest, ClosingLeavesTheLauncherAsItWas) {
    OpenAttached();
    sim::UserClose(form());
    // Closing posts its work; once that work runs, the host counts one close and the launcher is
    // not shown.
    sim::RunPostedWork();
    EXPECT_EQ(host.launcherShown, 0);
    EXPECT_EQ(host.closed, 1);
}

} // namespace
} // namespace kelvane::testing
