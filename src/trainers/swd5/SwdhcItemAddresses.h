#pragma once

// Where 轩辕剑外传：汉之云 (simplified 1.02) keeps what its items, creature
// pot, magic-item and forging tabs work on. The units of those tabs take
// this struct, so that the edition decides the addresses in one place.

#include "base/Types.h"
#include "trainers/swd5/Edition.h"

#include <cstdint>

namespace kelvane::swd5 {

struct SwdhcItemAddresses {
    Address inventoryVector = 0x7831B4;
    Address spoilsVector = 0x78B53C;
    Address spoilsArea = 0x7FFB00;
    Address creaturePot = 0x7CFD80;   // begin, end, reserved end
    Address magicItemHead = 0x78319C; // pointer to the list's head node
    Address forgingValues = 0x7976CC;
    Address forgedItems = 0x7CFD90; // begin, end
    Address gameMode = 0x78388C;
};

// The addresses of the set the edition gives for its release.
inline SwdhcItemAddresses ItemAddresses(const AddressSet& set) {
    return {set.inventoryVector,   set.spoilsVector,  set.spoilsArea,       set.creaturePotVector,
            set.magicItemHolder,   set.forgingValues, set.forgedItemVector, set.gameMode};
}

// The spoils list's rewards, from the spoils vector.
inline constexpr std::uint32_t kSwdhcSpoilsExperience = 0x34;
inline constexpr std::uint32_t kSwdhcSpoilsMagicReward = 0x38;
inline constexpr std::uint32_t kSwdhcSpoilsMoney = 0x3C;
// Entries the trainer's spoils area holds.
inline constexpr int kSwdhcSpoilsCapacity = 429;

} // namespace kelvane::swd5
