// Whole user paths through Kelvane.exe under Wine against a stand-in
// 轩辕剑肆: the trainer finds the game by its hero's name, at the reference
// layout or moved, writes what is typed and nothing else, keeps its settings
// file, and its Shift hotkeys lock the party's life in a battle. The add
// mode's node, alike in both games of the engine, is Swd4EngineE2eTest's.

#include "Swd4EngineE2e.h"

#include "memory/RemoteMemory.h"
#include "trainers/swd4/Swd4Window.h"

#include <gtest/gtest.h>

#include <cstring>

namespace kelvane::e2e {
namespace {

// The tests read and write the game as it is, whatever the trainer knows of it.
using namespace ungated;

using namespace swd4;

constexpr int kSwd4Button = 1003;
const char* const kTrainerCaption = "轩辕剑肆修改器";

constexpr Address kHero = 0xC0E018;
constexpr std::uint32_t kStride = 0x5A4;
constexpr Address kBattle = 0xAA30F4;
constexpr Address kPatchSite = 0x4AF2F0;
constexpr Address kOwnedItems = 0xC0F46C;
constexpr Address kFreeArea = 0x55F220;
// The game's one owned item (草药, 3001), outside the free area.
constexpr Address kGameNode = 0x900000;

// The game with its data `shift` bytes from the reference layout: the hero's
// name, 姬良's life and a float, the unpatched encounter operand, no battle.
std::string Swd4Scenario(std::uint32_t shift) {
    const Address hero = kHero + shift;
    float speed = 12.75f;
    std::uint32_t speedBits = 0;
    std::memcpy(&speedBits, &speed, 4);
    return "class SWD4\n"
           "title " +
           HexPairs("SWD4") + "\n" + BytesLine(hero, HexPairs(std::string("\xA4\xF4\xC3\xE8", 5))) +
           BytesLine(hero + kStride + 0x40, WordPairs(321) + WordPairs(900)) +
           BytesLine(hero + 0x7C, WordPairs(speedBits)) + BytesLine(hero + 0x9C, "78 00 50 00") +
           BytesLine(kPatchSite, WordPairs(0xAB8EE4)) + BytesLine(kOwnedItems + shift, WordPairs(kGameNode)) +
           BytesLine(kGameNode, "B9 0B 00 00 00 00 01 00 01 00");
}

class Swd4E2e : public Swd4EngineE2e {
  protected:
    void Start(std::uint32_t shift) { Swd4EngineE2e::Start(Swd4Game(), Swd4Scenario(shift)); }
};

TEST_F(Swd4E2e, TheGameIsFoundEditsAreWrittenAndTheRefreshWritesNothingBack) {
    Start(0);
    ASSERT_TRUE(WaitFor([&] { return ControlText(trainer, kStatusLabel) == Wide("轩辕剑肆已经运行"); }));
    EXPECT_EQ(SettingsFileContent(),
              "1\r\n1\r\n1\r\n\xCB\xAE\xBE\xB5\r\n1\r\n1\r\n1\r\n\xB3\xB5\xDC\xBF\r\n");
    SelectEntry(trainer, kCharacterList, 1); // 姬良
    // 生命's upper box is the fourth of the character's boxes.
    ASSERT_TRUE(WaitFor([&] { return ControlText(trainer, kFirstField + 3) == L"321"; }));
    SetControlText(trainer, kFirstField + 3, "4321");
    EXPECT_TRUE(WaitFor([&] { return ReadInt32(pid(), kHero + kStride + 0x40) == 4321; }));
    Screenshot("swd4-attributes");
    // A refresh shows what the game changed; the refreshes from then on
    // leave the game's other values as they are.
    WriteInt32(pid(), kHero + kStride + 0x40, 555);
    ASSERT_TRUE(WaitFor([&] { return ControlText(trainer, kFirstField + 3) == L"555"; }));
    const auto speed = [&] {
        float value = 0;
        const Bytes bits = ReadBytes(pid(), kHero + 0x7C, 4);
        if (bits.size() == 4)
            std::memcpy(&value, bits.data(), 4);
        return value;
    };
    EXPECT_TRUE(HoldsFor(
        [&] {
            return speed() == 12.75f && ReadBytes(pid(), kHero + 0x9C, 4) == Bytes{0x78, 0, 0x50, 0};
        },
        kTwoTicksMs))
        << "the float lost its fraction (" << speed() << ") or a value was written back";
}

TEST_F(Swd4E2e, DataThatMovedIsFoundNoticedOnceAndEditedWhereItIs) {
    Start(0x20);
    HWND notice = kelvane->WaitForWindow("注意", kPatienceMs);
    ASSERT_NE(notice, nullptr) << "no notice";
    Screenshot("swd4-moved-notice");
    SendMessageW(GetDlgItem(notice, IDOK), BM_CLICK, 0, 0);
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(notice); }));
    EXPECT_EQ(ControlText(trainer, kStatusLabel), Wide("轩辕剑肆游戏版本可能不对，谨慎修改"));
    SelectEntry(trainer, kCharacterList, 1);
    ASSERT_TRUE(WaitFor([&] { return ControlText(trainer, kFirstField + 3) == L"321"; }));
    SetControlText(trainer, kFirstMoney, "777");
    EXPECT_TRUE(WaitFor([&] { return ReadInt32(pid(), 0xC0F208 + 0x20) == 777; }));
    EXPECT_EQ(ReadInt32(pid(), 0xC0F208), 0);
    EXPECT_EQ(ReadInt32(pid(), kPatchSite), 0xAB8EE4) << "the code stays where it is";
    // Attached and refreshing: the following ticks give no second notice.
    EXPECT_TRUE(HoldsFor([&] { return kelvane->FindWindowWithCaption("注意") == nullptr; }, kTwoTicksMs))
        << "a second notice";
}

