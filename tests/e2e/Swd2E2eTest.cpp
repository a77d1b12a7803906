// Whole user paths through Kelvane.exe under Wine with the twin DOS games:
// the Launcher tells them apart by the text each keeps in the emulated
// memory, the SWD2W trainer warns once when DOSBox runs something else, and
// the SWD2 trainer adds a spell and follows the records into a battle.

#include "Desktop.h"
#include "KelvaneProcess.h"
#include "StandInProcess.h"

#include "memory/RemoteMemory.h"
#include "trainers/dos/Swd2Trainer.h"

#include <gtest/gtest.h>

#include <memory>

namespace kelvane::e2e {
namespace {

// The tests read and write the game as it is, whatever the trainer knows of it.
using namespace ungated;

using namespace swd2;

constexpr Address kBase = 0x10000000;
constexpr Address kSwd2State = kBase + 0x1369A;
constexpr Address kSwd2Records = kBase + 0xFCF6;
constexpr int kOptionDetection = 1103;

const char* const kLauncherCaption = "轩辕剑系列修改器";
const char* const kSwd2Caption = "轩辕剑贰修改器";
const char* const kSwd2wCaption = "轩辕剑贰外传枫之舞修改器";

std::string Hex16(int value) {
    char text[8];
    std::snprintf(text, sizeof text, " %02X %02X", value & 0xFF, (value >> 8) & 0xFF);
    return text;
}

// DOSBox as the trainers know it (the trainers' pointer leads through the cell
// at 0x500000, the Launcher's through its own at 0x500010, to the emulated
// memory at 0x10000000), running SWD2 outside battle or, with the other text,
// SWD2W.
std::string DosBoxScenario(const std::string& gameLines) {
    return "class Mainframe\n"
           "title " +
           HexPairs("DOSBox 0.74, Cpu speed: 3000 cycles") +
           "\n"
           "alloc 10000000 100000\n"
           "bytes 40F2C9 00 00 50 00\n"
           "bytes 41A2E9 10 00 50 00\n"
           "bytes 500000 00 00 00 10\n"
           "bytes 500010 00 00 00 10\n" +
           gameLines;
}
// 迷蹤猴拳　　 in BIG5, the state word at 70 (no battle), and 江如红's spell
// list holding one spell in its first slot.
const std::string kSwd2Lines = "bytes 100119D2 B0 67 C2 DC B5 55 AE B1 A1 40 A1 40\n"
                               "bytes 1001369A" +
                               Hex16(70) +
                               "\n"
                               "bytes 1000FE02 03\n"; // record 1 + 0x6D
// 銀塊 in BIG5, the state word at 112 (no battle).
const std::string kSwd2wLines = "bytes 1003D2E6 BB C8 B6 F4\n"
                                "bytes 10018485" +
                                Hex16(112) + "\n";

Address RecordField(int character, int field) {
    return kSwd2Records + 0x9Fu * static_cast<Address>(character) + static_cast<Address>(field);
}

class Swd2E2e : public ::testing::Test {
  protected:
    void Start(const std::string& gameLines) {
        dosbox = std::make_unique<StandInProcess>("dosbox.exe", DosBoxScenario(gameLines));
        ASSERT_GT(dosbox->WaitForWindow("Mainframe"), 0) << "the stand-in DOSBox did not start";
        kelvane = std::make_unique<KelvaneProcess>();
        launcher = kelvane->WaitForWindow(kLauncherCaption, kPatienceMs);
        ASSERT_NE(launcher, nullptr) << "the Launcher did not appear";
    }
    void TearDown() override {
        kelvane.reset();
        dosbox.reset();
    }
    HWND OpenByDetection(const char* caption) {
        Click(launcher, kOptionDetection);
        return kelvane->WaitForWindow(caption, kPatienceMs);
    }

