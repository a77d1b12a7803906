// The SWD3 trainer under Wine learns an item the built-in tables do not know
// from a stand-in game's owned-item list, offers it under the game's name,
// builds it again as the game had it once the game's list is emptied, and
// still knows it after Kelvane is closed and started again.

#include "Desktop.h"
#include "KelvaneProcess.h"
#include "StandInProcess.h"

#include "memory/RemoteMemory.h"
#include "system/System.h"
#include "text/ChineseText.h"
#include "trainers/swd3/Swd3Window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace kelvane::e2e {
namespace {

using namespace ungated;
using namespace swd3;

constexpr int kSwd3Button = 1002;
const char* const kLauncherCaption = "轩辕剑系列修改器";
const char* const kTrainerCaption = "轩辕剑叁修改器";
const char* const kStoreName = "learned-swd3.txt";

constexpr Address kOwnedItemList = 0x4A9940;
constexpr Address kItemSlotBase = 0x10041330;
constexpr Address kNode = 0x600100;                // the game's one owned item
constexpr std::uint32_t kHeadBlockNext = 0x600400; // the word 0x20 below the list head
constexpr int kBuiltinItemRows = 3;
constexpr int kCode = 800;
constexpr std::int16_t kCount = 7;
// From the node's block headers to the end of its block's data.
constexpr Address kImageStart = 0x50;
constexpr std::uint32_t kImageBytes = 0x50 + 0xB0;

std::string Big5Name() {
    return ConvertChineseText("金甲", ChineseConversion::GbkToBig5);
}

std::int32_t RecordValue(int word) {
    return 0x01010000 * (word + 1) + 3 * word - 40;
}

// The node as the game's debug heap holds it: two block headers in front of
// it, chained after the list head's surroundings, its text pointer naming
// the small block's data.
Bytes GameNodeImage(Address node) {
    Bytes image(kImageBytes, 0);
    const auto put = [&](int offset, std::int32_t value, int size = 4) {
        for (int byte = 0; byte < size; ++byte)
            image[static_cast<std::size_t>(offset + static_cast<int>(kImageStart) + byte)] =
                static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (8 * byte));
    };
    const auto address = [](Address value) { return static_cast<std::int32_t>(value); };
    put(-0x50, address(node - 0x20));
    put(-0x4C, address(kOwnedItemList - 0x20));
    put(-0x40, 1);
    put(-0x30, static_cast<std::int32_t>(0xFDFDFD00));
    put(-0x20, static_cast<std::int32_t>(kHeadBlockNext));
    put(-0x1C, address(node - 0x50));
    put(-0x10, 0xB0);
    put(-0x04, static_cast<std::int32_t>(0xFDFDFDFD));
    put(0x04, kCode, 2);
    put(0x08, kCount, 2);
    const std::string name = Big5Name();
    for (std::size_t at = 0; at < name.size(); ++at)
        put(0x0C + static_cast<int>(at), static_cast<std::uint8_t>(name[at]), 1);
    for (int word = 0; word < 17; ++word)
        put(0x2C + 4 * word, RecordValue(word));
    put(0xAC, address(node - 0x30));
    return image;
}

std::string Swd3Scenario() {
    const Bytes image = GameNodeImage(kNode);
    return "class SoftstarSwd3\n"
           "title " +
           HexPairs("\xB0\x61\xC1\xD5\xBC\x43\xB0\xD1 DVD") + "\n" + "alloc 10030000 20000\n" +
           BytesLine(0x4A7370, HexPairs(std::string("v1.02DVD", 9))) +
           BytesLine(kOwnedItemList, WordPairs(kNode)) +
           BytesLine(kOwnedItemList - 0x20, WordPairs(kHeadBlockNext)) +
           BytesLine(kNode - kImageStart, HexPairs(std::string(image.begin(), image.end())));
}

// The store in the Wine prefix's profile, which the tests share: each test
// here starts and ends without one.
void RemoveStore() {
    wchar_t roaming[MAX_PATH] = {};
    if (GetEnvironmentVariableW(L"APPDATA", roaming, MAX_PATH) > 0)
        DeleteFileW((std::wstring(roaming) + L"\\Kelvane\\" + Wide(kStoreName)).c_str());
}

