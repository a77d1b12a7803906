/*
 * Tests the functions that read and write another process's memory, by process id or through a
 * held ProcessHandle, against a simulated system. SetUp resets the simulation and maps three
 * back-to-back regions of differing protection in a fresh game process. Reads decode little-endian
 * values and give a fallback when any byte of the range cannot be read. Writes store only the
 * low-order bytes and write nothing unless the whole range is writable. Text reads stop at a zero
 * byte or where readable memory ends, and are checked against a single read of everything left in
 * the region.
 */
#include "memory/RemoteMemory.h"

#include "WholeRegionText.h"
#include "system/sim/SimSystem.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace kelvane {
namespace {

using namespace ungated;

// The three regions sit back to back so that a range can straddle a protection change. kUnmapped
// lies well past kGuard's end at 0x13000, so no region covers it.
constexpr Address kData = 0x10000;  // 0x1000 writable bytes
constexpr Address kCode = 0x11000;  // 0x1000 read-only bytes, right after kData
constexpr Address kGuard = 0x12000; // 0x1000 bytes that cannot be read
constexpr Address kUnmapped = 0x20000;

class RemoteMemoryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        sim::Reset();
        game = sim::StartProcess("game.exe");
        pid = static_cast<ProcessId>(game);
        sim::MapRegion(game, kData, 0x1000, sim::Protection::ReadWrite);
        sim::MapRegion(game, kCode, 0x1000, sim::Protection::ReadOnly);
        sim::MapRegion(game, kGuard, 0x1000, sim::Protection::NoAccess);
    }

    std::uint32_t game = 0;
    ProcessId pid = 0;
};

TEST_F(RemoteMemoryTest, ReadsDecodeLittleEndianWithTheirSigns) {
    // The bytes at kData+6 are 00 00 80 3F, the little-endian form of 1.0f. The FF FF at kData+4
    // serves both the 16-bit read and the byte read.
    sim::Poke(game, kData, {0x78, 0x56, 0x34, 0x12, 0xFF, 0xFF, 0x00, 0x00, 0x80, 0x3F});
    EXPECT_EQ(ReadInt32(pid, kData), 0x12345678);
    EXPECT_EQ(ReadInt16(pid, kData + 4), -1); // FF FF is -1, not 65535
    // The same FF read as one byte comes back unsigned.
    EXPECT_EQ(ReadByte(pid, kData + 4), 255);
    EXPECT_EQ(ReadFloat(pid, kData + 6), 1.0f);
    EXPECT_EQ(ReadBytes(pid, kData, 3), (Bytes{0x78, 0x56, 0x34}));
}

TEST_F(RemoteMemoryTest, FailedReadsYieldTheirFallbackRules) {
    // Once the process has ended every open fails, so each call below shows only its fallback.
    sim::EndProcess(game);
    EXPECT_EQ(ReadInt32(pid, kData), -1);
    // With useFallback false, the given 77 is ignored and -1 comes back, as when no fallback is
    // given.
    EXPECT_EQ(ReadInt32(pid, kData, 77, false), -1);
    EXPECT_EQ(ReadInt32(pid, kData, 77, true), 77);
    EXPECT_EQ(ReadInt16(pid, kData), -1);
    // 70000 is 0x11170; keeping its low 16 bits gives 0x1170, which is 4464.
    EXPECT_EQ(ReadInt16(pid, kData, 70000, true), 4464); // the fallback taken as 16 bits
    EXPECT_EQ(ReadByte(pid, kData, 9), 9);               // no useFallback: always the fallback
    EXPECT_EQ(ReadFloat(pid, kData), -1.0f);
    EXPECT_EQ(ReadFloat(pid, kData, 2.5f, true), 2.5f);
    EXPECT_TRUE(ReadBytes(pid, kData, 4).empty());
    EXPECT_TRUE(ReadRegionText(pid, kData).empty());
    EXPECT_FALSE(WriteInt32(pid, kData, 1));
}

