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
#include "trainers/swdcf/RecordTabs.h"
#include "trainers/swdcf/SignatureScan.h"
#include "trainers/swdcf/SwdcfWindow.h"

#include <gtest/gtest.h>

#include <shlobj.h>

#include <algorithm>
#include <cstdio>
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
const char* const kInitialStatus = "轩辕剑伍外传：云之遥,没有运行，先运行游戏";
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
constexpr Address kItemTable = kBase + 0x3D93A4 - 4;

// The game's own item records, where the known build's game would keep
// them: three of its build (+0 0x007615E4), each with one of each count,
// bytes of the test's choosing elsewhere, and the pointer array over them.
constexpr Address kItemRecords = 0xA00000;
constexpr Address kItemPointers = 0xA01000;
constexpr std::uint32_t kItemRecordBytes = 160;
constexpr std::uint32_t kAllocationLimit = 0x7FFF0000;
const char* const kLearnedStore = "learned-swdcf.txt";

Bytes GameItem(int index) {
    Bytes record(kItemRecordBytes);
    for (std::size_t at = 0; at < record.size(); ++at)
        record[at] = static_cast<std::uint8_t>(0x31 * index + static_cast<int>(at));
    const auto put = [&record](std::size_t at, std::uint32_t value) {
        for (std::size_t byte = 0; byte < 4; ++byte)
            record[at + byte] = static_cast<std::uint8_t>(value >> (8 * byte));
    };
    put(0x00, 0x007615E4);
    put(0x04, 1);
    put(0x08, 0);
    put(0x0C, static_cast<std::uint32_t>(7001 + index));
    const std::string names[] = {"\xBC\x43", "\xA4\x4D", "\xA4\x7D"}; // BIG5 劍, 刀, 弓
    std::copy(names[index].begin(), names[index].end(), record.begin() + 0x10);
    record[0x12] = 0;
    return record;
}

std::string ItemLines() {
    std::string lines;
    for (int index = 0; index < 3; ++index) {
        const Bytes record = GameItem(index);
        const Address at = kItemRecords + kItemRecordBytes * static_cast<std::uint32_t>(index);
        lines += BytesLine(at, HexPairs(std::string(record.begin(), record.end())));
        lines += BytesLine(kItemPointers + 4 * static_cast<std::uint32_t>(index), WordPairs(at));
    }
    return lines +
           BytesLine(kItemTable, WordPairs(kItemPointers) + " " + WordPairs(kItemPointers + 12) + " " +
                                     WordPairs(kItemPointers + 12)) +
           BytesLine(kItemTable + 0x24, WordPairs(3));
}

// The file Kelvane keeps what it learned in: the tests start and leave it
// absent, so that no test sees another's records.
std::wstring LearnedStorePath() {
    PWSTR roaming = nullptr;
    std::wstring path;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &roaming)))
        path = std::wstring(roaming) + L"\\Kelvane\\" + Wide(kLearnedStore);
    CoTaskMemFree(roaming);
    return path;
}

