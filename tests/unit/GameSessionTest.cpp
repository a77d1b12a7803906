// The gate between a trainer and its game: what it answers before the
// check, after it, and once the game is gone or its id taken by another.

#include "memory/GameSession.h"
#include "memory/Operation.h"
#include "system/sim/SimSystem.h"

#include <gtest/gtest.h>

#include <functional>

namespace kelvane {
namespace {

constexpr Address kCell = 0x500000;

class GameSessionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        sim::Reset();
        game = StartWithMemory("swd3.exe");
        window = sim::AddWindow({game, 7, "SoftstarSwd3", "", true});
    }
    static std::uint32_t StartWithMemory(const std::string& exe, std::uint32_t id = 0) {
        const std::uint32_t process = id == 0 ? sim::StartProcess(exe) : sim::StartProcessWithId(id, exe);
        sim::MapRegion(process, 0x400000, 0x200000, sim::Protection::ReadWrite);
        sim::Poke(process, kCell, {0x2A, 0, 0, 0, 'v', '1', 0});
        return process;
    }

    std::uint32_t game = 0;
    WindowHandle window = 0;
    GameSession session;
};

TEST_F(GameSessionTest, OnlyProbesAnswerUntilTheCheckPasses) {
    session.Attach(window);
    EXPECT_TRUE(session.found());
    EXPECT_FALSE(session.open());
    EXPECT_EQ(session.ProbeInt32(kCell), 0x2A);
    EXPECT_EQ(session.ProbeText(kCell + 4), "v1");
    EXPECT_EQ(session.ReadInt32(kCell), -1);
    EXPECT_EQ(session.ReadInt32(kCell, 7, true), 7);
    EXPECT_FALSE(session.WriteInt32(kCell, 5));

    session.Verify(true);
    EXPECT_TRUE(session.open());
    EXPECT_TRUE(session.WriteInt32(kCell, 5));
    EXPECT_EQ(session.ReadInt32(kCell), 5);

    session.Attach(window); // every tick checks anew
    session.Verify(false);
    EXPECT_FALSE(session.WriteInt32(kCell, 6));
    EXPECT_EQ(sim::Peek(game, kCell, 1), Bytes{5});
}

// A layout found by content and not yet agreed: the game is read, and no
// write of any kind reaches it, inside an operation or outside.
TEST_F(GameSessionTest, AReadOnlyCheckLetsEveryReadThroughAndNoWrite) {
    session.Attach(window);
    session.Verify(true, false);
    EXPECT_TRUE(session.open());
    EXPECT_FALSE(session.writable());
    EXPECT_EQ(session.ReadInt32(kCell), 0x2A);
    EXPECT_FALSE(session.WriteInt32(kCell, 5));
    EXPECT_FALSE(session.WriteText(kCell + 4, "v2"));
    EXPECT_EQ(session.Allocate(0x100), 0u);
    {
        Operation act(session);
        EXPECT_FALSE(session.WriteByte(kCell, 5));
        EXPECT_FALSE(act.Complete());
    }
    EXPECT_EQ(sim::Peek(game, kCell, 7), (Bytes{0x2A, 0, 0, 0, 'v', '1', 0}));

    session.Attach(window); // agreed: the next tick's check lets it be written
    session.Verify(true);
    EXPECT_TRUE(session.WriteInt32(kCell, 5));
}

