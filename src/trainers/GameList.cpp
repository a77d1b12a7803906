/*
 * Walks singly linked lists in game memory, where a node's successor is the 32-bit value at node +
 * shape.next. Walk stops at a value below shape.lowestNode, an unreadable pointer, a repeated node
 * or maxNodes; WalkListFrom reads the head pointer first, and CountNodes and NodeAt build on it.
 */
#include "trainers/GameList.h"

#include <unordered_set>

namespace kelvane {

namespace {

// Read as bytes, so that a pointer that cannot be read is told apart from
// one that ends the list.
std::optional<std::int32_t> ReadPointer(const GameSession& game, Address address) {
    const Bytes bytes = game.ReadBytes(address, 4);
    if (bytes.size() != 4)
        return std::nullopt;
    return static_cast<std::int32_t>(
        static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
        static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24);
}

ListWalk Walk(const GameSession& game, std::optional<std::int32_t> first, std::size_t maxNodes,
              const ListShape& shape) {
    ListWalk walk;
    std::unordered_set<Address> seen;
    std::optional<std::int32_t> next = first;
    // Values compare signed, so one with its top bit set reads as negative and, with a positive
    // lowestNode, ends the list like a null one.
    while (next && *next >= shape.lowestNode) {
        const auto node = static_cast<Address>(*next);
        // The cap or a cycle returns before complete is set, so a looped list never spins.
        if (walk.nodes.size() >= maxNodes || !seen.insert(node).second)
            return walk;
        walk.nodes.push_back(node);
        next = ReadPointer(game, node + shape.next);
    }
    walk.complete = true;
    // An unreadable pointer still counts as complete, with readFailed set; an unreadable head
    // gives an empty walk that way.
    walk.readFailed = !next;
    return walk;
}

} // namespace

ListWalk WalkList(const GameSession& game, std::int32_t first, std::size_t maxNodes, const ListShape& shape) {
    return Walk(game, first, maxNodes, shape);
}

ListWalk WalkListFrom(const GameSession& game, Address head, std::size_t maxNodes, const ListShape& shape) {
    return Walk(game, ReadPointer(game, head), maxNodes, shape);
}

std::optional<int> CountNodes(const GameSession& game, Address head, std::size_t maxNodes,
                              const ListShape& shape) {
    const ListWalk walk = WalkListFrom(game, head, maxNodes, shape);
    // A walk cut off by the cap or a cycle gives no count, while one ended by a read failure still
    // counts its nodes.
    if (!walk.complete)
        return std::nullopt;
    return static_cast<int>(walk.nodes.size());
}

std::optional<Address> NodeAt(const GameSession& game, Address head, int position, const ListShape& shape) {
    if (position < 0)
        return std::nullopt;
    // Only position + 1 nodes are walked; position 2 reads at most three.
    const ListWalk walk = WalkListFrom(game, head, static_cast<std::size_t>(position) + 1, shape);
    if (walk.nodes.size() <= static_cast<std::size_t>(position))
        return std::nullopt;
    return walk.nodes[static_cast<std::size_t>(position)];
}

} // namespace kelvane
