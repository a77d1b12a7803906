#pragma once

// What sets one edition's items grid apart from another's: the rewards the
// spoils list carries, the quantity box's limit, and in 轩辕剑外传：汉之云
// the creature pot and the magic items, which the same grid shows in modes
// of their own.

#include "base/Types.h"
#include "trainers/swd5/SwdhcItemAddresses.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace kelvane::swd5 {

// A reward box of the items tab and the 32-bit field of the spoils list it
// writes, from the spoils vector.
struct SpoilsReward {
    int box = 0;
    std::uint32_t offset = 0;
};

struct ItemsVariant {
    std::vector<SpoilsReward> rewards;
    bool clampQuantity = false;
    // "加物品" and "加活物" fill the pick list only for the spoils.
    bool picksOnlyForSpoils = false;
    // The creature pot's vector; 0 where the game has none.
    Address creaturePot = 0;
    std::string_view creatureRecords; // RecordTable of the creatures the pot takes
    int firstPotCode = 0;             // the codes the pot's creatures have
    int lastPotCode = 0;
    // The pointer to the magic items' head node; 0 where the game has none.
    Address magicItemHead = 0;
    std::string_view magicItemNames; // CodeList
};

ItemsVariant Swd5ItemsVariant();
ItemsVariant SwdhcItemsVariant(const SwdhcItemAddresses& at);

} // namespace kelvane::swd5
