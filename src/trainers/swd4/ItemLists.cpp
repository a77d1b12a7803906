/*
 * Reads and builds the nodes of the game's item, magic and 法宝 lists. ListHead and TreasureHead
 * give where a mode's walk starts. The two shapes give the offset of the next pointer and the
 * lowest node address a walk accepts. ReadNode decodes one node's bytes, read little-endian.
 * NodeImage lays out a new node as it will lie in memory, and FreeNode finds the place in the free
 * area to write it.
 */
#include "trainers/swd4/ItemLists.h"

#include "text/ChineseText.h"
#include "trainers/WritePlan.h"
#include "trainers/swd4/Swd4Tables.h"

#include <algorithm>

namespace kelvane::swd4 {

namespace {

// The 法宝 list's own bound: its nodes may lie lower than other lists'.
constexpr std::int32_t kLowestTreasureNode = 0x40000;

// The read covers the node's head up to the record words, then 4 bytes for each record word.
constexpr std::uint32_t kNodeReadBytes = kNodeRecordValues + 4 * kSwd4RecordValues;

std::int32_t Int16At(const Bytes& bytes, std::size_t at) {
    // The cast to int16_t sign-extends, so the bytes FF FF read as -1.
    return static_cast<std::int16_t>(bytes[at] | bytes[at + 1] << 8);
}

std::int32_t Int32At(const Bytes& bytes, std::size_t at) {
    return static_cast<std::int32_t>(
        static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
        static_cast<std::uint32_t>(bytes[at + 2]) << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24);
}

void Put(Bytes& image, std::uint32_t at, const Bytes& bytes) {
    // The caller must keep at + bytes.size() within image.size(), because nothing here checks it.
    std::copy(bytes.begin(), bytes.end(), image.begin() + static_cast<std::ptrdiff_t>(at));
}

} // namespace

ListShape ItemListShape(const Edition& edition) {
    return {edition.listNodes.next, kListEnd + 1};
}

ListShape TreasureListShape(const Edition& edition) {
    return {edition.treasures.next, kLowestTreasureNode};
}

bool ListIsRead(const Edition& edition, int mode) {
    // kCurrentMode is the only mode that can go unread.
    return mode != kCurrentMode || edition.secondItemList;
}

Address ListHead(const Session& session, int mode) {
    switch (mode) {
    case kOwnedMode:
    case kAddMode:
        // The owned and add modes share the 所有物品 head.
        return session.addresses[kOwnedItems];
    case kCurrentMode:
        return session.addresses[kCurrentItems];
    default:
        break;
    }
    // Character c's magic head lies c record strides past the first one. For example,
    // kFirstMagicMode + 2 gives the first head + 2 * recordStride.
    return session.addresses[kMagicLists] +
           session.edition.recordStride * static_cast<std::uint32_t>(mode - kFirstMagicMode);
}

Address TreasureHead(const Session& session) {
    // The holder's word is read as an address, and the head lies `next` bytes into the object it
    // names.
    return static_cast<Address>(session.game.ReadInt32(session.addresses[kTreasureHolder])) +
           session.edition.treasures.next;
}

std::optional<NodeView> ReadNode(const GameSession& game, Address node) {
    const Bytes bytes = game.ReadBytes(node, kNodeReadBytes);
    // A short read yields nothing rather than a node built from partial bytes.
    if (bytes.size() != kNodeReadBytes)
        return std::nullopt;
    NodeView view;
    view.code = Int16At(bytes, 0);
    view.firstCount = Int16At(bytes, kNodeFirstCount);
    view.secondCount = Int16At(bytes, kNodeSecondCount);
    const auto nameStart = bytes.begin() + kNodeName;
    // The name ends at its first zero byte, or at the record words when there is none.
    const auto nameEnd = std::find(nameStart, bytes.begin() + kNodeRecordValues, std::uint8_t{0});
    view.name = ConvertChineseText(std::string(nameStart, nameEnd), ChineseConversion::Big5ToSimplifiedGbk);
    for (std::size_t word = 0; word < kSwd4RecordValues; ++word)
        view.values[word] = Int32At(bytes, kNodeRecordValues + 4 * word);
    return view;
}

std::string NodeNameOf(const std::string& name) {
    return FittedName(name, kNodeNameBytes);
}

Bytes NodeImage(const Edition& edition, std::int32_t code, const std::string& name,
                const RecordValues<kSwd4RecordValues>& values, std::int32_t firstCount,
                std::int32_t secondCount) {
    const ListNodeLayout& layout = edition.listNodes;
    Bytes image(layout.size, 0);
    // The code is written as 32 bits, while ReadNode reads only its low 16.
    Put(image, 0, Int32Bytes(code));
    Put(image, kNodeFirstCount, Int16Bytes(firstCount));
    Put(image, kNodeSecondCount, Int16Bytes(secondCount));
    std::string big5 = ConvertChineseText(NodeNameOf(name), ChineseConversion::GbkToBig5);
    // Conversion can change the name's length, so it is cut back to the name field and cannot run
    // into the fields after it.
    big5.resize(std::min(big5.size(), kNodeNameBytes));
    Put(image, kNodeName, Bytes(big5.begin(), big5.end()));
    for (std::size_t word = 1; word < kSwd4RecordValues; ++word)
        Put(image, kNodeRecordValues + 4 * static_cast<std::uint32_t>(word), Int32Bytes(values[word]));
    // The mark is written last, so it wins over anything already placed at markOffset.
    Put(image, layout.markOffset, Bytes(layout.mark.begin(), layout.mark.end()));
    return image;
}

std::optional<Address> SlotPastHighest(Address area, std::uint32_t areaSize, std::uint32_t nodeSize,
                                       const std::vector<Address>& nodes) {
    // The arithmetic is 64-bit, so start + areaSize and slot + nodeSize cannot wrap the way a
    // 32-bit Address could.
    const std::uint64_t start = area;
    const std::uint64_t end = start + areaSize;
    std::uint64_t slot = start;
    for (Address node : nodes) {
        // Nodes outside the area are ignored, and gaps below the highest node are never reused.
        // For example, with an area at 0x1000 of 0x100 bytes and a node size of 0x30, nodes at
        // 0x1000 and 0x1030 give a slot at 0x1060, and 0x1060 + 0x30 = 0x1090 still fits below
        // 0x1100.
        if (node >= start && node < end)
            slot = std::max(slot, std::uint64_t{node} + nodeSize);
    }
    if (slot + nodeSize > end)
        return std::nullopt;
    return static_cast<Address>(slot);
}

std::optional<Address> FreeNode(const Edition& edition, const std::vector<Address>& nodes) {
    return SlotPastHighest(edition.freeArea, edition.freeAreaSize, edition.listNodes.size, nodes);
}

} // namespace kelvane::swd4
