/*
 * Reads the game's item table, creature vector and magic-item list out of raw little-endian bytes,
 * checks whether what was read hangs together, and builds the bytes the trainer writes back. Each
 * reader makes one ReadBytes transfer and yields nothing when fewer bytes come back. IsWhole,
 * IsWholeCreatureVector and WholeMagicNodes decide whether a container may be grown, while the
 * Shown counts only cap how many rows a grid displays. Writers pack a header or node into one
 * buffer so it goes into the game in a single write.
 */
#include "trainers/swdcf/GameRecords.h"

#include "trainers/WritePlan.h"
#include "trainers/swdcf/RecordImages.h"

#include <algorithm>
#include <string>

namespace kelvane::swdcf {

namespace {

constexpr std::uint32_t kVectorHeaderSize = 12;
// The table is read up to and including its 4-byte count at 0x24, so 0x28 = 40 bytes.
constexpr std::uint32_t kItemTableSize = item::kCountField + 4;

VectorHeader VectorAt(const Bytes& bytes) {
    return {Unsigned32At(bytes, 0), Unsigned32At(bytes, 4), Unsigned32At(bytes, 8)};
}

bool InOrder(const VectorHeader& vector) {
    return vector.begin <= vector.end && vector.end <= vector.reservedEnd;
}

// The pointers between the array's begin and its end.
std::uint32_t PointerCount(const ItemTable& table) {
    const VectorHeader& v = table.vector;
    // A reversed pair gives zero rather than a wrapped, huge count; begin 0x1000, end 0x1010 gives
    // 4, and a tail short of 4 bytes is dropped.
    return v.begin <= v.end ? (v.end - v.begin) / 4 : 0;
}

} // namespace

std::uint32_t Unsigned32At(const Bytes& bytes, std::size_t at) {
    // The four bytes at `at` must exist, so callers check the size first; bytes 78 56 34 12 give
    // 0x12345678.
    return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

std::int32_t Int32At(const Bytes& bytes, std::size_t at) {
    return static_cast<std::int32_t>(Unsigned32At(bytes, at));
}

std::int16_t Int16At(const Bytes& bytes, std::size_t at) {
    return static_cast<std::int16_t>(bytes[at] | bytes[at + 1] << 8);
}

std::string TextAt(const Bytes& bytes, std::size_t at) {
    // An `at` past the end is clamped to it and yields an empty string; with no zero byte the text
    // runs to the end of the bytes.
    const auto start = bytes.begin() + static_cast<std::ptrdiff_t>(std::min(at, bytes.size()));
    return std::string(start, std::find(start, bytes.end(), std::uint8_t{0}));
}

Bytes AddressBytes(Address address) {
    return Int32Bytes(static_cast<std::int32_t>(address));
}

std::optional<ItemTable> ReadItemTable(const GameSession& game, Address table) {
    const Bytes bytes = game.ReadBytes(table, kItemTableSize);
    if (bytes.size() != kItemTableSize)
        return std::nullopt;
    return ItemTable{VectorAt(bytes), Int32At(bytes, item::kCountField)};
}

std::optional<VectorHeader> ReadVectorHeader(const GameSession& game, Address vector) {
    const Bytes bytes = game.ReadBytes(vector, kVectorHeaderSize);
    if (bytes.size() != kVectorHeaderSize)
        return std::nullopt;
    return VectorAt(bytes);
}

bool IsWhole(const ItemTable& table) {
    const VectorHeader& v = table.vector;
    // When end precedes begin the difference wraps, but InOrder then fails first and the later
    // tests are never evaluated.
    const std::uint32_t used = v.end - v.begin;
    return InOrder(v) && used % 4 == 0 && table.count >= 0 &&
           used / 4 == static_cast<std::uint32_t>(table.count) &&
           table.count <= static_cast<std::int32_t>(kMaxRecords);
}

bool IsWholeCreatureVector(const VectorHeader& vector) {
    const std::uint32_t used = vector.end - vector.begin;
    return InOrder(vector) && used % kCreatureRecordSize == 0 && used / kCreatureRecordSize <= kMaxRecords;
}

std::uint32_t ShownItemCount(const ItemTable& table) {
    // The result is the smaller of the capped count and the pointers present: count 10 with 6
    // pointers gives 6, and count -3 gives 0.
    return std::min(static_cast<std::uint32_t>(std::clamp(table.count, 0, static_cast<std::int32_t>(kMaxRecords))),
                    PointerCount(table));
}

std::uint32_t ShownCreatureCount(const VectorHeader& vector) {
    if (vector.end < vector.begin)
        return 0;
    return std::min<std::uint32_t>((vector.end - vector.begin) / kCreatureRecordSize, kMaxRecords);
}

std::optional<std::vector<Address>> ReadItemPointers(const GameSession& game, const ItemTable& table,
                                                     std::uint32_t count) {
    // A count of zero returns an empty vector without reading, which is a success, not nothing.
    count = std::min(count, PointerCount(table));
    if (count == 0)
        return std::vector<Address>();
    const Bytes bytes = game.ReadBytes(table.vector.begin, 4 * count);
    if (bytes.size() != 4 * count)
        return std::nullopt;
    std::vector<Address> pointers(count);
    for (std::uint32_t index = 0; index < count; ++index)
        pointers[index] = Unsigned32At(bytes, 4 * index);
    return pointers;
}

std::vector<Address> WalkMagicNodes(const GameSession& game, Address head, std::uint32_t count) {
    std::vector<Address> nodes;
    Address node = head;
    while (nodes.size() < count) {
        const Bytes next = game.ReadBytes(node + magic::kNext, 4);
        // The head holds no entry and is never listed: the walk stops when a link comes back to it
        // or when a link cannot be read.
        if (next.size() != 4 || Unsigned32At(next, 0) == head)
            break;
        node = Unsigned32At(next, 0);
        nodes.push_back(node);
    }
    return nodes;
}

std::optional<MagicList> ReadMagicList(const GameSession& game, Address list) {
    const Bytes bytes = game.ReadBytes(list, 8);
    if (bytes.size() != 8)
        return std::nullopt;
    return MagicList{Unsigned32At(bytes, 0), Int32At(bytes, 4)};
}

std::optional<std::vector<Address>> WholeMagicNodes(const GameSession& game, const MagicList& list) {
    if (list.count < 0 || list.count > static_cast<std::int32_t>(kMaxRecords))
        return std::nullopt;
    const auto count = static_cast<std::uint32_t>(list.count);
    std::vector<Address> nodes = WalkMagicNodes(game, list.head, count);
    // With no entries, the head must link to itself both forward and back.
    const Address last = nodes.empty() ? list.head : nodes.back();
    const Bytes lastLinks = game.ReadBytes(last, 8);
    const Bytes headLinks = game.ReadBytes(list.head, 8);
    if (nodes.size() != count || lastLinks.size() != 8 || headLinks.size() != 8 ||
        Unsigned32At(lastLinks, magic::kNext) != list.head ||
        Unsigned32At(headLinks, magic::kPrevious) != last)
        return std::nullopt;
    return nodes;
}

bool WriteVectorHeader(const GameSession& game, Address vector, Address begin, Address end) {
    // Setting reservedEnd to end leaves the vector with no spare room.
    return WriteVectorHeader(game, vector, VectorHeader{begin, end, end});
}

bool WriteVectorHeader(const GameSession& game, Address vector, const VectorHeader& header) {
    Bytes bytes = AddressBytes(header.begin);
    // The words follow begin, end, reservedEnd, the same offsets 0, 4 and 8 that VectorAt reads.
    for (const Address word : {header.end, header.reservedEnd}) {
        const Bytes wordBytes = AddressBytes(word);
        bytes.insert(bytes.end(), wordBytes.begin(), wordBytes.end());
    }
    return game.WriteBytes(vector, bytes);
}

Bytes MagicNodeImage(Address node, Address next, Address previous, const Bytes& record) {
    // The image is zero-filled, and the record must fit in the 48 bytes from kNodeRecord to
    // kNodeSize.
    Bytes image(magic::kNodeSize);
    const auto put = [&](std::uint32_t at, const Bytes& bytes) {
        std::copy(bytes.begin(), bytes.end(), image.begin() + static_cast<std::ptrdiff_t>(at));
    };
    put(magic::kNext, AddressBytes(next));
    put(magic::kPrevious, AddressBytes(previous));
    // The record pointer aims inside the node itself, at its own copy of the record, so the node
    // and its record live in one block.
    put(magic::kRecord, AddressBytes(node + magic::kNodeRecord));
    put(magic::kNodeRecord, record);
    return image;
}

} // namespace kelvane::swdcf
