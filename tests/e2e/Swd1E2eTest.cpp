// Whole user paths through Kelvane.exe under Wine: the Launcher finds a
// stand-in DOSBox, the SWD1 trainer edits its memory, real key presses
// switch a cheat, and closing the trainer brings back the Launcher.

#include "Desktop.h"
#include "KelvaneProcess.h"
#include "StandInProcess.h"

#include "memory/RemoteMemory.h"
#include "trainers/dos/Swd1Trainer.h"

#include <gtest/gtest.h>

#include <knownfolders.h>
#include <shlobj.h>

#include <memory>

namespace kelvane::e2e {
namespace {

// The tests read and write the game as it is, whatever the trainer knows of it.
using namespace ungated;

using namespace swd1;

constexpr Address kBase = 0x10000000;
constexpr Address kRecords = kBase + 0x1E54F;
constexpr Address kInventory = kBase + 0x1E4EF;
constexpr Address kBattleMarker = kBase + 0x1BAA7;
constexpr int kFirstGameButton = 1000;
constexpr int kOptionDetection = 1103;
constexpr int kOptionTraditional = 1104;

const char* const kLauncherCaption = "轩辕剑系列修改器";
const char* const kTrainerCaption = "轩辕剑壹修改器";

Address Word(int character, int word) {
    return kRecords + 0x20u * static_cast<Address>(character) + 2u * static_cast<Address>(word);
}

// DOSBox as the trainers know it: the pointer at 0x40F2C9 leads to a cell at
// 0x500000 that holds the emulated memory's base; the Launcher's pointer at
// 0x41A2E9 leads to a cell of its own at 0x500010 holding the same base.
// The first character has 100 of 300 体力; the inventory is empty.
std::string DosBoxScenario() {
    std::string scenario = "class Mainframe\n"
                           "title " +
                           HexPairs("DOSBox 0.74, Cpu speed: 3000 cycles") +
                           "\n"
                           "alloc 10000000 100000\n"
                           "bytes 40F2C9 00 00 50 00\n"
                           "bytes 41A2E9 10 00 50 00\n"
                           "bytes 500000 00 00 00 10\n"
                           "bytes 500010 00 00 00 10\n"
                           "bytes 1001E565 2C 01\n"  // record 0 + 22: 体力 maximum 300
                           "bytes 1001E569 64 00\n"; // record 0 + 26: 体力 100
    scenario += "bytes 1001E4EF";
    for (int slot = 0; slot < 48; ++slot)
        scenario += " 7B";
    return scenario + "\n";
}

class Swd1E2e : public ::testing::Test {
  protected:
    void SetUp() override {
        dosbox = std::make_unique<StandInProcess>("dosbox.exe", DosBoxScenario());
        dosboxWindow = dosbox->WaitForWindow("Mainframe");
        ASSERT_GT(dosboxWindow, 0) << "the stand-in DOSBox did not start";
        kelvane = std::make_unique<KelvaneProcess>();
        launcher = kelvane->WaitForWindow(kLauncherCaption, kPatienceMs);
        ASSERT_NE(launcher, nullptr) << "the Launcher did not appear";
    }
    void TearDown() override {
        kelvane.reset();
        dosbox.reset();
    }

    HWND OpenTrainerByButton() {
        Click(launcher, kFirstGameButton);
        HWND trainer = kelvane->WaitForWindow(kTrainerCaption, kPatienceMs);
        EXPECT_NE(trainer, nullptr);
        EXPECT_TRUE(WaitFor([&] { return ControlText(trainer, kStatusLabel) == Wide("DOSBOX已经运行"); }));
        return trainer;
    }
    std::int32_t GameWord(Address address) const { return ReadInt16(dosbox->processId(), address); }

