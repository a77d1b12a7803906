#pragma once

// The "物品●技能" tab of the SWD5-engine window as data: its controls and
// the ids the tab's parts work them by.

#include "ui/Form.h"

#include <vector>

namespace kelvane::swd5 {

enum ItemsControl {
    kSpoilsGroup = 300, // "物品读取●添加"
    kTakeSpoils,
    kExperienceRewardLabel,
    kExperienceReward,
    kMoneyRewardLabel,
    kMoneyReward,
    kReadInventory,
    kItemsButton,
    kCreaturesButton, // pressed while the pick list holds the creatures
    kPickList,
    kPickSearchText,
    kPickSearch,

    kQuantityGroup = 320, // "物品数量修改"
    kItemGrid,
    kQuantityBox,
    kSetSelected,
    kSetOwned,
    kSetAll,

    kSkillsGroup = 340, // "技能读取●添加●删除"
    kSkillCharacter,
    kOwnedSkills,
    kAllSkills,
    kSkillSearchText,
    kSkillSearch,
};

// The grid's columns.
enum ItemGridColumn { kNumberColumn, kNameColumn, kCountColumn };

// Adds every control of the tab, on the tab control's page `tab`.
void AddItemsTab(std::vector<ui::ControlSpec>& controls, int tab);

} // namespace kelvane::swd5
