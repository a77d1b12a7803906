// Whole user paths through Kelvane.exe under Wine against a stand-in SWD3:
// the trainer attaches and edits an attribute, builds a new item node into
// the game's owned-item list, and switches a code patch on and off.

#include "Desktop.h"
#include "KelvaneProcess.h"
#include "StandInProcess.h"
#include "Swd3ItemSlotWords.h"

#include "memory/RemoteMemory.h"
#include "launcher/TrainerWindow.h"
#include "trainers/swd3/Swd3Window.h"

#include <gtest/gtest.h>

#include <memory>

namespace kelvane::e2e {
namespace {

// The tests read and write the game as it is, whatever the trainer knows of it.
using namespace ungated;

using namespace swd3;

constexpr int kSwd3Button = 1002;
const char* const kLauncherCaption = "轩辕剑系列修改器";
const char* const kTrainerCaption = "轩辕剑叁修改器";

constexpr Address kRecordA = 0x4AB790;
constexpr Address kOwnedItemList = 0x4A9940;
constexpr Address kBattleState = 0x4FB50C;
constexpr Address kMoneyPatch = 0x44E8B4;
constexpr Address kItemSlotBase = 0x10041330;
// The game's two owned items, in the stand-in's low memory.
constexpr Address kFirstNode = 0x600000;
constexpr Address kLastNode = 0x600100;
constexpr std::uint32_t kLastBlockNext = 0x600200; // the first word of the last node's block header

std::string Word(std::uint32_t value) {
    return HexPairs(std::string{static_cast<char>(value), static_cast<char>(value >> 8),
                                static_cast<char>(value >> 16), static_cast<char>(value >> 24)});
}

// The supported release: its window, release text, slot area (with the
// probes the trainer reads) and unpatched money code; two owned items.
std::string Swd3Scenario() {
    return "class SoftstarSwd3\n"
           "title " +
           HexPairs("\xB0\x61\xC1\xD5\xBC\x43\xB0\xD1 DVD") +
           "\n"
           "alloc 10030000 20000\n"
           "bytes 4A7370 " +
           HexPairs(std::string("v1.02DVD", 9)) +
           "\n"
           "bytes 44E8B4 2B D0\n"
           "bytes 4A9940 " +
           Word(kFirstNode) +
           "\n"
           "bytes 600000 " +
           Word(kLastNode) + "05 00 03 00 00 00\n" + "bytes 6000E0 " + Word(kLastBlockNext) +
           "\n"
           "bytes 600100 00 00 00 00 06 00 04 00 00 00\n";
}

class Swd3E2e : public ::testing::Test {
  protected:
    void SetUp() override {
        game = std::make_unique<StandInProcess>("swd3.exe", Swd3Scenario());
        ASSERT_GT(game->WaitForWindow("SoftstarSwd3"), 0) << "the stand-in SWD3 did not start";
        kelvane = std::make_unique<KelvaneProcess>();
        launcher = kelvane->WaitForWindow(kLauncherCaption, kPatienceMs);
        ASSERT_NE(launcher, nullptr) << "the Launcher did not appear";
        Click(launcher, kSwd3Button);
        trainer = kelvane->WaitForWindow(kTrainerCaption, kPatienceMs);
        ASSERT_NE(trainer, nullptr) << "the SWD3 trainer did not open";
        ASSERT_TRUE(WaitFor([&] { return ControlText(trainer, kStatusLabel) == Wide("繁中v1.03DVD"); }));
    }
    void TearDown() override {
        kelvane.reset();
        game.reset();
    }
    ProcessId pid() const { return game->processId(); }