// What a search for the game's data needs, before the check has passed: the
// extent of a region, and a few bytes, never a whole region.
TEST_F(GameSessionTest, RegionAndByteProbesAnswerWhileTheGameIsFound) {
    session.Attach(window);
    EXPECT_EQ(session.ProbeBytes(kCell, 5), (Bytes{0x2A, 0, 0, 0, 'v'}));
    EXPECT_TRUE(session.ProbeBytes(kCell, 0).empty());
    EXPECT_TRUE(session.ProbeBytes(0x5FFFFE, 4).empty()); // runs past the region
    const std::optional<MemoryRegion> region = session.ProbeRegion(kCell);
    ASSERT_TRUE(region);
    EXPECT_EQ(region->base, 0x400000u);
    EXPECT_EQ(region->size, 0x200000u);
    EXPECT_TRUE(region->committed);
    const std::optional<MemoryRegion> below = session.ProbeRegion(0x3FFFFF);
    ASSERT_TRUE(below);
    EXPECT_EQ(below->base + below->size, 0x400000u);
    EXPECT_FALSE(below->committed);

    sim::RemoveWindow(window);
    EXPECT_FALSE(session.ProbeRegion(kCell));
    EXPECT_TRUE(session.ProbeBytes(kCell, 4).empty());
}

TEST_F(GameSessionTest, NoWindowAndAWindowWithoutAProcessAreNotTheProgramItself) {
    // The program's own memory holds what the game would: a process id of
    // -1 would reach it.
    const std::uint32_t own = sim::OwnProcessId();
    sim::MapRegion(own, 0x400000, 0x200000, sim::Protection::ReadWrite);
    sim::Poke(own, kCell, {0x2A, 0, 0, 0});
    const WindowHandle orphan = sim::AddWindow({0, 0, "SoftstarSwd3", "", true});
    for (WindowHandle found : {WindowHandle{-1}, WindowHandle{0}, orphan, WindowHandle{12345}}) {
        session.Attach(found);
        session.Verify(true);
        EXPECT_FALSE(session.found()) << found;
        EXPECT_FALSE(session.open()) << found;
        EXPECT_EQ(session.ProbeInt32(kCell), -1) << found;
        EXPECT_FALSE(session.WriteInt32(kCell, 9)) << found;
        EXPECT_FALSE(session.InFront()) << found;
    }
    EXPECT_EQ(sim::Peek(own, kCell, 4), (Bytes{0x2A, 0, 0, 0}));
}

// Between two attach ticks the game may exit and its id pass on; the session
// notices at the next access, not at the next tick.
TEST_F(GameSessionTest, AGameThatExitsClosesTheSessionAtOnceEvenWhenItsIdIsTaken) {
    session.Attach(window);
    session.Verify(true);
    sim::EndProcess(game);
    const std::uint32_t stranger = StartWithMemory("notepad.exe", game);
    sim::AddWindow({stranger, 8, "Notepad", "", true});
    EXPECT_FALSE(session.found());
    EXPECT_FALSE(session.open());
    EXPECT_EQ(session.ReadInt32(kCell), -1);
    EXPECT_FALSE(session.WriteBytes(kCell, {1, 2, 3, 4}));
    EXPECT_FALSE(session.WriteText(kCell, ""));
    EXPECT_EQ(sim::Peek(stranger, kCell, 4), (Bytes{0x2A, 0, 0, 0}));
}

// A verified game is opened once, not at every read and write: the probes of
// later ticks of the same attachment go through the same handle too.
TEST_F(GameSessionTest, AVerifiedGameIsOpenedOnceForAllItsReadsAndWrites) {
    session.Attach(window);
    session.Verify(true);
    const std::size_t opensBefore = sim::ProcessOpenCount();
    for (Address row = 0; row < 100; ++row) {
        EXPECT_TRUE(session.WriteInt16(kCell + 0x100 + 2 * row, static_cast<std::int32_t>(row)));
        EXPECT_EQ(session.ReadInt16(kCell + 0x100 + 2 * row), static_cast<std::int32_t>(row));
    }
    EXPECT_EQ(session.ReadRegionText(kCell + 4), "v1");
    session.Attach(window); // the next tick's check
    EXPECT_EQ(session.ProbeText(kCell + 4), "v1");
    EXPECT_TRUE(session.ProbeRegion(kCell));
    session.Verify(true);
    EXPECT_EQ(session.ReadInt32(kCell), 0x2A);
    EXPECT_EQ(sim::ProcessOpenCount() - opensBefore, 1u); // the tick's start time query
    EXPECT_EQ(sim::OpenHandleCount(), 1u);
}