TEST_F(RemoteMemoryTest, ARangeThatIsNotWhollyAccessibleFailsWhole) {
    // The last two writable bytes become 01 02, so the four bytes at kCode-2 read 01 02 00 00.
    sim::Poke(game, kData + 0xFFE, {1, 2});
    EXPECT_EQ(ReadInt32(pid, kUnmapped), -1);
    // An unmapped byte read without a fallback gives 0, whereas the 32-bit read gives -1.
    EXPECT_EQ(ReadByte(pid, kUnmapped), 0);
    EXPECT_EQ(ReadInt32(pid, kGuard), -1);
    EXPECT_EQ(ReadInt32(pid, kGuard - 2), -1); // last two bytes readable, next two not
    EXPECT_TRUE(ReadBytes(pid, kGuard - 2, 4).empty());
    // Crossing from writable into read-only memory: nothing is written.
    EXPECT_FALSE(WriteInt32(pid, kCode - 2, 0x0A0B0C0D));
    EXPECT_EQ(sim::Peek(game, kCode - 2, 4), (Bytes{1, 2, 0, 0}));
    // Reads may cross between adjacent readable regions.
    EXPECT_EQ(ReadInt32(pid, kCode - 2), 0x0201);
}

TEST_F(RemoteMemoryTest, WritesStoreTheLowOrderBytes) {
    struct Case {
        // Every writer takes a 32-bit value, so one table can drive all of them and each stores
        // only its own width.
        bool (*write)(ProcessId, Address, std::int32_t);
        std::int32_t value;
        Bytes expected;
    };
    // 70000 is 0x00011170, stored as 16 bits it becomes 70 11, and 0x1FF stored as a byte becomes
    // FF. The trailing EE bytes show nothing past the value's width is touched.
    const Case cases[] = {
        {WriteInt32, -2, {0xFE, 0xFF, 0xFF, 0xFF, 0xEE}},
        {WriteInt16, 70000, {0x70, 0x11, 0xEE, 0xEE, 0xEE}},
        {WriteInt16, -1, {0xFF, 0xFF, 0xEE, 0xEE, 0xEE}},
        {WriteByte, 0x1FF, {0xFF, 0xEE, 0xEE, 0xEE, 0xEE}},
    };
    for (const Case& c : cases) {
        // Each case refills the bytes with EE, so the previous case's bytes cannot pass for this
        // one's.
        sim::Poke(game, kData, Bytes(5, 0xEE));
        EXPECT_TRUE(c.write(pid, kData, c.value));
        EXPECT_EQ(sim::Peek(game, kData, 5), c.expected) << c.value;
    }
    EXPECT_TRUE(WriteFloat(pid, kData, 1.0f));
    EXPECT_EQ(sim::Peek(game, kData, 4), (Bytes{0x00, 0x00, 0x80, 0x3F}));
}

TEST_F(RemoteMemoryTest, WriteBytesTakesALengthFromTheStartOrTheWholeString) {
    // A length of 2 writes only the first two of the four given bytes; the next call gives no
    // length and writes all three of its bytes.
    EXPECT_TRUE(WriteBytes(pid, kData, {1, 2, 3, 4}, 2));
    EXPECT_EQ(sim::Peek(game, kData, 4), (Bytes{1, 2, 0, 0}));
    EXPECT_TRUE(WriteBytes(pid, kData, {5, 6, 7}));
    EXPECT_EQ(sim::Peek(game, kData, 4), (Bytes{5, 6, 7, 0}));
    // Asking for more bytes than the string holds must not write what lies beyond it.
    EXPECT_FALSE(WriteBytes(pid, kData, {9}, 4));
    EXPECT_EQ(sim::Peek(game, kData, 4), (Bytes{5, 6, 7, 0}));
    // A write into the read-only region fails.
    EXPECT_FALSE(WriteBytes(pid, kCode, {1}));
}

TEST_F(RemoteMemoryTest, WriteTextAppendsOneZeroByte) {
    sim::Poke(game, kData, Bytes(4, 0xEE));
    // Even an empty string writes its terminating zero; the EE after it shows that exactly one
    // byte is added.
    EXPECT_TRUE(WriteText(pid, kData, ""));
    EXPECT_EQ(sim::Peek(game, kData, 2), (Bytes{0x00, 0xEE}));
    EXPECT_TRUE(WriteText(pid, kData, "ab"));
    EXPECT_EQ(sim::Peek(game, kData, 4), (Bytes{'a', 'b', 0x00, 0xEE}));
}