TEST_F(Swd4E2e, ShiftF1InTheGameLocksThePartysLifeInABattleWhileTheOptionIsChecked) {
    Start(0);
    ASSERT_TRUE(WaitFor([&] { return ControlText(trainer, kStatusLabel) == Wide("轩辕剑肆已经运行"); }));
    WriteInt32(pid(), kBattle, 0x46BB8000);
    ASSERT_TRUE(FocusWindow(reinterpret_cast<HWND>(gameWindow)));
    // Held through the refresh that registers the hotkeys while the game is
    // in front; a held key switches once.
    EXPECT_TRUE(PressKeysUntil({"shift", "F1"}, [&] { return IsChecked(trainer, CheatControl(1)); }));
    // The box shows the switch at once; the lock writes on its own timer.
    EXPECT_TRUE(WaitFor([&] { return ReadInt32(pid(), kHero + kStride + 0x40) == 900; }));

    ClickAt(TabCenter(kelvane->process(), trainer, kCheatsTab));
    Click(trainer, CheatControl(1)); // off again
    ASSERT_TRUE(WaitFor([&] { return !IsChecked(trainer, CheatControl(1)); }));
    Click(trainer, kHotkeys);
    ASSERT_TRUE(WaitFor([&] { return !IsChecked(trainer, kHotkeys); }));
    ASSERT_TRUE(FocusWindow(reinterpret_cast<HWND>(gameWindow)));
    // A refresh after the focus change, seen by a value it shows, has
    // applied the unchecked option to the keys.
    SelectEntry(trainer, kCharacterList, 1); // 姬良
    WriteInt32(pid(), kHero + kStride + 0x40, 555);
    ASSERT_TRUE(WaitFor([&] { return ControlText(trainer, kFirstField + 3) == L"555"; }));
    KeysHeld held({"shift", "F1"});
    EXPECT_TRUE(HoldsFor([&] { return !IsChecked(trainer, CheatControl(1)); }, kTwoTicksMs))
        << "the key acted with its option unchecked";
}

// The life lock on in a battle, the trainer window closed and opened again
// from the Launcher: with "游戏重开后恢复修改" checked the lock runs again
// without a click, without it the lock stays off.
TEST_F(Swd4E2e, TheLifeLockComesBackInTheWindowOpenedAgainOnlyWithTheOption) {
    for (const bool option : {true, false}) {
        SCOPED_TRACE(option ? "option checked" : "option unchecked");
        Start(0);
        const Address life = kHero + kStride + 0x40;
        ASSERT_TRUE(WaitFor([&] { return ControlText(trainer, kStatusLabel) == Wide("轩辕剑肆已经运行"); }));
        WriteInt32(pid(), kBattle, 0x46BB8000);
        ClickAt(TabCenter(kelvane->process(), trainer, kCheatsTab));
        if (option) {
            Click(trainer, kRestoreOption);
            ASSERT_TRUE(WaitFor([&] { return IsChecked(trainer, kRestoreOption); }));
        }
        Click(trainer, CheatControl(1));
        ASSERT_TRUE(WaitFor([&] { return ReadInt32(pid(), life) == 900; }));

        PostMessageW(trainer, WM_CLOSE, 0, 0);
        ASSERT_TRUE(WaitFor([&] { return kelvane->FindWindowWithCaption(kTrainerCaption) == nullptr; }));
        WriteInt32(pid(), life, 555);
        Click(launcher, kSwd4Button);
        trainer = kelvane->WaitForWindow(kTrainerCaption, kPatienceMs);
        ASSERT_NE(trainer, nullptr) << "the SWD4 trainer did not open again";
        ASSERT_TRUE(WaitFor([&] { return ControlText(trainer, kStatusLabel) == Wide("轩辕剑肆已经运行"); }));
        if (option) {
            EXPECT_TRUE(WaitFor([&] { return ReadInt32(pid(), life) == 900; }))
                << "the lock did not come back";
            EXPECT_TRUE(IsChecked(trainer, CheatControl(1)));
        } else {
            // The game found, a restore would follow its tick at once.
            SelectEntry(trainer, kCharacterList, 1); // 姬良
            ASSERT_TRUE(WaitFor([&] { return ControlText(trainer, kFirstField + 3) == L"555"; }));
            EXPECT_TRUE(HoldsFor([&] { return ReadInt32(pid(), life) == 555; }, kTwoTicksMs))
                << "the lock came back";
            EXPECT_FALSE(IsChecked(trainer, CheatControl(1)));
        }
        TearDown();
    }
}

} // namespace

Swd4EngineGame Swd4Game() {
    return {"Swd4",
            "swd4",
            {"swd4.exe", "SWD4", kSwd4Button, kTrainerCaption},
            L"hotkeys-SWD4.ini",
            "轩辕剑肆已经运行",
            [] { return Swd4Scenario(0); },
            kOwnedItems,
            kGameNode,
            kFreeArea,
            0x250,
            0x24C,
            {{0x10B, 0xB5}, {0x10C, 0x4C}}}; // 無 in BIG5
}

} // namespace kelvane::e2e
