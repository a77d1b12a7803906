// One detection tick of the Launcher looks for DOSBox and seven Windows
// games. Looking afresh for each, as the lookup alone would, takes eight
// window enumerations per tick; the Launcher takes one and searches it eight
// times. Both give the same handles.

#include "memory/WindowLookup.h"
#include "system/sim/SimSystem.h"

#include <benchmark/benchmark.h>

namespace kelvane {
namespace {

struct Lookup {
    const char* exe;
    const char* windowClass;
    const char* title;
};
const Lookup kLookups[] = {{"dosbox.exe", "Mainframe", ""}, {"", "SoftstarSwd3", "DVD"},
                           {"", "SoftstarSwd3", "W"},       {"", "SWD4", "SWD4"},
                           {"", "SWDMD", "SWDMD"},          {"", "Swd5", "Swd5"},
                           {"", "SwdHC", "SwdHC"},          {"", "SwdCF", "SwdCF"}};

// A desktop as busy as a player's: 150 processes with 120 visible windows,
// DOSBox and one game among them.
void BusyDesktop() {
    sim::Reset();
    for (int i = 0; i < 150; ++i) {
        const std::uint32_t process = sim::StartProcess("app" + std::to_string(i) + ".exe");
        if (i < 120)
            sim::AddWindow(
                {process, 1, "Window" + std::to_string(i), "Some window title " + std::to_string(i), true});
    }
    sim::AddWindow({sim::StartProcess("dosbox.exe"), 1, "Mainframe", "DOSBox", true});
    sim::AddWindow({sim::StartProcess("swd5.exe"), 1, "Swd5", "Swd5", true});
}

void FreshLookupPerGame(benchmark::State& state) {
    BusyDesktop();
    for (auto _ : state) {
        for (const Lookup& lookup : kLookups)
            benchmark::DoNotOptimize(FindGameWindow(lookup.exe, lookup.windowClass, lookup.title));
    }
}
BENCHMARK(FreshLookupPerGame);

void OneListingPerTick(benchmark::State& state) {
    BusyDesktop();
    for (auto _ : state) {
        const auto windows = ListVisibleWindows();
        for (const Lookup& lookup : kLookups)
            benchmark::DoNotOptimize(FindGameWindow(windows, lookup.exe, lookup.windowClass, lookup.title));
    }
}
BENCHMARK(OneListingPerTick);

} // namespace
} // namespace kelvane

BENCHMARK_MAIN();