TEST_F(RemoteMemoryTest, LengthZeroReadsToTheEndOfTheRegion) {
    // kCode+0xFFC leaves exactly four bytes before the region's end.
    sim::Poke(game, kCode + 0xFFC, {1, 2, 3, 4});
    EXPECT_EQ(ReadBytes(pid, kCode + 0xFFC, 0), (Bytes{1, 2, 3, 4}));
    EXPECT_EQ(ReadBytes(pid, kData, 0).size(), 0x1000u); // stops at the region's end, not the next region's
    EXPECT_TRUE(ReadBytes(pid, kUnmapped, 0).empty());
    // A length-zero read that starts inside an unreadable region gives nothing.
    EXPECT_TRUE(ReadBytes(pid, kGuard + 8, 0).empty());
}

TEST_F(RemoteMemoryTest, ReadRegionTextStopsAtTheFirstZeroOrTheRegionEnd) {
    sim::Poke(game, kData, {'S', 'W', 'D', 0, 'x'});
    EXPECT_EQ(ReadRegionText(pid, kData), "SWD");
    EXPECT_EQ(ReadRegionText(pid, kData + 3), "");
    sim::Poke(game, kCode, Bytes(0x1000, 'A'));
    // kCode+0xFF0 leaves 16 bytes; with no zero among them, the text ends where kCode ends, since
    // kGuard beyond cannot be read.
    EXPECT_EQ(ReadRegionText(pid, kCode + 0xFF0), std::string(16, 'A'));
    EXPECT_EQ(ReadRegionText(pid, kUnmapped), "");
}

