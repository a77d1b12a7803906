// An SWD5 release no edition knows is searched for its data: the hero's
// name as a whole text anywhere in the game's image, each place weighed by
// the roles its delta confirms. The image is read once, in large pieces;
// beside the search, a memcpy of the same 32 MB, the floor for anything
// that reads the image.
//
// The image is 32 MB of random bytes in a game's few regions, with the
// hero's name as a whole text in forty places, none of them a record: every
// place is checked as a candidate and none holds, the most the search does.

#include "memory/GameSession.h"
#include "system/sim/SimSystem.h"
#include "text/ChineseText.h"
#include "trainers/swd5/Swd5Layout.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

namespace kelvane {
namespace {

constexpr Address kBase = 0x400000;
constexpr std::uint32_t kImageBytes = 32 << 20;
constexpr int kNamePlaces = 40;

GameSession ImageWithNamesAndNoRecords() {
    sim::Reset();
    const std::uint32_t game = sim::StartProcess("swd5.exe");
    const std::uint32_t regions[] = {0x1000, 0x600000, kImageBytes - 0x601000};
    Address at = kBase;
    std::mt19937 random(5);
    for (std::uint32_t size : regions) {
        sim::MapRegion(game, at, size, sim::Protection::ReadWrite);
        Bytes bytes(size);
        for (std::uint8_t& byte : bytes)
            byte = static_cast<std::uint8_t>(random());
        sim::Poke(game, at, bytes);
        at += size;
    }
    const std::string name = ConvertChineseText("陆承轩", ChineseConversion::GbkToBig5);
    Bytes whole(name.size() + 2, 0); // zeros either side: a whole text
    std::copy(name.begin(), name.end(), whole.begin() + 1);
    for (int place = 0; place < kNamePlaces; ++place)
        sim::Poke(game, kBase + 0x1000 + static_cast<Address>(random() % (kImageBytes - 0x2000)), whole);
    GameSession session;
    session.Attach(sim::AddWindow({game, 7, "Swd5", "Swd5", true}));
    return session;
}

void SearchTheImage(benchmark::State& state) {
    const GameSession session = ImageWithNamesAndNoRecords();
    for (auto _ : state) {
        const LayoutSearch search = swd5::SearchLayout(session, swd5::Swd5Edition(), {kBase, kImageBytes});
        benchmark::DoNotOptimize(search.candidates.size());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kImageBytes);
}
BENCHMARK(SearchTheImage)->Unit(benchmark::kMillisecond);

void CopyTheImage(benchmark::State& state) {
    std::vector<std::uint8_t> from(kImageBytes, 1);
    std::vector<std::uint8_t> to(kImageBytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), kImageBytes);
        benchmark::DoNotOptimize(to.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kImageBytes);
}
BENCHMARK(CopyTheImage)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace kelvane

BENCHMARK_MAIN();
