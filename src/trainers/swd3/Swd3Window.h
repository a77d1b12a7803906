#pragma once

// The SWD3 trainer's window as data: its controls and their ids.

#include "ui/Form.h"

#include <cstdint>
#include <vector>

namespace kelvane::swd3 {

enum Control {
    kStatusLabel = 100,
    kCharacterLabel,
    kCharacterList,
    kFirstField = 110, // + position in AttributeFields()
    kFirstFieldLabel = 140,
    kSpecialSkillLabel = 169,
    kSpecialSkillName = 170,
    kFirstEquipmentName = 171,    // + 2 × equipped thing + 0 (its name) or 1 (its matched node's name)
    kFirstEquipmentCount = 180,   // + equipped thing: 次数
    kFirstEquipmentPercent = 183, // + equipped thing: 百分比
    kFirstEquipmentLabel = 186,
    kAddAmount = 190,
    kAmountBox,
    kMoneyLabel,

    kItemGroup = 200,
    kItemsButton,
    kItemPickList,
    kItemSearchText,
    kItemSearch,
    kItemRead,
    kFirstModeButton, // + GridMode - 1
    kGrid = kFirstModeButton + 5,
    kQuantityGroup,
    kFirstCountRadio,  // "整理●次数"
    kSecondCountRadio, // "未整理●百分比"
    kQuantityLabel,
    kQuantityBox,
    kSetSelected,
    kSetAll,
    kEmptyItems,

    kSkillGroup = 300,
    kSkillCharacter,
    kReadSkills,
    kCharacterSkills,
    kEmptySkills,
    kAddSkillGroup,
    kSkillsButton,
    kSkillPickList,
    kSkillSearchText,
    kSkillSearch,
    kCheatGroup,
    kFirstCheat, // + Cheat
    kSpeedBox = kFirstCheat + 12,

    kHelp = 400,
    kWalkthrough,
};

enum Cheat {
    kCheatLife,
    kCheatSpirit,
    kCheatStamina,
    kCheatSpecialSkill,
    kCheatActFirst,
    kCheatNoCounter,
    kCheatOneHit,
    kCheatNoEncounters,
    kCheatLevelling,
    kCheatMoney,
    kCheatWalkingSpeed,
    kCheatSaveMenu,
    kCheats,
};

constexpr int CheatControl(int cheat) {
    return kFirstCheat + cheat;
}

// Equipped things, in the order of their boxes.
inline constexpr int kWeapon = 0;
inline constexpr int kMagicItem1 = 1;
inline constexpr int kMagicItem2 = 2;
inline constexpr int kEquippedThings = 3;

inline constexpr int kSpeedTimer = 10;

enum class Record { A, B, Money };
enum class Width { Byte, Int16, Int32 };

// A box of the "人物属性" tab bound to one value of the selected character.
struct AttributeField {
    const char* label; // empty: the second box of the label before it
    Record record;
    std::uint32_t offset;
    Width width;
    bool addsAmount; // the add-amount button raises it
};
const std::vector<AttributeField>& AttributeFields();

const char* const kCheatCaptions[kCheats] = {
    "生命不减＝F2", "灵力不减＝F3", "体力不减＝F4", "绝技不减＝F5",  "直接行动＝F6", "打不还手＝F7",
    "一击必杀＝F9", "不遇敌＝F10",  "练级＝F11",    "金钱不减＝F12", "行走速度＝Z",  "呼叫存档＝V",
};

ui::WindowSpec Swd3WindowSpec();

} // namespace kelvane::swd3
