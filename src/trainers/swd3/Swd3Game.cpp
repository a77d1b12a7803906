/*
 * Fills the GameAddresses for the supported release by turning each built-in hex text into an
 * Address.
 */
#include "trainers/swd3/Swd3Game.h"

#include "memory/HexText.h"

namespace kelvane::swd3 {

namespace {

Address At(const char* hexText) {
    return static_cast<Address>(HexToInt(hexText));
}

} // namespace

GameAddresses Swd3Addresses() {
    GameAddresses a;
    a.releaseText = At("4A7370");
    a.recordA = At("4AB790");
    a.recordB = At("4ACF50");
    a.money = At("4ACBD0");
    a.equipment = At("4C8AD0");
    a.weaponList = At("4ACBA8");
    a.magicItemList = At("4B8A00");
    a.ownedItemList = At("4A9940");
    a.categoryList = At("4FD150");
    a.skillLists = At("4A9490");
    a.battleState = At("4FB50C");
    a.walkingSpeed = At("4C8BD8");
    a.saveMenu = At("4CAEB0");
    // Each probe sits 0x10 below its slot base: 0x1003BFF0 + 0x10 = kSkillSlotBase, and 0x10041320
    // + 0x10 = kItemSlotBase.
    a.skillSlotProbe = At("1003BFF0");
    a.itemSlotProbe = At("10041320");
    return a;
}

} // namespace kelvane::swd3
