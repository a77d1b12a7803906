#include "DosBoxCost.h"

#include "Desktop.h"
#include "KelvaneProcess.h"
#include "ProcessFigures.h"
#include "StandInProcess.h"

#include <cstdio>
#include <string>

namespace kelvane::e2e {

namespace {

constexpr int kSwd1Button = 1000;
constexpr int kOptionDetection = 1103;
const char* const kLauncherCaption = "轩辕剑系列修改器";
const char* const kSwd1Caption = "轩辕剑壹修改器";
const wchar_t* const kMinimalCaption = L"Minimal window";

// DOSBox with no game loaded: its emulated memory zero-filled, reached by
// the chains from both the Launcher's pointer and the trainers'.
std::string DosBoxScenario(int megabytes) {
    char alloc[48];
    // The size is given in hex bytes: 64 MB gives 64 << 20 = 0x4000000.
    std::snprintf(alloc, sizeof alloc, "alloc 10000000 %X\n", static_cast<unsigned>(megabytes) << 20);
    // The words at 40F2C9 and 41A2E9 point at 500000 and 500010, and both of those hold 10000000,
    // the base of the alloc, so both chains end in the emulated memory.
    return "class Mainframe\n"
           "title " +
           HexPairs("DOSBox 0.74, Cpu speed: 3000 cycles") + "\n" + alloc +
           "lifetime 3600\n"
           "bytes 40F2C9 00 00 50 00\n"
           "bytes 41A2E9 10 00 50 00\n"
           "bytes 500000 00 00 00 10\n"
           "bytes 500010 00 00 00 10\n";
}

} // namespace

int HoldBesideDosBox(int megabytes, bool automatic) {
    StandInProcess dosbox("dosbox.exe", DosBoxScenario(megabytes));
    if (dosbox.WaitForWindow("Mainframe") <= 0) {
        std::puts("the stand-in DOSBox did not start");
        return 1;
    }
    KelvaneProcess kelvane;
    ChildProcess minimal(DirectoryOfThisProgram() + "minimal_window.exe", "");
    HWND launcher = kelvane.WaitForWindow(kLauncherCaption, 20000);
    if (launcher == nullptr) {
        std::puts("the Launcher did not appear");
        return 1;
    }
    Click(launcher, automatic ? kOptionDetection : kSwd1Button);
    // The trainer window, the checkbox state matching `automatic` and the minimal window are each
    // waited for or checked, and any failure ends the run with 1.
    if (kelvane.WaitForWindow(kSwd1Caption, 20000) == nullptr ||
        IsChecked(launcher, kOptionDetection) != automatic ||
        !WaitFor([] { return FindWindowW(nullptr, kMinimalCaption) != nullptr; }, 20000)) {
        std::puts("the SWD1 trainer did not open, or the minimal window did not appear");
        return 1;
    }
    std::printf("ready: Kelvane %s beside a %d MB DOSBox, automatic opening %s\n",
                Describe(FiguresOf(kelvane.process())).c_str(), megabytes, automatic ? "on" : "off");
    std::fflush(stdout);
    // Blocks until the driver closes stdin, so the driver decides how long the processes are held.
    while (std::getchar() != EOF) {
    }
    std::printf("done: Kelvane %s\n", Describe(FiguresOf(kelvane.process())).c_str());
    return 0;
}

} // namespace kelvane::e2e
