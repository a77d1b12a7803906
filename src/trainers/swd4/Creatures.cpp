/*
 * Walks, places and links the 天书's creature nodes using the shared list walk and slot search, with
 * the creature node layout.
 */
#include "trainers/swd4/Creatures.h"

#include "trainers/swd4/ItemLists.h"

namespace kelvane::swd4 {

ListWalk WalkCreatures(const GameSession& game, Address head, std::size_t maxNodes) {
    // The list is read like the item lists, following creature::kNext, with the same lowest node
    // bound of kListEnd + 1.
    return WalkListFrom(game, head, maxNodes, {creature::kNext, kListEnd + 1});
}

std::optional<Address> FreeCreatureNode(const Edition& edition, const ListWalk& creatures) {
    // The new node goes past the highest walked node inside creatureArea, in steps of 0x30 bytes.
    return SlotPastHighest(edition.creatureArea, edition.creatureAreaSize, creature::kSize, creatures.nodes);
}

WritePlan CreatureAddition(Address node, std::int32_t code, Address last) {
    // The code is passed as 32 bits but stored in the node's 16-bit field.
    return {{node + creature::kCode, Int16Bytes(code)},
            {node + creature::kPrevious, Int32Bytes(static_cast<std::int32_t>(last))},
            {node + creature::kNext, Int32Bytes(0)},
            {last + creature::kNext, Int32Bytes(static_cast<std::int32_t>(node))}};
}

} // namespace kelvane::swd4
