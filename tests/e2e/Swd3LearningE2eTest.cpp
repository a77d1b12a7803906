// The SWD3 trainer under Wine learns an item the built-in tables do not know
// from a stand-in game's owned-item list, offers it under the game's name,
// builds it again as the game had it once the game's list is emptied, and
// still knows it after Kelvane is closed and started again; and shares it
// through the system's Save and Open dialogs.

#include "Desktop.h"
#include "KelvaneProcess.h"
#include "StandInProcess.h"

#include "memory/RemoteMemory.h"
#include "system/System.h"
#include "text/ChineseText.h"
#include "trainers/swd3/Swd3Window.h"

#include <gtest/gtest.h>

#include <knownfolders.h>
#include <shlobj.h>

#include <algorithm>
#include <memory>
#include <string>

namespace kelvane::e2e {
namespace {

using namespace ungated;
using namespace swd3;

constexpr int kSwd3Button = 1002;
const char* const kLauncherCaption = "轩辕剑系列修改器";
const char* const kTrainerCaption = "轩辕剑叁修改器";
const char* const kStoreName = "learned-swd3.txt";
const char* const kSuggestedName = "轩辕剑叁记录.txt"; // the dialogs' file name at first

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

// A file of the test's own in the prefix's temporary folder (GBK path).
std::string TemporaryPath(const std::string& name) {
    wchar_t folder[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, folder);
    char gbk[MAX_PATH * 2] = {};
    WideCharToMultiByte(936, 0, folder, -1, gbk, sizeof gbk, nullptr, nullptr);
    return std::string(gbk) + name;
}

bool FileExists(const std::string& gbkPath) {
    return GetFileAttributesW(Wide(gbkPath).c_str()) != INVALID_FILE_ATTRIBUTES;
}

// A file in the player's Documents folder, where the dialogs start (GBK path).
std::string DocumentsPath(const std::string& name) {
    PWSTR folder = nullptr;
    std::string gbk;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Documents, 0, nullptr, &folder))) {
        char path[MAX_PATH * 2] = {};
        WideCharToMultiByte(936, 0, folder, -1, path, sizeof path, nullptr, nullptr);
        gbk = std::string(path) + "\\" + name;
    }
    CoTaskMemFree(folder);
    return gbk;
}

// The system's Open or Save dialog of the process: a dialog window with the
// file name box (a combo box, cmb13, or an edit box, edt1, by the system).
struct DialogSearch {
    DWORD process;
    HWND found;
};

HWND FileNameBox(HWND dialog) {
    constexpr int kFileNameCombo = 0x47C; // cmb13
    constexpr int kFileNameEdit = 0x480;  // edt1
    if (HWND combo = GetDlgItem(dialog, kFileNameCombo))
        return combo;
    return GetDlgItem(dialog, kFileNameEdit);
}

BOOL CALLBACK MatchFileDialog(HWND window, LPARAM data) {
    auto* search = reinterpret_cast<DialogSearch*>(data);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    wchar_t className[64] = {};
    GetClassNameW(window, className, 64);
    if (owner == search->process && IsWindowVisible(window) && std::wstring(className) == L"#32770" &&
        FileNameBox(window) != nullptr) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

HWND WaitForFileDialog(DWORD process) {
    DialogSearch search{process, nullptr};
    WaitFor([&] {
        EnumWindows(MatchFileDialog, reinterpret_cast<LPARAM>(&search));
        return search.found != nullptr;
    });
    return search.found;
}

std::wstring FileNameShown(HWND dialog) {
    wchar_t text[MAX_PATH] = {};
    SendMessageW(FileNameBox(dialog), WM_GETTEXT, MAX_PATH, reinterpret_cast<LPARAM>(text));
    return text;
}

// Types the path into the file name box and presses the dialog's button.
void AnswerFileDialog(HWND dialog, const std::string& gbkPath, int button) {
    if (button == IDOK)
        SendMessageW(FileNameBox(dialog), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(Wide(gbkPath).c_str()));
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, button)));
}

BOOL CALLBACK CollectStaticText(HWND child, LPARAM data) {
    wchar_t className[32] = {};
    GetClassNameW(child, className, 32);
    if (lstrcmpiW(className, L"Static") == 0) {
        wchar_t text[1024] = {};
        SendMessageW(child, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text));
        auto* longest = reinterpret_cast<std::wstring*>(data);
        if (wcslen(text) > longest->size())
            *longest = text;
    }
    return TRUE;
}

