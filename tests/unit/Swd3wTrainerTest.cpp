// The SWD3W trainer's attachment, its attributes and talisman ghost tabs,
// its cheats and their hotkeys.

#include "Swd3wFixture.h"

#include "input/VirtualKeys.h"
#include "trainers/TrainerCatalog.h"

namespace kelvane::testing {
namespace {

using namespace swd3;

// Looks up the edition field by label and returns its control: kFirstField plus the field's index
// plus box, for a field's further controls. An unknown label records a test failure and returns 0.
int FieldControl(const char* label, int box = 0) {
    const auto& fields = Swd3wEdition().fields;
    for (std::size_t field = 0; field < fields.size(); ++field) {
        if (std::string(fields[field].label) == label)
            return kFirstField + static_cast<int>(field) + box;
    }
    ADD_FAILURE() << "no field " << label;
    return 0;
}

// The cheat's caption from the edition table. It serves as the expected box text and as the
// failure message.
const std::string& Caption(int cheat) {
    return Swd3wEdition().cheats[static_cast<std::size_t>(cheat)].caption;
}

class Swd3wTrainerTest : public Swd3wFixture {
  protected:
    // The simulated clock is advanced while the key is down and again after it is released, so the
    // trainer's clock-driven work sees both states.
    static void PressKey(int key) {
        sim::SetKeyDown(key, true);
        sim::AdvanceClock(20);
        sim::SetKeyDown(key, false);
        sim::AdvanceClock(20);
    }
};

TEST_F(Swd3wTrainerTest, WithoutTheGameTheStatusSaysSoAndNothingRefreshes) {
    // The trainer is created before any game process exists.
    trainer = std::make_unique<Swd3Trainer>(Swd3wEdition(), *owner, host);
    sim::AdvanceClock(1000);
    EXPECT_EQ(form().Text(kStatusLabel), "游戏没有启动");
    EXPECT_EQ(form().TimerPeriod(TrainerWindow::kRefreshTimer), 0);
    EXPECT_FALSE(form().Enabled(kFirstModeButton));

    StartGame();
    sim::AdvanceClock(1000);
    // The next 1000 ms tick finds the game: the status shows its release text, refreshing starts
    // at 1000 ms, and the controls are enabled.
    EXPECT_EQ(form().Text(kStatusLabel), "繁中v2.03DVD");
    EXPECT_EQ(form().TimerPeriod(TrainerWindow::kRefreshTimer), 1000);
    EXPECT_TRUE(form().Enabled(kFirstModeButton));
    EXPECT_TRUE(form().Enabled(kSkillCharacter));

    // Ending the process returns the window to the not-running state on the next tick.
    sim::EndProcess(game);
    sim::AdvanceClock(1000);
    EXPECT_EQ(form().Text(kStatusLabel), "游戏没有启动");
    EXPECT_EQ(form().TimerPeriod(TrainerWindow::kRefreshTimer), 0);
}

TEST_F(Swd3wTrainerTest, TheSwd3WindowIsNotThisGame) {
    game = sim::StartProcess("swd3.exe");
    // The process and window differ from the ones this edition looks for, so the trainer does not
    // attach.
    sim::AddWindow({game, 7, "SoftstarSwd3", "\xB0\x61\xC1\xD5\xBC\x43\xB0\xD1 DVD", true});
    trainer = std::make_unique<Swd3Trainer>(Swd3wEdition(), *owner, host);
    sim::AdvanceClock(1000);
    EXPECT_EQ(form().Text(kStatusLabel), "游戏没有启动");
}

TEST_F(Swd3wTrainerTest, AnotherReleaseShowsItsTextGetsOneNoticeAndIsNeitherReadNorWritten) {
    for (const char* release : {"", "v2.02"}) {
        // SetUp is rerun for each release to reset the simulation. game is cleared so StartGame
        // launches a fresh process.
        SetUp();
        game = 0;
        StartGame(release);
        Poke16(kRecordA + 0x10, 55);
        trainer = std::make_unique<Swd3Trainer>(Swd3wEdition(), *owner, host);
        sim::AdvanceClock(3000);
        // The status shows the release text as found, empty for "".
        EXPECT_EQ(form().Text(kStatusLabel), release);
        // Three seconds of ticks still give only one notice.
        ASSERT_EQ(NoticeCount(), 1u) << release;
        EXPECT_EQ(sim::Notices()[0].text, "游戏已经运行但是修改器不支持修改");
        EXPECT_EQ(sim::Notices()[0].title, "注意");
        EXPECT_EQ(form().TimerPeriod(TrainerWindow::kRefreshTimer), 0);
        // Typing is ignored: the value the game holds (55) stays.
        sim::UserType(form(), FieldControl("力量"), "99");
        EXPECT_EQ(Peek16(kRecordA + 0x10), 55) << release;
    }
}

TEST_F(Swd3wTrainerTest, TheSlotCheckProbesTheChosenCharactersSkillArea) {
    StartGame("v2.03", false);
    // Only the first character's skill area and the item area are mapped.
    sim::MapRegion(game, 0x30042000, 0x1000, sim::Protection::ReadWrite); // the first character's area
    sim::MapRegion(game, 0x30048000, 0x4000, sim::Protection::ReadWrite); // the item area
    OpenAttached();
    EXPECT_TRUE(form().Enabled(kSkillCharacter));
    form().SetSelection(kSkillCharacter, 1);
    sim::AdvanceClock(1000);
    // After choosing the second character, the next tick probes its skill area. The probe fails
    // and disables the character chooser and the mode buttons.
    EXPECT_FALSE(form().Enabled(kSkillCharacter)) << "no area for the second character";
    EXPECT_FALSE(form().Enabled(kFirstModeButton));
}

TEST_F(Swd3wTrainerTest, TypedValuesGoToTheFieldsOfTheChosenCharacter) {
    StartGame();
    OpenAttached();
    sim::UserSelect(form(), kCharacterList, 1);
    // The second character's record, 0x3C past kRecordA.
    const Address a = kRecordA + 0x3C;
    struct Case {
        const char* label;
        const char* typed;
        Address address;
        int width;
        std::int32_t expected;
    };
    const Case cases[] = {
        {"土吸", "7", a + 0x36, 8, 7},
        {"金吸", "11", a + 0x33, 8, 11},
        {"木吸", "12", a + 0x32, 8, 12},
        {"金", "1", a + 0x2D, 8, 1},
        {"土", "5", a + 0x31, 8, 5},
        {"水吸", "13", a + 0x34, 8, 13},
        {"火吸", "300", a + 0x35, 8, 44},
        {"力量", "70000", a + 0x10, 16, 4464},
        {"好感", "-20", kAffection + 0x16 + 0x18, 16, -20},
        {"绝技", "77", kRecordB + 0x60, 32, 77},
        {"金钱", "99999", kMoney, 32, 99999},
    };
    for (const Case& c : cases) {
        sim::UserType(form(), FieldControl(c.label), c.typed);
        // Reads back at the case's width. The -20 case shows that Peek16 returns the value as
        // signed.
        const std::int32_t written = c.width == 32   ? Peek32(c.address)
                                     : c.width == 16 ? Peek16(c.address)
                                                     : Peek8(c.address);
        EXPECT_EQ(written, c.expected) << c.label << " " << c.typed;
    }
}

TEST_F(Swd3wTrainerTest, RefreshShowsTheSideStorysCodesByName) {
    StartGame();
    // 6001 as the record's special skill code, shown by its name.
    Poke16(kRecordB + 0x0C, 6001);
    // Each equipment pointer leads to a node whose code at +4 is named. Codes the table lacks
    // (3000, 3399) show "等待中".
    Poke32(kEquipment, kHeap + 0x1000);
    Poke32(kHeap + 0x1000 + 4, 3398);
    Poke32(kWeaponList, kHeap);
    // The weapon node for 3398 provides the count (9) and percent (60) shown beside the first
    // equipment slot.
    GameNode(kHeap, 0, 3398, 60, 0, "", 9);
    Poke32(kEquipment + 0x1C, kHeap + 0x1100);
    Poke32(kHeap + 0x1100 + 4, 3000);
    Poke32(kEquipment + 0x20, kHeap + 0x1200);
    Poke32(kHeap + 0x1200 + 4, 3399);
    Poke16(kAffection + 0x16, 321);
    OpenAttached();
    EXPECT_EQ(form().Text(kSpecialSkillName), "【金象之术】");
    EXPECT_EQ(form().Text(kFirstEquipmentName), "五彩石项链");
    EXPECT_EQ(form().Text(kFirstEquipmentName + 1), "五彩石项链");
    EXPECT_EQ(form().Text(kFirstEquipmentCount), "9");
    EXPECT_EQ(form().Text(kFirstEquipmentPercent), "60");
    EXPECT_EQ(form().Text(kFirstEquipmentName + 2), "等待中") << "code 3000";
    EXPECT_EQ(form().Text(kFirstEquipmentName + 4), "等待中") << "code 3399";
    EXPECT_EQ(form().Text(FieldControl("好感")), "321");

    // 6173 is past the last known skill, so the name falls back to "等待中".
    Poke16(kRecordB + 0x0C, 6173);
    sim::AdvanceClock(1000);
    EXPECT_EQ(form().Text(kSpecialSkillName), "等待中");
}

TEST_F(Swd3wTrainerTest, TheElementListShowsAndWritesTheCharactersElement) {
    StartGame();
    Poke8(kRecordA + 0x37, 2);
    OpenAttached();
    EXPECT_EQ(form().ItemCount(kElementList), 4);
    EXPECT_EQ(form().Text(kElementList), "水");
    // Value 4 has no list entry, so the selection is cleared.
    Poke8(kRecordA + 0x37, 4); // no entry of its own
    sim::AdvanceClock(1000);
    EXPECT_EQ(form().Selection(kElementList), -1);
    Poke8(kRecordA + 0x37, 3);
    sim::AdvanceClock(1000);
    // A value beyond 5 leaves the list as the previous refresh set it: "火" from the value 3.
    Poke8(kRecordA + 0x37, 9); // beyond 5: the list stays as it is
    sim::AdvanceClock(1000);
    EXPECT_EQ(form().Text(kElementList), "火");

    const std::size_t sounds = SoundCount();
    // Selecting row 1 writes 1 to the element byte and plays a sound.
    sim::UserSelect(form(), kElementList, 1);
    EXPECT_EQ(Peek8(kRecordA + 0x37), 1);
    EXPECT_EQ(SoundCount(), sounds + 1);
}

TEST_F(Swd3wTrainerTest, TheAddAmountButtonLeavesEarthAbsorptionAffectionAndElementAlone) {
    StartGame();
    Poke8(kRecordA + 0x32, 1);
    Poke8(kRecordA + 0x33, 2);
    Poke8(kRecordA + 0x35, 3);
    Poke8(kRecordA + 0x36, 4);
    Poke8(kRecordA + 0x37, 1);
    Poke16(kAffection + 0x16, 50);
    Poke32(kMoney, 1000);
    OpenAttached();
    // The default caption uses an ASCII plus. After typing, the caption is rebuilt with a
    // full-width plus.
    EXPECT_EQ(form().Text(kAddAmount), "+100");
    EXPECT_EQ(form().Text(kAmountBox), "100");
    sim::UserType(form(), kAmountBox, "10");
    EXPECT_EQ(form().Text(kAddAmount), "＋10");
    // Adds the amount to the 木, 金 and 火 absorption bytes and to the money. Earth absorption,
    // element and affection keep their values.
    sim::UserClick(form(), kAddAmount);
    EXPECT_EQ(Peek8(kRecordA + 0x32), 11) << "木吸";
    EXPECT_EQ(Peek8(kRecordA + 0x33), 12) << "金吸";
    EXPECT_EQ(Peek8(kRecordA + 0x35), 13) << "火吸";
    EXPECT_EQ(Peek8(kRecordA + 0x36), 4) << "土吸 stays";
    EXPECT_EQ(Peek8(kRecordA + 0x37), 1) << "属性 stays";
    EXPECT_EQ(Peek16(kAffection + 0x16), 50) << "好感 stays";
    EXPECT_EQ(Peek32(kMoney), 1010);
}

// ---- the talisman ghost ----

TEST_F(Swd3wTrainerTest, TheGhostTabShowsKindValuesAndSkills) {
    StartGame();
    Poke32(kGhostKindField, 2);
    // Offsets of the seven ghost values, in the order of the kFirstGhostValue boxes.
    const std::pair<std::uint32_t, int> values[] = {{0x10, 5}, {0xF0, 6},   {0xF4, 7},  {0xF8, 8},
                                                    {0xFC, 9}, {0x100, 10}, {0x110, 11}};
    for (const auto& [offset, value] : values)
        Poke32(kGhost + offset, static_cast<std::uint32_t>(value));
    Poke32(kGhost + 0x118, 6172);
    Poke32(kGhost + 0x11C, 0);
    Poke32(kGhost + 0x120, 5999);
    OpenAttached();
    EXPECT_EQ(form().Text(kGhostKind), "木符鬼");
    for (int value = 0; value < kGhostValues; ++value)
        EXPECT_EQ(form().Text(kFirstGhostValue + value), std::to_string(values[value].second));
    // The ghost skill lists hold 173 rows. Row 0 is code 6001, so 6172 selects 6172 − 6001 = 171,
    // and 0 selects the last row, "无".
    EXPECT_EQ(form().ItemCount(kFirstGhostSkill), 173);
    EXPECT_EQ(form().Selection(kFirstGhostSkill), 171);
    EXPECT_EQ(form().Text(kFirstGhostSkill), "无空幽石");
    EXPECT_EQ(form().Selection(kFirstGhostSkill + 1), 172);
    EXPECT_EQ(form().Text(kFirstGhostSkill + 1), "无");
    // 5999 is below 6001, so no row is selected.
    EXPECT_EQ(form().Selection(kFirstGhostSkill + 2), -1) << "a code outside the skills selects none";
    EXPECT_EQ(Peek32(kGhost + 0x120), 5999) << "showing writes nothing";
}

TEST_F(Swd3wTrainerTest, GhostChangesAreWrittenAtOnce) {
    OpenAttached();
    const std::size_t sounds = SoundCount();
    // Selecting kind 3 writes it at kGhostKindField immediately.
    sim::UserSelect(form(), kGhostKind, 3);
    EXPECT_EQ(Peek32(kGhostKindField), 3) << "where the pointer in the game's code says";
    sim::UserType(form(), kFirstGhostValue + 6, "123456");
    EXPECT_EQ(Peek32(kGhost + 0x110), 123456);
    // Text that is not a number writes 0.
    sim::UserType(form(), kFirstGhostValue, "abc");
    EXPECT_EQ(Peek32(kGhost + 0x10), 0);
    sim::UserSelect(form(), kFirstGhostSkill + 1, 0);
    EXPECT_EQ(Peek32(kGhost + 0x11C), 6001);
    Poke32(kGhost + 0x120, 6100);
    // The last row writes 0.
    sim::UserSelect(form(), kFirstGhostSkill + 2, 172);
    EXPECT_EQ(Peek32(kGhost + 0x120), 0) << "无 writes 0";
    // Three selections made three sounds. Typing a value played none.
    EXPECT_EQ(SoundCount(), sounds + 3);

    Poke32(kGhost + 0xF4, 77);
    // The read button refreshes the boxes at once, without waiting for the timer tick.
    sim::UserClick(form(), kGhostRead);
    EXPECT_EQ(form().Text(kFirstGhostValue + 2), "77") << "读取数据 reads at once";
}

// ---- cheats ----

TEST_F(Swd3wTrainerTest, ACodePatchWritesItsBytesInTableOrderOnAndBackOff) {
    OpenAttached();
    struct Case {
        int cheat;
        Address address;
        Bytes off;
        Bytes on;
    };
    // No-encounters and levelling patch the same address and restore the same bytes.
    const Bytes encounterOff{0x89, 0x0D, 0xE8, 0x47, 0x4E, 0x00, 0x0F, 0x85, 0x04, 0x01, 0x00, 0x00};
    const Case cases[] = {
        {kCheatLife, 0x495473, {0x29}, {0x01}},
        {kCheatSpirit, 0x481191, {0x29}, {0x01}},
        {kCheatStamina, 0x4811F0, {0x29}, {0x01}},
        {kCheatSpecialSkill, 0x499DF7, {0x30}, {0x00}},
        {kCheatActFirst, 0x47E876, {0x2B, 0xF8}, {0x01, 0xFF}},
        {kCheatNoCounter, 0x487BE2, {0x2E}, {0x32}},
        {kCheatOneHit, 0x495569, {0x2B, 0xC7}, {0x29, 0xC0}},
        {kCheatNoEncounters,
         0x403C71,
         encounterOff,
         {0xC7, 0x05, 0xE8, 0x47, 0x4E, 0x00, 0x00, 0x00, 0x00, 0x00, 0x90, 0x90}},
        {kCheatLevelling,
         0x403C71,
         encounterOff,
         {0xC7, 0x05, 0xE8, 0x47, 0x4E, 0x00, 0x00, 0x10, 0x00, 0x00, 0x90, 0x90}},
        {kCheatMoney, 0x455EA4, {0x2B, 0xD0}, {0x01, 0xC2}},
    };
    for (const Case& c : cases) {
        const int control = CheatControl(c.cheat);
        sim::UserClick(form(), control);
        EXPECT_EQ(sim::Peek(game, c.address, c.on.size()), c.on) << Caption(c.cheat);
        // A switched-on box gets a trailing space on its caption as well as its check mark.
        EXPECT_EQ(form().Text(control), Caption(c.cheat) + " ");
        EXPECT_TRUE(form().Checked(control));
        sim::UserClick(form(), control);
        EXPECT_EQ(sim::Peek(game, c.address, c.off.size()), c.off) << Caption(c.cheat);
        EXPECT_EQ(form().Text(control), Caption(c.cheat));
        EXPECT_FALSE(form().Checked(control));
    }
}

TEST_F(Swd3wTrainerTest, TheCaptionsCarryTheSideStorysPrefixButLevellingDoesNot) {
    OpenAttached();
    // The side story's 叁外 prefix sits on most captions, but levelling and the save menu go without
    // it.
    EXPECT_EQ(form().Text(CheatControl(kCheatLife)), "叁外生命不减＝F2");
    EXPECT_EQ(form().Text(CheatControl(kCheatLevelling)), "练级＝F11");
    EXPECT_EQ(form().Text(CheatControl(kCheatWalkingSpeed)), "叁外行走速度＝Z");
    EXPECT_EQ(form().Text(CheatControl(kCheatSaveMenu)), "呼叫存档＝V");
    // Walking speed starts from 8.
    EXPECT_EQ(form().Text(kSpeedBox), "8");
}

TEST_F(Swd3wTrainerTest, DuringABattleNoBoxCanBeSwitched) {
    OpenAttached();
    // kBattleState 0 means a battle is running and -1 means none.
    Poke16(kBattleState, 0);
    sim::AdvanceClock(1000);
    for (int cheat = 0; cheat < kCheats; ++cheat)
        EXPECT_FALSE(form().Enabled(CheatControl(cheat))) << Caption(cheat);
    // Even a box forced back on does not patch during a battle.
    form().SetEnabled(CheatControl(kCheatMoney), true);
    sim::UserClick(form(), CheatControl(kCheatMoney));
    EXPECT_EQ(sim::Peek(game, 0x455EA4, 2), (Bytes{0x2B, 0xD0}));
    Poke16(kBattleState, -1);
    sim::AdvanceClock(1000);
    EXPECT_TRUE(form().Enabled(CheatControl(kCheatMoney)));
}

TEST_F(Swd3wTrainerTest, F2WorksOnlyWhileTheGameIsInFrontAndNoBattleRuns) {
    OpenAttached();
    const int life = CheatControl(kCheatLife);
    const std::uint32_t editor = sim::StartProcess("notepad.exe");
    // Another program's window is brought to the front.
    sim::SetForeground(sim::AddWindow({editor, 9, "Notepad", "Untitled", true}));
    sim::AdvanceClock(1000);
    PressKey(vk::F(2));
    EXPECT_EQ(Peek8(0x495473), 0x29) << "another program's window is in front";

    sim::SetForeground(window);
    sim::AdvanceClock(1000);
    PressKey(vk::F(2));
    EXPECT_EQ(Peek8(0x495473), 0x01);
    EXPECT_EQ(form().Text(life), "叁外生命不减＝F2 ");
    PressKey(vk::F(2));
    EXPECT_EQ(Peek8(0x495473), 0x29);

    Poke16(kBattleState, 0);
    sim::AdvanceClock(1000);
    // Hotkey 1000001 (F2) is unregistered during a battle, so unregistering it again fails.
    EXPECT_FALSE(UnregisterHotkey(1000001)) << "no hotkey stays registered during a battle";
    PressKey(vk::F(2));
    EXPECT_EQ(Peek8(0x495473), 0x29);
    // The F2 press during the battle neither patches nor changes the caption.
    EXPECT_EQ(form().Text(life), "叁外生命不减＝F2");
}

TEST_F(Swd3wTrainerTest, ThirteenHotkeysAreRegisteredInTheirOrder) {
    OpenAttached();
    sim::SetForeground(window);
    sim::AdvanceClock(1000);
    // Ids run from 1000001 to 1000013. Unregistering fails only for an id that is not registered.
    EXPECT_FALSE(UnregisterHotkey(1000014));
    EXPECT_TRUE(UnregisterHotkey(1000013));
    // The last is C: with it gone, C no longer empties the skill lists.
    const Address object = SkillObject(0);
    Poke32(object, kHeap);
    PressKey(vk::kC);
    EXPECT_EQ(Peek32(object), static_cast<std::int32_t>(kHeap));
    // X is still registered and clears the item list.
    PressKey(vk::kX);
    EXPECT_EQ(Peek32(kOwnedItemList), 0);
}

TEST_F(Swd3wTrainerTest, HotkeysXAndCEmptyTheLists) {
    StartGame();
    Poke32(kOwnedItemList, kHeap);
    const Address objects[2] = {SkillObject(0), SkillObject(1)};
    for (Address object : objects)
        Poke32(object, kHeap + 0x100);
    OpenAttached();
    sim::SetForeground(window);
    sim::AdvanceClock(1000);
    const std::size_t sounds = SoundCount();
    // X zeroes the owned item list head, and C zeroes each character's skill list head. Each key
    // plays one sound.
    PressKey(vk::kX);
    EXPECT_EQ(Peek32(kOwnedItemList), 0);
    PressKey(vk::kC);
    for (Address object : objects)
        EXPECT_EQ(Peek32(object), 0);
    EXPECT_EQ(SoundCount(), sounds + 2);
}

TEST_F(Swd3wTrainerTest, TheSaveMenuKeyDoesWhatItsBoxDoes) {
    OpenAttached();
    sim::SetForeground(window);
    sim::AdvanceClock(1000);
    Poke32(0x4E5CB4 + 0x10, 5);
    // 0x56 is the virtual-key code of V.
    PressKey(0x56);
    EXPECT_EQ(Peek32(0x4E5CB4), 1);
    EXPECT_EQ(Peek32(0x4E5CB4 + 0x10), 0);
    EXPECT_TRUE(form().Checked(CheatControl(kCheatSaveMenu)));
    // Unlike the code patches, this box keeps its caption unchanged while checked.
    EXPECT_EQ(form().Text(CheatControl(kCheatSaveMenu)), "呼叫存档＝V");
}

TEST_F(Swd3wTrainerTest, WalkingSpeedHoldsTheUpArrowForASecondBeforeItsTickStarts) {
    OpenAttached();
    const int control = CheatControl(kCheatWalkingSpeed);
    const std::int64_t clicked = sim::NowMs();
    sim::UserClick(form(), control);
    // Flags 1 and 3 are the extended-key and extended-key-up event flags.
    const auto& keys = sim::SentKeyEvents();
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].virtualKey, vk::kUp);
    EXPECT_EQ(keys[0].flags, 1u) << "pressed, extended key";
    EXPECT_EQ(keys[1].virtualKey, vk::kUp);
    EXPECT_EQ(keys[1].flags, 3u) << "released";
    // The Up arrow is pressed at the click and released 1000 ms later.
    EXPECT_EQ(keys[1].atMs - keys[0].atMs, 1000);
    EXPECT_EQ(keys[0].atMs, clicked);
    EXPECT_EQ(form().Text(control), "叁外行走速度＝Z ");
    // The speed timer starts with a 1000 ms period, and its first tick writes the speed box's 8.
    EXPECT_EQ(form().TimerPeriod(kSpeedTimer), 1000);
    EXPECT_EQ(Peek8(0x4C3A18), 0) << "the tick starts after the walk";
    sim::AdvanceClock(1000);
    EXPECT_EQ(Peek8(0x4C3A18), 8);