std::string FileBytes(const std::wstring& path) {
    std::string bytes;
    if (FILE* file = _wfopen(path.c_str(), L"rb")) {
        char buffer[4096];
        for (std::size_t read; (read = fread(buffer, 1, sizeof buffer, file)) > 0;)
            bytes.append(buffer, read);
        fclose(file);
    }
    return bytes;
}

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
    void SetUp() override { DeleteFileW(LearnedStorePath().c_str()); }
    void Start(const std::string& scenario) {
        game = std::make_unique<StandInProcess>("swdcf.exe", scenario);
        ASSERT_GT(game->WaitForWindow("SwdCF"), 0) << "the stand-in SWDCF did not start";
        kelvane = std::make_unique<KelvaneProcess>();
        launcher = kelvane->WaitForWindow(kLauncherCaption, kPatienceMs);
        ASSERT_NE(launcher, nullptr) << "the Launcher did not appear";
        Click(launcher, kSwdcfButton);
        trainer = kelvane->WaitForWindow(kTrainerCaption, kPatienceMs);
        ASSERT_NE(trainer, nullptr) << "the SWDCF trainer did not open";
    }
    void TearDown() override {
        kelvane.reset();
        game.reset();
        DeleteFileW(LearnedStorePath().c_str());
    }
    ProcessId pid() const { return game->processId(); }

    // Every status text the window shows until it tells that the search is
    // done, each once. The one that asks to wait lives only the search's
    // 10 ms and may pass unseen; the native tests check it on their clock.
    std::vector<std::wstring> StatusTextsUntilAttached() const {
        std::vector<std::wstring> seen;
        WaitFor([&] {
            const std::wstring text = ControlText(trainer, kStatusLabel);
            if (seen.empty() || seen.back() != text)
                seen.push_back(text);
            return text == Wide(kAttachedStatus);
        });
        return seen;
    }
    void WaitAttached() const {
        ASSERT_TRUE(WaitFor([&] { return ControlText(trainer, kStatusLabel) == Wide(kAttachedStatus); }));
    }

    // The money as the player reads it and types it: the typed number reaches
    // the game when the player leaves the box.
    void ReadAndTypeMoney() const {
        ClickAt(ListRowCenter(kelvane->process(), trainer, kReadMoneyList, 0));
        EXPECT_TRUE(WaitFor([&] { return ControlText(trainer, kMoneyBox) == L"12345"; }));
        ClickAt(ControlCenter(trainer, kMoneyBox));
        SetControlText(trainer, kMoneyBox, "67890");
        EXPECT_EQ(ReadInt32(pid(), kMoney), 12345) << "written before the player left the box";
        ClickAt(ControlCenter(trainer, kNotes));
        EXPECT_TRUE(WaitFor([&] { return ReadInt32(pid(), kMoney) == 67890; }));
    }

    // Clicks a pick-list row, which adds it, and answers the notice that
    // follows a whole add.
    void AddPickRow(int list, int row) const {
        ClickAt(ListRowCenter(kelvane->process(), trainer, list, row));
        HWND notice = kelvane->WaitForWindow("注意", kPatienceMs);
        ASSERT_NE(notice, nullptr) << "no notice after adding row " << row;
        EXPECT_EQ(ControlText(notice, 0xFFFF), Wide("添加物品完成后存档再读取\r\n不然可能导致未知错误\r\n"));
        SendMessageW(GetDlgItem(notice, IDOK), BM_CLICK, 0, 0);
        ASSERT_TRUE(WaitFor([&] { return !IsWindow(notice); }));
    }

    void ShowCheatsTab() const { ClickAt(TabCenter(kelvane->process(), trainer, kCheatsTab)); }

    // Chooses "不遇敌代码", switches "静态遇敌" on and off again; the branch as
    // it was after each step.
    std::vector<Bytes> NoEncounterCodeOnAndOff(Address branch) const {
        std::vector<Bytes> seen;
        SelectEntry(trainer, kEncounterCodeBox, kEncounterCodeNone);
        seen.push_back(ReadBytes(pid(), branch, 2));
        Click(trainer, kEncounterCode);
        // Switched on, the cheat's timer keeps the chosen code there: the
        // game's own put back is written over again.
        const Bytes gamesOwn{0x75, 0x40};
        EXPECT_TRUE(WriteBytes(pid(), branch, gamesOwn));
        WaitFor([&] { return ReadBytes(pid(), branch, 2) != gamesOwn; });
        seen.push_back(ReadBytes(pid(), branch, 2));
        Click(trainer, kEncounterCode);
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
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), Wide(kAttachedStatus));
    // Before it, at most the search's own status, once.
    for (std::size_t i = 0; i + 1 < seen.size(); ++i)
        EXPECT_TRUE(seen[i] == Wide(kSearchingStatus) || (i == 0 && seen[i] == Wide(kInitialStatus))) << i;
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
    // Switched on, it writes nothing over two tick periods.
    EXPECT_TRUE(HoldsFor([&] { return ReadBytes(pid(), image->base, image->size) == before; }, kTwoTicksMs))
        << "the image changed";
    Screenshot("swdcf-moved");
}