// A message box's text: its longest static text (the other is the icon).
std::wstring NoticeText(HWND notice) {
    std::wstring text;
    EnumChildWindows(notice, CollectStaticText, reinterpret_cast<LPARAM>(&text));
    return text;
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
    // The dialog is gone and the trainer's thread has gone back to its
    // messages: the click's handler has returned, or waits in a notice.
    bool ClickHandled(HWND dialog) const {
        if (!WaitFor([&] { return !IsWindow(dialog) && IsWindowEnabled(trainer); }))
            return false;
        DWORD_PTR answer = 0;
        return SendMessageTimeoutW(trainer, WM_NULL, 0, 0, SMTO_NORMAL, kPatienceMs, &answer) != 0;
    }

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

// "导出记录" writes the store where the player types in the Save dialog;
// "导入记录" reads it back from another place in the Open dialog; a
// cancelled dialog writes and reads nothing.
TEST_F(Swd3LearningE2e, RecordsAreSharedThroughTheSystemsSaveAndOpenDialogs) {
    const std::string exported = TemporaryPath("kelvane-e2e-导出.txt");
    const std::string shared = TemporaryPath("kelvane-e2e-轩辕剑叁记录 (1).txt");
    DeleteFileW(Wide(exported).c_str());
    DeleteFileW(Wide(shared).c_str());
    DeleteFileW(Wide(DocumentsPath(kSuggestedName)).c_str());
    StartKelvaneWithItemsTab();
    ASSERT_TRUE(WaitFor([&] { return PickListOffersTheLearnedItem(); })) << "not learned";

    // Cancelled: the trainer takes input again, and nothing was written.
    PostClick(trainer, kExportRecords);
    HWND dialog = WaitForFileDialog(kelvane->id());
    ASSERT_NE(dialog, nullptr) << "no Save dialog";
    AnswerFileDialog(dialog, "", IDCANCEL);
    ASSERT_TRUE(ClickHandled(dialog));
    EXPECT_TRUE(HoldsFor([&] { return kelvane->FindWindowWithCaption("注意") == nullptr; }, kTwoTicksMs));
    EXPECT_FALSE(FileExists(DocumentsPath(kSuggestedName)));
    EXPECT_FALSE(FileExists(exported));

    PostClick(trainer, kExportRecords);
    dialog = WaitForFileDialog(kelvane->id());
    ASSERT_NE(dialog, nullptr) << "no Save dialog";
    EXPECT_TRUE(WaitFor([&] { return FileNameShown(dialog) == Wide(kSuggestedName); }))
        << "not the game's file name";
    AnswerFileDialog(dialog, exported, IDOK);
    HWND notice = kelvane->WaitForWindow("注意", kPatienceMs);
    ASSERT_NE(notice, nullptr) << "no notice after the export";
    EXPECT_EQ(NoticeText(notice), Wide("已导出到" + exported));
    SendMessageW(GetDlgItem(notice, IDOK), BM_CLICK, 0, 0);
    const sys::FileContent store = sys::ReadProfileFile(kStoreName);
    ASSERT_EQ(store.state, sys::FileState::Read);
    const sys::FileContent written = sys::ReadFileContent(exported);
    ASSERT_EQ(written.state, sys::FileState::Read);
    EXPECT_EQ(written.bytes, store.bytes) << "the store, where the player typed";
    ASSERT_TRUE(MoveFileW(Wide(exported).c_str(), Wide(shared).c_str()));

    // Another player: no store, a game that teaches nothing.
    CloseKelvane();
    RemoveStore();
    WriteInt32(pid(), kOwnedItemList, 0);
    StartKelvaneWithItemsTab();
    ASSERT_TRUE(WaitFor([&] { return ListRowCount(trainer, kItemPickList) == kBuiltinItemRows; }));

    PostClick(trainer, kImportRecords);
    dialog = WaitForFileDialog(kelvane->id());
    ASSERT_NE(dialog, nullptr) << "no Open dialog";
    AnswerFileDialog(dialog, "", IDCANCEL);
    ASSERT_TRUE(ClickHandled(dialog));
    EXPECT_TRUE(HoldsFor(
        [&] {
            return kelvane->FindWindowWithCaption("注意") == nullptr &&
                   ListRowCount(trainer, kItemPickList) == kBuiltinItemRows;
        },
        kTwoTicksMs));
    EXPECT_EQ(sys::ReadProfileFile(kStoreName).state, sys::FileState::Missing)
        << "nothing learned or imported";

    PostClick(trainer, kImportRecords);
    dialog = WaitForFileDialog(kelvane->id());
    ASSERT_NE(dialog, nullptr) << "no Open dialog";
    EXPECT_TRUE(WaitFor([&] { return FileNameShown(dialog) == Wide(kSuggestedName); }))
        << "not the game's file name";
    Screenshot("swd3-import-dialog");
    AnswerFileDialog(dialog, shared, IDOK);
    notice = kelvane->WaitForWindow("注意", kPatienceMs);
    ASSERT_NE(notice, nullptr) << "no notice after the import";
    EXPECT_EQ(NoticeText(notice), Wide("从" + shared + "导入1条，拒绝0条"));
    SendMessageW(GetDlgItem(notice, IDOK), BM_CLICK, 0, 0);
    EXPECT_TRUE(WaitFor([&] {
        return ListRowCount(trainer, kItemPickList) == kBuiltinItemRows + 1 &&
               ListRowText(kelvane->process(), trainer, kItemPickList, kBuiltinItemRows) ==
                   Wide(ConvertChineseText(Big5Name(), ChineseConversion::Big5ToGbk) + "※");
    })) << "the imported item is not offered with its mark";
    DeleteFileW(Wide(shared).c_str());
}

} // namespace
} // namespace kelvane::e2e
