/*
 * Measures what Kelvane costs against minimal_window.exe. HoldIdle keeps Kelvane idle with
 * automatic opening on and two trainers open beside the minimal window, printing Kelvane's figures
 * when ready and again once stdin ends. MeasureStartup launches the two programs in turns through
 * TimeStartup, which polls with HasVisibleWindow until a visible window of that process shows the
 * caption fragment. It then reports the medians of the counted runs and their ratios.
 * HasVisibleWindow hands a WindowSearch to EnumWindows, and MatchWindow fills in its result.
 */
#include "LauncherCost.h"

#include "Desktop.h"
#include "KelvaneProcess.h"
#include "ProcessFigures.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace kelvane::e2e {

namespace {

constexpr int kSwd3Button = 1002;
constexpr int kSwd4Button = 1003;
constexpr int kOptionDetection = 1103;
const char* const kLauncherCaption = "轩辕剑系列修改器";
const char* const kMinimalCaption = "Minimal window";

std::string MinimalWindowPath() {
    return DirectoryOfThisProgram() + "minimal_window.exe";
}

// Passed to MatchWindow through the LPARAM: processId and fragment are its inputs and found is its
// only output.
struct WindowSearch {
    DWORD processId;
    std::wstring fragment;
    bool found;
};

BOOL CALLBACK MatchWindow(HWND window, LPARAM context) {
    auto* search = reinterpret_cast<WindowSearch*>(context);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    // Windows of other processes and hidden ones are skipped without touching found.
    if (owner != search->processId || !IsWindowVisible(window))
        return TRUE;
    wchar_t caption[256] = {};
    // Captions longer than 255 characters are cut, so a fragment beyond that point is never found.
    GetWindowTextW(window, caption, 256);
    search->found = std::wstring(caption).find(search->fragment) != std::wstring::npos;
    // Returning FALSE stops EnumWindows at the first match, so found stays true; a visible window
    // that does not match sets it back to false and the search goes on.
    return search->found ? FALSE : TRUE;
}

bool HasVisibleWindow(DWORD processId, const std::wstring& fragment) {
    WindowSearch search{processId, fragment, false};
    EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Multiplies before dividing by the frequency; for example, 20,000,000 ticks at a 10 MHz counter
// give 2000 ms.
double MillisecondsSince(LARGE_INTEGER start) {
    LARGE_INTEGER now;
    LARGE_INTEGER frequency;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(now.QuadPart - start.QuadPart) * 1000.0 /
           static_cast<double>(frequency.QuadPart);
}

struct Startup {
    double milliseconds = 0;
    ProcessFigures atWindow;
    ProcessFigures settled; // a second later
};

// From the call that starts the process to its window being visible, polled
// every 2 ms; a negative time when no window came within 30 s.
Startup TimeStartup(const std::string& exePath, const std::wstring& fragment) {
    Startup startup;
    LARGE_INTEGER start;
    QueryPerformanceCounter(&start);
    ChildProcess process(exePath, "");
    while (!HasVisibleWindow(process.id(), fragment)) {
        // Gives up at once with -1 when the process has ended, instead of polling for the full 30
        // s.
        if (MillisecondsSince(start) > 30000 || process.HasEnded()) {
            startup.milliseconds = -1;
            return startup;
        }
        Sleep(2);
    }
    startup.milliseconds = MillisecondsSince(start);
    startup.atWindow = FiguresOf(process.handle());
    // The second reading shows how the figures change in the second after the window appears.
    Sleep(1000);
    startup.settled = FiguresOf(process.handle());
    return startup;
}

// Takes the vector by value so it can sort its own copy. With an even count it returns the upper
// middle value: for 4 values it returns index 2. An empty vector gives 0.
double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

void PrintRun(const char* program, int run, const Startup& startup) {
    std::printf("%s run %d: window after %.0f ms; then %s; a second later %s\n", program, run,
                startup.milliseconds, Describe(startup.atWindow).c_str(), Describe(startup.settled).c_str());
    std::fflush(stdout);
}

} // namespace

int HoldIdle() {
    KelvaneProcess kelvane;
    ChildProcess minimal(MinimalWindowPath(), "");
    HWND launcher = kelvane.WaitForWindow(kLauncherCaption, 20000);
    if (launcher == nullptr ||
        !WaitFor([&] { return HasVisibleWindow(minimal.id(), Wide(kMinimalCaption)); }, 20000)) {
        std::puts("the Launcher or the minimal window did not appear");
        return 1;
    }
    // Each Click toggles, so the IsChecked test below fails if detection was already on before the
    // click.
    Click(launcher, kOptionDetection);
    Click(launcher, kSwd3Button);
    Click(launcher, kSwd4Button);
    if (!IsChecked(launcher, kOptionDetection) || kelvane.WaitForWindow("轩辕剑叁修改器", 5000) == nullptr ||
        kelvane.WaitForWindow("轩辕剑肆修改器", 5000) == nullptr) {
        std::puts("automatic opening did not switch on, or a trainer did not open");
        return 1;
    }
    std::printf("ready: Kelvane %s\n", Describe(FiguresOf(kelvane.process())).c_str());
    std::fflush(stdout);
    // Blocks until stdin ends and ignores whatever it reads; the caller measures from outside
    // while this waits.
    while (std::getchar() != EOF) {
    }
    std::printf("done: Kelvane %s\n", Describe(FiguresOf(kelvane.process())).c_str());
    return 0;
}

int MeasureStartup(int runs) {
    const std::string kelvanePath = KelvaneExePath();
    std::vector<double> kelvaneTimes, minimalTimes, kelvaneSets, minimalSets;
    // Run 0 warms the file cache for both and is not counted.
    for (int run = 0; run <= runs; ++run) {
        const Startup kelvane = TimeStartup(kelvanePath, Wide(kLauncherCaption));
        PrintRun("Kelvane", run, kelvane);
        const Startup minimal = TimeStartup(MinimalWindowPath(), Wide(kMinimalCaption));
        PrintRun("minimal window", run, minimal);
        // The check comes after both PrintRun calls, so a run that timed out is printed with -1
        // before the function fails.
        if (kelvane.milliseconds < 0 || minimal.milliseconds < 0) {
            std::puts("a program did not show its window");
            return 1;
        }
        if (run == 0)
            continue;
        kelvaneTimes.push_back(kelvane.milliseconds);
        minimalTimes.push_back(minimal.milliseconds);
        // Working sets are turned from bytes into KiB before the medians are taken.
        kelvaneSets.push_back(static_cast<double>(kelvane.atWindow.workingSet) / 1024);
        minimalSets.push_back(static_cast<double>(minimal.atWindow.workingSet) / 1024);
    }
    const double time = Median(kelvaneTimes), floorTime = Median(minimalTimes);
    const double set = Median(kelvaneSets), floorSet = Median(minimalSets);
    // A floor of 0 gives a ratio of 0 instead of a division by zero; a median of 300 ms against
    // 100 ms prints 3.00.
    std::printf("median of %d: Kelvane %.0f ms, working set %.0f KiB; minimal window %.0f ms, %.0f KiB; "
                "ratios %.2f (time), %.2f (working set)\n",
                runs, time, set, floorTime, floorSet, floorTime > 0 ? time / floorTime : 0,
                floorSet > 0 ? set / floorSet : 0);
    return 0;
}

} // namespace kelvane::e2e
