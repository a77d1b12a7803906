// The SWD3 engine's pieces on their own: list walks over simulated game
// memory (shared with the SWD4 engine) and the bytes of new nodes.

#include "OpenSession.h"
#include "system/sim/SimSystem.h"
#include "trainers/GameList.h"
#include "trainers/swd3/ListNodes.h"

#include <gtest/gtest.h>

namespace kelvane {
namespace {

// The list nodes sit in this mapped 0x10000-byte region. Chain places nodes 0x100 apart, so the
// ten nodes used below take up only 0xA00 bytes of it.
constexpr Address kHeap = 0x02000000;
// The head word lies inside the image region mapped from 0x400000 to 0x600000, so the walk can
// always read it. The walk starts here and reads the head's first word as the first node.
constexpr Address kHead = 0x00500000;

class GameListTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Reset runs before StartProcess, so no region or process from an earlier test is still
        // there when this test's game is started.
        sim::Reset();
        game = sim::StartProcess("swd3.exe");
        sim::MapRegion(game, 0x400000, 0x200000, sim::Protection::ReadWrite);
        sim::MapRegion(game, kHeap, 0x10000, sim::Protection::ReadWrite);
        // The shape test places a node at 0x40000, below the image base, and reads its next
        // pointer at 0x40000 + 0x24C. Both addresses need this small region.
        sim::MapRegion(game, 0x40000, 0x1000, sim::Protection::ReadWrite);
        session = testing::OpenSession(game);
    }
    // The word goes through Int32Bytes as a signed value. End values such as 0x80001000 and
    // 0xFFFFFFFF are therefore written as negative int32s with the same bit pattern.
    void Link(Address at, std::uint32_t next) {
        sim::Poke(game, at, Int32Bytes(static_cast<std::int32_t>(next)));
    }
    // Nodes at kHeap + 0x100 × i, linked in order; the last one's next is `end`.
    void Chain(int nodes, std::uint32_t end) {
        // The head always points at kHeap, even when nodes is 0. Worked example: Chain(3, e) links
        // head→0x02000000, 0x02000000→0x02000100, 0x02000100→0x02000200, and 0x02000200→e.
        Link(kHead, kHeap);
        for (int i = 0; i < nodes; ++i)
            Link(kHeap + 0x100u * static_cast<Address>(i),
                 i + 1 < nodes ? kHeap + 0x100u * static_cast<Address>(i + 1) : end);
    }
    std::uint32_t game = 0;
    GameSession session;
};

TEST_F(GameListTest, AListEndsAtAnyNextPointerNotAboveTheImageBase) {
    struct Case {
        std::uint32_t end;
        const char* what;
    };
    // Chain rewrites every link on each pass, so each case starts from the same three nodes. Only
    // the last next word differs between cases.
    for (const Case& c : {Case{0, "zero"}, Case{0x00400000, "the image base itself"},
                          Case{0x003FFFFF, "below the image base"}, Case{0x80001000, "a negative address"},
                          Case{0xFFFFFFFF, "-1"}}) {
        Chain(3, c.end);
        // The bound of 100 is far above 3, so only the end value can stop this walk. That is why
        // complete must be true.
        const ListWalk walk = WalkListFrom(session, kHead, 100);
        EXPECT_EQ(walk.nodes.size(), 3u) << c.what;
        EXPECT_TRUE(walk.complete) << c.what;
        EXPECT_EQ(CountNodes(session, kHead, 100), 3) << c.what;
    }
}

TEST_F(GameListTest, AnEmptyHeadGivesNoNodes) {
    Link(kHead, 0);
    EXPECT_TRUE(WalkListFrom(session, kHead, 100).nodes.empty());
    EXPECT_EQ(CountNodes(session, kHead, 100), 0);
    // NodeAt counts from the head's node, so index 0 of an empty list has no node.
    EXPECT_EQ(NodeAt(session, kHead, 0), std::nullopt);
}

