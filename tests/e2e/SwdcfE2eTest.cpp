// Whole user paths through Kelvane.exe under Wine against a stand-in
// 轩辕剑伍外传：云之遥 named swdcf.exe, whose own image is the game's module
// (base 0x300000): the known build, whose every quick check holds, and
// another build whose code lies elsewhere in the image and is searched for.

#include "Desktop.h"
#include "KelvaneProcess.h"
#include "StandInProcess.h"

#include "memory/RemoteMemory.h"
#include "memory/WindowLookup.h"
#include "trainers/swdcf/AddressSearch.h"
#include "trainers/swdcf/SignatureScan.h"
#include "trainers/swdcf/SwdcfWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace kelvane::e2e {
namespace {

// The tests read and write the game as it is, whatever the trainer knows of it.
using namespace ungated;

using namespace swdcf;

constexpr int kSwdcfButton = 1011;
const char* const kLauncherCaption = "轩辕剑系列修改器";
const char* const kTrainerCaption = "云之遥修改器";
const char* const kSearchingStatus = "轩辕剑伍外传：云之遥，已经运行，稍等";
const char* const kAttachedStatus = "轩辕剑伍外传：云之遥，已经运行";

constexpr Address kBase = 0x300000;
// The known build's entries at that base.
constexpr Address kMoney = kBase + 0x3D93CC;
constexpr Address kEncounterBranch = kBase + 0x1627E + 19;
constexpr Address kPlayerHolder = kBase + 0x3D962C;
constexpr Address kPlayer = 0x800000;
// Where the other build keeps its code, in the stand-in's zero-filled array.
constexpr Address kMovedCode = 0x900000;
constexpr std::uint32_t kMovedStride = 0x1000;

std::string GameLines() {
    return "class SwdCF\ntitle " + HexPairs("SwdCF") + "\n" + BytesLine(kPlayerHolder, WordPairs(kPlayer)) +
           BytesLine(kMoney, WordPairs(12345));
}

// Every quick check holds: each signature's operand, or its code's first
// four bytes, at the usual place.
std::string KnownBuild() {
    std::string scenario = GameLines() + BytesLine(kEncounterBranch, "75 40");
    for (const Signature& signature : kSignatures)
        scenario += BytesLine(kBase + signature.checkOffset,
                              WordPairs(signature.expected + (signature.expectedFromBase ? kBase : 0)));
    return scenario;
}

Address MovedHit(std::size_t signature) {
    return kMovedCode + kMovedStride * static_cast<std::uint32_t>(signature);
}

// No check holds: each pattern lies elsewhere, the operands the known build
// has beside those that hold one; the free-save code is nowhere.
constexpr std::size_t kFreeSaveSignature = 7;
std::string MovedBuild() {
    std::string scenario = GameLines();
    for (std::size_t i = 0; i < kSignatures.size(); ++i) {
        const Signature& signature = kSignatures[i];
        if (i == kFreeSaveSignature)
            continue;
        scenario += BytesLine(MovedHit(i), std::string(signature.pattern));
        if (signature.answer == Answer::ValueAtHit)
            scenario += BytesLine(static_cast<Address>(std::int64_t{MovedHit(i)} + signature.offset),
                                  WordPairs(kBase + signature.expected));
    }
    return scenario + BytesLine(MovedHit(1) + 19, "75 40");
}

class SwdcfE2e : public ::testing::Test {
  protected:
    void Start(const std::string& scenario) {
        game = std::make_unique<StandInProcess>("swdcf.exe", scenario);
        ASSERT_GT(game->WaitForWindow("SwdCF"), 0) << "the stand-in SWDCF did not start";
        kelvane = std::make_unique<KelvaneProcess>();
        launcher = kelvane->WaitForWindow(kLauncherCaption, 20000);
        ASSERT_NE(launcher, nullptr) << "the Launcher did not appear";
        Click(launcher, kSwdcfButton);
        trainer = kelvane->WaitForWindow(kTrainerCaption, 5000);
        ASSERT_NE(trainer, nullptr) << "the SWDCF trainer did not open";
    }
    void TearDown() override {
        kelvane.reset();
        game.reset();
    }
    ProcessId pid() const { return game->processId(); }

