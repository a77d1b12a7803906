/*
 * Builds each edition's ItemsVariant: SWD5 gets only its two reward mappings, so creaturePot and
 * magicItemHead stay 0 and mark the pot and magic modes absent. The other edition takes three
 * rewards, clamping, and its pot and magic-item heads from the given addresses.
 */
#include "trainers/swd5/ItemsVariant.h"

#include "data/Builtin.h"
#include "trainers/swd5/ItemsMemory.h"
#include "trainers/swd5/ItemsTab.h"

namespace kelvane::swd5 {

ItemsVariant Swd5ItemsVariant() {
    ItemsVariant variant;
    variant.rewards = {{kExperienceReward, kSpoilsExperience}, {kMoneyReward, kSpoilsMoney}};
    return variant;
}

ItemsVariant SwdhcItemsVariant(const SwdhcItemAddresses& at) {
    ItemsVariant variant;
    variant.rewards = {{kExperienceReward, kSwdhcSpoilsExperience},
                       {kMagicReward, kSwdhcSpoilsMagicReward},
                       {kMoneyReward, kSwdhcSpoilsMoney}};
    variant.clampQuantity = true;
    variant.picksOnlyForSpoils = true;
    variant.creaturePot = at.creaturePot;
    variant.creatureRecords = data::swdhc::creature_records();
    variant.firstPotCode = 1;
    variant.lastPotCode = 2137;
    variant.magicItemHead = at.magicItemHead;
    variant.magicItemNames = data::swdhc::magic_items();
    return variant;
}

} // namespace kelvane::swd5