// The built-in item images are not known; the game's own records teach
// them when the grid is read. The game then holds one of its three items:
// the other two are added from what was learned, the pointer array moving
// into memory the trainer allocated below 0x7FFF0000 with the game's own
// pointer first, and the dump holds the three records whole.
TEST_F(SwdcfE2e, ItemsLearnedFromTheGameAreAddedIntoAllocatedMemoryAndDumpedWhole) {
    Start(KnownBuild() + ItemLines());
    WaitAttached();
    ClickAt(TabCenter(kelvane->process(), trainer, kItemsTab));
    Click(trainer, kItemRefresh);
    ASSERT_TRUE(WaitFor([&] { return ListRowCount(trainer, kItemPickList) == 4; }))
        << "草药 and the three learned";
    const char* const picks[] = {"草药", "剑·", "刀·", "弓·"};
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(ListRowText(kelvane->process(), trainer, kItemPickList, row), Wide(picks[row]));
    // The store in the profile folder holds the three, one line each.
    const std::string store = FileBytes(LearnedStorePath());
    const std::size_t items = store.find("[items]\r\n");
    const std::size_t creatures = store.find("[creatures]");
    ASSERT_TRUE(items != std::string::npos && creatures != std::string::npos) << store;
    const std::string rows = store.substr(items, creatures - items);
    EXPECT_EQ(std::count(rows.begin(), rows.end(), '\n'), 4) << store;
    for (const char* code : {"\n7001|", "\n7002|", "\n7003|"})
        EXPECT_NE(rows.find(code), std::string::npos) << code;

    WriteInt32(pid(), kItemTable + 4, static_cast<std::int32_t>(kItemPointers + 4)); // the game dropped two
    WriteInt32(pid(), kItemTable + 0x24, 1);
    AddPickRow(kItemPickList, 2);
    AddPickRow(kItemPickList, 3);
    Screenshot("swdcf-items-added");

    const Address array = static_cast<Address>(ReadInt32(pid(), kItemTable));
    EXPECT_NE(array, kItemPointers);
    EXPECT_LT(std::uint64_t{array} + 12, kAllocationLimit);
    EXPECT_EQ(static_cast<Address>(ReadInt32(pid(), kItemTable + 4)), array + 12);
    EXPECT_EQ(static_cast<Address>(ReadInt32(pid(), kItemTable + 8)), array + 12);
    EXPECT_EQ(ReadInt32(pid(), kItemTable + 0x24), 3);
    EXPECT_EQ(static_cast<Address>(ReadInt32(pid(), array)), kItemRecords);
    std::string records;
    for (std::uint32_t index = 0; index < 3; ++index) {
        const Address record = static_cast<Address>(ReadInt32(pid(), array + 4 * index));
        EXPECT_LT(std::uint64_t{record} + kItemRecordBytes, kAllocationLimit);
        const Bytes bytes = ReadBytes(pid(), record, kItemRecordBytes);
        EXPECT_EQ(bytes, GameItem(static_cast<int>(index))) << "record " << index;
        records.append(bytes.begin(), bytes.end());
    }

    const std::wstring dump = Wide("云之遥物品.txt");
    DeleteFileW(dump.c_str());
    Click(trainer, kItemDump);
    const std::string dumped = FileBytes(dump);
    DeleteFileW(dump.c_str());
    EXPECT_EQ(dumped.size(), 3 * kItemRecordBytes);
    EXPECT_EQ(dumped, records);
}

} // namespace
} // namespace kelvane::e2e