    // Every status text the window shows until it tells that the search is
    // done, each once, read as fast as the window answers.
    std::vector<std::wstring> StatusTextsUntilAttached() const {
        std::vector<std::wstring> seen;
        const DWORD start = GetTickCount();
        while (GetTickCount() - start < 5000) {
            const std::wstring text = ControlText(trainer, kStatusLabel);
            if (seen.empty() || seen.back() != text)
                seen.push_back(text);
            if (text == Wide(kAttachedStatus))
                break;
        }
        return seen;
    }
    void WaitAttached() const {
        ASSERT_TRUE(
            WaitFor([&] { return ControlText(trainer, kStatusLabel) == Wide(kAttachedStatus); }, 5000));
    }

    // The money as the player reads it and types it: the typed number reaches
    // the game when the player leaves the box.
    void ReadAndTypeMoney() const {
        ClickAt(ListRowCenter(kelvane->process(), trainer, kReadMoneyList, 0));
        EXPECT_TRUE(WaitFor([&] { return ControlText(trainer, kMoneyBox) == L"12345"; }, 2000));
        ClickAt(ControlCenter(trainer, kMoneyBox));
        SetControlText(trainer, kMoneyBox, "67890");
        EXPECT_EQ(ReadInt32(pid(), kMoney), 12345) << "written before the player left the box";
        ClickAt(ControlCenter(trainer, kNotes));
        EXPECT_TRUE(WaitFor([&] { return ReadInt32(pid(), kMoney) == 67890; }, 2000));
    }

    void ShowCheatsTab() const { ClickAt(TabCenter(kelvane->process(), trainer, kCheatsTab)); }

    // Chooses "不遇敌代码", switches "静态遇敌" on and off again; the branch as
    // it was after each step.
    std::vector<Bytes> NoEncounterCodeOnAndOff(Address branch) const {
        std::vector<Bytes> seen;
        SelectEntry(trainer, kEncounterCodeBox, kEncounterCodeNone);
        Sleep(300);
        seen.push_back(ReadBytes(pid(), branch, 2));
        Click(trainer, kEncounterCode);
        Sleep(1500);
        seen.push_back(ReadBytes(pid(), branch, 2));
        Click(trainer, kEncounterCode);
        Sleep(300);
        seen.push_back(ReadBytes(pid(), branch, 2));
        return seen;
    }

    std::unique_ptr<StandInProcess> game;
    std::unique_ptr<KelvaneProcess> kelvane;
    HWND launcher = nullptr;
    HWND trainer = nullptr;
};

TEST_F(SwdcfE2e, TheKnownBuildAsksToWaitThenAttachesAndTheMoneyIsReadAndWritten) {
    Start(KnownBuild());
    const std::vector<std::wstring> seen = StatusTextsUntilAttached();
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(seen[seen.size() - 2], Wide(kSearchingStatus));
    EXPECT_EQ(seen.back(), Wide(kAttachedStatus));
    ReadAndTypeMoney();
    Screenshot("swdcf-character");
}

TEST_F(SwdcfE2e, TheNoEncounterCodeIsWrittenAtTheBranchAndSwitchingOffRestoresTheGamesOwn) {
    Start(KnownBuild());
    WaitAttached();
    ShowCheatsTab();
    const std::vector<Bytes> seen = NoEncounterCodeOnAndOff(kEncounterBranch);
    EXPECT_EQ(seen, (std::vector<Bytes>{{0xEB, 0x40}, {0xEB, 0x40}, {0x75, 0x40}}));
    Screenshot("swdcf-cheats");
}

// Another build: every check fails, the search finds the code elsewhere in
// the image and the money where the known build has it; the free-save
// cheat, whose code is nowhere, writes nothing into the image at all.
TEST_F(SwdcfE2e, AnotherBuildIsSearchedAndACheatWhoseCodeIsMissingWritesNothing) {
    Start(MovedBuild());
    WaitAttached();
    ReadAndTypeMoney();
    ShowCheatsTab();
    EXPECT_EQ(NoEncounterCodeOnAndOff(MovedHit(1) + 19),
              (std::vector<Bytes>{{0xEB, 0x40}, {0xEB, 0x40}, {0x75, 0x40}}));

    const std::optional<ModuleImage> image = FindModule(static_cast<std::uint32_t>(pid()), "swdcf.exe");
    ASSERT_TRUE(image.has_value());
    ASSERT_EQ(image->base, kBase);
    const Bytes before = ReadBytes(pid(), image->base, image->size);
    ASSERT_EQ(before.size(), image->size);
    Click(trainer, kFreeSave);
    EXPECT_TRUE(IsChecked(trainer, kFreeSave));
    Sleep(2500);
    EXPECT_TRUE(ReadBytes(pid(), image->base, image->size) == before) << "the image changed";
    Screenshot("swdcf-moved");
}

} // namespace
} // namespace kelvane::e2e
