#pragma once

// New list nodes, built by the trainer in spare game memory (a slot) and
// linked at the end of a game list, each described as a WritePlan.

#include "base/Types.h"
#include "trainers/RecordTable.h"
#include "trainers/WritePlan.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kelvane {

// Where a node keeps its fields.
inline constexpr std::uint32_t kNodeCode = 0x04;
inline constexpr std::uint32_t kNodeFirstValue = 0x06;  // weapons, magic items: 次数
inline constexpr std::uint32_t kNodeFirstCount = 0x08;  // items: 整理; weapons, magic items: 百分比
inline constexpr std::uint32_t kNodeSecondCount = 0x0A; // items: 未整理
inline constexpr std::uint32_t kNodeName = 0x0C;        // BIG5, zero-terminated
inline constexpr std::uint32_t kNodeNameBytes = 30;     // what the trainer writes, before the zero
inline constexpr std::uint32_t kNodeRecordValues = 0x2C;

// What a node holds. The count, for items only, goes to one of the two count
// fields; the other is left as the slot holds it.
struct NodeContents {
    std::int32_t code = 0;
    std::optional<std::int32_t> count;
    std::uint32_t countOffset = kNodeFirstCount;
    std::string big5Name; // already converted and fitted
    RecordValues<kSwd3RecordValues> values{};
    std::uint32_t namePointerOffset = 0; // where the node keeps a pointer that the game follows
    Address namePointer = 0;
};

// The node's own fields, next pointer 0 (the new end of the list).
WritePlan NodeWrites(Address slot, const NodeContents& node);

// SWD3's item nodes live in heap blocks of the game's debug heap: two 32-byte
// block headers in front of the node, a one-byte block (whose data the
// node's pointer at +0xAC names) and the node's own block, chained into the
// block list after the previous node's block. previousHeader is the header
// of the block before (the last node's address - 0x20), previousHeaderNext
// that header's first word as the game holds it; updatePrevious is false
// when the list is empty and the "previous block" is the list head, whose
// surroundings are not a block header to rewrite.
struct HeapBlockLink {
    Address previousHeader = 0;
    std::int32_t previousHeaderNext = 0;
    bool updatePrevious = true;
};
inline constexpr std::uint32_t kSmallBlockData = 0x30; // below the node: the one-byte block's data
WritePlan HeapBlockWrites(Address slot, const HeapBlockLink& link);

// The slot for the next node: past the highest of the floor and the given
// node addresses, by one stride.
Address NextFreeSlot(Address floor, std::uint32_t stride, const std::vector<Address>& nodes);

// Where new nodes go: slots `stride` apart in an area from its base. The
// next free slot is found over the nodes already there with the floor
// base - floorBelow; a slot beyond base + lastSlot is refused.
struct SlotRule {
    std::uint32_t floorBelow = 0;
    std::uint32_t stride = 0;
    std::uint32_t lastSlot = 0;
    // The next slot is remembered from add to add for the window's life;
    // otherwise it is found afresh for every node.
    bool remembered = false;
    std::string fullMessage; // empty: a full area quietly ends the add
};

// The slot a new node goes into, or nullopt when the area is full.
// `remembered` is the slot kept from the last add (0: none yet), used when
// the rule keeps one.
std::optional<Address> SlotInArea(const SlotRule& rule, Address base, const std::vector<Address>& nodes,
                                  Address remembered);

} // namespace kelvane