    std::unique_ptr<StandInProcess> game;
    std::unique_ptr<KelvaneProcess> kelvane;
    HWND launcher = nullptr;
    HWND trainer = nullptr;
};

TEST_F(Swd3E2e, TheTrainerReportsTheReleaseAndWritesWhatIsTyped) {
    // 力量 is the tenth box of the attributes tab.
    SetControlText(trainer, kFirstField + 9, "321");
    EXPECT_TRUE(WaitFor([&] { return ReadInt16(pid(), kRecordA + 0x10) == 321; }));
    Screenshot("swd3-attributes");
}

TEST_F(Swd3E2e, AnAddedItemIsBuiltInTheSlotAreaAndLinkedAfterTheLastItem) {
    ClickAt(TabCenter(kelvane->process(), trainer, 1));
    Click(trainer, kFirstModeButton); // "物品添加 "
    ASSERT_TRUE(WaitFor([&] { return IsWindowEnabled(GetDlgItem(trainer, kItemPickList)) != FALSE; }));
    ClickAt(ListRowCenter(kelvane->process(), trainer, kItemPickList, 0)); // 赛特
    const Address s = kItemSlotBase;
    ASSERT_TRUE(WaitFor([&] { return ReadInt32(pid(), kLastNode) == static_cast<std::int32_t>(s); }));
    Screenshot("swd3-items");

    for (const auto& [offset, value] : testing::Swd3ItemSlotWords(s, kLastNode, kLastBlockNext))
        EXPECT_EQ(ReadInt32(pid(), s + static_cast<Address>(offset)), value) << "S " << std::hex << offset;
    EXPECT_EQ(ReadInt32(pid(), kLastNode - 0x20), static_cast<std::int32_t>(s - 0x50));
    EXPECT_EQ(ReadInt16(pid(), s + 0x08), 99);
    EXPECT_EQ(ReadBytes(pid(), s + 0x0C, 5), (Bytes{0xC1, 0xC9, 0xAF, 0x53, 0})) << "賽特 in BIG5";
    const std::int32_t values[17] = {32, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1507328, 0, 0, 0, 0};
    for (int field = 0; field < 17; ++field)
        EXPECT_EQ(ReadInt32(pid(), s + 0x2C + 4 * static_cast<Address>(field)), values[field])
            << "record field " << field + 3;
    EXPECT_EQ(ReadInt32(pid(), kOwnedItemList), static_cast<std::int32_t>(kFirstNode));
    EXPECT_EQ(ReadInt32(pid(), kFirstNode), static_cast<std::int32_t>(kLastNode));
}

// A count typed into the row that showed the first item, after the game
// put the second item first: it lands in the item the row showed, or
// nowhere; never in the item that now stands at the row's place.
TEST_F(Swd3E2e, ACountTypedIntoARowAfterTheGameReorderedItsListLandsOnlyInTheItemTheRowShowed) {
    ClickAt(TabCenter(kelvane->process(), trainer, 1));
    Click(trainer, kFirstModeButton + 1); // "拥有物品"
    ASSERT_TRUE(WaitFor([&] { return ListRowCount(trainer, kGrid) == 2; }));
    ASSERT_EQ(ListCellText(kelvane->process(), trainer, kGrid, 0, 1), L"5");

    WriteInt32(pid(), kOwnedItemList, static_cast<std::int32_t>(kLastNode));
    WriteInt32(pid(), kLastNode, static_cast<std::int32_t>(kFirstNode));
    WriteInt32(pid(), kFirstNode, 0);
    DoubleClickAt(GridCellCenter(kelvane->process(), trainer, kGrid, 0, 3));
    TypeText("50");
    PressKeys({"Return"});
    HWND notice = kelvane->WaitForWindow("注意", kPatienceMs);
    ASSERT_NE(notice, nullptr) << "the player was not told";
    Screenshot("swd3-list-changed");
    EXPECT_EQ(ReadInt16(pid(), kLastNode + 0x08), 0) << "written into the item now at the row's place";
    const std::int32_t first = ReadInt16(pid(), kFirstNode + 0x08);
    EXPECT_TRUE(first == 0 || first == 50) << first;
    SendMessageW(GetDlgItem(notice, IDOK), BM_CLICK, 0, 0);
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(notice); }));
    EXPECT_TRUE(WaitFor([&] { return ListCellText(kelvane->process(), trainer, kGrid, 0, 1) == L"6"; }))
        << "the grid shows the game's list again";
    EXPECT_EQ(ReadInt16(pid(), kLastNode + 0x08), 0);
}

