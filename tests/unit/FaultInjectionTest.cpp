// The simulated system's injected faults, which the trainers' fault tables
// rely on to hit every access of an operation.

#include "memory/RemoteMemory.h"
#include "system/System.h"
#include "system/sim/SimSystem.h"

#include <gtest/gtest.h>

namespace kelvane {
namespace {

using namespace ungated;

constexpr Address kData = 0x10000;

class FaultInjectionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        sim::Reset();
        game = sim::StartProcess("game.exe");
        other = sim::StartProcess("other.exe");
        for (std::uint32_t process : {game, other})
            sim::MapRegion(process, kData, 0x1000, sim::Protection::ReadWrite);
        sim::Poke(game, kData, {1, 2, 3, 4});
        pid = static_cast<ProcessId>(game);
    }
    std::uint32_t game = 0;
    std::uint32_t other = 0;
    ProcessId pid = 0;
};

TEST_F(FaultInjectionTest, OnlyTheNthAccessOfItsKindInTheArmedProcessFails) {
    sim::ArmFault(game, sim::Fault::ReadFails, 2);
    EXPECT_TRUE(WriteInt32(pid, kData + 4, 7)) << "writes are not counted as reads";
    EXPECT_EQ(ReadInt32(static_cast<ProcessId>(other), kData), 0) << "nor accesses of another process";
    EXPECT_EQ(ReadInt32(pid, kData), 0x04030201);
    EXPECT_FALSE(sim::FaultHappened());
    EXPECT_EQ(ReadInt32(pid, kData, -1, true), -1);
    EXPECT_TRUE(sim::FaultHappened());
    EXPECT_EQ(ReadInt32(pid, kData), 0x04030201) << "once";
    EXPECT_EQ(sim::AccessesSinceArmed(), 4u);

    sim::ArmFault(game, sim::Fault::WriteFails, 1);
    EXPECT_FALSE(WriteInt32(pid, kData, 9));
    EXPECT_EQ(sim::Peek(game, kData, 4), Bytes({1, 2, 3, 4})) << "a failed write changes nothing";
    EXPECT_TRUE(WriteInt32(pid, kData, 9));
}

TEST_F(FaultInjectionTest, AVanishedProcessLeavesItsIdToAProgramWhoseWritesAreCounted) {
    const WindowHandle window = sim::AddWindow({game, 7, "Game", "Game", true});
    const sys::Handle handle = sys::OpenProcessFullAccess(game);
    sim::ArmFault(game, sim::Fault::ProcessVanishes, 2);
    EXPECT_EQ(ReadInt32(pid, kData), 0x04030201);
    EXPECT_EQ(ReadInt32(pid, kData, -1, true), -1) << "gone before the second access";
    EXPECT_EQ(sys::WindowThreadProcessId(window).processId, 0u) << "its window went with it";
    std::uint8_t byte = 0;
    EXPECT_FALSE(sys::ReadMemory(handle, kData, &byte, 1)) << "a handle to it stops working";
    EXPECT_EQ(sim::WritesAfterVanishing(), 0u);
    EXPECT_TRUE(WriteInt32(pid, kData, 5)) << "a write by the stale id reaches the new program";
    EXPECT_EQ(sim::WritesAfterVanishing(), 1u);
    EXPECT_EQ(ReadInt32(pid, kData), 5);
}

} // namespace
} // namespace kelvane
