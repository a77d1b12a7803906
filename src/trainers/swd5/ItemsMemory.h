#pragma once

// How the game keeps what the "物品●技能" tab works on: the inventory as a
// vector of pointers to item objects, a battle's spoils as a vector of
// (code, count) entries, a character's skills as a count and the codes
// after it. The game rewrites them while it runs and the trainer reads them
// from outside, so a vector may read as corrupt: a count is refused when a
// vector's end lies before its begin, and capped, so that a corrupt vector
// never holds up the window.

#include "base/Types.h"
#include "memory/GameSession.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace kelvane::swd5 {

// An item object of the inventory.
inline constexpr std::uint32_t kItemCount = 0x04;
inline constexpr std::uint32_t kItemCode = 0x0C;
inline constexpr std::uint32_t kItemName = 0x10;
// More item objects than the game has items: an inventory that reads as
// longer is corrupt, and only this many are read.
inline constexpr std::uint32_t kMostInventoryItems = 1000;

// The spoils list: begin, end and the end of the reserved room, then the
// battle's rewards further on.
inline constexpr std::uint32_t kSpoilsExperience = 0x34;
inline constexpr std::uint32_t kSpoilsMoney = 0x38;
inline constexpr std::uint32_t kSpoilsEntrySize = 8;

// The inventory's item objects in order; none when its vector is corrupt or
// its pointers cannot be read.
std::vector<Address> InventoryObjects(const GameSession& game, Address vector);

struct SpoilsEntry {
    std::int32_t code = 0;
    std::int32_t count = 0;
    bool operator==(const SpoilsEntry&) const = default;
};

// The spoils while they lie in the trainer's area.
struct OwnedSpoils {
    std::vector<SpoilsEntry> entries;
    // How many entries the list may hold: as far as its reserved room
    // reaches, at most the area's capacity.
    int room = 0;
};

// The three words that hand the battle's spoils list to the trainer's area:
// empty, with room for `capacity` entries. The reserved end covers exactly
// the area, so the game's own appends stay inside it and the list's end
// never passes its reserved end.
Bytes TakeOverBytes(Address area, int capacity);

// Nothing when the list no longer begins at the area (the battle ended and
// the game made a new list, say) or reads as corrupt: an end before the
// begin, past the reserved end or inside an entry, or more entries than the
// area holds.
std::optional<OwnedSpoils> ReadOwnedSpoils(const GameSession& game, Address vector, Address area,
                                           int capacity);

// The entries as the list holds them, one after the other.
Bytes EntryBytes(const std::vector<SpoilsEntry>& entries);

// A character's skills: the count as the game holds it and the codes of the
// slots it covers, read no further than the last slot. A list that cannot
// be read has the count -1 and no codes.
struct SkillSlots {
    std::int32_t count = -1;
    std::vector<std::int32_t> codes;
    // A count within the slots: one a skill can be added at or removed from.
    bool CountIsSound(int maxSkills) const { return count >= 0 && count <= maxSkills; }
};
SkillSlots ReadSkillSlots(const GameSession& game, Address skillRecord, int maxSkills);

// Where a skill list keeps slot `slot` (0-based).
inline Address SkillSlot(Address skillRecord, int slot) {
    return skillRecord + 4 * (static_cast<Address>(slot) + 1);
}

} // namespace kelvane::swd5
