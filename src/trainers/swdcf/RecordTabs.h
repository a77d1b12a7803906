#pragma once

// The SWDCF window's three record tabs as data: "物品" (items), "活物"
// (creatures) and "神魔" (magic items), each a pick list beside a grid of
// the game's own records, and the ids their units work them by.

#include "ui/Form.h"

#include <vector>

namespace kelvane::swdcf {

enum RecordControl {
    kItemGrid = 300,
    kItemPickList,
    kItemRefresh,    // "读取物品"
    kItemDump,       // "读取物品数据"
    kItemDeleteAll,  // "全部删除"
    kFirstCountBox,  // "整理"
    kFirstCountAll,  // "整理＝99"
    kSecondCountBox, // "新品"
    kSecondCountAll, // "新品＝99"
    kItemSearchText,
    kItemGridSearch, // "搜索表格"
    kItemListSearch, // "搜索列表"
    kItemImport,     // "导入记录"
    kItemExport,     // "导出记录"

    kCreatureGrid = 400,
    kCreaturePickList,
    kCreatureRefresh,   // "读取活物"
    kCreatureDump,      // "读取活物数据"
    kCreatureDeleteAll, // "全部删除"
    kCreatureCountBox,
    kCreatureCountAll, // "数量＝99"
    kCreatureSearchText,
    kCreatureGridSearch,
    kCreatureListSearch,
    kCreatureImport, // "导入记录"
    kCreatureExport, // "导出记录"

    kMagicGrid = 500,
    kMagicPickList,
    kMagicRefresh, // "读取神魔异事录"
    kMagicDump,    // "读取法宝数据"
    kExperienceBox,
    kExperienceAll, // "法宝经验=330000"
    kDegreeBox,
    kDegreeAll, // "神魔辨识度=100"
    kMagicSearchText,
    kMagicGridSearch,
    kMagicImport, // "导入记录"
    kMagicExport, // "导出记录"
};

// Adds the three tabs' controls to the window's table, on the given pages of
// its tab control. They are laid out for a tab body from (10, 35) to
// (625, 475), as in a 640 × 515 window whose tab control fills it above a
// status line.
void AddRecordTabs(std::vector<ui::ControlSpec>& controls, int itemsTab, int creaturesTab, int magicTab);

} // namespace kelvane::swdcf
