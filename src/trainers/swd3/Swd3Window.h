#pragma once

// The SWD3-engine trainer's window as data: its controls and their ids.

#include "trainers/swd3/Edition.h"
#include "ui/Form.h"

namespace kelvane::swd3 {

enum Control {
    kStatusLabel = 100,
    kCharacterLabel,
    kCharacterList,
    kFirstField = 110, // + position in the edition's fields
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
    kElementLabel,
    kElementList, // 属性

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
    kImportRecords,
    kExportRecords,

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
    kKeySettings, // "热键设置", where the edition has hotkeys
    kRestoreOption, // "游戏重开后恢复修改"

    kHelp = 400,
    kWalkthrough,

    kGhostGroup = 500,
    kGhostEmptyGroup,
    kGhostKindLabel,
    kGhostKind,
    kGhostRead,
    kGhostSkillsButton,
    kFirstGhostValue = 510,      // + position in the ghost's values
    kFirstGhostValueLabel = 520, // + position
    kFirstGhostSkill = 530,      // + skill 0 to 2
    kFirstGhostSkillLabel = 535,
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

// The talisman ghost's tab: its kind, seven values and three skills.
inline constexpr int kGhostTab = 3;
inline constexpr int kGhostValues = 7;
inline constexpr int kGhostSkills = 3;

ui::WindowSpec Swd3WindowSpec(const Edition& edition);

} // namespace kelvane::swd3
