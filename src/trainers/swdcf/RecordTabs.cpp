/*
 * Describes the items, creatures and magic-item tabs as control specs with a fixed layout. Each
 * tab gets a pick list and search box on the left and a grid at (180, 40). Rows of buttons and
 * number boxes sit under the grid. The helpers fix each kind's height: buttons are 24 high, and
 * boxes are 22 high and set one lower, so a box centres on a button row with the same y. Only data
 * is produced here; the units that work these ids give the controls their behaviour.
 */
#include "trainers/swdcf/RecordTabs.h"

#include <string>

namespace kelvane::swdcf {

namespace {

using ui::ControlKind;

// Every tab's search box starts with this text.
constexpr char kSearchHint[] = "输入搜索内容";

ui::ControlSpec Button(int id, const std::string& caption, int x, int y, int width, int tab) {
    return {id, ControlKind::Button, caption, {x, y, width, 24}, tab};
}

ui::ControlSpec Box(int id, const std::string& text, int x, int y, int width, int tab) {
    return {id, ControlKind::Edit, text, {x, y + 1, width, 22}, tab};
}

ui::ControlSpec Grid(int id, std::vector<std::string> columns, std::vector<int> widths, int tab) {
    // All three grids share one rectangle, x 180 to 625 and y 40 to 370, which ends above the
    // first button row at 380.
    ui::ControlSpec grid{id, ControlKind::Grid, "", {180, 40, 445, 330}, tab};
    grid.columns = std::move(columns);
    grid.columnWidths = std::move(widths);
    return grid;
}

// The pick list on the left with its search box under it; the grid on the
// right with two rows of buttons under it.
void AddPickList(std::vector<ui::ControlSpec>& c, int list, int searchText, int tab) {
    // The list ends at y 410, and its search box follows at 417 after Box's offset. The search
    // buttons at 446 end at 470, within the tab body's 475.
    c.push_back({list, ControlKind::ListView, "", {15, 40, 155, 370}, tab});
    c.push_back(Box(searchText, kSearchHint, 15, 416, 155, tab));
}

void AddItems(std::vector<ui::ControlSpec>& c, int tab) {
    AddPickList(c, kItemPickList, kItemSearchText, tab);
    c.push_back(Button(kItemListSearch, "搜索列表", 15, 446, 75, tab));
    c.push_back(Button(kItemGridSearch, "搜索表格", 95, 446, 75, tab));
    // Widths pair with the captions in order. These five add up to 400 of the grid's 445.
    c.push_back(Grid(kItemGrid, {"序号", "名称", "代码", "整理", "新品"}, {40, 120, 80, 80, 80}, tab));
    c.push_back(Button(kItemRefresh, "读取物品", 180, 380, 100, tab));
    c.push_back(Button(kItemDump, "读取物品数据", 290, 380, 110, tab));
    c.push_back(Button(kItemDeleteAll, "全部删除", 410, 380, 90, tab));
    // Each count box sits just left of the button that applies its value, and starts at the 99 the
    // button's caption names.
    c.push_back(Box(kFirstCountBox, "99", 180, 415, 60, tab));
    c.push_back(Button(kFirstCountAll, "整理＝99", 245, 415, 95, tab));
    c.push_back(Box(kSecondCountBox, "99", 355, 415, 60, tab));
    c.push_back(Button(kSecondCountAll, "新品＝99", 420, 415, 95, tab));
    c.push_back(Button(kItemImport, "导入记录", 525, 380, 90, tab));
    c.push_back(Button(kItemExport, "导出记录", 525, 415, 90, tab));
}

void AddCreatures(std::vector<ui::ControlSpec>& c, int tab) {
    AddPickList(c, kCreaturePickList, kCreatureSearchText, tab);
    c.push_back(Button(kCreatureListSearch, "搜索列表", 15, 446, 75, tab));
    c.push_back(Button(kCreatureGridSearch, "搜索表格", 95, 446, 75, tab));
    c.push_back(Grid(kCreatureGrid, {"序号", "名称", "代码", "数量"}, {40, 120, 80, 80}, tab));
    c.push_back(Button(kCreatureRefresh, "读取活物", 180, 380, 100, tab));
    c.push_back(Button(kCreatureDump, "读取活物数据", 290, 380, 110, tab));
    c.push_back(Button(kCreatureDeleteAll, "全部删除", 410, 380, 90, tab));
    c.push_back(Box(kCreatureCountBox, "99", 180, 415, 60, tab));
    c.push_back(Button(kCreatureCountAll, "数量＝99", 245, 415, 95, tab));
    c.push_back(Button(kCreatureImport, "导入记录", 525, 380, 90, tab));
    c.push_back(Button(kCreatureExport, "导出记录", 525, 415, 90, tab));
}

void AddMagicItems(std::vector<ui::ControlSpec>& c, int tab) {
    AddPickList(c, kMagicPickList, kMagicSearchText, tab);
    // This tab has no list-search button, only the grid search, in the second button's place.
    c.push_back(Button(kMagicGridSearch, "搜索表格", 95, 446, 75, tab));
    c.push_back(Grid(kMagicGrid, {"序号", "名称", "代码", "辨识度", "法宝等级", "法宝经验"},
                     {40, 120, 80, 80, 80, 80}, tab));
    c.push_back(Button(kMagicRefresh, "读取神魔异事录", 180, 380, 130, tab));
    c.push_back(Button(kMagicDump, "读取法宝数据", 320, 380, 110, tab));
    c.push_back(Button(kMagicImport, "导入记录", 440, 380, 85, tab));
    c.push_back(Button(kMagicExport, "导出记录", 530, 380, 85, tab));
    // The starting values 330000 and 100 match the captions of the buttons to their right.
    c.push_back(Box(kExperienceBox, "330000", 180, 415, 80, tab));
    c.push_back(Button(kExperienceAll, "法宝经验=330000", 265, 415, 125, tab));
    c.push_back(Box(kDegreeBox, "100", 400, 415, 60, tab));
    c.push_back(Button(kDegreeAll, "神魔辨识度=100", 465, 415, 125, tab));
}

} // namespace

// Each call only appends, so controls already in the table stay where they are.
void AddRecordTabs(std::vector<ui::ControlSpec>& controls, int itemsTab, int creaturesTab, int magicTab) {
    AddItems(controls, itemsTab);
    AddCreatures(controls, creaturesTab);
    AddMagicItems(controls, magicTab);
}

} // namespace kelvane::swdcf
