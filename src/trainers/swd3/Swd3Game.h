#pragma once

// What the SWD3 trainer knows of the traditional-Chinese DVD release of
// 轩辕剑叁：云和山的彼端: where the game keeps its records, lists and code,
// and the spare memory in which the trainer builds new list nodes.

#include "system/Types.h"

#include <cstdint>
#include <string>

namespace kelvane::swd3 {

struct GameAddresses {
    Address releaseText = 0;
    Address recordA = 0; // character records, kRecordAStride apart
    Address recordB = 0; // 绝技 records, kRecordBStride apart
    Address money = 0;
    Address equipment = 0; // equipment slots, kEquipmentStride apart
    Address weaponList = 0;
    Address magicItemList = 0;
    Address ownedItemList = 0;
    Address categoryList = 0;
    Address skillLists = 0; // one pointer a character to its skill list object
    Address battleState = 0;
    Address walkingSpeed = 0;
    Address saveMenu = 0;
    Address skillSlotProbe = 0;
    Address itemSlotProbe = 0;
};

// Converted from the built-in address texts.
GameAddresses Swd3Addresses();

inline constexpr std::uint32_t kRecordAStride = 0x38;
inline constexpr std::uint32_t kRecordBStride = 0x60;
inline constexpr std::uint32_t kEquipmentStride = 0x40;
inline constexpr std::uint32_t kEquippedWeapon = 0x00;
inline constexpr std::uint32_t kEquippedMagicItem1 = 0x1C;
inline constexpr std::uint32_t kEquippedMagicItem2 = 0x20;

inline constexpr int kCharacters = 4;
inline constexpr int kItemCodes = 1130; // item codes 1 to 1130
inline constexpr int kFirstSkillCode = 1501;
inline constexpr int kLastSkillCode = 1720;

// The release this trainer supports, by the text the game holds.
inline const std::string kReleaseText = "v1.02DVD";
// While the battle-state word holds this, a battle is under way.
inline constexpr std::int32_t kInBattle = 224350;

// Spare memory found by the slot check: skill nodes, then item nodes.
inline constexpr Address kSkillSlotBase = 0x1003C000;
inline constexpr Address kItemSlotBase = 0x10041330;
inline constexpr std::uint32_t kSkillSlotStride = 0xC0;
inline constexpr std::uint32_t kItemSlotStride = 0x100;
inline constexpr std::uint32_t kItemSlotArea = 0xD100; // 209 slots
// A trainer-made item node names its empty one-byte block here; a skill
// node names its own name.
inline constexpr std::uint32_t kNodeTextPointer = 0xAC;

// How far a list walk goes.
inline constexpr std::size_t kMaxGridRows = 1131;
inline constexpr std::size_t kMaxSkillRows = 183;
inline constexpr std::size_t kMaxListNodes = 1001;      // beyond it a list counts as broken
inline constexpr std::size_t kWeaponMatchNodes = 67;    // the first node and 66 more
inline constexpr std::size_t kMagicItemMatchNodes = 37; // the first node and 36 more

} // namespace kelvane::swd3