TEST_F(GameListTest, ACycleEndsTheWalkIncompleteInsteadOfHanging) {
    // The third node's next is kHeap + 0x100. The walk therefore meets the second node again after
    // reading three nodes.
    Chain(3, kHeap + 0x100); // the third node leads back to the second
    const ListWalk walk = WalkListFrom(session, kHead, 100000);
    // The walk stops at the first address it has already seen. The 100000 bound is never reached,
    // and each node is listed once, in order.
    EXPECT_EQ(walk.nodes, (std::vector<Address>{kHeap, kHeap + 0x100, kHeap + 0x200}));
    EXPECT_FALSE(walk.complete);
    // CountNodes gives no count for a walk that is not complete, whether a cycle or the bound
    // stopped it.
    EXPECT_EQ(CountNodes(session, kHead, 100000), std::nullopt);

    // The first node now names itself, so the second node is never reached and the walk holds only
    // kHeap.
    Link(kHeap, kHeap); // a node that names itself
    EXPECT_EQ(WalkListFrom(session, kHead, 100000).nodes.size(), 1u);
}

TEST_F(GameListTest, TheBoundStopsALongListAndMarksItIncomplete) {
    Chain(10, 0);
    // With ten nodes and a bound of ten, the tenth node's zero next is read before the bound stops
    // the walk. The walk ends and is complete.
    EXPECT_TRUE(WalkListFrom(session, kHead, 10).complete) << "exactly the bound still ends";
    const ListWalk cut = WalkListFrom(session, kHead, 9);
    EXPECT_EQ(cut.nodes.size(), 9u);
    EXPECT_FALSE(cut.complete);
    EXPECT_EQ(CountNodes(session, kHead, 9), std::nullopt);
}

TEST_F(GameListTest, AnUnreadableNodeEndsTheListAfterIt) {
    // 0x03000000 lies past both mapped regions. The unreadable address is still listed as a third
    // node, and the failure to read its next ends the walk.
    Chain(2, 0x03000000); // not mapped
    const ListWalk walk = WalkListFrom(session, kHead, 100);
    EXPECT_EQ(walk.nodes.size(), 3u);
    EXPECT_TRUE(walk.complete);
    EXPECT_TRUE(walk.readFailed);
    EXPECT_FALSE(walk.ReachedRealEnd()) << "the list may go on beyond what could not be read";

    // The head word itself cannot be read, so no node is found. ReachedRealEnd stays false, as for
    // any failed read.
    const ListWalk unreadableHead = WalkListFrom(session, 0x03000000, 100);
    EXPECT_TRUE(unreadableHead.nodes.empty());
    EXPECT_FALSE(unreadableHead.ReachedRealEnd());
    Chain(2, 0);
    EXPECT_TRUE(WalkListFrom(session, kHead, 100).ReachedRealEnd());
}

// The SWD4 engine's nodes hold the next node further in, and its 法宝 list
// takes nodes from a lower address on.
TEST_F(GameListTest, AShapeMovesTheNextPointerAndTheLowestNode) {
    // The shape puts the next pointer at offset 0x24C and accepts nodes down to 0x40000. The head
    // is still read at offset 0. The chain is kHeap → 0x40000 → 0x3FFFF, and 0x3FFFF is below the
    // lowest node, so the walk ends there.
    const ListShape shape{0x24C, 0x40000};
    Link(kHead, kHeap);
    Link(kHeap, 0x12345678); // not a next pointer in this shape
    Link(kHeap + 0x24C, 0x40000);
    Link(0x40000 + 0x24C, 0x3FFFF);
    const ListWalk walk = WalkListFrom(session, kHead, 100, shape);
    EXPECT_EQ(walk.nodes, (std::vector<Address>{kHeap, 0x40000}));
    EXPECT_TRUE(walk.ReachedRealEnd());
    EXPECT_EQ(NodeAt(session, kHead, 1, shape), Address{0x40000});
    EXPECT_EQ(CountNodes(session, kHead, 100, shape), 2);
}

TEST_F(GameListTest, NodeAtCountsFromZero) {
    Chain(3, 0);
    EXPECT_EQ(NodeAt(session, kHead, 0), kHeap);
    EXPECT_EQ(NodeAt(session, kHead, 2), kHeap + 0x200);
    EXPECT_EQ(NodeAt(session, kHead, 3), std::nullopt);
    // A negative index gives no node rather than counting from the end.
    EXPECT_EQ(NodeAt(session, kHead, -1), std::nullopt);
}

// Words concatenates each word's four Int32Bytes bytes in order. This matches how Peek32 reads
// words back, lowest byte first.
Bytes Words(std::initializer_list<std::uint32_t> words) {
    Bytes bytes;
    for (std::uint32_t word : words) {
        const Bytes b = Int32Bytes(static_cast<std::int32_t>(word));
        bytes.insert(bytes.end(), b.begin(), b.end());
    }
    return bytes;
}

