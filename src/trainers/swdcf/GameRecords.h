#pragma once

// The game's three containers of records, as the SWDCF trainer reads and
// grows them:
// - the item table: a vector of pointers to 160-byte item records (begin,
//   end, end of the reserved room at +0x00, +0x04, +0x08) with the item count
//   at +0x24;
// - the creature vector: 200-byte creature records inline (begin, end, end
//   of the reserved room);
// - the magic-item list: a circular doubly linked list whose head node
//   (+0x00) holds no entry, with the entry count at +0x04; a node links
//   next (+0x00) and previous (+0x04) and points at its 48-byte record
//   (+0x08).
// Everything read from the game may be half changed or corrupt: counts are
// capped, and a container is grown only when it was read whole and its
// counts agree.

#include "base/Types.h"
#include "memory/GameSession.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace kelvane::swdcf {

// Many times the game's own catalogue of any kind of record: a count above
// it is taken for a corrupt one.
inline constexpr std::uint32_t kMaxRecords = 4096;

namespace item {
inline constexpr std::uint32_t kMarker = 0x00;      // the same in every record of one game build
inline constexpr std::uint32_t kFirstCount = 0x04;  // "整理"
inline constexpr std::uint32_t kSecondCount = 0x08; // "新品"
inline constexpr std::uint32_t kCode = 0x0C;
inline constexpr std::uint32_t kName = 0x10;
inline constexpr std::uint32_t kNameBytes = 16;    // what the trainer writes, before the zero
inline constexpr std::uint32_t kCountField = 0x24; // of the item table
} // namespace item

namespace creature {
inline constexpr std::uint32_t kCode = 0x00;
inline constexpr std::uint32_t kCount = 0x04;
inline constexpr std::uint32_t kName = 0x08;
} // namespace creature

namespace magic {
inline constexpr std::uint32_t kCode = 0x00;   // 16-bit
inline constexpr std::uint32_t kDegree = 0x06; // 16-bit recognition degree
inline constexpr std::uint32_t kLevel = 0x08;
inline constexpr std::uint32_t kExperience = 0x0C;
inline constexpr std::uint32_t kNext = 0x00; // of a node
inline constexpr std::uint32_t kPrevious = 0x04;
inline constexpr std::uint32_t kRecord = 0x08;
inline constexpr std::uint32_t kNodeSize = 0x50; // a node the trainer builds: its record at +0x20
inline constexpr std::uint32_t kNodeRecord = 0x20;
} // namespace magic

// Begin, end and end of the reserved room of a vector, as the game keeps
// them at the start of the item table and of the creature vector.
struct VectorHeader {
    Address begin = 0;
    Address end = 0;
    Address reservedEnd = 0;
    bool operator==(const VectorHeader&) const = default;
};

struct ItemTable {
    VectorHeader vector;
    std::int32_t count = 0; // +0x24
    bool operator==(const ItemTable&) const = default;
};

// One read of the whole header; nothing when it cannot be read.
std::optional<ItemTable> ReadItemTable(const GameSession& game, Address table);
std::optional<VectorHeader> ReadVectorHeader(const GameSession& game, Address vector);

// The pointer array agrees with the count and both are within the cap.
bool IsWhole(const ItemTable& table);
// The records fill the used room exactly, within the cap.
bool IsWholeCreatureVector(const VectorHeader& vector);

// The rows the grids show: the count the game gives, within the cap; for
// items no more than the pointer array holds, whatever the count says.
std::uint32_t ShownItemCount(const ItemTable& table);
std::uint32_t ShownCreatureCount(const VectorHeader& vector);

// The first `count` item-record pointers, no more than lie between the
// array's begin and end, read in one transfer; nothing when they cannot all
// be read.
std::optional<std::vector<Address>> ReadItemPointers(const GameSession& game, const ItemTable& table,
                                                     std::uint32_t count);

// The first `count` entries' nodes of the magic-item list from its head, in
// list order; the walk ends early at the head or at a node it cannot read.
std::vector<Address> WalkMagicNodes(const GameSession& game, Address head, std::uint32_t count);

struct MagicList {
    Address head = 0;
    std::int32_t count = 0;
};
std::optional<MagicList> ReadMagicList(const GameSession& game, Address list);
// The entries' nodes, only when the list is whole: `count` entries (within
// the cap), the last linking forward to the head and the head back to the
// last, so that a node can be linked in after the last.
std::optional<std::vector<Address>> WholeMagicNodes(const GameSession& game, const MagicList& list);

// Points the vector at [begin, end) with no spare room, in one write, so the
// game never sees one of the three without the others.
bool WriteVectorHeader(const GameSession& game, Address vector, Address begin, Address end);
// The three words as given, in one write: to put back a header read before.
bool WriteVectorHeader(const GameSession& game, Address vector, const VectorHeader& header);

// A magic node as the trainer builds it at `node`: linked to `next` and
// `previous`, its record pointer aimed at its own copy of the record.
Bytes MagicNodeImage(Address node, Address next, Address previous, const Bytes& record);

// Little-endian values inside bytes read from the game.
std::uint32_t Unsigned32At(const Bytes& bytes, std::size_t at);
std::int32_t Int32At(const Bytes& bytes, std::size_t at);
std::int16_t Int16At(const Bytes& bytes, std::size_t at);
// The zero-terminated text at `at`, cut at the end of the bytes.
std::string TextAt(const Bytes& bytes, std::size_t at);

Bytes AddressBytes(Address address);

} // namespace kelvane::swdcf
