// The journal's cost: one operation of 20 node writes, each of which first
// reads what it replaces, against the same 20 writes made as before, on the
// simulated system. A write outside any operation (a lock timer's tick)
// takes the old path and is measured as well.

#include "OpenSession.h"
#include "memory/Operation.h"
#include "system/sim/SimSystem.h"

#include <benchmark/benchmark.h>

namespace {

using namespace kelvane;

constexpr Address kNodes = 0x02000000;
constexpr int kWrites = 20;
constexpr std::uint32_t kNodeSize = 0xB0;

struct Game {
    Game() {
        sim::Reset();
        process = sim::StartProcess("game.exe");
        sim::MapRegion(process, kNodes, 0x10000, sim::Protection::ReadWrite);
        session = testing::OpenSession(process);
    }
    // A node's link and its two counters, as an add writes them.
    void WriteNodes(int round) const {
        for (int i = 0; i < kWrites; ++i) {
            const Address node = kNodes + static_cast<Address>(i / 2) * kNodeSize;
            if (i % 2 == 0)
                session.WriteInt32(node, static_cast<std::int32_t>(node + kNodeSize) + round);
            else
                session.WriteInt16(node + 8, round);
        }
    }
    std::uint32_t process = 0;
    GameSession session;
};

void TwentyWritesWithoutJournal(benchmark::State& state) {
    Game game;
    int round = 0;
    for (auto _ : state)
        game.WriteNodes(++round);
}
BENCHMARK(TwentyWritesWithoutJournal);

void TwentyWritesAsOneOperation(benchmark::State& state) {
    Game game;
    int round = 0;
    for (auto _ : state) {
        Operation operation(game.session);
        game.WriteNodes(++round);
        benchmark::DoNotOptimize(operation.Complete());
    }
}
BENCHMARK(TwentyWritesAsOneOperation);

} // namespace

BENCHMARK_MAIN();
