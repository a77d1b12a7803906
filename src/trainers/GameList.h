#pragma once

// The games keep what the party owns, and each character's skills or magic,
// as singly linked lists in their own memory: each node holds the next
// node's address at a place of its own. The game rewrites these lists while
// it runs, so a walk may meet a half-written list; every walk here is bounded
// and stops at a node it has already visited, so a cycle never holds up the
// window.

#include "base/Types.h"
#include "memory/GameSession.h"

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

// How a game keeps one kind of list.
struct ListShape {
    std::uint32_t next = 0;                 // where a node holds the next node's address
    std::int32_t lowestNode = kListEnd + 1; // a pointer below it (compared as signed 32-bit) ends the list
};

struct ListWalk {
    std::vector<Address> nodes; // in list order
    // The walk reached the list's end: not cut short by its bound or by a
    // node met twice. Only a complete list may be extended.
    bool complete = false;
    // A pointer could not be read, and the walk took that as the list's end:
    // complete, but whether the list really ends there is not known.
    bool readFailed = false;

    bool ReachedRealEnd() const { return complete && !readFailed; }
};

// Follows the list whose first node is `first` for at most maxNodes nodes.
ListWalk WalkList(const GameSession& game, std::int32_t first, std::size_t maxNodes,
                  const ListShape& shape = {});
// The same from a head: the word at `head` holds the first node's address.
ListWalk WalkListFrom(const GameSession& game, Address head, std::size_t maxNodes,
                      const ListShape& shape = {});

// The number of nodes, or nullopt when the list does not end within maxNodes.
std::optional<int> CountNodes(const GameSession& game, Address head, std::size_t maxNodes,
                              const ListShape& shape = {});

// The node at a 0-based position of the list, if the list reaches it.
std::optional<Address> NodeAt(const GameSession& game, Address head, int position,
                              const ListShape& shape = {});

} // namespace kelvane
