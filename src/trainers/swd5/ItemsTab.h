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

    // 轩辕剑外传：汉之云's tab "物品●法宝" only.
    kMagicRewardLabel = 360,
    kMagicReward,
    kPotButton,   // "活物": the creature pot in the grid
    kMagicButton, // "法宝": the magic items in their own grid
    kMagicGrid,

    kImportRecords = 380, // "导入记录"
    kExportRecords,       // "导出记录"
};

// The grid's columns.
enum ItemGridColumn { kNumberColumn, kNameColumn, kCountColumn };
// The magic grid's columns.
enum MagicGridColumn {
    kMagicNumberColumn,
    kMagicRecordColumn,
    kMagicNameColumn,
    kMagicLevelColumn,
    kMagicExperienceColumn
};

// Adds every control of the tab, on the tab control's page `tab`.
void AddItemsTab(std::vector<ui::ControlSpec>& controls, int tab);
// The skills group alone, its left edge at `left`.
void AddSkillsGroup(std::vector<ui::ControlSpec>& controls, int tab, int left);

// The same for 轩辕剑外传：汉之云's "物品●法宝": the item grid with a third
// reward, the creature pot and the magic items, and no skills.
void AddSwdhcItemsTab(std::vector<ui::ControlSpec>& controls, int tab);

} // namespace kelvane::swd5
