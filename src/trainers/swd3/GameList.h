#pragma once

// The SWD3-engine games keep what the party owns, and each character's
// skills, as singly linked lists in their own memory: a node's first word is
// the next node's address. The game rewrites these lists while it runs, so a
// walk may meet a half-written list; every walk here is bounded and stops at
// a node it has already visited, so a cycle never holds up the window.

#include "launcher/GameSession.h"
#include "system/Types.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace kelvane {

// Node addresses lie above the game's image base; a next pointer that is not
// above it (compared as signed 32-bit) ends the list.
inline constexpr std::int32_t kListEnd = 0x400000;

inline bool IsNodeAddress(std::int32_t value) {
    return value > kListEnd;
}

struct ListWalk {
    std::vector<Address> nodes; // in list order
    // The walk reached the list's end: not cut short by its bound or by a
    // node met twice. Only a complete list may be extended.
    bool complete = false;
};

// Follows the list whose first node is `first` for at most maxNodes nodes.
ListWalk WalkList(const GameSession& game, std::int32_t first, std::size_t maxNodes);
// The same from a head: the word at `head` holds the first node's address.
ListWalk WalkListFrom(const GameSession& game, Address head, std::size_t maxNodes);

// The number of nodes, or nullopt when the list does not end within maxNodes.
std::optional<int> CountNodes(const GameSession& game, Address head, std::size_t maxNodes);

// The node at a 0-based position of the list, if the list reaches it.
std::optional<Address> NodeAt(const GameSession& game, Address head, int position);

} // namespace kelvane
