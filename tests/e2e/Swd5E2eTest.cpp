// Whole user paths through Kelvane.exe under Wine against a stand-in
// 轩辕剑伍: the release told by the hero's name and the version text, a
// typed value written at its field's width, the no-encounter patch by its
// key in the game and refused while levelling runs, and a game of no known
// release said once and left untouched.

#include "Swd5EngineE2e.h"

#include "launcher/RelativePatch.h"
#include "memory/RemoteMemory.h"
#include "system/System.h"
#include "trainers/swd5/ItemsTab.h"
#include "trainers/swd5/Swd5Window.h"

#include <gtest/gtest.h>

namespace kelvane::e2e {
namespace {

// The tests read and write the game as it is, whatever the trainer knows of it.
using namespace ungated;

using namespace swd5;

constexpr int kSwd5Button = 1010;
const char* const kTrainerCaption = "轩辕剑伍修改器";

constexpr Address kSimplifiedName = 0x6EA600;
constexpr Address kTraditionalName = 0x6EA5C0;
constexpr Address kVersion = 0x6BDC48;
constexpr Address kEncounterByte = 0x6EB914;                // simplified
constexpr Address kNoEncounterByte = 0x4178C7;              // simplified 1.04
constexpr Address kMoneyWord = 0x6E9E0C;                    // simplified
constexpr Address kGameMode = 0x6EA4A4;                     // simplified
constexpr Address kSpoilsVector = 0x6F1664;                 // simplified
constexpr Address kSpoilsArea = 0x730DB0;                   // simplified
const std::string kHeroBig5("\xB3\xB0\xA9\xD3\xB0\x61", 6); // 陸承軒

// A game with the name at the simplified release's place and the version
// text given; its defence 50, the no-encounter byte unpatched, the
// encounter byte set.
std::string Swd5Scenario(const std::string& nameBig5, const std::string& version) {
    return "class Swd5\ntitle " + HexPairs("Swd5") + "\n" +
           BytesLine(kSimplifiedName, HexPairs(nameBig5 + '\0')) +
           BytesLine(kVersion, HexPairs(version + '\0')) + BytesLine(kSimplifiedName + 0x3A, "32 00") +
           BytesLine(kNoEncounterByte, "75") + BytesLine(kEncounterByte, "05");
}

class Swd5E2e : public Swd5EngineE2e {
  protected:
    // Neither the kept cheats and the option nor the patches' file of
    // another test: each test starts and leaves without them.
    void SetUp() override { ForgetKept(); }
    void TearDown() override {
        Swd5EngineE2e::TearDown();
        ForgetKept();
    }
    static void ForgetKept() {
        RemoveProfileFile(L"hotkeys-SWD5.ini");
        RemoveProfileFile(L"patches.txt");
    }
    void Start(const std::string& scenario) {
        Swd5EngineE2e::Start(
            {{"swd5.exe", "Swd5", kSwd5Button, kTrainerCaption}, Swd5Edition, {kSimplifiedName + 0x3A}},
            scenario);
    }
    bool StatusIs(const char* status) const { return Shows(kStatusLabel, status); }
    // Two refreshes seen after this call: the attach tick, which comes as
    // often on the same thread and applies the hotkey gate, has run between
    // them.
    bool AnAttachTickRan() { return ARefreshShows(61) && ARefreshShows(62); }
};

TEST_F(Swd5E2e, TheSimplified104aReleaseIsToldAndMinusFiveIsWrittenAtSixteenBits) {
    Start(Swd5Scenario(kHeroBig5, "v1.04a"));
    ASSERT_TRUE(StatusIs("轩辕剑伍简中1.04a游戏运行中"));
    const int defence = FieldControl(0x3A);
    ASSERT_TRUE(WaitFor([&] { return ControlText(trainer, defence) == L"50"; }));
    SetControlText(trainer, defence, "-5");
    EXPECT_TRUE(WaitFor([&] { return ReadBytes(pid(), kSimplifiedName + 0x3A, 2) == Bytes{0xFB, 0xFF}; }));
    EXPECT_EQ(kelvane->FindWindowWithCaption("注意"), nullptr);
    Screenshot("swd5-attributes");
}

// F2 adds 4 to the byte and clears the encounter byte, F2 again puts both
// back as they were; with levelling on, F2 does nothing.
TEST_F(Swd5E2e, F2InTheGameSwitchesTheNoEncounterPatchUnlessLevellingRuns) {
    Start(Swd5Scenario(kHeroBig5, "v1.04"));
    ASSERT_TRUE(StatusIs("轩辕剑伍简中1.04游戏运行中"));
    // The switch is two writes: the press is done when both have landed.
    EXPECT_TRUE(PressInGameUntil({"F2"}, [&] {
        return ReadBytes(pid(), kNoEncounterByte, 1) == Bytes{0x79} &&
               ReadBytes(pid(), kEncounterByte, 1) == Bytes{0};
    }));
    EXPECT_TRUE(IsChecked(trainer, CheatControl(kNoEncounters)));

    WriteByte(pid(), kEncounterByte, 5);
    ASSERT_TRUE(AnAttachTickRan()); // and the 10 ms key poll has seen F2 up
    EXPECT_TRUE(PressKeysUntil({"F2"}, [&] {
        return ReadBytes(pid(), kNoEncounterByte, 1) == Bytes{0x75} &&
               ReadBytes(pid(), kEncounterByte, 1) == Bytes{0};
    })) << "F2 did not switch the patch off and clear the encounter byte";
    EXPECT_TRUE(WaitFor([&] { return !IsChecked(trainer, CheatControl(kNoEncounters)); }));

    ClickAt(TabCenter(kelvane->process(), trainer, kCheatsTab));
    Click(trainer, CheatControl(kLevelling));
    ASSERT_TRUE(
        WaitFor([&] { return ControlText(trainer, CheatControl(kLevelling)) == Wide(" 练级中＝F3"); }));
    Screenshot("swd5-cheats");
    ASSERT_TRUE(FocusWindow(reinterpret_cast<HWND>(gameWindow)));
    ASSERT_TRUE(AnAttachTickRan()) << "no attach tick with the game in front";
    KeysHeld held({"F2"});
    EXPECT_TRUE(HoldsFor(
        [&] {
            return ReadBytes(pid(), kNoEncounterByte, 1) == Bytes{0x75} &&
                   !IsChecked(trainer, CheatControl(kNoEncounters));
        },
        kTwoTicksMs))
        << "F2 acted while levelling ran";
}

// The byte F2's patch found is kept in the player's profile: a Kelvane
// started again beside the same game shows the patch on, and switching it
// off puts back that byte instead of adding once more.
TEST_F(Swd5E2e, F2sPatchLeftOnOutlivesARestartOfKelvaneAndSwitchesOffToTheByteFound) {
    Start(Swd5Scenario(kHeroBig5, "v1.04"));
    ASSERT_TRUE(StatusIs("轩辕剑伍简中1.04游戏运行中"));
    const int noEncounters = CheatControl(kNoEncounters);
    ClickAt(TabCenter(kelvane->process(), trainer, kCheatsTab));
    Click(trainer, noEncounters);
    ASSERT_TRUE(WaitFor([&] { return ReadBytes(pid(), kNoEncounterByte, 1) == Bytes{0x79}; }));
    ASSERT_TRUE(IsChecked(trainer, noEncounters));
    ASSERT_NO_FATAL_FAILURE(QuitKelvane());
    ASSERT_EQ(ReadBytes(pid(), kNoEncounterByte, 1), Bytes{0x79}) << "quitting left the game as it was";

    ASSERT_NO_FATAL_FAILURE(StartKelvane());
    ASSERT_TRUE(StatusIs("轩辕剑伍简中1.04游戏运行中"));
    EXPECT_TRUE(WaitFor([&] { return IsChecked(trainer, noEncounters); })) << "not shown on";
    EXPECT_EQ(ReadBytes(pid(), kNoEncounterByte, 1), Bytes{0x79}) << "attaching writes nothing";
    ClickAt(TabCenter(kelvane->process(), trainer, kCheatsTab));
    Click(trainer, noEncounters);
    EXPECT_TRUE(WaitFor([&] { return !IsChecked(trainer, noEncounters); }));
    EXPECT_TRUE(WaitFor([&] { return ReadBytes(pid(), kNoEncounterByte, 1) == Bytes{0x75}; }))
        << "not the byte found";
}

// A line Kelvane did not write sits in patches.txt. The byte F2's patch
// found is kept beside it, so that a Kelvane started again with
// "游戏重开后恢复修改" checked finds the patch on and does not add it a second
// time, and F2 gives back the byte found first.
TEST_F(Swd5E2e, F2BesideALineKelvaneDidNotWriteIsOnOnceAfterARestartOfKelvane) {
    const std::string foreign = "# notes of another program\r\n";
    ASSERT_TRUE(sys::ReplaceProfileFile(kRelativePatchFile, foreign));
    Start(Swd5Scenario(kHeroBig5, "v1.04"));
    ASSERT_TRUE(StatusIs("轩辕剑伍简中1.04游戏运行中"));
    const int noEncounters = CheatControl(kNoEncounters);
    ClickAt(TabCenter(kelvane->process(), trainer, kCheatsTab));
    Click(trainer, kRestoreOption);
    ASSERT_TRUE(WaitFor([&] { return IsChecked(trainer, kRestoreOption); }));
    ASSERT_TRUE(PressInGameUntil({"F2"}, [&] {
        return ReadBytes(pid(), kNoEncounterByte, 1) == Bytes{0x79} &&
               ReadBytes(pid(), kEncounterByte, 1) == Bytes{0};
    }));
    ASSERT_TRUE(WaitFor([&] { return IsChecked(trainer, noEncounters); }));
    ASSERT_NO_FATAL_FAILURE(QuitKelvane());

    ASSERT_NO_FATAL_FAILURE(StartKelvane());
    ASSERT_TRUE(StatusIs("轩辕剑伍简中1.04游戏运行中"));
    EXPECT_TRUE(WaitFor([&] { return IsChecked(trainer, noEncounters); })) << "not shown on";
    EXPECT_EQ(ControlText(trainer, noEncounters), Wide("跑路中＝F2"));
    // A kept cheat comes back by a click posted from the tick that read the
    // patch states; two attach ticks later it would have landed.
    ASSERT_TRUE(AnAttachTickRan());
    EXPECT_EQ(ReadBytes(pid(), kNoEncounterByte, 1), Bytes{0x79}) << "the patch was added a second time";
    EXPECT_TRUE(IsChecked(trainer, noEncounters));
    const sys::FileContent kept = sys::ReadProfileFile(kRelativePatchFile);
    EXPECT_EQ(kept.bytes.substr(0, foreign.size()), foreign) << "the line Kelvane did not write was changed";

    EXPECT_TRUE(PressInGameUntil({"F2"}, [&] {
        return ReadBytes(pid(), kNoEncounterByte, 1) == Bytes{0x75};
    })) << "F2 did not give back the byte found first";
    EXPECT_TRUE(WaitFor([&] { return !IsChecked(trainer, noEncounters); }));
    EXPECT_TRUE(WaitFor([&] { return sys::ReadProfileFile(kRelativePatchFile).bytes == foreign; }));
    Screenshot("swd5-patch-kept-beside-a-foreign-line");
}

TEST_F(Swd5E2e, AGameOfNoKnownReleaseIsSaidOnceAndNothingIsWritten) {
    const std::string otherName("\xB0\xA9\xB1\xDB", 4); // 骨旋
    Start(Swd5Scenario(otherName, "v1.04a") + BytesLine(kTraditionalName, HexPairs(otherName + '\0')));
    const Bytes before = ReadBytes(pid(), 0x410000, 0x300000);
    ASSERT_EQ(before.size(), 0x300000u);
    HWND notice = kelvane->WaitForWindow("注意", kPatienceMs);
    ASSERT_NE(notice, nullptr) << "no notice";
    EXPECT_EQ(ControlText(notice, 0xFFFF), Wide("轩辕剑伍游戏版本不对，不能进行修改"));
    Screenshot("swd5-unknown-release");
    SendMessageW(GetDlgItem(notice, IDOK), BM_CLICK, 0, 0);
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(notice); }));
    // Its data searched for and not found: the status says so, and nothing is written.
    EXPECT_TRUE(WaitFor([&] {
        return ControlText(trainer, kStatusLabel) == Wide("这个版本没有见过，也没有找到可信的数据，没有写入任何东西");
    }));

    SetControlText(trainer, kMoney, "777");
    SetControlText(trainer, FieldControl(0x3A), "-5");
    Click(trainer, kReadParty);
    ClickAt(TabCenter(kelvane->process(), trainer, kCheatsTab));
    Click(trainer, CheatControl(kNoEncounters));
    Click(trainer, CheatControl(kFreeSave));
    // F1 held from the focus change on, over two attach ticks: each would
    // register the keys for the game in front, were any key to act.
    ASSERT_TRUE(FocusWindow(reinterpret_cast<HWND>(gameWindow)));
    {
        KeysHeld held({"F1"});
        EXPECT_TRUE(HoldsFor(
            [&] {
                return ReadInt32(pid(), kMoneyWord) == 0 && kelvane->FindWindowWithCaption("注意") == nullptr;
            },
            kTwoTicksMs));
    }
    EXPECT_EQ(ReadBytes(pid(), 0x410000, 0x300000), before);
    EXPECT_EQ(ReadInt32(pid(), kMoneyWord), 0);
    EXPECT_EQ(kelvane->FindWindowWithCaption("注意"), nullptr) << "a second notice";
}

