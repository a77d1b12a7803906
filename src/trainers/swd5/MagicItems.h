#pragma once

// The magic items of 轩辕剑外传：汉之云 as the game links them: a list of
// nodes whose + 4 leads on and whose + 8 points to a magic record (code,
// then the 16-bit level at + 8 and experience at + 0x0A). The trainer shows
// the first thirteen nodes from the head; a node without a magic item's
// code, the head among them, is a row "未得到法宝".

#include "base/Types.h"
#include "launcher/TableText.h"
#include "memory/GameSession.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kelvane::swd5 {

inline constexpr int kMagicItemRows = 13;
inline constexpr std::int32_t kFirstMagicItem = 5051;
inline constexpr std::int32_t kLastMagicItem = 5063;
inline constexpr std::uint32_t kMagicLevel = 0x08;
inline constexpr std::uint32_t kMagicExperience = 0x0A;
// The game's records lie above its image base; a row pointing lower shows
// nothing to edit.
inline constexpr Address kLowestMagicRecord = 0x400000;

struct MagicItemRow {
    Address record = 0; // 0: no magic item on this node
    std::int32_t code = 0;
    std::string name; // "未得到法宝" on a row without one
    std::int32_t level = 0;
    std::int32_t experience = 0;
};

// Always thirteen rows; where a node cannot be read, it and those after it
// are rows without a magic item.
std::vector<MagicItemRow> ReadMagicItems(const GameSession& game, Address headPointer,
                                         const std::vector<CodeEntry>& names);

enum class MagicStat { Level, Experience };

// Writes the stat into the row's record while it still holds the magic item
// the row was read from; false when it does not (or holds none).
bool WriteMagicStat(const GameSession& game, const MagicItemRow& row, MagicStat stat, std::int32_t value);

} // namespace kelvane::swd5
