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
    // The fault is armed for the game's second read: the write below and the read of the other
    // process are not counted, so the read at kData is the first and the next read, which asks for
    // -1 on failure, is the second.
    sim::ArmFault(game, sim::Fault::ReadFails, 2);
    EXPECT_TRUE(WriteInt32(pid, kData + 4, 7)) << "writes are not counted as reads";
    // The other process maps the same address but holds zeros there, so 0 is its real content and
    // not a failure's answer.
    EXPECT_EQ(ReadInt32(static_cast<ProcessId>(other), kData), 0) << "nor accesses of another process";
    // The bytes 1, 2, 3, 4 read as a little-endian int32 give 0x04030201.
    EXPECT_EQ(ReadInt32(pid, kData), 0x04030201);
    EXPECT_FALSE(sim::FaultHappened());
    EXPECT_EQ(ReadInt32(pid, kData, -1, true), -1);
    EXPECT_TRUE(sim::FaultHappened());
    EXPECT_EQ(ReadInt32(pid, kData), 0x04030201) << "once";
    // Four accesses of the game since arming: the write and three reads.
    EXPECT_EQ(sim::AccessesSinceArmed(), 4u);

    sim::ArmFault(game, sim::Fault::WriteFails, 1);
    EXPECT_FALSE(WriteInt32(pid, kData, 9));
    EXPECT_EQ(sim::Peek(game, kData, 4), Bytes({1, 2, 3, 4})) << "a failed write changes nothing";
    EXPECT_TRUE(WriteInt32(pid, kData, 9));
}

TEST_F(FaultInjectionTest, AVanishedProcessLeavesItsIdToAProgramWhoseWritesAreCounted) {
    const WindowHandle window = sim::AddWindow({game, 7, "Game", "Game", true});
    const sys::Handle handle = sys::OpenProcessFullAccess(game);
    // The game vanishes before its second access, so the first read still succeeds.
    sim::ArmFault(game, sim::Fault::ProcessVanishes, 2);
    EXPECT_EQ(ReadInt32(pid, kData), 0x04030201);
    EXPECT_EQ(ReadInt32(pid, kData, -1, true), -1) << "gone before the second access";
    EXPECT_EQ(sys::WindowThreadProcessId(window).processId, 0u) << "its window went with it";
    std::uint8_t byte = 0;
    EXPECT_FALSE(sys::ReadMemory(handle, kData, &byte, 1)) << "a handle to it stops working";
    EXPECT_EQ(sim::WritesAfterVanishing(), 0u);
    // The game's id now belongs to a new program, and WritesAfterVanishing counts each write that
    // reaches it.
    EXPECT_TRUE(WriteInt32(pid, kData, 5)) << "a write by the stale id reaches the new program";
    EXPECT_EQ(sim::WritesAfterVanishing(), 1u);
    EXPECT_EQ(ReadInt32(pid, kData), 5);
}

// What a program does after the first fault (putting back what it wrote)
// can meet a second one, counted from the access the first one struck.
TEST_F(FaultInjectionTest, ASecondFaultStrikesTheKthAccessOfItsKindAfterTheFirst) {
    sim::ArmFault(game, sim::Fault::WriteFails, 1);
    // The second fault counts writes from the one the first fault struck: the read below is
    // skipped, the next write is the first after it and the write of 10 is the second, which fails
    // and leaves 9.
    sim::ArmSecondFault(sim::Fault::WriteFails, 2);
    EXPECT_FALSE(WriteInt32(pid, kData, 9));
    EXPECT_EQ(ReadInt32(pid, kData), 0x04030201) << "reads are not counted as writes";
    EXPECT_TRUE(WriteInt32(pid, kData, 9));
    EXPECT_FALSE(sim::SecondFaultHappened());
    EXPECT_FALSE(WriteInt32(pid, kData, 10));
    EXPECT_TRUE(sim::SecondFaultHappened());
    EXPECT_EQ(ReadInt32(pid, kData), 9);
    EXPECT_TRUE(WriteInt32(pid, kData, 10)) << "once";

    sim::ArmFault(game, sim::Fault::ReadFails, 1);
    // With K of 1 the game vanishes at the access right after the failed read, which is the write
    // of 11.
    sim::ArmSecondFault(sim::Fault::ProcessVanishes, 1);
    EXPECT_EQ(ReadInt32(pid, kData, -1, true), -1);
    EXPECT_FALSE(sim::SecondFaultHappened()) << "not at the first fault's own access";
    EXPECT_FALSE(WriteInt32(pid, kData, 11)) << "the game vanished at the next access";
    EXPECT_TRUE(sim::SecondFaultHappened());
    EXPECT_TRUE(WriteInt32(pid, kData, 12));
    EXPECT_EQ(sim::WritesAfterVanishing(), 1u);
}

// A snapshot shares the pages the process has not written since: it must
// keep what the memory held then, and compare byte for byte, not by page.
TEST_F(FaultInjectionTest, AMemorySnapshotKeepsWhatTheMemoryHeldAndComparesEveryByte) {
    // A 1 MiB region from 0x400000, so the four bytes written at 0x47FFFE run across the page
    // boundary at 0x480000.
    sim::MapRegion(game, 0x400000, 0x100000, sim::Protection::ReadWrite);
    const sim::MemorySnapshot before = sim::MemoryImage(game);
    EXPECT_TRUE(WriteInt32(pid, 0x47FFFE, 0x01020304)) << "across two pages";
    const sim::MemorySnapshot written = sim::MemoryImage(game);
    EXPECT_FALSE(written == before);
    // Little-endian, so the first byte written at 0x47FFFE is 04.
    EXPECT_EQ(written.FirstDifference(before), "byte at 47fffe: 04, not 00");
    EXPECT_EQ(sim::Peek(game, 0x47FFFE, 4), Bytes({4, 3, 2, 1}));
    EXPECT_TRUE(WriteInt32(pid, 0x47FFFE, 0));
    // Writing zeros back makes the image equal to before, although those pages were written since
    // the snapshot was taken.
    EXPECT_TRUE(sim::MemoryImage(game) == before) << "zeros written are zeros";
    EXPECT_EQ(written.FirstDifference(sim::MemoryImage(game)), "byte at 47fffe: 04, not 00")
        << "a snapshot does not follow later writes";

    const sys::Handle handle = sys::OpenProcessFullAccess(game);
    ASSERT_NE(sys::AllocateMemory(handle, 0x100), 0u);
    const sim::MemorySnapshot grown = sim::MemoryImage(game);
    EXPECT_FALSE(grown == before);
    EXPECT_EQ(before.FirstDifference(grown), "region 20000") << "the block allocated";
    // RegionsOf keeps only the regions before also has, so leaving out the allocated block gives
    // back the earlier image.
    EXPECT_TRUE(grown.RegionsOf(before) == before);
    sys::CloseHandle(handle);
}

} // namespace
} // namespace kelvane
