// Whole user paths through Kelvane.exe under Wine against a stand-in
// 轩辕剑肆外传: the trainer finds the side story by its hero, Ctrl+F3 in the
// game switches the encounter patch, Shift+F10 (a key of SWD4 only) does
// nothing, and the two SWD4-engine trainers open together keep both halves
// of their settings file. The add mode's node, alike in both games of the
// engine, is Swd4EngineE2eTest's.

#include "Swd4EngineE2e.h"

#include "memory/RemoteMemory.h"
#include "trainers/swd4/Swd4Window.h"

#include <gtest/gtest.h>

namespace kelvane::e2e {
namespace {

// The tests read and write the game as it is, whatever the trainer knows of it.
using namespace ungated;

using namespace swd4;

constexpr int kSwd4Button = 1003;
constexpr int kSwd4wButton = 1009;
const char* const kSwd4Caption = "轩辕剑肆修改器";
const char* const kSwd4wCaption = "轩辕剑肆外传修改器";

constexpr Address kHero = 0xBD3028;
constexpr Address kPatchSite = 0x47DF42;
constexpr Address kNumberWord = 0xA7B3D4;
constexpr Address kOwnedItems = 0xBD3FA4;
constexpr Address kFreeArea = 0x51E400;
constexpr Address kCreatureHead = 0xEAA1E0;
constexpr Address kCreatureArea = 0x71E400;
// The game's one owned item (草药, 3001) and its one creature (车芸), both
// outside the areas new nodes go into.
constexpr Address kGameNode = 0x900000;
constexpr Address kGameCreature = 0x910000;

// The side story with its hero 車芸 and the unpatched encounter operand.
std::string Swd4wScenario() {
    return "class SWDMD\n"
           "title " +
           HexPairs("SWDMD") + "\n" + BytesLine(kHero, HexPairs(std::string("\xA8\xAE\xAA\xE5", 5))) +
           BytesLine(kPatchSite, "D4 B3 A7 00") + BytesLine(kOwnedItems, "00 00 90 00") +
           BytesLine(kGameNode, "B9 0B 00 00 00 00 01 00 01 00") + BytesLine(kCreatureHead, "00 00 91 00") +
           BytesLine(kGameCreature, "01 00");
}

class Swd4wE2e : public Swd4EngineE2e {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(Start(Swd4wGame(), Swd4wScenario()));
        ASSERT_TRUE(Shows(kStatusLabel, engineGame.runningStatus));
    }
};

// Shift+F10 and Shift+F11 are SWD4's 屈娴 and 机关屋 keys; the side story
// has neither cheat. In a battle, with bytes in place that those cheats (at
// SWD4's places) and the side story's own battle and practice cheats would
// change, the keys change nothing, though Ctrl+F3 before them and Shift+F1
// after them act.
TEST_F(Swd4wE2e, CtrlF3InTheGameSwitchesTheEncounterPatchAndShiftF10DoesNothing) {
    Screenshot("swd4w-attributes");
    ASSERT_TRUE(FocusWindow(reinterpret_cast<HWND>(gameWindow)));
    // Held through the refresh that registers the hotkeys while the game is
    // in front; a held key switches once.
    EXPECT_TRUE(PressKeysUntil({"ctrl", "F3"}, [&] {
        return ReadInt32(pid(), kPatchSite) == static_cast<std::int32_t>(kNumberWord + 4);
    }));
    EXPECT_EQ(ReadInt32(pid(), kNumberWord), 1) << "the number box's 1";
    EXPECT_TRUE(PressKeysUntil({"ctrl", "F3"}, [&] {
        return ReadInt32(pid(), kPatchSite) == static_cast<std::int32_t>(kNumberWord);
    }));

    struct Word {
        Address address;
        std::int32_t value;
    };
    const Word untouched[] = {
        {0x950A30, 0x960000},         // SWD4's pointer to 屈娴's object
        {0x960000 + 0x4E0, 5},        // and her battle life below its maximum
        {0x960000 + 0x4E4, 700},      //
        {0x94EF84, 0x970000},         // SWD4's pointer to 机关屋's object
        {0x970000 + 0x4E0, 6},        //
        {0x970000 + 0x4E4, 800},      //
        {0x915A00, 0x980000},         // the side story's first escort
        {0x980000 + 0x560, 7},        //
        {0x980000 + 0x564, 900},      //
        {0x91932C, 400},              // its first enemy's life
        {0x90EEA0 + 0x1C7C * 5, 500}, // its first enemy's gauge
        {0xA7B468 + 0x06, 0x20001},   // the practice hall's 经验1 and 经验2, apart
        {0xA7B468 + 0x0C, 5},         // and its state word
    };
    for (const Word& word : untouched)
        ASSERT_TRUE(WriteInt32(pid(), word.address, word.value));
    constexpr Address kLife = kHero + 0x40;
    ASSERT_TRUE(WriteInt32(pid(), kLife, 1));
    ASSERT_TRUE(WriteInt32(pid(), kLife + 4, 600));
    ASSERT_TRUE(WriteInt32(pid(), 0x92A414, 1)); // in battle

    const auto allUntouched = [&] {
        for (const Word& word : untouched)
            if (ReadInt32(pid(), word.address) != word.value)
                return false;
        return true;
    };
    // Ctrl+F3 has just shown the trainer's keys registered while the game is
    // in front; each key held over two ticks (time for the tick that sees the
    // battle) changes none of the bytes SWD4's cheats of those keys would.
    for (const char* key : {"F10", "F11"}) {
        KeysHeld held({"shift", key});
        EXPECT_TRUE(HoldsFor(allUntouched, kTwoTicksMs)) << "Shift+" << key;
    }
    // Shift+F1 still acts in the battle: the keys were the trainer's throughout.
    EXPECT_TRUE(PressKeysUntil({"shift", "F1"}, [&] { return ReadInt32(pid(), kLife) == 600; }))
        << "Shift+F1 never acted";
    for (const Word& word : untouched)
        EXPECT_EQ(ReadInt32(pid(), word.address), word.value) << std::hex << word.address;
    EXPECT_EQ(GetDlgItem(trainer, CheatControl(10)), nullptr) << "the side story has no such cheat";
}

// Each trainer replaces only its own lines of the shared file.
TEST_F(Swd4wE2e, BothSwd4EngineTrainersKeepTheirOwnSettings) {
    Click(launcher, kSwd4Button);
    HWND swd4 = kelvane->WaitForWindow(kSwd4Caption, kPatienceMs);
    ASSERT_NE(swd4, nullptr) << "the SWD4 trainer did not open";
    ClickAt(TabCenter(kelvane->process(), trainer, kCheatsTab));
    Click(trainer, kSounds);
    ASSERT_TRUE(WaitFor([&] { return !IsChecked(trainer, kSounds); }));
    ClickAt(TabCenter(kelvane->process(), swd4, kCheatsTab));
    Click(swd4, kHotkeys);
    ASSERT_TRUE(WaitFor([&] { return !IsChecked(swd4, kHotkeys); }));
    EXPECT_TRUE(WaitFor([&] {
        return SettingsFileContent() ==
               "1\r\n1\r\n0\r\n\xCB\xAE\xBE\xB5\r\n1\r\n0\r\n1\r\n\xB3\xB5\xDC\xBF\r\n"; // 水镜, 车芸
    })) << SettingsFileContent();
}

// A creature added in "天书＝活物修改" lands at the start of the creature
// area and is linked from the game's last creature.
TEST_F(Swd4wE2e, ACreatureLandsInTheCreatureAreaLinkedFromTheLastCreature) {
    ClickAt(TabCenter(kelvane->process(), trainer, kTownTab));
    SelectEntry(trainer, kBuilding, 19);
    ASSERT_TRUE(WaitFor([&] { return ListRowCenter(kelvane->process(), trainer, kTownPickList, 1).y > 0; }));
    ClickAt(ListRowCenter(kelvane->process(), trainer, kTownPickList, 1)); // 车芸
    ASSERT_TRUE(WaitFor(
        [&] { return ReadInt32(pid(), kGameCreature + 0x28) == static_cast<std::int32_t>(kCreatureArea); }));
    Screenshot("swd4w-creatures");
    EXPECT_EQ(ReadInt16(pid(), kCreatureArea), 1);
    EXPECT_EQ(ReadInt32(pid(), kCreatureArea + 0x24), static_cast<std::int32_t>(kGameCreature));
    EXPECT_EQ(ReadInt32(pid(), kCreatureArea + 0x28), 0);
}

} // namespace

Swd4EngineGame Swd4wGame() {
    return {"Swd4w",
            "swd4w",
            {"swd4w.exe", "SWDMD", kSwd4wButton, kSwd4wCaption},
            L"hotkeys-SWD4W.ini",
            "肆外外传已经运行",
            Swd4wScenario,
            kOwnedItems,
            kGameNode,
            kFreeArea,
            0x290,
            0x28C,
            {{0x12E, 0xFF}, {0x12F, 0xFF}}};
}

} // namespace kelvane::e2e
