// Operations on the game: whole or not at all, and taken back whole.

#include "OpenSession.h"
#include "memory/Operation.h"
#include "system/sim/SimSystem.h"

#include <gtest/gtest.h>

namespace kelvane {
namespace {

using testing::OpenSession;

// Only the first eight bytes here are given values (1 to 8) by SetUp; the writes at kData + 0x10,
// + 0x40, + 0x80 and + 0x100 start from whatever the fresh region holds, and each test snapshots
// or pokes what it compares.
constexpr Address kData = 0x500000;
constexpr Address kLocked = 0x600000; // read-only: every write there fails

class OperationTest : public ::testing::Test {
  protected:
    // Reset comes first so each test sees only the process, regions and bytes set up here; the
    // session is opened last, on the game already mapped and filled.
    void SetUp() override {
        sim::Reset();
        game = sim::StartProcess("game.exe");
        sim::MapRegion(game, kData, 0x1000, sim::Protection::ReadWrite);
        sim::MapRegion(game, kLocked, 0x1000, sim::Protection::ReadOnly);
        sim::Poke(game, kData, {1, 2, 3, 4, 5, 6, 7, 8});
        session = OpenSession(game);
    }
    std::uint32_t game = 0;
    GameSession session;
};

// Trace: WriteInt16 puts 0x11 0x11 at kData, then kData + 1 becomes 0x22, so the net run is {1,2}
// to {0x11,0x22}; kData + 4 is rewritten with 5 and drops out of the net change; kData + 6 is the
// second run.
TEST_F(OperationTest, ACompletedOperationKeepsEveryWriteInOrderAndItsNetChangeEachByteOnce) {
    Operation operation(session);
    EXPECT_TRUE(session.WriteInt16(kData, 0x1111));
    EXPECT_TRUE(session.WriteByte(kData + 1, 0x22));
    EXPECT_TRUE(session.WriteByte(kData + 4, 5)); // what it held: no change
    EXPECT_TRUE(session.WriteByte(kData + 6, 0x77));
    const std::optional<OperationEntry> entry = operation.Complete();
    ASSERT_TRUE(entry);
    ASSERT_EQ(entry->writes.size(), 4u);
    EXPECT_EQ(entry->writes[2].address, kData + 4);
    // NetChange joins neighbouring changed bytes into one run and keeps each byte's first before
    // and last after, while entry->writes still holds all four writes as made.
    const std::vector<JournalWrite> net = NetChange(entry->writes);
    ASSERT_EQ(net.size(), 2u);
    EXPECT_EQ(net[0].address, kData);
    EXPECT_EQ(net[0].before, (Bytes{1, 2}));
    EXPECT_EQ(net[0].after, (Bytes{0x11, 0x22}));
    EXPECT_EQ(net[1].address, kData + 6);
    EXPECT_FALSE(session.InOperation());
}

// The first failed write rolls back both earlier writes, and every write after it in the same
// operation is refused without touching memory.
TEST_F(OperationTest, AFailedWritePutsBackEveryWriteBeforeItAndRefusesTheRest) {
    const auto before = sim::MemoryImage(game);
    {
        Operation operation(session);
        EXPECT_TRUE(session.WriteInt32(kData, 0x01020304));
        EXPECT_TRUE(session.WriteText(kData + 8, "abc"));
        EXPECT_FALSE(session.WriteByte(kLocked, 9));
        EXPECT_FALSE(session.WriteByte(kData + 20, 9)); // after a failure nothing more is written
        EXPECT_TRUE(operation.failed());
        EXPECT_FALSE(operation.Complete());
    }
    // The whole memory image, not just the written bytes, must match the snapshot, so the text at
    // kData + 8 is put back too.
    EXPECT_EQ(sim::MemoryImage(game), before);
}

TEST_F(OperationTest, GivingUpOrEndingWithoutCompletingRollsBack) {
    const auto before = sim::MemoryImage(game);
    {
        Operation operation(session);
        session.WriteInt32(kData, 7);
        // After GiveUp, Finish reports false, and leaving the scope rolls the write back.
        operation.GiveUp();
        EXPECT_FALSE(operation.Finish());
    }
    EXPECT_EQ(sim::MemoryImage(game), before);
}

// A rollback only restores a byte that still holds what the operation wrote there.
TEST_F(OperationTest, ARollbackLeavesWhatTheGameChangedSinceAlone) {
    {
        Operation operation(session);
        session.WriteInt32(kData, 0x44332211);
        sim::Poke(game, kData + 1, {0x99}); // the game moves on meanwhile
        session.WriteByte(kLocked, 0);
    }
    // WriteInt32 put 0x11 0x22 0x33 0x44 at kData; the failed write to kLocked rolls back bytes 0,
    // 2 and 3 to 1, 3, 4, but byte 1, now 0x99 from the game, is left alone.
    EXPECT_EQ(sim::Peek(game, kData, 4), (Bytes{1, 0x99, 3, 4}));
}

TEST_F(OperationTest, ARollbackReachesNoProcessThatTookTheGamesId) {
    Operation operation(session);
    session.WriteInt32(kData, 5);
    sim::ArmFault(game, sim::Fault::ProcessVanishes, 1);
    EXPECT_FALSE(session.WriteInt32(kData + 4, 5));
    EXPECT_FALSE(operation.Complete());
    // The rollback after the failed write must not write into a process that has taken the
    // vanished game's id.
    EXPECT_EQ(sim::WritesAfterVanishing(), 0u);
}

// An inner operation joins the outer one: its own writes are undone as soon as it fails, and the
// failure passes to the outer one, which undoes its own write when completed.
TEST_F(OperationTest, AJoinedOperationPutsBackItsOwnWritesAsItEndsAndFailsTheOuter) {
    Operation outer(session);
    session.WriteByte(kData, 0x10);
    {
        Operation inner(session);
        session.WriteByte(kData + 1, 0x20);
        session.WriteByte(kLocked, 0);
        EXPECT_FALSE(inner.Finish());
        EXPECT_EQ(sim::Peek(game, kData, 2), (Bytes{0x10, 2})); // its own write is back at once
    }
    EXPECT_TRUE(outer.failed());
    EXPECT_FALSE(outer.Complete());
    EXPECT_EQ(sim::Peek(game, kData, 2), (Bytes{1, 2}));
}

// While an OperationPause is alive the session is outside the operation, so writes are neither
// journaled nor able to fail the operation.
TEST_F(OperationTest, APausedOperationLetsATicksWritesThroughUnjournaled) {
    Operation operation(session);
    session.WriteByte(kData, 0x10);
    {
        OperationPause tick(session);
        EXPECT_FALSE(session.InOperation());
        session.WriteByte(kData + 2, 0x30);
        session.WriteByte(kLocked, 0); // a tick's failure is not the operation's
    }
    const std::optional<OperationEntry> entry = operation.Complete();
    ASSERT_TRUE(entry);
    // Only the write made before the pause is in the entry; the tick's write at kData + 2 stays in
    // the game.
    ASSERT_EQ(entry->writes.size(), 1u);
    EXPECT_EQ(entry->writes[0].address, kData);
}

TEST_F(OperationTest, TakingBackPutsBackEveryByteWholeOrNotAtAll) {
    const auto before = sim::MemoryImage(game);
    Operation operation(session);
    session.WriteInt32(kData, 0x0A0B0C0D);
    session.WriteInt32(kData + 0x100, 0x0A0B0C0D);
    const OperationEntry entry = *operation.Complete();

    sim::Poke(game, kData + 0x102, {0x55}); // the game changed one byte the operation wrote
    const auto changed = sim::MemoryImage(game);
    // TakeBack first checks every byte the entry wrote; one mismatch gives Changed and nothing is
    // written, so the image stays as the game left it.
    EXPECT_EQ(TakeBack(session, entry), TakeBackOutcome::Changed);
    EXPECT_EQ(sim::MemoryImage(game), changed);

    sim::Poke(game, kData + 0x102, {0x0B});
    // With 0x0B back at kData + 0x102 all eight bytes match again, and both runs are restored to
    // the snapshot.
    EXPECT_EQ(TakeBack(session, entry), TakeBackOutcome::Done);
    EXPECT_EQ(sim::MemoryImage(game), before);
}

TEST_F(OperationTest, ATakeBackThatCannotBeWrittenWholeLeavesTheGameAsItWas) {
    sim::MapRegion(game, 0x700000, 0x1000, sim::Protection::ReadWrite);
    Operation operation(session);
    session.WriteInt32(kData, 0x0A0B0C0D);
    session.WriteInt32(0x700000, 0x0A0B0C0D);
    const OperationEntry entry = *operation.Complete();
    const auto after = sim::MemoryImage(game);
    sim::ArmFault(game, sim::Fault::WriteFails, 2); // the second put-back fails
    // Failed means the first put-back, which succeeded, was undone as well: the image equals the
    // one taken after the act.
    EXPECT_EQ(TakeBack(session, entry), TakeBackOutcome::Failed);
    EXPECT_EQ(sim::MemoryImage(game), after);
}

TEST_F(OperationTest, TypedRunsMergeOnlyWhileTheGameLeftTheValueAloneAndSoonAfter) {
    // The entry reads as an empty name, one write at kData from {1,2} to {9,2}, attachment 1 and
    // time 1000 ms, as the cases below vary exactly those.
    const OperationEntry first{"", {{kData, {1, 2}, {9, 2}}}, {}, 1, 0, 1000, {}};
    struct Case {
        const char* name;
        OperationEntry newer;
        bool merges;
    };
    const Case cases[] = {
        {"from the bytes the first left, a second later", {"", {{kData, {9, 2}, {9, 9}}, {kData + 4, {5}, {6}}}, {}, 1, 0, 2000, {}}, true},
        {"the game changed a byte between the two", {"", {{kData, {9, 3}, {9, 9}}}, {}, 1, 0, 2000, {}}, false},
        {"too long after", {"", {{kData, {9, 2}, {9, 9}}}, {}, 1, 0, 1000 + kTypingMergeMs + 1, {}}, false},
        {"on another attachment", {"", {{kData, {9, 2}, {9, 9}}}, {}, 2, 0, 2000, {}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OperationEntry older = first;
        // A merge needs the newer entry to start from the bytes the older left, on the same
        // attachment, within kTypingMergeMs of the older.
        EXPECT_EQ(MergeTyping(older, c.newer), c.merges);
        const std::vector<JournalWrite> net = NetChange(older.writes);
        ASSERT_FALSE(net.empty());
        // Merged, the net run is {1,2} to {9,9}; not merged, the older entry alone changes only
        // its first byte, {1} to {9}.
        EXPECT_EQ(net[0].before, c.merges ? (Bytes{1, 2}) : (Bytes{1}));
        EXPECT_EQ(net[0].after, c.merges ? (Bytes{9, 9}) : (Bytes{9}));
    }
    OperationEntry older = first;
    ASSERT_TRUE(MergeTyping(older, {"", {{kData, {9, 2}, {1, 2}}}, {}, 1, 0, 2000, {}}));
    EXPECT_TRUE(NetChange(older.writes).empty()) << "typed back to what it was: no change left";
}

// Example: 100, 0 becomes 101, 0 (0x65, 0x00), so only the low byte changes; the game then sets
// 357, 0x65 0x01.
TEST_F(OperationTest, TakingBackChecksEveryByteTheActWroteChangedOrNot) {
    sim::Poke(game, kData, {100, 0});
    Operation operation(session);
    session.WriteInt16(kData, 101); // one byte changes, the other is written as it was
    const OperationEntry entry = *operation.Complete();
    sim::Poke(game, kData, {0x65, 0x01}); // the game sets 357
    // Had only the changed byte been checked, writing 100 back into 0x65 0x01 would leave 356.
    EXPECT_EQ(TakeBack(session, entry), TakeBackOutcome::Changed);
    EXPECT_EQ(sim::Peek(game, kData, 2), (Bytes{0x65, 0x01})) << "356 is a value the game never held";
}

// Reads made before the act's last write are kept and checked on take back; reads after it are
// not.
TEST_F(OperationTest, TakingBackChecksWhatTheActReadToAimItsWrites) {
    constexpr Address kLink = kData + 0x40;
    sim::Poke(game, kLink, {0x11, 0x22, 0x33, 0x44});
    sim::Poke(game, kData + 0x80, {7});
    Operation operation(session);
    session.ReadInt32(kLink); // the link the act walked to its target
    session.WriteByte(kData + 0x10, 0x55);
    session.ReadByte(kData + 0x80); // read after the last write: it aimed nothing
    const OperationEntry entry = *operation.Complete();

    sim::Poke(game, kData + 0x80, {8});
    sim::Poke(game, kLink, {0x99}); // the game relinked its list
    // The link's first byte no longer holds 0x11, so the write it aimed is not taken back.
    EXPECT_EQ(TakeBack(session, entry), TakeBackOutcome::Changed);
    EXPECT_EQ(sim::Peek(game, kData + 0x10, 1), (Bytes{0x55}));

    sim::Poke(game, kLink, {0x11});
    // kData + 0x80 still holds 8 here, yet TakeBack succeeds, since that read came after the last
    // write.
    EXPECT_EQ(TakeBack(session, entry), TakeBackOutcome::Done);
    EXPECT_EQ(sim::Peek(game, kData + 0x10, 1), (Bytes{0}));
}

// Once the session is attached to a game found after the operation began, the operation neither
// reads nor writes through it and cannot complete.
TEST_F(OperationTest, AnOperationWritesNothingIntoAGameFoundAfterItBegan) {
    Operation operation(session);
    EXPECT_TRUE(session.WriteByte(kData, 0x10));
    // A tick inside the act finds the game started again.
    const std::uint32_t next = sim::StartProcess("game.exe");
    sim::MapRegion(next, kData, 0x1000, sim::Protection::ReadWrite);
    const WindowHandle window = sim::AddWindow({next, 1, "Game", "", true});
    {
        OperationPause tick(session);
        session.Attach(window);
        session.Verify(true);
    }
    // ReadByte returns its second argument, -1, when the read is refused.
    EXPECT_FALSE(session.WriteByte(kData + 1, 0x20));
    EXPECT_EQ(session.ReadByte(kData, -1), -1) << "nor reads it";
    EXPECT_FALSE(operation.Complete());
    EXPECT_EQ(sim::Peek(next, kData, 2), (Bytes{0, 0}));
}

// A rollback whose own write fails leaves Finish false and sets rollbackIncomplete, so the caller
// learns the game was not fully restored.
TEST_F(OperationTest, ARollbackThatCannotFinishIsTold) {
    Operation operation(session);
    session.WriteByte(kData, 0x10);
    sim::ArmFault(game, sim::Fault::WriteFails, 2); // the rollback's write
    EXPECT_FALSE(session.WriteByte(kLocked, 0));
    EXPECT_FALSE(operation.Finish());
    EXPECT_TRUE(operation.rollbackIncomplete());
    EXPECT_TRUE(sim::FaultHappened());
}

} // namespace
} // namespace kelvane