// After "撤销" of an add, the grid and the pick list show the game's list:
// the item is no longer listed nor marked held, and adding it again builds
// it again.
TEST_F(Swd3E2e, AnAddTakenBackLeavesTheItemUnlistedAndAddableAgain) {
    ClickAt(TabCenter(kelvane->process(), trainer, 1));
    Click(trainer, kFirstModeButton); // "物品添加 "
    ASSERT_TRUE(WaitFor([&] { return IsWindowEnabled(GetDlgItem(trainer, kItemPickList)) != FALSE; }));
    const std::wstring unmarked = ListRowText(kelvane->process(), trainer, kItemPickList, 0);
    ClickAt(ListRowCenter(kelvane->process(), trainer, kItemPickList, 0)); // 赛特
    ASSERT_TRUE(WaitFor([&] { return ReadInt32(pid(), kLastNode) == static_cast<std::int32_t>(kItemSlotBase); }));
    ASSERT_TRUE(WaitFor([&] { return ListRowCount(trainer, kGrid) == 3; }));
    ASSERT_NE(ListRowText(kelvane->process(), trainer, kItemPickList, 0), unmarked) << "marked held";

    Click(trainer, TrainerWindow::kUndoButton);
    ASSERT_TRUE(WaitFor([&] { return ReadInt32(pid(), kLastNode) == 0; }));
    EXPECT_TRUE(WaitFor([&] { return ListRowCount(trainer, kGrid) == 2; }));
    EXPECT_EQ(ListRowText(kelvane->process(), trainer, kItemPickList, 0), unmarked);
    Screenshot("swd3-add-taken-back");

    ClickAt(ListRowCenter(kelvane->process(), trainer, kItemPickList, 0));
    EXPECT_TRUE(WaitFor([&] { return ReadInt32(pid(), kLastNode) != 0; })) << "not built again";
    const Address again = static_cast<Address>(ReadInt32(pid(), kLastNode));
    EXPECT_EQ(ReadInt16(pid(), again + 0x04), 1);
    EXPECT_TRUE(WaitFor([&] { return ListRowCount(trainer, kGrid) == 3; }));
}

TEST_F(Swd3E2e, MoneyCheatRestoresTheGameCodeAndABattleDisablesEveryCheat) {
    const int money = CheatControl(kCheatMoney);
    ClickAt(TabCenter(kelvane->process(), trainer, 2));
    Click(trainer, money);
    EXPECT_TRUE(WaitFor([&] { return ReadBytes(pid(), kMoneyPatch, 2) == Bytes{0x01, 0xC2}; }));
    EXPECT_TRUE(IsChecked(trainer, money));
    Screenshot("swd3-cheats");
    Click(trainer, money);
    EXPECT_TRUE(WaitFor([&] { return ReadBytes(pid(), kMoneyPatch, 2) == Bytes{0x2B, 0xD0}; }));
    EXPECT_FALSE(IsChecked(trainer, money));

    WriteInt32(pid(), kBattleState, 224350);
    const auto allDisabled = [&] {
        for (int cheat = 0; cheat < kCheats; ++cheat) {
            if (IsWindowEnabled(GetDlgItem(trainer, CheatControl(cheat))))
                return false;
        }
        return true;
    };
    EXPECT_TRUE(WaitFor(allDisabled));
    Screenshot("swd3-battle");
}

// A patch outlives the window that wrote it: the next window finds it in
// the game's code and shows it on, so one click puts the game back.
TEST_F(Swd3E2e, APatchLeftOnShowsOnInTheNextWindowAndOneClickRestoresTheGame) {
    const int money = CheatControl(kCheatMoney);
    Click(trainer, money);
    ASSERT_TRUE(WaitFor([&] { return ReadBytes(pid(), kMoneyPatch, 2) == Bytes{0x01, 0xC2}; }));
    SendMessageW(trainer, WM_CLOSE, 0, 0);
    ASSERT_TRUE(WaitFor([&] { return kelvane->FindWindowWithCaption(kTrainerCaption) == nullptr; }));

    Click(launcher, kSwd3Button);
    trainer = kelvane->WaitForWindow(kTrainerCaption, kPatienceMs);
    ASSERT_NE(trainer, nullptr) << "the SWD3 trainer did not open again";
    ASSERT_TRUE(WaitFor([&] { return IsChecked(trainer, money); }));
    EXPECT_EQ(ControlText(trainer, money), Wide("金钱不减＝F12 "));
    EXPECT_EQ(ReadBytes(pid(), kMoneyPatch, 2), (Bytes{0x01, 0xC2})) << "attaching writes nothing";
    Click(trainer, money);
    EXPECT_TRUE(WaitFor([&] { return ReadBytes(pid(), kMoneyPatch, 2) == Bytes{0x2B, 0xD0}; }));
    EXPECT_FALSE(IsChecked(trainer, money));
}

} // namespace
} // namespace kelvane::e2e