    sim::UserClick(form(), control);
    EXPECT_EQ(form().TimerPeriod(kSpeedTimer), 0);
    // Switching off only stops the timer.
    EXPECT_EQ(sim::SentKeyEvents().size(), 2u) << "switching off presses nothing";
}

TEST_F(Swd3wTrainerTest, WalkingSpeedSwitchedOffDuringItsWalkStaysOff) {
    OpenAttached();
    const int control = CheatControl(kCheatWalkingSpeed);
    // A second click arrives while the key is held.
    sim::PostWork([&] { sim::UserClick(form(), control); });
    sim::UserClick(form(), control);
    // After the walk, the switched-off box does not start its timer.
    EXPECT_EQ(form().Text(control), "叁外行走速度＝Z");
    EXPECT_EQ(form().TimerPeriod(kSpeedTimer), 0);
    EXPECT_EQ(sim::SentKeyEvents().back().flags, 3u) << "the key is released all the same";
}

TEST_F(Swd3wTrainerTest, TheLauncherOffersTheTrainerAndClosingItShowsTheLauncher) {
    const TrainerCatalog catalog = BuiltInTrainers();
    EXPECT_TRUE(catalog.available(Game::Swd3w));
    // The catalog builds the window through its own entry for Game::Swd3w.
    std::unique_ptr<TrainerWindow> opened = catalog.create(Game::Swd3w, *owner, host);
    ASSERT_NE(opened, nullptr);
    EXPECT_NE(sim::Caption(opened->form()).find("轩辕剑叁外传"), std::string::npos);
    EXPECT_EQ(opened->form().Text(kCharacterList), "陈靖仇");
    // Closing the trainer window shows the launcher once.
    sim::UserClose(opened->form());
    EXPECT_EQ(host.launcherShown, 1);
}

} // namespace
} // namespace kelvane::testing