    std::unique_ptr<StandInProcess> dosbox;
    std::unique_ptr<KelvaneProcess> kelvane;
    HWND launcher = nullptr;
};

TEST_F(Swd2E2e, DetectionOpensTheSwd2TrainerForItsText) {
    Start(kSwd2Lines);
    HWND trainer = OpenByDetection(kSwd2Caption);
    ASSERT_NE(trainer, nullptr) << "detection did not open the SWD2 trainer";
    EXPECT_TRUE(
        WaitFor([&] { return ControlText(trainer, kStatusLabel) == Wide("DOSBOX版本轩辕剑贰已经运行"); }));
    EXPECT_EQ(kelvane->FindWindowWithCaption("轩辕剑壹修改器"), nullptr);
    Screenshot("swd2-trainer");
}

TEST_F(Swd2E2e, DetectionOpensTheSwd2wTrainerForItsText) {
    Start(kSwd2wLines);
    HWND trainer = OpenByDetection(kSwd2wCaption);
    ASSERT_NE(trainer, nullptr) << "detection did not open the SWD2W trainer";
    EXPECT_TRUE(WaitFor(
        [&] { return ControlText(trainer, kStatusLabel) == Wide("DOSBOX版本轩辕剑贰外传枫之舞已经运行"); }));
    Screenshot("swd2w-trainer");
}

TEST_F(Swd2E2e, TheSwd2wTrainerOnSwd2WarnsOnceAndKeepsTheWarningInItsStatus) {
    Start(kSwd2Lines + "bytes 10018485" + Hex16(112) + "\n"); // SWD2W would read: no battle
    Click(launcher, 1007);                                    // the SWD2W button
    HWND trainer = kelvane->WaitForWindow(kSwd2wCaption, kPatienceMs);
    ASSERT_NE(trainer, nullptr);
    HWND notice = kelvane->WaitForWindow("注意", kPatienceMs);
    ASSERT_NE(notice, nullptr) << "no notice";
    Screenshot("swd2w-notice");
    SendMessageW(GetDlgItem(notice, IDOK), BM_CLICK, 0, 0);
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(notice); }));

    const std::wstring warning = Wide("游戏可能不是轩辕剑贰外传枫之舞，谨慎修改");
    EXPECT_TRUE(WaitFor([&] { return ControlText(trainer, kStatusLabel) == warning; }));
    // Attached with the warning shown: the following attach ticks neither
    // warn again nor lose the warning.
    EXPECT_TRUE(HoldsFor([&] { return kelvane->FindWindowWithCaption("注意") == nullptr; }, kTwoTicksMs))
        << "a second notice";
    EXPECT_EQ(ControlText(trainer, kStatusLabel), warning);
}

TEST_F(Swd2E2e, AnAddedSpellLandsInTheCharactersListAndBattleRecordsAreFollowed) {
    Start(kSwd2Lines);
    Click(launcher, 1001); // the SWD2 button
    HWND trainer = kelvane->WaitForWindow(kSwd2Caption, kPatienceMs);
    ASSERT_NE(trainer, nullptr);
    ASSERT_TRUE(
        WaitFor([&] { return ControlText(trainer, kStatusLabel) == Wide("DOSBOX版本轩辕剑贰已经运行"); }));

    ClickAt(TabCenter(kelvane->process(), trainer, 1));
    SelectEntry(trainer, kKindList, 1);                                 // 法术＝江如红
    ClickAt(ListRowCenter(kelvane->process(), trainer, kCatalogue, 9)); // （何  然）调气神通
    const ProcessId game = dosbox->processId();
    EXPECT_TRUE(WaitFor([&] { return ReadByte(game, RecordField(1, kSpellListField + 1)) == 9; }));
    EXPECT_EQ(ReadByte(game, RecordField(1, kSpellListField)), 3);
    EXPECT_EQ(ReadByte(game, RecordField(1, kSpellListField + 2)), 0);
    Screenshot("swd2-spells");

    WriteInt16(game, RecordField(0, kLevelField) + 0xD0, 42);
    WriteInt16(game, kSwd2State, 3); // a battle starts
    EXPECT_TRUE(WaitFor([&] { return ControlText(trainer, kFirstField + kLevelField) == L"42"; }));
}

} // namespace
} // namespace kelvane::e2e
