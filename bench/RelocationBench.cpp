// The SWD4-engine relocation scan looks for the hero's name at 10001
// addresses around the expected one. Read literally, each candidate's text is
// the rest of its memory region, copied whole and cut at its first zero: on a
// game heap of 16 MB that is 16 MB per candidate. The search reads the window
// once, plus the name's length beyond it. Both give the same address.
//
// Run with --benchmark_filter to pick one; the literal scans take seconds
// each, so they run once.

#include "memory/GameSession.h"
#include "system/sim/SimSystem.h"
#include "trainers/swd4/Relocation.h"

#include <benchmark/benchmark.h>

#include <optional>
#include <random>
#include <string>

namespace kelvane {
namespace {

using swd4::kHeroNameReach;

constexpr Address kAnchor = 0xC0E018;
constexpr Address kFirst = kAnchor - kHeroNameReach;
constexpr Address kLast = kAnchor + kHeroNameReach;
constexpr std::uint32_t kWindowBytes = 2 * kHeroNameReach + 1;
const std::string kName = "\xA4\xF4\xC3\xE8"; // 水鏡 in BIG5

std::optional<Address> LiteralScan(const GameSession& game, Address expected, const std::string& name) {
    for (Address i = 0; i <= 2 * kHeroNameReach; ++i) {
        const Address candidate = expected - kHeroNameReach + i;
        if (!name.empty() && game.ProbeText(candidate) == name)
            return candidate;
    }
    return std::nullopt;
}

std::optional<Address> FastScan(const GameSession& game, Address expected, const std::string& name) {
    return swd4::FindHeroName(game, expected, name);
}

// A 16 MB heap that begins just below the window, its window full of text
// that is not the name; the name, when present, a few bytes below the
// window's last address.
GameSession HeapGame(bool withName) {
    sim::Reset();
    const std::uint32_t game = sim::StartProcess("swd4.exe");
    sim::MapRegion(game, kFirst - 0x100, 16 << 20, sim::Protection::ReadWrite);
    std::mt19937 random(7);
    Bytes window(kWindowBytes + 0x200);
    for (std::uint8_t& byte : window)
        byte = static_cast<std::uint8_t>(std::uniform_int_distribution<int>('a', 'z')(random));
    sim::Poke(game, kFirst - 0x100, window);
    if (withName)
        sim::Poke(game, kLast - 16, {0xA4, 0xF4, 0xC3, 0xE8, 0});
    GameSession session;
    session.Attach(sim::AddWindow({game, 7, "SWD4", "SWD4", true}));
    return session;
}

template <std::optional<Address> (*Scan)(const GameSession&, Address, const std::string&)>
void RelocationScan(benchmark::State& state) {
    const bool withName = state.range(0) != 0;
    const GameSession game = HeapGame(withName);
    const std::optional<Address> expected = withName ? std::optional<Address>(kLast - 16) : std::nullopt;
    const std::size_t before = sim::BytesReadCount();
    for (auto _ : state) {
        const std::optional<Address> found = Scan(game, kAnchor, kName);
        if (found != expected)
            state.SkipWithError("the scan found another address");
        benchmark::DoNotOptimize(found);
    }
    const double bytes =
        static_cast<double>(sim::BytesReadCount() - before) / static_cast<double>(state.iterations());
    state.counters["bytes_read"] = bytes;
    state.counters["x_window"] = bytes / kWindowBytes;
}
BENCHMARK(RelocationScan<LiteralScan>)
    ->ArgName("name_near_end")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(RelocationScan<FastScan>)->ArgName("name_near_end")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace kelvane

BENCHMARK_MAIN();