class Swd3LearningE2e : public ::testing::Test {
  protected:
    void SetUp() override {
        RemoveStore();
        game = std::make_unique<StandInProcess>("swd3.exe", Swd3Scenario());
        ASSERT_GT(game->WaitForWindow("SoftstarSwd3"), 0) << "the stand-in SWD3 did not start";
    }
    void TearDown() override {
        kelvane.reset();
        game.reset();
        RemoveStore();
    }
    ProcessId pid() const { return game->processId(); }

    void StartKelvaneWithItemsTab() {
        kelvane = std::make_unique<KelvaneProcess>();
        HWND launcher = kelvane->WaitForWindow(kLauncherCaption, kPatienceMs);
        ASSERT_NE(launcher, nullptr) << "the Launcher did not appear";
        Click(launcher, kSwd3Button);
        trainer = kelvane->WaitForWindow(kTrainerCaption, kPatienceMs);
        ASSERT_NE(trainer, nullptr) << "the SWD3 trainer did not open";
        ASSERT_TRUE(WaitFor([&] { return ControlText(trainer, kStatusLabel) == Wide("繁中v1.03DVD"); }));
        ClickAt(TabCenter(kelvane->process(), trainer, 1));
    }
    void CloseKelvane() {
        HWND launcher = kelvane->FindWindowWithCaption(kLauncherCaption);
        ASSERT_NE(launcher, nullptr);
        PostMessageW(launcher, WM_CLOSE, 0, 0);
        ASSERT_EQ(WaitForSingleObject(kelvane->process(), kPatienceMs), WAIT_OBJECT_0)
            << "Kelvane did not end";
        kelvane.reset();
    }
    bool PickListOffersTheLearnedItem() const {
        return ListRowCount(trainer, kItemPickList) == kBuiltinItemRows + 1 &&
               ListRowText(kelvane->process(), trainer, kItemPickList, kBuiltinItemRows) ==
                   Wide(ConvertChineseText(Big5Name(), ChineseConversion::Big5ToGbk) + "·");
    }

    std::unique_ptr<StandInProcess> game;
    std::unique_ptr<KelvaneProcess> kelvane;
    HWND trainer = nullptr;
};

TEST_F(Swd3LearningE2e, AnItemLearnedFromTheGameIsOfferedBuiltAsTheGameHadItAndKept) {
    StartKelvaneWithItemsTab();
    ASSERT_TRUE(WaitFor([&] { return PickListOffersTheLearnedItem(); })) << "not offered";
    Screenshot("swd3-learned");

    const Bytes gameNode = ReadBytes(pid(), kNode - kImageStart, kImageBytes);
    ASSERT_EQ(gameNode, GameNodeImage(kNode));
    WriteInt32(pid(), kOwnedItemList, 0); // the game's list emptied
    WriteBytes(pid(), kNode - kImageStart, Bytes(kImageBytes, 0));

    Click(trainer, kFirstModeButton); // "物品添加 "
    SetControlText(trainer, kQuantityBox, std::to_string(kCount));
    ClickAt(ListRowCenter(kelvane->process(), trainer, kItemPickList, kBuiltinItemRows));
    const Address s = kItemSlotBase;
    ASSERT_TRUE(WaitFor([&] { return ReadInt32(pid(), kOwnedItemList) == static_cast<std::int32_t>(s); }));
    EXPECT_EQ(ReadBytes(pid(), s - kImageStart, kImageBytes), GameNodeImage(s))
        << "the game's node with its block headers, at the slot";

    const sys::FileContent store = sys::ReadProfileFile(kStoreName);
    ASSERT_EQ(store.state, sys::FileState::Read);
    EXPECT_EQ(std::count(store.bytes.begin(), store.bytes.end(), '\n'), 4) << "first line, 2 sections, 1 row";

    CloseKelvane();
    StartKelvaneWithItemsTab();
    EXPECT_TRUE(WaitFor([&] { return PickListOffersTheLearnedItem(); })) << "not kept";
}

} // namespace
} // namespace kelvane::e2e
