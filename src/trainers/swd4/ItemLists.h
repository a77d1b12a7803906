#pragma once

// The game's lists of the "物品●法术" tab: where each mode's list starts, how
// its nodes read, and the bytes of a node the trainer builds in the free
// area. Both games of the engine lay their nodes out alike up to the
// record's words; the node's size, its next pointer and the mark a new node
// carries come from the edition.

#include "base/Types.h"
#include "memory/GameSession.h"
#include "trainers/GameList.h"
#include "trainers/RecordTable.h"
#include "trainers/swd4/Swd4Session.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kelvane::swd4 {

// The modes of the tab's mode box, in its order.
enum ItemMode {
    kOwnedMode,      // 所有物品, to look at
    kCurrentMode,    // the second item list, to look at
    kAddMode,        // 所有物品, to add items and creatures to
    kFirstMagicMode, // + character: that character's magic
    kTreasureMode = kFirstMagicMode + kCharacters,
};

// Beyond it a list is taken as broken: a walk stops there.
inline constexpr std::size_t kMaxListNodes = 1000;

// Where a node keeps what the tab shows.
inline constexpr std::uint32_t kNodeFirstCount = 0x06;  // "整理"
inline constexpr std::uint32_t kNodeSecondCount = 0x08; // "未整理"
inline constexpr std::uint32_t kNodeName = 0x0C;
inline constexpr std::uint32_t kNodeRecordValues = 0x30;
inline constexpr std::uint32_t kTreasureCode = 0x0C;

ListShape ItemListShape(const Edition& edition);
ListShape TreasureListShape(const Edition& edition);

// Whether the trainer reads the list of a mode at all.
bool ListIsRead(const Edition& edition, int mode);

// The list head of a mode from 0 to 5: the word that holds the first node.
Address ListHead(const Session& session, int mode);
// The 法宝 list's head: a word in the object the holder names.
Address TreasureHead(const Session& session);

// A node of an item or magic list as the game holds it, name in GBK.
struct NodeView {
    std::int32_t code = 0;
    std::int32_t firstCount = 0;
    std::int32_t secondCount = 0;
    std::string name;
    RecordValues<kSwd4RecordValues> values{};
};
// Nothing when the node cannot be read.
std::optional<NodeView> ReadNode(const GameSession& game, Address node);

// A record's name as a node holds it (in GBK): fitted to the name field.
std::string NodeNameOf(const std::string& name);

// A new node with the two counts: zero-filled, then the code (as 32 bits),
// the counts, the name fitted to the name field and in BIG5, the record's
// words from the second on (the first word stays 0, as the game builds its
// own nodes) and the edition's mark. Its next pointer is 0: the node ends
// the list it joins.
Bytes NodeImage(const Edition& edition, std::int32_t code, const std::string& name,
                const RecordValues<kSwd4RecordValues>& values, std::int32_t firstCount,
                std::int32_t secondCount);

// Where the next node of nodeSize bytes goes in an area: past the highest
// of the given nodes that lies in the area, or at its start when none does;
// nothing when the node would not fit in the area. Only a place above every
// node of the trainer's own is taken, so that none is written twice.
std::optional<Address> SlotPastHighest(Address area, std::uint32_t areaSize, std::uint32_t nodeSize,
                                       const std::vector<Address>& nodes);

// The next list node's place in the free area.
std::optional<Address> FreeNode(const Edition& edition, const std::vector<Address>& nodes);

} // namespace kelvane::swd4
