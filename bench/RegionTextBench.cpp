// The DOSBox release check reads a short text at the start of DOSBox's
// emulated memory, one region of tens of megabytes, every second. Read as the
// whole rest of the region cut at its zero, each check copies the region;
// read in growing pieces it copies the text. Both give the same text.

#include "WholeRegionText.h"
#include "memory/RemoteMemory.h"
#include "system/sim/SimSystem.h"

#include <benchmark/benchmark.h>

namespace kelvane {
namespace {

constexpr Address kEmulatedMemory = 0x10000000;
constexpr std::uint32_t kEmulatedMemorySize = 32u << 20;

ProcessId DosBoxWithRelease() {
    sim::Reset();
    const std::uint32_t dosbox = sim::StartProcess("dosbox.exe");
    sim::MapRegion(dosbox, kEmulatedMemory, kEmulatedMemorySize, sim::Protection::ReadWrite);
    sim::Poke(dosbox, kEmulatedMemory, {'S', 'W', 'D', '1', ' ', 'V', '1', '.', '0', 0});
    return static_cast<ProcessId>(dosbox);
}

void WholeRestOfRegion(benchmark::State& state) {
    const ProcessId dosbox = DosBoxWithRelease();
    for (auto _ : state)
        benchmark::DoNotOptimize(testing::WholeRegionText(dosbox, kEmulatedMemory));
}
BENCHMARK(WholeRestOfRegion);

void GrowingPieces(benchmark::State& state) {
    const ProcessId dosbox = DosBoxWithRelease();
    for (auto _ : state)
        benchmark::DoNotOptimize(ungated::ReadRegionText(dosbox, kEmulatedMemory));
}
BENCHMARK(GrowingPieces);

} // namespace
} // namespace kelvane

BENCHMARK_MAIN();
