/*
 * Walks the game's singly linked lists through GameSession reads. WalkList follows the next words
 * from a first node, and WalkListFrom reads that first node from a head word. CountNodes and
 * NodeAt are built on WalkListFrom and read the walk's completeness and its nodes.
 */
#include "trainers/swd3/GameList.h"

#include <unordered_set>

namespace kelvane {

ListWalk WalkList(const GameSession& game, std::int32_t first, std::size_t maxNodes) {
    ListWalk walk;
    std::unordered_set<Address> seen;
    std::int32_t next = first;
    while (IsNodeAddress(next)) {
        const auto node = static_cast<Address>(next);
        // Reaching the bound or meeting a node again returns the walk with complete still false,
        // so a cycle ends the walk.
        if (walk.nodes.size() >= maxNodes || !seen.insert(node).second)
            return walk;
        walk.nodes.push_back(node);
        next = game.ReadInt32(node);
    }
    walk.complete = true;
    return walk;
}

ListWalk WalkListFrom(const GameSession& game, Address head, std::size_t maxNodes) {
    return WalkList(game, game.ReadInt32(head), maxNodes);
}

std::optional<int> CountNodes(const GameSession& game, Address head, std::size_t maxNodes) {
    const ListWalk walk = WalkListFrom(game, head, maxNodes);
    if (!walk.complete)
        return std::nullopt;
    return static_cast<int>(walk.nodes.size());
}

std::optional<Address> NodeAt(const GameSession& game, Address head, int position) {
    if (position < 0)
        return std::nullopt;
    // The walk is bounded at position + 1 nodes, so it stops at the wanted node; position 2 reads
    // at most three nodes.
    const ListWalk walk = WalkListFrom(game, head, static_cast<std::size_t>(position) + 1);
    if (walk.nodes.size() <= static_cast<std::size_t>(position))
        return std::nullopt;
    return walk.nodes[static_cast<std::size_t>(position)];
}

} // namespace kelvane
