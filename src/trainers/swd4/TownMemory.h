#pragma once

// The 天书's town as the game holds it: the product lists of its shops and
// workshops, and the list of its buildings. The game rewrites both while it
// runs, so what is read is checked before it is used: a walk is bounded and
// stops where a pointer leaves the game's data, and a product list is used
// only while its count is one a building can have.

#include "base/Types.h"
#include "memory/GameSession.h"
#include "trainers/swd4/Edition.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace kelvane::swd4 {

// A pointer into the game's data lies above its image base (compared as a
// signed 32-bit value, as the game's own words are).
inline bool IsDataPointer(std::int32_t value) {
    return value > 0x400000;
}

// A product block: a signed 16-bit count at +0x04, then that many signed
// 16-bit item codes, 0 marking an empty slot. The game's lists hold a few
// dozen products at most; a count beyond this bound is a block the trainer
// does not understand (or memory that is no block), and with it a table's
// blocks never reach more than 406 bytes a block beyond the table's start.
inline constexpr int kMaxProductSlots = 200;
inline constexpr std::uint32_t kProductCount = 0x04;
inline constexpr std::uint32_t kFirstProduct = 0x06;

struct ProductBlock {
    Address address = 0;
    std::vector<std::int32_t> codes; // one a slot

    Address Slot(int slot) const { return address + kFirstProduct + 2 * static_cast<std::uint32_t>(slot); }
};

// The block at `place` of the product tables whose pointers start at
// `tables`; nothing when the table pointer names no data, a count on the way
// is out of bounds, or a read fails.
std::optional<ProductBlock> ReadProductBlock(const GameSession& game, Address tables, ProductPlace place);

// The codes once the given slots are removed: those after each move up, and
// the freed slots at the end hold 0.
std::vector<std::int32_t> WithoutSlots(const std::vector<std::int32_t>& codes, const std::vector<int>& slots);

// The first slot holding 0, if any.
std::optional<int> FirstEmptySlot(const std::vector<std::int32_t>& codes);

// Writes the slots whose code differs from what the block holds, and those
// between them, in one write; false when it failed (the block is as it was).
bool WriteProducts(const GameSession& game, const ProductBlock& block,
                   const std::vector<std::int32_t>& codes);

// A building node's fields that both games keep in the same place.
namespace building {
inline constexpr std::uint32_t kNumber = 0x000;         // 编号
inline constexpr std::uint32_t kItem = 0x0A8;           // the item code that names the building
inline constexpr std::uint32_t kFirstStaff = 0x130;     // + 4k: two signed 32-bit 人数
inline constexpr std::uint32_t kFirstResident = 0x138;  // + 4k: living-table code
inline constexpr std::uint32_t kFirstWorkPlace = 0x13A; // + 4k: a building's 编号, 0 for none
inline constexpr std::int32_t kMaxStaff = 10;
} // namespace building
inline constexpr std::size_t kMaxBuildings = 1000;

// The magic practice hall (仙术道场): the magic being trained, its two
// experience values and the state word, all signed 16-bit.
namespace practice {
inline constexpr std::uint32_t kMagic = 0x04;
inline constexpr std::uint32_t kFirstExperience = 0x06; // + 2k: 经验1, 经验2
inline constexpr std::uint32_t kState = 0x0C;
} // namespace practice

// The building nodes in list order: at most maxNodes, ending at a pointer
// that names no data, a node that cannot be read, or a node met again.
std::vector<Address> BuildingNodes(const GameSession& game, Address holder, const TownLayout& town,
                                   std::size_t maxNodes = kMaxBuildings);

// The building at a 0-based position of the list, if the list reaches it.
std::optional<Address> BuildingAt(const GameSession& game, Address holder, const TownLayout& town,
                                  int position);

} // namespace kelvane::swd4