    std::unique_ptr<StandInProcess> dosbox;
    WindowHandle dosboxWindow = 0;
    std::unique_ptr<KelvaneProcess> kelvane;
    HWND launcher = nullptr;
};

TEST_F(Swd1E2e, TheLauncherOpensTheSwd1TrainerForDosBoxOnlyWhileDetectionIsOn) {
    const char* captions[] = {"轩辕剑壹",
                              "轩辕剑贰",
                              "轩辕剑叁：云和山的彼端",
                              "轩辕剑肆：黑龙舞兮云飞扬",
                              "轩辕剑肆正外传简繁双语",
                              "轩辕剑伍外传：汉之云",
                              "轩辕剑伏魔录",
                              "轩辕剑贰：外传枫之舞",
                              "轩辕剑叁外传：天之痕",
                              "轩辕剑肆外传：苍之涛",
                              "轩辕剑伍：一剑凌云山海情",
                              "轩辕剑伍外传：云之遥"};
    for (int button = 0; button < 12; ++button)
        EXPECT_EQ(ControlText(launcher, kFirstGameButton + button), Wide(captions[button]));
    const char* options[] = {"播放提示音乐", "监视游戏热键", "弹出提示窗口", "运行对应修改器"};
    for (int option = 0; option < 4; ++option)
        EXPECT_EQ(ControlText(launcher, 1100 + option), Wide(options[option]));
    Screenshot("launcher");

    // The Launcher is up and the stand-in DOSBox is there; over two
    // detection periods nothing opens while detection is off.
    EXPECT_TRUE(
        HoldsFor([&] { return kelvane->FindWindowWithCaption(kTrainerCaption) == nullptr; }, kTwoTicksMs))
        << "opened while detection was off";

    Click(launcher, kOptionDetection);
    EXPECT_TRUE(IsChecked(launcher, kOptionDetection));
    HWND trainer = kelvane->WaitForWindow(kTrainerCaption, kPatienceMs);
    ASSERT_NE(trainer, nullptr) << "detection did not open the SWD1 trainer";
    Screenshot("swd1-trainer");
}

TEST_F(Swd1E2e, EditsInTheTrainerLandInTheGame) {
    HWND trainer = OpenTrainerByButton();
    ASSERT_NE(trainer, nullptr);

    SetControlText(trainer, kFirstField + kHealthWord, "999");
    EXPECT_TRUE(WaitFor([&] { return GameWord(Word(0, kHealthWord)) == 999; }));

    // A player moves from box to box with Tab. The Tab goes only once the
    // click has put the caret in the first box: on a loaded machine the key
    // may otherwise arrive before the click is handled.
    ClickAt(ControlCenter(trainer, kFirstField + kLevelWord));
    ASSERT_TRUE(WaitFor([&] { return FocusedControl(trainer) == GetDlgItem(trainer, kFirstField + kLevelWord); }));
    PressKeys({"Tab"});
    EXPECT_TRUE(WaitFor([&] { return FocusedControl(trainer) == GetDlgItem(trainer, kFirstField + 1); }));

    WriteInt16(dosbox->processId(), Word(1, kHealthWord), 77);
    SelectEntry(trainer, kCharacterList, 1);
    ASSERT_TRUE(WaitFor([&] { return ControlText(trainer, kFirstField + kHealthWord) == L"77"; }))
        << "the second character was not shown";
    SetControlText(trainer, kFirstField + kMoneyWord, "4321");
    EXPECT_TRUE(WaitFor([&] { return GameWord(Word(0, kMoneyWord)) == 4321; }));
    EXPECT_EQ(GameWord(Word(1, kMoneyWord)), 0);
    Screenshot("swd1-attributes");

    ClickAt(TabCenter(kelvane->process(), trainer, 1));
    ClickAt(ListRowCenter(kelvane->process(), trainer, kCatalogue, 30)); // 桃木剑
    ClickAt(ListRowCenter(kelvane->process(), trainer, kCatalogue, 38)); // 轩辕剑
    EXPECT_TRUE(WaitFor([&] { return ReadByte(dosbox->processId(), kInventory + 1) == 38; }));
    EXPECT_EQ(ReadByte(dosbox->processId(), kInventory), 30);
    EXPECT_EQ(ReadByte(dosbox->processId(), kInventory + 2), 0x7B);
    Screenshot("swd1-inventory");
}

TEST_F(Swd1E2e, ShiftF1InDosBoxLocksHealthInBattleAndNowhereElse) {
    HWND trainer = OpenTrainerByButton();
    ASSERT_NE(trainer, nullptr);
    WriteByte(dosbox->processId(), kBattleMarker, 0x23);

    ASSERT_TRUE(FocusWindow(reinterpret_cast<HWND>(dosboxWindow)));
    // Held through the refresh tick that registers the hotkeys while DOSBox
    // is in front; a held key switches once.
    // The box shows the switch at once; the lock writes on its own timer.
    EXPECT_TRUE(PressKeysUntil({"shift", "F1"}, [&] { return IsChecked(trainer, kCheatHealth); }));
    EXPECT_TRUE(WaitFor([&] { return GameWord(Word(0, kHealthWord)) == 300; }));
    Screenshot("swd1-cheat-on");

    // Any window but DOSBox's will do. Should Wine ignore the change, the
    // desktop is in front, which serves as well.
    FocusWindow(trainer);
    ASSERT_NE(ForegroundProcess(), static_cast<DWORD>(dosbox->processId()));
    // A refresh shows a level written after the focus change: that tick has
    // also taken the hotkeys away.
    WriteInt16(dosbox->processId(), Word(0, kLevelWord), 42);
    ASSERT_TRUE(WaitFor([&] { return ControlText(trainer, kFirstField + kLevelWord) == L"42"; }));
    KeysHeld held({"shift", "F1"});
    EXPECT_TRUE(HoldsFor([&] { return IsChecked(trainer, kCheatHealth); }, kTwoTicksMs))
        << "Shift+F1 acted while DOSBox was not in front";
}

TEST_F(Swd1E2e, ClosingTheTrainerBringsBackTheLauncher) {
    HWND trainer = OpenTrainerByButton();
    ASSERT_NE(trainer, nullptr);
    ShowWindow(launcher, SW_HIDE);
    ASSERT_TRUE(WaitFor([&] { return !IsWindowVisible(launcher); }));
    SendMessageW(trainer, WM_CLOSE, 0, 0);
    EXPECT_TRUE(WaitFor([&] { return !IsWindow(trainer); }));
    EXPECT_TRUE(WaitFor([&] { return IsWindowVisible(launcher) != FALSE; }));
}

// Kelvane keeps the choice of script in the prefix's profile; each test here
// starts and leaves without one, so the other tests see the system's script.
void RemoveSettingsFile() {
    PWSTR roaming = nullptr;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &roaming)))
        DeleteFileW((std::wstring(roaming) + L"\\Kelvane\\settings.ini").c_str());
    CoTaskMemFree(roaming);
}

