#pragma once

// The creatures living in the 天书, as the side story keeps them: a doubly
// linked list of small nodes, each naming a living-table row by its code.
// The trainer adds creatures by building nodes in an area of the game's
// memory it keeps for them and linking each after the list's last node.

#include "base/Types.h"
#include "memory/GameSession.h"
#include "trainers/GameList.h"
#include "trainers/WritePlan.h"
#include "trainers/swd4/Edition.h"

#include <cstddef>
#include <cstdint>
#include <optional>

namespace kelvane::swd4 {

namespace creature {
inline constexpr std::uint32_t kSize = 0x30;
inline constexpr std::uint32_t kCode = 0x00;     // signed 16-bit living-table code
inline constexpr std::uint32_t kPrevious = 0x24; // the node before, as the game links them
inline constexpr std::uint32_t kNext = 0x28;     // 0 at the end
} // namespace creature

// The tab lists at most this many; a walk that adds one goes further, to
// find the list's real end and every node of the trainer's own.
inline constexpr std::size_t kMaxListedCreatures = 1001;
inline constexpr std::size_t kMaxCreatureWalk = 10000;

// The creature list from the head word that holds its first node.
ListWalk WalkCreatures(const GameSession& game, Address head, std::size_t maxNodes);

// Where the next creature node goes in the edition's creature area.
std::optional<Address> FreeCreatureNode(const Edition& edition, const ListWalk& creatures);

// A new node at `node` holding the code, linked after `last`: the node's
// fields first, the link that lets the game reach it last.
WritePlan CreatureAddition(Address node, std::int32_t code, Address last);

} // namespace kelvane::swd4
