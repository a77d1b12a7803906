/*
 * Describes a new list node, and for item lists its debug-heap blocks, as WritePlans of address
 * and byte runs, and picks the spare-memory slot the node goes into. NodeWrites lays out the
 * node's own fields. HeapBlockWrites builds a one-byte block and the node's block in front of the
 * slot and chains them after the previous block. SlotInArea puts the next node one stride past the
 * highest node already in the area and refuses a slot beyond it.
 */
#include "trainers/swd3/ListNodes.h"

#include <algorithm>

namespace kelvane {

namespace {

constexpr std::uint32_t kBlockHeaderSize = 0x20;
constexpr std::int32_t kSmallBlockSize = 1;
constexpr std::int32_t kNodeBlockSize = 0xB0;
// The small block's one data byte 00, then the debug heap's guard bytes.
constexpr std::uint32_t kSmallBlockDataAndGuard = 0xFDFDFD00;
constexpr std::uint32_t kGuard = 0xFDFDFDFD;

std::int32_t Signed(std::uint32_t value) {
    return static_cast<std::int32_t>(value);
}

} // namespace

WritePlan NodeWrites(Address slot, const NodeContents& node) {
    WritePlan plan;
    // The next word 0 makes the new node the list's end.
    plan.push_back({slot, Int32Bytes(0)});
    plan.push_back({slot + kNodeCode, Int32Bytes(node.code)});
    if (node.count)
        plan.push_back({slot + node.countOffset, Int16Bytes(*node.count)});
    Bytes name(node.big5Name.begin(), node.big5Name.end());
    name.push_back(0);
    plan.push_back({slot + kNodeName, std::move(name)});
    Bytes values;
    // The record values go back to back as 32-bit words from kNodeRecordValues.
    for (std::int32_t value : node.values) {
        const Bytes bytes = Int32Bytes(value);
        values.insert(values.end(), bytes.begin(), bytes.end());
    }
    plan.push_back({slot + kNodeRecordValues, std::move(values)});
    plan.push_back({slot + node.namePointerOffset, Int32Bytes(Signed(node.namePointer))});
    return plan;
}

// Block header words: next block, previous block, two unused words, data
// size, three unused words; then the data, followed by guard bytes.
WritePlan HeapBlockWrites(Address slot, const HeapBlockLink& link) {
    // The small block's 0x20-byte header and its 0x10 bytes of data and guard end exactly at the
    // node's header at slot - 0x20.
    const Address smallHeader = slot - 0x50;
    const Address nodeHeader = slot - kBlockHeaderSize;
    const auto header = [](Address next, Address previous, std::int32_t size) {
        Bytes bytes;
        for (std::int32_t word : {Signed(next), Signed(previous), 0, 0, size, 0, 0, 0}) {
            const Bytes b = Int32Bytes(word);
            bytes.insert(bytes.end(), b.begin(), b.end());
        }
        return bytes;
    };
    WritePlan plan;
    // The small block points back at the old last block and on to the node's header, so the chain
    // runs previous, small, node.
    Bytes small = header(nodeHeader, link.previousHeader, kSmallBlockSize);
    for (std::int32_t word : {Signed(kSmallBlockDataAndGuard), 0, 0, 0}) {
        const Bytes b = Int32Bytes(word);
        small.insert(small.end(), b.begin(), b.end());
    }
    plan.push_back({smallHeader, std::move(small)});
    // The node's block takes over the previous header's old next word and points back at the small
    // block.
    Bytes node = header(static_cast<Address>(link.previousHeaderNext), smallHeader, kNodeBlockSize);
    // The header's eighth word gives way to the guard pattern, so the run stays 0x20 bytes.
    node.resize(node.size() - 4);
    const Bytes guard = Int32Bytes(Signed(kGuard));
    node.insert(node.end(), guard.begin(), guard.end());
    plan.push_back({nodeHeader, std::move(node)});
    // The previous header's next word is repointed at the small block only when that header is a
    // real block.
    if (link.updatePrevious)
        plan.push_back({link.previousHeader, Int32Bytes(Signed(smallHeader))});
    return plan;
}

// Starting from the floor means an empty list gives floor + stride. With floor 0x1000, nodes
// 0x1100 and 0x1040 and stride 0x40, the result is 0x1140.
Address NextFreeSlot(Address floor, std::uint32_t stride, const std::vector<Address>& nodes) {
    Address highest = floor;
    for (Address node : nodes)
        highest = std::max(highest, node);
    return highest + stride;
}

std::optional<Address> SlotInArea(const SlotRule& rule, Address base, const std::vector<Address>& nodes,
                                  Address remembered) {
    // A remembered slot of 0 counts as none and falls back to a fresh search from base -
    // floorBelow.
    const Address slot = rule.remembered && remembered != 0
                             ? remembered
                             : NextFreeSlot(base - rule.floorBelow, rule.stride, nodes);
    // With base 0x2000 and lastSlot 0x100, the slot 0x2100 passes and 0x2140 is refused. The test
    // slot < base comes first, so the unsigned subtraction cannot wrap.
    if (slot < base || slot - base > rule.lastSlot)
        return std::nullopt;
    return slot;
}

} // namespace kelvane
