// The SWDCF trainer finds its addresses in the game's code. When no quick
// check holds (another build), the chunked search read literally reads up to
// 1500 chunks of 30000 bytes for each of the eight patterns, each chunk a
// read of its own; the trainer reads the module's image once, region by
// region, and looks for all eight patterns in one pass. Both answer the same
// addresses. The one read is measured with each filter of the positions as
// well. Beside them, a memcpy of the same 30 MB, the floor for anything that
// reads the image.
//
// The worst case is measured: a 30 MB image in which no check holds and no
// pattern occurs, so both searches go to their end. Run with
// --benchmark_filter to pick one; the literal search takes seconds, so it
// runs once.

#include "LiteralSignatureSearch.h"

#include "memory/GameSession.h"
#include "system/sim/SimSystem.h"
#include "trainers/swdcf/AddressSearch.h"
#include "trainers/swdcf/SignatureScan.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

namespace kelvane {
namespace {

constexpr Address kBase = 0x400000;
constexpr std::uint32_t kImageBytes = 30 << 20;

std::vector<Bytes> Patterns() {
    std::vector<Bytes> patterns;
    for (const swdcf::Signature& signature : swdcf::kSignatures)
        patterns.push_back(swdcf::ParsePattern(signature.pattern));
    return patterns;
}

// An image of random bytes, in the few regions a game's image has (header,
// code, data), none of the patterns in it.
GameSession ImageWithoutThePatterns() {
    sim::Reset();
    const std::uint32_t game = sim::StartProcess("swdcf.exe");
    const std::uint32_t regions[] = {0x1000, 0x600000, kImageBytes - 0x601000};
    Address at = kBase;
    std::mt19937 random(11);
    for (std::uint32_t size : regions) {
        sim::MapRegion(game, at, size, sim::Protection::ReadWrite);
        Bytes bytes(size);
        for (std::uint8_t& byte : bytes)
            byte = static_cast<std::uint8_t>(random());
        sim::Poke(game, at, bytes);
        at += size;
    }
    GameSession session;
    session.Attach(sim::AddWindow({game, 7, "SwdCF", "SwdCF", true}));
    return session;
}

void Report(benchmark::State& state, std::size_t bytesBefore) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kImageBytes);
    state.counters["bytes_read_x_image"] = static_cast<double>(sim::BytesReadCount() - bytesBefore) /
                                           static_cast<double>(state.iterations()) / kImageBytes;
}

void LiteralChunkedSearch(benchmark::State& state) {
    const GameSession game = ImageWithoutThePatterns();
    const std::vector<Bytes> patterns = Patterns();
    const std::size_t before = sim::BytesReadCount();
    for (auto _ : state) {
        for (const Bytes& pattern : patterns) {
            const std::optional<Address> found =
                testing::LiteralSignatureSearch(game, {kBase, kImageBytes}, pattern);
            if (found)
                state.SkipWithError("a pattern was found");
            benchmark::DoNotOptimize(found);
        }
    }
    Report(state, before);
}
BENCHMARK(LiteralChunkedSearch)->Iterations(1)->Unit(benchmark::kMillisecond);

// What the trainer does: the eight quick checks, then the one read.
void OneReadForAllPatterns(benchmark::State& state) {
    const GameSession game = ImageWithoutThePatterns();
    const std::size_t before = sim::BytesReadCount();
    for (auto _ : state) {
        const swdcf::AddressSet found = swdcf::FindAddresses(game, {kBase, kImageBytes});
        if (found.money)
            state.SkipWithError("a pattern was found");
        benchmark::DoNotOptimize(found);
    }
    Report(state, before);
}
BENCHMARK(OneReadForAllPatterns)->Unit(benchmark::kMillisecond);

// The one read with each filter of the positions: the one the processor
// offers (SSSE3 here) and the portable one, which machines without it run.
void OneReadWithFilter(benchmark::State& state, swdcf::PairFilter filter) {
    const GameSession game = ImageWithoutThePatterns();
    const std::vector<Bytes> patterns = Patterns();
    const std::size_t before = sim::BytesReadCount();
    for (auto _ : state) {
        const std::vector<std::optional<Address>> found =
            swdcf::FindPatterns(game, {kBase, kImageBytes}, patterns, filter);
        for (const std::optional<Address>& hit : found) {
            if (hit)
                state.SkipWithError("a pattern was found");
        }
        benchmark::DoNotOptimize(found);
    }
    Report(state, before);
}
BENCHMARK_CAPTURE(OneReadWithFilter, Fastest, swdcf::PairFilter::Fastest)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OneReadWithFilter, Portable, swdcf::PairFilter::Portable)->Unit(benchmark::kMillisecond);

void MemcpyOfTheImage(benchmark::State& state) {
    Bytes from(kImageBytes);
    std::mt19937 random(11);
    for (std::uint8_t& byte : from)
        byte = static_cast<std::uint8_t>(random());
    Bytes to(kImageBytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), kImageBytes);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kImageBytes);
}
BENCHMARK(MemcpyOfTheImage)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace kelvane

BENCHMARK_MAIN();