// The layout of the game's debug heap that the item nodes join.
TEST(ListNodes, HeapBlockHeadersAreTheTwoBlocksInFrontOfTheNode) {
    const Address s = 0x10041430;
    // There are three writes. The first is a 12-word block at s-0x50 whose first two words point
    // at s-0x20 and at 0x10041310. The second is an 8-word block at s-0x20 that carries 0x12345678
    // and points back at s-0x50. The third sets the first word at 0x10041310 to s-0x50.
    const WritePlan plan = HeapBlockWrites(s, {0x10041310, 0x12345678, true});
    ASSERT_EQ(plan.size(), 3u);
    EXPECT_EQ(plan[0].address, s - 0x50);
    EXPECT_EQ(plan[0].bytes, Words({s - 0x20, 0x10041310, 0, 0, 1, 0, 0, 0, 0xFDFDFD00, 0, 0, 0}));
    EXPECT_EQ(plan[1].address, s - 0x20);
    EXPECT_EQ(plan[1].bytes, Words({0x12345678, s - 0x50, 0, 0, 0xB0, 0, 0, 0xFDFDFDFD}));
    EXPECT_EQ(plan[2].address, 0x10041310u);
    EXPECT_EQ(plan[2].bytes, Words({s - 0x50}));

    // With the flag false, the write into the given address's header is left out, so only the two
    // blocks in front of the node remain.
    EXPECT_EQ(HeapBlockWrites(s, {0x4A9920, 0, false}).size(), 2u) << "a list head has no header to update";
}

TEST(ListNodes, ANodeEndsTheListAndCarriesItsRecord) {
    NodeContents node;
    node.code = 1;
    node.count = 99;
    node.countOffset = kNodeSecondCount;
    node.big5Name = "AB";
    node.values[0] = 32;
    node.values[16] = -1;
    node.namePointerOffset = 0xAC;
    node.namePointer = 0x1000;
    // Each field goes to a fixed offset from 0x2000: next 0 at +0, code as a 32-bit word at +4,
    // and the count as 16 bits at kNodeSecondCount (+0x0A). The name plus terminator goes at
    // +0x0C, the 17 values as 68 bytes at +0x2C, and the name pointer at namePointerOffset.
    const WritePlan plan = NodeWrites(0x2000, node);
    ASSERT_EQ(plan.size(), 6u);
    EXPECT_EQ(plan[0].address, 0x2000u);
    EXPECT_EQ(plan[0].bytes, Words({0}));
    EXPECT_EQ(plan[1].address, 0x2004u);
    EXPECT_EQ(plan[1].bytes, Words({1}));
    EXPECT_EQ(plan[2].address, 0x200Au);
    EXPECT_EQ(plan[2].bytes, (Bytes{99, 0}));
    EXPECT_EQ(plan[3].address, 0x200Cu);
    EXPECT_EQ(plan[3].bytes, (Bytes{'A', 'B', 0}));
    EXPECT_EQ(plan[4].address, 0x202Cu);
    ASSERT_EQ(plan[4].bytes.size(), 68u);
    EXPECT_EQ(plan[4].bytes[0], 32);
    // values[16] is the last of the 17 words, so -1 fills the final four bytes of the block.
    EXPECT_EQ(Bytes(plan[4].bytes.end() - 4, plan[4].bytes.end()), Words({0xFFFFFFFF}));
    EXPECT_EQ(plan[5].address, 0x20ACu);
    EXPECT_EQ(plan[5].bytes, Words({0x1000}));

    node.count.reset();
    // Without a count, only the count write is dropped. The other five writes keep their order.
    EXPECT_EQ(NodeWrites(0x2000, node).size(), 5u) << "a skill node has no count";
}

TEST(ListNodes, TheNextFreeSlotLiesAboveTheFloorAndEveryNode) {
    // With no nodes, the slot is the floor plus the step: 0x10041230 + 0x100 = 0x10041330.
    EXPECT_EQ(NextFreeSlot(0x10041230, 0x100, {}), 0x10041330u);
    // 0x02000000 lies below the floor and is ignored. The highest node, 0x10041430, plus 0x100
    // gives 0x10041530, whatever order the nodes come in.
    EXPECT_EQ(NextFreeSlot(0x10041230, 0x100, {0x02000000, 0x10041430, 0x10041330}), 0x10041530u);
}

} // namespace
} // namespace kelvane