// The handle goes with the attachment: when the window is gone, the check
// fails or another game is found; a game found again is opened anew.
TEST_F(GameSessionTest, TheGamesHandleIsClosedWhenTheAttachmentEnds) {
    struct Case {
        const char* what;
        std::function<void(GameSession&)> end;
    };
    const Case cases[] = {
        {"the window is gone",
         [&](GameSession& s) {
             sim::RemoveWindow(window);
             s.Attach(window);
         }},
        {"no window is found", [](GameSession& s) { s.Attach(-1); }},
        {"the check fails",
         [&](GameSession& s) {
             s.Attach(window);
             s.Verify(false);
         }},
        {"another game is found",
         [](GameSession& s) {
             s.Attach(sim::AddWindow({StartWithMemory("swd3.exe"), 9, "SoftstarSwd3", "", true}));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sim::Reset();
        game = StartWithMemory("swd3.exe");
        window = sim::AddWindow({game, 7, "SoftstarSwd3", "", true});
        GameSession gate;
        gate.Attach(window);
        gate.Verify(true);
        ASSERT_EQ(sim::OpenHandleCount(), 1u);
        c.end(gate);
        EXPECT_EQ(sim::OpenHandleCount(), 0u);
        EXPECT_EQ(gate.ReadInt32(kCell), -1);
    }
}

TEST_F(GameSessionTest, TheGameIsInFrontWhileTheForegroundWindowIsItsProcesss) {
    session.Attach(window);
    const WindowHandle other = sim::AddWindow({sim::StartProcess("notepad.exe"), 8, "Notepad", "", true});
    sim::SetForeground(other);
    EXPECT_FALSE(session.InFront());
    sim::SetForeground(sim::AddWindow({game, 7, "Dialog", "", true}));
    EXPECT_TRUE(session.InFront());
}

// A block for the game: only through an open session, with no handle kept
// after the call but the session's own, and only where the 32-bit game can reach all of it; a
// block the system hands out higher is given back.
TEST_F(GameSessionTest, AllocatesOnlyWhileOpenAndOnlyWhereA32BitGameReaches) {
    constexpr std::uint32_t kBlock = 0x10000;
    struct Case {
        const char* what;
        bool open;
        Address floor;
        bool failing;
        bool given;
    };
    const Case cases[] = {
        {"anywhere free", true, 0x10000, false, true},
        {"ending right at the limit", true, 0x7FFE0000, false, true},
        {"running past the limit", true, 0x7FFF0000, false, false},
        {"above 2 GiB", true, 0x80000000, false, false},
        {"the system refuses", true, 0x10000, true, false},
        {"the check has not passed", false, 0x10000, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sim::Reset();
        game = StartWithMemory("swdcf.exe");
        GameSession gate;
        gate.Attach(sim::AddWindow({game, 7, "SwdCF", "", true}));
        gate.Verify(c.open);
        sim::SetAllocationFloor(game, c.floor);
        if (c.failing)
            sim::FailNextAllocation();

        const Address block = gate.Allocate(kBlock);
        EXPECT_EQ(sim::OpenHandleCount(), c.open ? 1u : 0u); // the session's own handle only
        if (!c.given) {
            EXPECT_EQ(block, 0u);
            EXPECT_TRUE(sim::AllocatedBlocks(game).empty());
            continue;
        }
        ASSERT_NE(block, 0u);
        EXPECT_LE(std::uint64_t{block} + kBlock, 0x7FFF0000u);
        EXPECT_EQ(sim::AllocatedBlocks(game), (std::vector<sim::AllocatedBlock>{{block, kBlock}}));
        EXPECT_TRUE(gate.WriteInt32(block + kBlock - 4, 7));
    }
}

} // namespace
} // namespace kelvane
