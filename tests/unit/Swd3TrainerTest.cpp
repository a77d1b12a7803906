// The SWD3 trainer's attachment, its attributes tab and its cheats.

#include "Swd3Fixture.h"

#include "input/VirtualKeys.h"
#include "trainers/TrainerCatalog.h"

namespace kelvane::testing {
namespace {

using namespace swd3;

// A field's boxes have consecutive control ids: kFirstField plus the field's index in the Swd3
// edition's list, plus the box number. An unknown label fails the test and gives 0.
int FieldControl(const char* label, int box = 0) {
    const auto& fields = Swd3Edition().fields;
    for (std::size_t field = 0; field < fields.size(); ++field) {
        if (std::string(fields[field].label) == label)
            return kFirstField + static_cast<int>(field) + box;
    }
    ADD_FAILURE() << "no field " << label;
    return 0;
}

class Swd3TrainerTest : public Swd3Fixture {};

// With no game, the status shows the wrong-version text and the refresh timer stays stopped.
// Within a second of the game starting, the status names the release and the 1000 ms refresh runs;
// after the exit both go back.
TEST_F(Swd3TrainerTest, WithoutTheGameTheStatusIsTheReleaseTextAndNothingRefreshes) {
    trainer = std::make_unique<Swd3Trainer>(swd3::Swd3Edition(), *owner, host);
    sim::AdvanceClock(1000);
    EXPECT_EQ(form().Text(kStatusLabel), "轩辕剑叁版本不对");
    EXPECT_EQ(form().TimerPeriod(TrainerWindow::kRefreshTimer), 0);
    EXPECT_FALSE(form().Enabled(kFirstModeButton));
    EXPECT_FALSE(form().Enabled(kSkillCharacter));

    StartGame();
    sim::AdvanceClock(1000);
    EXPECT_EQ(form().Text(kStatusLabel), "繁中v1.03DVD");
    EXPECT_EQ(form().TimerPeriod(TrainerWindow::kRefreshTimer), 1000);
    EXPECT_TRUE(form().Enabled(kFirstModeButton));
    EXPECT_TRUE(form().Enabled(kSkillCharacter));

    sim::EndProcess(game);
    sim::AdvanceClock(1000);
    EXPECT_EQ(form().Text(kStatusLabel), "轩辕剑叁版本不对");
    EXPECT_EQ(form().TimerPeriod(TrainerWindow::kRefreshTimer), 0);
}

// The new program gets the game's process id and a mapped region at the same addresses, so any
// write the trainer still aimed there would land.
TEST_F(Swd3TrainerTest, AProgramThatInheritsTheGamesIdIsNeverWritten) {
    OpenAttached();
    const auto id = game;
    sim::EndProcess(game);
    sim::AdvanceClock(1000);
    game = sim::StartProcessWithId(id, "notepad.exe");
    sim::MapRegion(game, 0x400000, 0x200000, sim::Protection::ReadWrite);
    sim::UserClick(form(), CheatControl(kCheatMoney));
    sim::UserClick(form(), kEmptyItems);
    // 0x44E8B4 is the money cheat's site, so its two bytes staying zero show the click wrote
    // nothing.
    EXPECT_EQ(sim::Peek(game, 0x44E8B4, 2), Bytes({0, 0}));
    EXPECT_EQ(Peek32(kOwnedItemList), 0);
    // A nonzero owned-item head shows that the empty-items button leaves it alone, not that it was
    // zero already.
    Poke32(kOwnedItemList, 0x12345678);
    sim::UserClick(form(), kEmptyItems);
    EXPECT_EQ(Peek32(kOwnedItemList), 0x12345678);
}

TEST_F(Swd3TrainerTest, AWindowWithoutTheDvdTitleIsNotTheGame) {
    game = sim::StartProcess("swd3.exe");
    // The class name matches, but this title lacks the DVD fragment that the trainer requires
    // before it attaches.
    sim::AddWindow({game, 7, "SoftstarSwd3", "\xB0\x61\xC1\xD5\xBC\x43\xB0\xD1 \xA5\x7E\xB6\xC7", true});
    trainer = std::make_unique<Swd3Trainer>(swd3::Swd3Edition(), *owner, host);
    sim::AdvanceClock(1000);
    EXPECT_EQ(form().Text(kStatusLabel), "轩辕剑叁版本不对");
}

// Another release raises its notice once, although three ticks pass. The refresh stays stopped,
// the status stays empty, and a typed value never reaches the record, where 55 is kept.
TEST_F(Swd3TrainerTest, AnotherReleaseGetsOneNoticeAndIsNeitherReadNorWritten) {
    StartGame("v1.01DVD");
    Poke16(kRecordA + 0x10, 55);
    trainer = std::make_unique<Swd3Trainer>(swd3::Swd3Edition(), *owner, host);
    sim::AdvanceClock(3000);
    ASSERT_EQ(NoticeCount(), 1u);
    EXPECT_EQ(sim::Notices()[0].text, "轩辕剑叁已经运行，但是版本可能不对，不能修改");
    EXPECT_EQ(sim::Notices()[0].title, "注意");
    EXPECT_EQ(form().TimerPeriod(TrainerWindow::kRefreshTimer), 0);
    EXPECT_EQ(form().Text(kStatusLabel), "");
    sim::UserType(form(), FieldControl("力量"), "99");
    EXPECT_EQ(Peek16(kRecordA + 0x10), 55);
}

TEST_F(Swd3TrainerTest, WithoutTheSlotAreaNothingCanBeAdded) {
    // v1.02DVD is the release text accepted, shown in the status under its own name. Without the
    // slot area mapped, the buttons that add things stay disabled.
    StartGame("v1.02DVD", false);
    OpenAttached();
    EXPECT_EQ(form().Text(kStatusLabel), "繁中v1.03DVD");
    EXPECT_FALSE(form().Enabled(kFirstModeButton));
    EXPECT_FALSE(form().Enabled(kSkillCharacter));
}

TEST_F(Swd3TrainerTest, TypedValuesAreWrittenAtOnceAtTheFieldsWidth) {
    OpenAttached();
    struct Case {
        const char* label;
        int box;
        const char* typed;
        Address address;
        int width;
        std::int32_t expected;
    };
    // A text that is not a number writes 0. A value wider than the field is cut to its width:
    // 70000 at 16 bits is 70000 - 65536 = 4464, and 300 at 8 bits is 300 - 256 = 44. "12.9" writes
    // 12, and a negative value is written as is.
    const Case cases[] = {
        {"力量", 0, "abc", kRecordA + 0x10, 16, 0}, {"力量", 0, "70000", kRecordA + 0x10, 16, 4464},
        {"生命", 1, "-3", kRecordA + 0x0A, 16, -3}, {"经验", 1, "123456", kRecordA, 32, 123456},
        {"等级", 0, "300", kRecordA + 0x2C, 8, 44}, {"物", 0, "9", kRecordA + 0x35, 8, 9},
        {"绝技", 1, "77", kRecordB + 4, 32, 77},    {"绝技", 2, "12.9", kRecordB + 8, 16, 12},
        {"金钱", 0, "99999", kMoney, 32, 99999},
    };
    for (const Case& c : cases) {
        sim::UserType(form(), FieldControl(c.label, c.box), c.typed);
        // The Case's width picks the read; Peek16 gives a signed value, which the expected -3
        // relies on.
        const std::int32_t written = c.width == 32   ? Peek32(c.address)
                                     : c.width == 16 ? Peek16(c.address)
                                                     : Peek8(c.address);
        EXPECT_EQ(written, c.expected) << c.label << " " << c.typed;
    }
}

// A character chosen shows its values at once, and what is then typed or
// added goes into that character, counted from its own values: within the
// second before the refresh, "＋10" once wrote 赛特's values plus 10 into 妮可.
TEST_F(Swd3TrainerTest, AChosenCharacterShowsAtOnceAndTakesTheEditsFromItsOwnValues) {
    StartGame();
    // Character 1's record starts 0x38 bytes after character 0's, so these pokes give the two
    // characters different experience and strength.
    Poke32(kRecordA, 5000);
    Poke32(kRecordA + 0x38, 40);
    Poke16(kRecordA + 0x38 + 0x10, 321);
    OpenAttached();
    ASSERT_EQ(form().Text(FieldControl("经验", 1)), "5000");
    sim::UserSelect(form(), kCharacterList, 1);
    EXPECT_EQ(form().Text(FieldControl("力量")), "321");
    EXPECT_EQ(form().Text(FieldControl("经验", 1)), "40");
    // The add button counts from the chosen character's own 40, giving 50. Character 0's 5000 is
    // untouched.
    sim::UserClick(form(), kAddAmount);
    EXPECT_EQ(Peek32(kRecordA + 0x38), 50);
    EXPECT_EQ(Peek32(kRecordA), 5000);
    sim::UserType(form(), FieldControl("耐力"), "8");
    // 耐力 lies at +0x12 of the chosen record; character 0's field at the same offset stays 0.
    EXPECT_EQ(Peek16(kRecordA + 0x38 + 0x12), 8);
    EXPECT_EQ(Peek16(kRecordA + 0x12), 0);
}

// While the player types into a box, the refresh leaves it alone: replacing
// its text mid-edit made the next keystroke write a number of both. Once the
// focus leaves it, the box shows the game again.
TEST_F(Swd3TrainerTest, TheBoxBeingTypedIntoIsNotRefreshedUntilTheFocusLeavesIt) {
    OpenAttached();
    const int strength = FieldControl("力量");
    sim::UserType(form(), strength, "3");
    // Typing writes at once, before any tick.
    ASSERT_EQ(Peek16(kRecordA + 0x10), 3);
    Poke16(kRecordA + 0x10, 7);
    Poke16(kRecordA + 0x12, 8);
    // This tick refreshes the other boxes (耐力 shows 8) but keeps the focused box's text, and
    // writes nothing back to the game.
    sim::AdvanceClock(1000);
    EXPECT_EQ(form().Text(strength), "3");
    EXPECT_EQ(form().Text(FieldControl("耐力")), "8");
    EXPECT_EQ(Peek16(kRecordA + 0x10), 7) << "the refresh writes nothing back";
    sim::UserLeave(form(), strength);
    // Once the focus has left, the next tick shows the game's 7.
    sim::AdvanceClock(1000);
    EXPECT_EQ(form().Text(strength), "7");
}

TEST_F(Swd3TrainerTest, RefreshShowsSpecialSkillAndEquipmentByName) {
    StartGame();
    // The special skill's code sits at +0x0C of record B; 1501 has a name and 1500 does not.
    Poke16(kRecordB + 0x0C, 1501);
    // The weapon: slot +0 points at a thing whose code (at +4) is 1.
    Poke32(kEquipment, kGameHeap + 0x1000);
    Poke32(kGameHeap + 0x1000 + 4, 1);
    Poke32(kWeaponList, kGameHeap);
    GameNode(kGameHeap, kGameHeap + 0x100, 663, 40, 0, "", 7);
    // The weapon list's second node has code 1, matching the slot's thing, so its count (12) and
    // percent (75) are shown.
    GameNode(kGameHeap + 0x100, 0, 1, 75, 0, "", 12);
    // Magic item 1 is code 0: not a thing.
    Poke32(kEquipment + 0x1C, kGameHeap + 0x1100);
    // Magic item 1 points at memory left zero, so its code is 0; magic item 2's thing has code
    // 1131.
    Poke32(kEquipment + 0x20, kGameHeap + 0x1200);
    Poke32(kGameHeap + 0x1200 + 4, 1131);
    OpenAttached();
    EXPECT_EQ(form().Text(kSpecialSkillName), "烈火术");
    EXPECT_EQ(form().Text(kFirstEquipmentName), "赛特");
    EXPECT_EQ(form().Text(kFirstEquipmentName + 1), "赛特");
    EXPECT_EQ(form().Text(kFirstEquipmentCount), "12");
    EXPECT_EQ(form().Text(kFirstEquipmentPercent), "75");
    EXPECT_EQ(form().Text(kFirstEquipmentName + 2), "等待中");
    EXPECT_EQ(form().Text(kFirstEquipmentName + 4), "等待中");

    // Edits go to the matched node; a later refresh that finds no match
    // forgets it, since the node may be freed or another's by then.
    sim::UserType(form(), kFirstEquipmentCount, "30");
    // The count typed goes to +6 of the matched node; the percent lies at +8.
    EXPECT_EQ(Peek16(kGameHeap + 0x100 + 6), 30);
    sim::UserLeave(form(), kFirstEquipmentCount);
    // Code 5 matches no node in the list. The name shows as the unknown-item text with the code in
    // four digits, the count box empties, and a typed percent is not written.
    Poke32(kGameHeap + 0x1000 + 4, 5);
    sim::AdvanceClock(1000);
    EXPECT_EQ(form().Text(kFirstEquipmentName), "未知物品0005");
    EXPECT_EQ(form().Text(kFirstEquipmentName + 1), "等待中");
    EXPECT_EQ(form().Text(kFirstEquipmentCount), "");
    sim::UserType(form(), kFirstEquipmentPercent, "50");
    EXPECT_EQ(Peek16(kGameHeap + 0x100 + 8), 75);

    Poke16(kRecordB + 0x0C, 1500);
    sim::AdvanceClock(1000);
    EXPECT_EQ(form().Text(kSpecialSkillName), "等待中");
}

TEST_F(Swd3TrainerTest, AWeaponListWithACycleStillRefreshes) {
    StartGame();
    Poke32(kEquipment, kGameHeap + 0x1000);
    Poke32(kGameHeap + 0x1000 + 4, 1);
    Poke32(kWeaponList, kGameHeap);
    // The two nodes point at each other and neither has code 1, so a walk that followed next
    // pointers alone would not end.
    GameNode(kGameHeap, kGameHeap + 0x100, 2);
    GameNode(kGameHeap + 0x100, kGameHeap, 3);
    OpenAttached();
    EXPECT_EQ(form().Text(kFirstEquipmentName), "赛特");
    EXPECT_EQ(form().Text(kFirstEquipmentName + 1), "等待中");
}

// The boxes show the chosen character's weapon at once: what is typed there
// lands in the node of the weapon they show.
TEST_F(Swd3TrainerTest, AnEquipmentCounterTypedAfterChoosingAnotherCharacterGoesToItsWeapon) {
    StartGame();
    Poke32(kEquipment, kGameHeap + 0x1000);
    Poke32(kGameHeap + 0x1000 + 4, 1);
    // Character 1's slot lies one equipment stride after character 0's; its thing has code 2,
    // which matches the second node.
    Poke32(kEquipment + kEquipmentStride, kGameHeap + 0x1100);
    Poke32(kGameHeap + 0x1100 + 4, 2);
    Poke32(kWeaponList, kGameHeap);
    GameNode(kGameHeap, kGameHeap + 0x100, 1, 75, 0, "", 12);
    GameNode(kGameHeap + 0x100, 0, 2, 60, 0, "", 5);
    OpenAttached();
    EXPECT_EQ(form().Text(kFirstEquipmentCount), "12");
    sim::UserSelect(form(), kCharacterList, 1);
    EXPECT_EQ(form().Text(kFirstEquipmentCount), "5");
    sim::UserType(form(), kFirstEquipmentCount, "30");
    // Character 0's weapon node keeps its 12; only the node shown for the chosen character takes
    // the 30.
    EXPECT_EQ(Peek16(kGameHeap + 6), 12);
    EXPECT_EQ(Peek16(kGameHeap + 0x100 + 6), 30);
}

TEST_F(Swd3TrainerTest, RefreshingShowsTheGameValuesWithoutWritingThemBack) {
    StartGame();
    Poke32(kRecordA, 5000);
    // -2 at 16 bits reads back signed, 200 at 8 bits reads back unsigned, and the largest 32-bit
    // value is shown in full.
    Poke16(kRecordA + 0x04, -2);
    Poke8(kRecordA + 0x2D, 200);
    Poke32(kMoney, 0x7FFFFFFF);
    OpenAttached();
    EXPECT_EQ(form().Text(FieldControl("经验")), "5000");
    EXPECT_EQ(form().Text(FieldControl("经验", 1)), "5000");
    EXPECT_EQ(form().Text(FieldControl("生命")), "-2");
    EXPECT_EQ(form().Text(FieldControl("火")), "200");
    EXPECT_EQ(form().Text(FieldControl("金钱")), "2147483647");
    // Changing the game's money without a write from the trainer shows that the boxes follow the
    // game on each tick.
    Poke32(kMoney, 10);
    sim::AdvanceClock(1000);
    EXPECT_EQ(form().Text(FieldControl("金钱")), "10");
}

TEST_F(Swd3TrainerTest, TheAddAmountButtonRaisesTheCountingBoxesOnly) {
    StartGame();
    Poke32(kRecordA, 100);
    Poke8(kRecordA + 0x2C, 5);
    Poke16(kRecordB + 8, 20);
    Poke32(kMoney, 1000);
    Poke8(kRecordA + 0x33, 3);
    OpenAttached();
    // The button's caption follows the amount box: "+10" with an ASCII plus before any typing,
    // then "＋25" with a full-width plus.
    EXPECT_EQ(form().Text(kAddAmount), "+10");
    sim::UserType(form(), kAmountBox, "25");
    EXPECT_EQ(form().Text(kAddAmount), "＋25");
    const std::size_t sounds = SoundCount();
    sim::UserClick(form(), kAddAmount);
    // Each counting box adds the amount to what it shows: experience 100 to 125, money 1000 to
    // 1025, +0x33 3 to 28, +0x16 0 to 25. 等级 and 需要经验 stay, and exactly one sound plays.
    EXPECT_EQ(Peek32(kRecordA), 125) << "each 经验 box adds to what it shows";
    EXPECT_EQ(Peek32(kMoney), 1025);
    EXPECT_EQ(Peek8(kRecordA + 0x33), 28);
    EXPECT_EQ(Peek16(kRecordA + 0x16), 25);
    EXPECT_EQ(Peek8(kRecordA + 0x2C), 5) << "等级 stays";
    EXPECT_EQ(Peek16(kRecordB + 8), 20) << "需要经验 stays";
    EXPECT_EQ(SoundCount(), sounds + 1);
}

// ---- cheats ----

TEST_F(Swd3TrainerTest, ACodePatchWritesItsBytesOnAndBackOffWithTheCaptionHoldingTheState) {
    OpenAttached();
    struct Case {
        int cheat;
        Address address;
        Bytes off;
        Bytes on;
    };
    // 不遇敌 and 练级 share 0x403F60 and differ in one byte of the replacement. Each case switches its
    // cheat back off before the next, so the shared site is original again when the other is
    // tried.
    const Case cases[] = {
        {kCheatLife, 0x47F1D1, {0x29}, {0x01}},
        {kCheatSpirit, 0x470841, {0x29}, {0x01}},
        {kCheatStamina, 0x4708A0, {0x29}, {0x01}},
        {kCheatActFirst, 0x44FFC5, {0x14}, {0x01}},
        {kCheatNoCounter, 0x47560A, {0x12}, {0x14}},
        {kCheatOneHit, 0x47F2CE, {0x2B, 0xC7}, {0x29, 0xC0}},
        {kCheatNoEncounters, 0x403F60, {0x8B, 0x0D, 0x20, 0x9A, 0x4C, 0x00}, {0xB9, 0, 0, 0, 0, 0x90}},
        {kCheatLevelling, 0x403F60, {0x8B, 0x0D, 0x20, 0x9A, 0x4C, 0x00}, {0xB9, 0, 0x10, 0, 0, 0x90}},
        {kCheatMoney, 0x44E8B4, {0x2B, 0xD0}, {0x01, 0xC2}},
    };
    for (const Case& c : cases) {
        const int control = CheatControl(c.cheat);
        const std::string caption = Swd3Edition().cheats[static_cast<std::size_t>(c.cheat)].caption;
        sim::UserClick(form(), control);
        EXPECT_EQ(sim::Peek(game, c.address, c.on.size()), c.on) << caption;
        EXPECT_EQ(form().Text(control), caption + " ");
        EXPECT_TRUE(form().Checked(control));
        sim::UserClick(form(), control);
        EXPECT_EQ(sim::Peek(game, c.address, c.off.size()), c.off) << caption;
        EXPECT_EQ(form().Text(control), caption);
        EXPECT_FALSE(form().Checked(control));
    }
}

TEST_F(Swd3TrainerTest, SpecialSkillPatchPutsBackTheSecondWordItFound) {
    StartGame();
    // The eight bytes found are the site's first word plus a second word of the game's own, which
    // the restore must put back.
    sim::Poke(game, 0x482E3B, {0x89, 0x03, 0xDF, 0xE0, 0xF6, 0xC4, 0x41, 0x74});
    OpenAttached();
    const int control = CheatControl(kCheatSpecialSkill);
    sim::UserClick(form(), control);
    // Switched off, all eight bytes come back as found, including the second word captured when
    // the patch went on.
    EXPECT_EQ(sim::Peek(game, 0x482E3B, 8), (Bytes{0xC7, 0x03, 0x38, 0, 0, 0, 0x90, 0x74}));
    sim::UserClick(form(), control);
    EXPECT_EQ(sim::Peek(game, 0x482E3B, 8), (Bytes{0x89, 0x03, 0xDF, 0xE0, 0xF6, 0xC4, 0x41, 0x74}));
}

// Left on by an earlier window, the patch shows as on; its second word's
// own bytes are lost, and putting back only the first would break the code.
TEST_F(Swd3TrainerTest, SpecialSkillPatchFoundInPlaceShowsOnAndIsNotHalfUndone) {
    StartGame();
    const Bytes patched{0xC7, 0x03, 0x38, 0, 0, 0, 0x90, 0x74};
    sim::Poke(game, 0x482E3B, patched);
    OpenAttached();
    const int control = CheatControl(kCheatSpecialSkill);
    EXPECT_EQ(form().Text(control), Swd3Edition().cheats[kCheatSpecialSkill].caption + " ");
    // With the second word's bytes unknown, the click changes nothing. The box stays on and
    // checked, and one notice titled 注意 explains.
    sim::UserClick(form(), control);
    EXPECT_EQ(sim::Peek(game, 0x482E3B, 8), patched);
    EXPECT_EQ(form().Text(control), Swd3Edition().cheats[kCheatSpecialSkill].caption + " ")
        << "the box shows the code as it is: patched";
    EXPECT_TRUE(form().Checked(control));
    ASSERT_EQ(NoticeCount(), 1u);
    EXPECT_EQ(sim::Notices()[0].title, "注意");
}

// Switched on while the game was away, the box said on; the game that
// starts next shows its own code, and the box follows it.
TEST_F(Swd3TrainerTest, ARestartedGameShowsItsOwnCodeAndThePatchWorksOnIt) {
    OpenAttached();
    sim::EndProcess(game);
    sim::AdvanceClock(1000);
    const int control = CheatControl(kCheatSpecialSkill);
    // Clicked with no game attached, the box shows on although nothing could be written.
    sim::UserClick(form(), control);
    EXPECT_EQ(form().Text(control), Swd3Edition().cheats[kCheatSpecialSkill].caption + " ");
    StartGame();
    // The new game's second word is set before the tick, so the later restore must use these
    // bytes.
    sim::Poke(game, 0x482E3B + 4, {0xF6, 0xC4, 0x41, 0x74});
    const std::size_t sounds = SoundCount();
    sim::AdvanceClock(1000);
    // The tick reads the new game's code and shows off, and the state change plays no sound.
    EXPECT_EQ(form().Text(control), Swd3Edition().cheats[kCheatSpecialSkill].caption);
    EXPECT_EQ(SoundCount(), sounds);
    sim::UserClick(form(), control);
    EXPECT_EQ(sim::Peek(game, 0x482E3B, 8), (Bytes{0xC7, 0x03, 0x38, 0, 0, 0, 0x90, 0x74}));
    sim::UserClick(form(), control);
    EXPECT_EQ(sim::Peek(game, 0x482E3B, 8), (Bytes{0x89, 0x03, 0xDF, 0xE0, 0xF6, 0xC4, 0x41, 0x74}));
    EXPECT_EQ(NoticeCount(), 0u);
}

TEST_F(Swd3TrainerTest, TheTwoEncounterCheatsExcludeEachOther) {
    OpenAttached();
    const int noEncounters = CheatControl(kCheatNoEncounters);
    const int levelling = CheatControl(kCheatLevelling);
    sim::UserClick(form(), noEncounters);
    // Switching one on greys the other, since both patch the same site.
    EXPECT_FALSE(form().Enabled(levelling));
    // The box is greyed; a click that reaches the toggle anyway changes nothing.
    form().SetEnabled(levelling, true);
    sim::UserClick(form(), levelling);
    // The forced click leaves the caption without its trailing space and the site with
    // no-encounter bytes.
    EXPECT_EQ(form().Text(levelling), "练级＝F11");
    EXPECT_EQ(sim::Peek(game, 0x403F60, 6), (Bytes{0xB9, 0, 0, 0, 0, 0x90}));
    sim::AdvanceClock(1000);
    EXPECT_FALSE(form().Enabled(levelling)) << "the tick keeps it greyed";
    sim::UserClick(form(), noEncounters);
    EXPECT_TRUE(form().Enabled(levelling));
}

TEST_F(Swd3TrainerTest, DuringABattleEveryCheatBoxIsDisabledAndAClickWritesNothing) {
    OpenAttached();
    // A battle word equal to 224350 counts as a battle and 224351 does not; the status still names
    // the release.
    Poke32(kBattleState, 224350);
    sim::AdvanceClock(1000);
    EXPECT_EQ(form().Text(kStatusLabel), "繁中v1.03DVD");
    for (int cheat = 0; cheat < kCheats; ++cheat)
        EXPECT_FALSE(form().Enabled(CheatControl(cheat)))
            << Swd3Edition().cheats[static_cast<std::size_t>(cheat)].caption;
    const std::size_t sounds = SoundCount();
    const int money = CheatControl(kCheatMoney);
    // The box is forced usable to prove the toggle itself refuses in battle: no bytes, caption
    // still off, no sound.
    form().SetEnabled(money, true);
    sim::UserClick(form(), money);
    EXPECT_EQ(sim::Peek(game, 0x44E8B4, 2), (Bytes{0x2B, 0xD0}));
    EXPECT_EQ(form().Text(money), "金钱不减＝F12");
    EXPECT_EQ(SoundCount(), sounds);

    Poke32(kBattleState, 224351);
    sim::AdvanceClock(1000);
    for (int cheat = 0; cheat < kCheats; ++cheat)
        EXPECT_TRUE(form().Enabled(CheatControl(cheat)))
            << Swd3Edition().cheats[static_cast<std::size_t>(cheat)].caption;
}

TEST_F(Swd3TrainerTest, WalkingSpeedIsWrittenByItsTimerOnlyAndNotInBattle) {
    OpenAttached();
    const int control = CheatControl(kCheatWalkingSpeed);
    // The speed comes from the box each time the timer ticks, not from the click.
    sim::UserType(form(), kSpeedBox, "9");
    sim::UserClick(form(), control);
    EXPECT_EQ(form().Text(control), "行走速度＝Z ");
    EXPECT_EQ(Peek8(0x4C8BD8), 0) << "nothing before the first tick";
    sim::AdvanceClock(1000);
    EXPECT_EQ(Peek8(0x4C8BD8), 9);
    // In battle the tick writes nothing, so the 9 stays even though the box now holds "abc".
    Poke32(kBattleState, 224350);
    sim::UserType(form(), kSpeedBox, "abc");
    sim::AdvanceClock(1000);
    EXPECT_EQ(Peek8(0x4C8BD8), 9);
    // A battle word of 0 counts as out of battle for this game, so the next tick writes again.
    Poke32(kBattleState, 0);
    sim::AdvanceClock(1000);
    EXPECT_EQ(Peek8(0x4C8BD8), 0) << "a speed that is not a number writes 0";
    sim::UserClick(form(), control);
    // The second click stops the speed timer, and the caption loses its trailing space.
    EXPECT_EQ(form().TimerPeriod(kSpeedTimer), 0);
    EXPECT_EQ(form().Text(control), "行走速度＝Z");
}

// The speed tick outlives the game and its release: it must write neither
// into a release whose addresses mean something else nor into the program
// that inherits the game's id.
TEST_F(Swd3TrainerTest, WalkingSpeedWritesNothingToAnotherReleaseOrAfterTheGameExits) {
    OpenAttached();
    sim::UserType(form(), kSpeedBox, "9");
    sim::UserClick(form(), CheatControl(kCheatWalkingSpeed));
    // Changed before the first tick, so the ticks find another release and write nothing; 0x4C8BD8
    // stays 0.
    PokeText(kReleaseText, "v1.01DVD");
    sim::AdvanceClock(3000);
    EXPECT_EQ(Peek8(0x4C8BD8), 0);

    PokeText(kReleaseText, "v1.02DVD");
    sim::AdvanceClock(1000);
    EXPECT_EQ(Peek8(0x4C8BD8), 9);
    const std::uint32_t id = game;
    sim::EndProcess(game);
    // The same id now belongs to a program with its own window; the game's memory layout is mapped
    // again, yet three ticks leave it 0.
    game = sim::StartProcessWithId(id, "notepad.exe");
    sim::MapRegion(game, 0x400000, 0x200000, sim::Protection::ReadWrite);
    sim::AddWindow({game, 9, "Notepad", "", true});
    sim::AdvanceClock(3000);
    EXPECT_EQ(Peek8(0x4C8BD8), 0);
}

// A window that closes between the search and the question for its process
// gives -1, which would be the program's own process.
TEST_F(Swd3TrainerTest, AGameWindowWithoutAProcessIsNotTheProgramItself) {
    const std::uint32_t own = sim::OwnProcessId();
    sim::MapRegion(own, 0x400000, 0x200000, sim::Protection::ReadWrite);
    // The program's own memory carries the accepted release text, so attaching to it would pass
    // the release check.
    sim::Poke(own, kReleaseText, {'v', '1', '.', '0', '2', 'D', 'V', 'D', 0});
    sim::AddWindow({0, 0, "SoftstarSwd3", "\xB0\x61\xC1\xD5\xBC\x43\xB0\xD1 DVD", true});
    trainer = std::make_unique<Swd3Trainer>(swd3::Swd3Edition(), *owner, host);
    sim::AdvanceClock(2000);
    EXPECT_EQ(form().Text(kStatusLabel), "轩辕剑叁版本不对");
    sim::UserType(form(), FieldControl("力量"), "99");
    // Nothing typed reaches the program's own memory, and the status stays at the wrong-version
    // text.
    EXPECT_EQ(sim::Peek(own, kRecordA + 0x10, 2), (Bytes{0, 0}));
}

TEST_F(Swd3TrainerTest, TheSaveMenuBoxWritesOnEveryClickAndOnlyFlipsItsMark) {
    OpenAttached();
    const int control = CheatControl(kCheatSaveMenu);
    // The word 0x10 after the menu word starts at 5 so the click's write of 0 there can be seen.
    Poke32(0x4CAEB0 + 0x10, 5);
    sim::UserClick(form(), control);
    EXPECT_EQ(Peek32(0x4CAEB0), 1);
    EXPECT_EQ(Peek32(0x4CAEB0 + 0x10), 0);
    EXPECT_TRUE(form().Checked(control));
    sim::UserClick(form(), control);
    // The second click is only checked for clearing the mark and caption.
    EXPECT_FALSE(form().Checked(control));
    EXPECT_EQ(form().Text(control), "呼叫存档＝V");
}

TEST_F(Swd3TrainerTest, TheKeysInTheCaptionsDoNothingAndOtherKeysAreCleared) {
    OpenAttached();
    sim::SetForeground(window);
    // A hotkey registered from outside stands for one held by another program.
    RegisterHotkey([](std::int32_t) {}, vk::F(1), kModShift); // another trainer's key
    sim::AdvanceClock(1000);
    // After a tick, unregistering the hotkey with this id fails, because the trainer's tick clears
    // every hotkey.
    EXPECT_FALSE(UnregisterHotkey(1000001)) << "the tick clears every hotkey";
    // F2 is held and released with the game in front. The life cheat must stay off: caption
    // unchanged, site keeping its off byte 0x29.
    sim::SetKeyDown(vk::F(2), true);
    sim::AdvanceClock(50);
    sim::SetKeyDown(vk::F(2), false);
    sim::AdvanceClock(50);
    EXPECT_EQ(form().Text(CheatControl(kCheatLife)), "生命不减＝F2");
    EXPECT_EQ(Peek8(0x47F1D1), 0x29);
}

TEST_F(Swd3TrainerTest, TheLauncherOffersTheTrainerAndClosingItShowsTheLauncher) {
    // Both games are offered, but the window is created for Swd3 only; closing it must show the
    // launcher exactly once.
    const TrainerCatalog catalog = BuiltInTrainers();
    EXPECT_TRUE(catalog.available(Game::Swd3));
    EXPECT_TRUE(catalog.available(Game::Swd3w));
    std::unique_ptr<TrainerWindow> opened = catalog.create(Game::Swd3, *owner, host);
    ASSERT_NE(opened, nullptr);
    EXPECT_NE(sim::Caption(opened->form()).find("轩辕剑叁"), std::string::npos);
    sim::UserClose(opened->form());
    EXPECT_EQ(host.launcherShown, 1);
}

} // namespace
} // namespace kelvane::testing