class Swd1TraditionalE2e : public Swd1E2e {
  protected:
    void SetUp() override {
        RemoveSettingsFile();
        Swd1E2e::SetUp();
    }
    void TearDown() override {
        Swd1E2e::TearDown();
        RemoveSettingsFile();
    }
};

TEST_F(Swd1TraditionalE2e, TheTraditionalInterfaceSwitchesEveryOpenWindowAndEditsStillLandInTheGame) {
    ASSERT_FALSE(IsChecked(launcher, kOptionTraditional)) << "the prefix's language reads traditional";
    EXPECT_EQ(ControlText(launcher, kOptionTraditional), Wide("繁體介面"));
    Screenshot("launcher-simplified");

    Click(launcher, kOptionTraditional);
    EXPECT_TRUE(IsChecked(launcher, kOptionTraditional));
    EXPECT_EQ(ControlText(launcher, kFirstGameButton), Wide("軒轅劍壹"));
    EXPECT_EQ(ControlText(launcher, kOptionTraditional), Wide("繁體介面"));
    EXPECT_EQ(ControlText(launcher, kOptionDetection), Wide("運行對應修改器"));
    Screenshot("launcher-traditional");

    Click(launcher, kFirstGameButton);
    HWND trainer = kelvane->WaitForWindow("軒轅劍壹修改器", kPatienceMs);
    ASSERT_NE(trainer, nullptr);
    EXPECT_TRUE(WaitFor([&] { return ControlText(trainer, kStatusLabel) == Wide("DOSBOX已經運行"); }));
    SetControlText(trainer, kFirstField + kHealthWord, "288");
    EXPECT_TRUE(WaitFor([&] { return GameWord(Word(0, kHealthWord)) == 288; }));
    Screenshot("swd1-traditional");

    Click(launcher, kOptionTraditional);
    EXPECT_EQ(ControlText(trainer, kStatusLabel), Wide("DOSBOX已经运行"));
    EXPECT_NE(kelvane->FindWindowWithCaption(kTrainerCaption), nullptr);
    EXPECT_EQ(ControlText(trainer, kFirstField + kHealthWord), L"288");
    SetControlText(trainer, kFirstField + kHealthWord, "299");
    EXPECT_TRUE(WaitFor([&] { return GameWord(Word(0, kHealthWord)) == 299; }));
    Screenshot("swd1-simplified");
}

} // namespace
} // namespace kelvane::e2e