// In a battle the spoils list is taken over into the trainer's area, room
// for every entry the area holds; each row picked becomes one entry and the
// list's end moves past it. Outside a battle the player is told and nothing
// moves.
TEST_F(Swd5E2e, TheSpoilsAreTakenOverInABattleAndPickedItemsBecomeEntries) {
    const std::string gameSpoils = BytesLine(kSpoilsVector, "00 00 80 00 00 00 80 00 40 00 80 00") +
                                   BytesLine(kSpoilsVector + 0x34, WordPairs(120)) +
                                   BytesLine(kSpoilsVector + 0x38, WordPairs(345));
    Start(Swd5Scenario(kHeroBig5, "v1.04a") + gameSpoils);
    ASSERT_TRUE(StatusIs("轩辕剑伍简中1.04a游戏运行中"));
    ClickAt(TabCenter(kelvane->process(), trainer, kItemsTab));
    const Bytes untouched = ReadBytes(pid(), kSpoilsVector, 12);
    PostClick(trainer, kTakeSpoils);
    HWND notice = kelvane->WaitForWindow("注意！", kPatienceMs);
    ASSERT_NE(notice, nullptr) << "no notice outside a battle";
    EXPECT_EQ(ControlText(notice, 0xFFFF), Wide("物品添加的时机为战斗开始后到结算经验前"));
    SendMessageW(GetDlgItem(notice, IDOK), BM_CLICK, 0, 0);
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(notice); }));
    EXPECT_EQ(ReadBytes(pid(), kSpoilsVector, 12), untouched);

    WriteInt32(pid(), kGameMode, 7);
    Click(trainer, kTakeSpoils);
    ASSERT_TRUE(
        WaitFor([&] { return ReadInt32(pid(), kSpoilsVector) == static_cast<std::int32_t>(kSpoilsArea); }));
    EXPECT_EQ(ReadInt32(pid(), kSpoilsVector + 4), static_cast<std::int32_t>(kSpoilsArea));
    EXPECT_EQ(ReadInt32(pid(), kSpoilsVector + 8), static_cast<std::int32_t>(kSpoilsArea + 8 * 359));
    EXPECT_TRUE(WaitFor([&] { return ControlText(trainer, kExperienceReward) == L"120"; }));
    EXPECT_EQ(ControlText(trainer, kMoneyReward), L"345");

    ClickAt(ListRowCenter(kelvane->process(), trainer, kPickList, 0)); // 铜剑
    ASSERT_TRUE(WaitFor(
        [&] { return ReadInt32(pid(), kSpoilsVector + 4) == static_cast<std::int32_t>(kSpoilsArea + 8); }));
    ClickAt(ListRowCenter(kelvane->process(), trainer, kPickList, 1)); // 草药
    ASSERT_TRUE(WaitFor(
        [&] { return ReadInt32(pid(), kSpoilsVector + 4) == static_cast<std::int32_t>(kSpoilsArea + 16); }));
    EXPECT_EQ(ReadBytes(pid(), kSpoilsArea, 16),
              (Bytes{0xB9, 0x0B, 0, 0, 99, 0, 0, 0, 0x71, 0x17, 0, 0, 99, 0, 0, 0}));
    Screenshot("swd5-spoils");
}

} // namespace
} // namespace kelvane::e2e