// Each case runs in a fresh process whose three regions hold no zero byte but
// the one a case puts after its text.
TEST_F(RemoteMemoryTest, ReadRegionTextGivesWhatOneReadOfTheWholeRestGives) {
    // A zeroAt of nullopt puts no zero, so the text runs until readable memory ends. From kData+5
    // that gives 0x1000-5 = 0xFFB bytes, and from kCode+0xF9C it gives 0x64 = 100. From
    // kData+0xFF0 it gives 0x10, stopping at kCode even though kCode can be read.
    struct Case {
        const char* what;
        Address address;
        std::optional<std::size_t> zeroAt; // from the address
        bool processGone;
        std::size_t expectedLength;
    };
    const Case cases[] = {
        {"zero at the address", kData, 0, false, 0},
        {"text one byte short of the first read", kData, 63, false, 63},
        {"text as long as the first read", kData, 64, false, 64},
        {"text one byte past the first read", kData, 65, false, 65},
        {"text across several reads", kData + 0x100, 200, false, 200},
        {"zero as the region's last byte", kData, 0xFFF, false, 0xFFF},
        {"no zero up to the region's end", kData + 5, std::nullopt, false, 0xFFB},
        {"runs to a protection change, readable beyond", kData + 0xFF0, std::nullopt, false, 0x10},
        {"runs to a protection change, unreadable beyond", kCode + 0xF9C, std::nullopt, false, 100},
        {"unreadable region", kGuard + 8, std::nullopt, false, 0},
        {"unmapped address", kUnmapped, std::nullopt, false, 0},
        {"process gone", kData, 3, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh process per case keeps one case's zero byte from ending another case's text.
        const std::uint32_t target = sim::StartProcess("game.exe");
        sim::MapRegion(target, kData, 0x1000, sim::Protection::ReadWrite);
        sim::MapRegion(target, kCode, 0x1000, sim::Protection::ReadOnly);
        sim::MapRegion(target, kGuard, 0x1000, sim::Protection::NoAccess);
        sim::Poke(target, kData, Bytes(0x3000, 'x'));
        if (c.zeroAt)
            sim::Poke(target, static_cast<Address>(c.address + *c.zeroAt), {0});
        if (c.processGone)
            sim::EndProcess(target);
        const auto process = static_cast<ProcessId>(target);

        const std::string text = ReadRegionText(process, c.address);
        // The first check matches the text against one read of the whole rest; the second pins the
        // exact length.
        EXPECT_EQ(text, testing::WholeRegionText(process, c.address));
        EXPECT_EQ(text, std::string(c.expectedLength, 'x'));
    }
}

TEST_F(RemoteMemoryTest, EveryCallOpensAndClosesOnceAndKeepsNoHandle) {
    // Opens are counted from here, so anything opened before this point is left out.
    const std::size_t opensBefore = sim::ProcessOpenCount();
    ReadInt32(pid, kData);
    ReadBytes(pid, kData, 0);
    ReadRegionText(pid, kData);
    WriteInt16(pid, kData, 1);
    WriteText(pid, kData, "x");
    ReadInt32(pid, kUnmapped);
    // Six calls make six opens, the failing read at kUnmapped among them. A handle count of zero
    // shows that each call closed its handle.
    EXPECT_EQ(sim::ProcessOpenCount() - opensBefore, 6u);
    EXPECT_EQ(sim::OpenHandleCount(), 0u);
}

// A handle reaches the process it was opened on: once that exits, nothing
// done through it reaches the program given its id next, while the id now
// names that program.
TEST_F(RemoteMemoryTest, AHeldHandleServesItsProcessOnlyAndReachesNothingOnceItExits) {
    // The one open happens here; calls through held add none, as the count check below confirms.
    ProcessHandle held = ProcessHandle::ForMemory(pid);
    const std::size_t opensBefore = sim::ProcessOpenCount();
    EXPECT_TRUE(WriteInt32(held, kData, 77));
    EXPECT_EQ(ReadInt32(held, kData), 77);
    EXPECT_EQ(ReadRegionText(held, kData), "M"); // 77, then zeros
    EXPECT_TRUE(QueryRegion(held, kData));
    EXPECT_TRUE(ProcessStartTime(held));
    EXPECT_NE(AllocateMemory(held, 0x1000), 0u);
    EXPECT_EQ(sim::ProcessOpenCount(), opensBefore);
    EXPECT_EQ(sim::OpenHandleCount(), 1u);

    sim::EndProcess(game);
    // The new program is given the old id, so pid now names it while held still refers to the
    // exited process.
    const std::uint32_t next = sim::StartProcessWithId(game, "notepad.exe");
    sim::MapRegion(next, kData, 0x1000, sim::Protection::ReadWrite);
    sim::Poke(next, kData, {5, 0, 0, 0});
    EXPECT_EQ(ReadInt32(held, kData), -1);
    EXPECT_FALSE(WriteInt32(held, kData, 9));
    EXPECT_FALSE(QueryRegion(held, kData));
    EXPECT_FALSE(ProcessStartTime(held));
    EXPECT_EQ(AllocateMemory(held, 0x1000), 0u);
    // The allocation through held left no block in the new program.
    EXPECT_TRUE(sim::AllocatedBlocks(next).empty());
    EXPECT_EQ(sim::Peek(next, kData, 4), (Bytes{5, 0, 0, 0}));
    EXPECT_EQ(ReadInt32(pid, kData), 5); // the id names the new program

    // Resetting the handle closes it, bringing the open handle count back to zero.
    held = {};
    EXPECT_EQ(sim::OpenHandleCount(), 0u);
}

TEST_F(RemoteMemoryTest, ProcessIdMinusOneWorksOnTheProgramsOwnMemory) {
    const std::uint32_t own = sim::OwnProcessId();
    // Only 0x100 bytes are mapped in the program's own process, at the same address as the game's
    // data.
    sim::MapRegion(own, kData, 0x100, sim::Protection::ReadWrite);
    const std::size_t opensBefore = sim::ProcessOpenCount();
    EXPECT_TRUE(WriteInt32(kOwnProcess, kData, 1234));
    EXPECT_EQ(ReadInt32(kOwnProcess, kData), 1234);
    // 1234 is 0x04D2, stored low byte first as D2 04.
    EXPECT_EQ(sim::Peek(own, kData, 2), (Bytes{0xD2, 0x04}));
    EXPECT_EQ(ReadInt32(pid, kData), 0);                  // the game's memory is untouched
    EXPECT_EQ(sim::ProcessOpenCount() - opensBefore, 1u); // only the game read opened a process
}

} // namespace
} // namespace kelvane
