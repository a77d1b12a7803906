// Whole user paths through Kelvane.exe under Wine against a stand-in
// 轩辕剑外传：汉之云: the release told by 焉逢, the party read by itself with
// every character but the first numbered, and "一击必杀" and "一击必杀1"
// sharing the game's byte by their keys.

#include "Swd5EngineE2e.h"

#include "memory/RemoteMemory.h"
#include "trainers/swd5/ForgingTab.h"
#include "trainers/swd5/Swd5Window.h"

#include <gtest/gtest.h>

#include <vector>

namespace kelvane::e2e {
namespace {

// The tests read and write the game as it is, whatever the trainer knows of it.
using namespace ungated;

using namespace swd5;

constexpr int kSwdhcButton = 1005;
const char* const kTrainerCaption = "轩辕剑伍外传修改器";

constexpr Address kHero = 0x783A1C;
constexpr std::uint32_t kStride = 372;
constexpr Address kFirstSlot = 0x784B8C;
constexpr Address kOneHitByte = 0x43EC5A;
constexpr Address kGameMode = 0x78388C;
constexpr Address kForgingValues = 0x7976CC;
constexpr Address kForgedItems = 0x7CFD90;
constexpr Address kForgedRecord = 0x7D0000;

// 焉逢 in slot 1, her number left at a mark the trainer must not touch, and
// the one-hit and free-save code unpatched.
std::string SwdhcScenario() {
    return "class SwdHC\ntitle " + HexPairs("SwdHC") + "\n" + BytesLine(kHero, "B2 6A B3 7B 00") +
           BytesLine(kHero - 4, "4D 00 00 00") + BytesLine(kFirstSlot, "01 00 00 00 01 00 00 00") +
           BytesLine(kOneHitByte - 1, "2B EB") + BytesLine(0x4C5992, "01") + BytesLine(0x4C59A1, "01") +
           BytesLine(kForgedItems, WordPairs(kForgedRecord) + " " + WordPairs(kForgedRecord + 160)) +
           BytesLine(kForgedRecord + 0x38, WordPairs(303));
}

// Every character's record, whichever the trainer shows.
std::vector<Address> Defences() {
    std::vector<Address> defences;
    for (std::uint32_t character = 0; character < 11; ++character)
        defences.push_back(kHero + kStride * character + 0x3A);
    return defences;
}

class SwdhcE2e : public Swd5EngineE2e {
  protected:
    void SetUp() override {
        Start({{"swdhc.exe", "SwdHC", kSwdhcButton, kTrainerCaption}, SwdhcEdition, Defences()},
              SwdhcScenario());
    }
};

TEST_F(SwdhcE2e, TheReleaseIsToldAndThePartyIsReadByItself) {
    ASSERT_TRUE(Shows(kStatusLabel, "轩辕剑伍外传简中1.02运行中"));
    EXPECT_TRUE(WaitFor([&] { return ReadInt32(pid(), kHero + kStride * 10 - 4) == 2211; }));
    for (std::uint32_t character = 1; character < 11; ++character)
        EXPECT_EQ(ReadInt32(pid(), kHero + kStride * character - 4), 2201 + static_cast<int>(character))
            << character;
    EXPECT_EQ(ReadInt32(pid(), kHero - 4), 0x4D);
    EXPECT_EQ(ReadBytes(pid(), kHero, 5), (Bytes{0xB2, 0x6A, 0xB3, 0x7B, 0}));
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(trainer, kFirstPartySlot)));
    EXPECT_EQ(kelvane->FindWindowWithCaption("注意"), nullptr);
    Screenshot("swdhc-attributes");
}

// J switched off after F1 leaves F1's byte patched: F1 is still on.
TEST_F(SwdhcE2e, F1ThenJLeaveTheOneHitByteOnWhenJGoesOff) {
    ASSERT_TRUE(Shows(kStatusLabel, "轩辕剑伍外传简中1.02运行中"));
    ASSERT_TRUE(PressInGameUntil({"F1"}, [&] { return ReadBytes(pid(), kOneHitByte, 1) == Bytes{0xED}; }));
    ASSERT_TRUE(PressKeysUntil({"j"}, [&] {
        return ReadBytes(pid(), kOneHitByte - 1, 2) == (Bytes{0x29, 0xED});
    }));
    ASSERT_TRUE(ARefreshShows(61)); // and the 10 ms key poll has seen J up
    ASSERT_TRUE(PressKeysUntil({"j"}, [&] { return ReadBytes(pid(), kOneHitByte - 1, 1) == Bytes{0x2B}; }));
    EXPECT_EQ(ReadBytes(pid(), kOneHitByte, 1), Bytes{0xED});
    EXPECT_TRUE(IsChecked(trainer, CheatControl(kOneHit)));
    EXPECT_FALSE(IsChecked(trainer, CheatControl(kFreeSave)));
    ClickAt(TabCenter(kelvane->process(), trainer, kCheatsTab));
    Screenshot("swdhc-cheats");
}

// In the forging mirror "一键添加" and "写入数据" put 255 into all 21
// values; in a battle the player is told and the values stay.
TEST_F(SwdhcE2e, TheForgingValuesAreWrittenOnlyInTheMirror) {
    ASSERT_TRUE(Shows(kStatusLabel, "轩辕剑伍外传简中1.02运行中"));
    ClickAt(TabCenter(kelvane->process(), trainer, kForgingTab));
    WriteInt32(pid(), kGameMode, 400);
    Click(trainer, kForgingFillAll);
    Click(trainer, kWriteForging);
    Bytes filled;
    for (int value = 0; value < 21; ++value)
        filled.insert(filled.end(), {0xFF, 0, 0, 0});
    EXPECT_TRUE(WaitFor([&] { return ReadBytes(pid(), kForgingValues, 84) == filled; }));
    Screenshot("swdhc-forging");

    const Bytes before(84, 0x11);
    WriteBytes(pid(), kForgingValues, before, 0);
    WriteInt32(pid(), kGameMode, 7);
    PostClick(trainer, kWriteForging);
    HWND notice = kelvane->WaitForWindow("注意", kPatienceMs);
    ASSERT_NE(notice, nullptr) << "no notice outside the mirror";
    EXPECT_EQ(ControlText(notice, 0xFFFF), Wide("必须在壶镜中方能使用"));
    SendMessageW(GetDlgItem(notice, IDOK), BM_CLICK, 0, 0);
    EXPECT_EQ(ReadBytes(pid(), kForgingValues, 84), before);
}

// A forged item's attribute value is a float the game keeps whole: 12.7
// typed is written as 12.0.
TEST_F(SwdhcE2e, AForgedItemsAttributeValueIsWrittenWhole) {
    ASSERT_TRUE(Shows(kStatusLabel, "轩辕剑伍外传简中1.02运行中"));
    ClickAt(TabCenter(kelvane->process(), trainer, kForgedItemsTab));
    ASSERT_TRUE(WaitFor([&] { return !ControlText(trainer, kForgedAddressBox).empty(); }))
        << "the forged item was not shown";
    SetControlText(trainer, kFirstAttributeValue, "12.7");
    EXPECT_TRUE(WaitFor([&] {
        return ReadBytes(pid(), kForgedRecord + 0x3C, 4) == (Bytes{0x00, 0x00, 0x40, 0x41});
    }));
    Screenshot("swdhc-forged-items");
}

} // namespace
} // namespace kelvane::e2e
