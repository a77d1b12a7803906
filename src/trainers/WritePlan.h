#pragma once

// Changes to a game's memory described as the writes that make them, so that
// their bytes can be checked before anything reaches a game, and so that the
// write that makes the game see a change (the link to a new list node) comes
// last: the game walks its lists while the trainer writes, and must never
// reach a node that is not finished yet.

#include "base/Types.h"
#include "memory/GameSession.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kelvane {

struct MemoryWrite {
    Address address = 0;
    Bytes bytes;
};
using WritePlan = std::vector<MemoryWrite>;

Bytes Int32Bytes(std::int32_t value);
Bytes Int16Bytes(std::int32_t value); // the low 16 bits

// The writes in order, up to the first that fails; false when one failed.
bool ApplyWrites(const GameSession& game, const WritePlan& plan);

// Said when a node could not be written whole, and so was not linked.
inline const std::string kNodeNotWritten = "没能写入游戏内存，没有添加";

} // namespace kelvane
