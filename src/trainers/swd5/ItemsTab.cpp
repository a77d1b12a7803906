/*
 * Lays out the items tab as a list of control specs. Each helper appends ui::ControlSpec entries,
 * all on page `tab`, to a vector the caller owns. Rects read as left, top, width, height, and
 * groups sit side by side at fixed offsets. Controls that wait for data are pushed disabled, and
 * the ids from ItemsTab.h are how later code reaches each control.
 */
#include "trainers/swd5/ItemsTab.h"

#include <string>

namespace kelvane::swd5 {

namespace {

using ui::ControlKind;

// Edit boxes take their starting text as content, so a search box opens holding its prompt, such
// as "物品名称", and a reward box opens empty; fields after the tab number keep their defaults.
ui::ControlSpec Box(int id, ui::Rect rect, int tab, const std::string& text = "") {
    return {id, ControlKind::Edit, text, rect, tab};
}

// Takes the spec by value and returns the changed copy, so a spec can be built inline and disabled
// in one expression.
ui::ControlSpec Disabled(ui::ControlSpec control) {
    control.enabled = false;
    return control;
}

// The pick list, the grid, "全部" and the skill lists wait for the action
// that fills them: "物品添加" or "读取物品数量", and the first reading of a
// character's skills.
void AddSpoilsGroup(std::vector<ui::ControlSpec>& c, int tab) {
    // The two top buttons fit the 200-wide box: 20 + 85 = 105 leaves a gap of 5 before 110, and
    // 110 + 90 = 200 stops 10 short of the box's right edge at 210.
    c.push_back({kSpoilsGroup, ControlKind::GroupBox, "物品读取●添加", {10, 35, 200, 440}, tab});
    c.push_back({kTakeSpoils, ControlKind::Button, "物品添加", {20, 55, 85, 26}, tab});
    c.push_back({kReadInventory, ControlKind::Button, "读取物品数量", {110, 55, 90, 26}, tab});
    c.push_back({kExperienceRewardLabel, ControlKind::Label, "经验", {20, 90, 30, 20}, tab});
    c.push_back(Box(kExperienceReward, {52, 87, 50, 22}, tab));
    c.push_back({kMoneyRewardLabel, ControlKind::Label, "金钱", {108, 90, 30, 20}, tab});
    c.push_back(Box(kMoneyReward, {140, 87, 60, 22}, tab));
    c.push_back({kItemsButton, ControlKind::Button, "物品", {20, 117, 85, 26}, tab});
    // Built as a named spec because pushLike lies outside the five fields the brace form sets.
    ui::ControlSpec creatures{kCreaturesButton, ControlKind::CheckBox, "活物", {115, 117, 85, 26}, tab};
    creatures.pushLike = true;
    c.push_back(creatures);
    c.push_back(Disabled({kPickList, ControlKind::ListView, "", {20, 149, 180, 250}, tab}));
    c.push_back({kImportRecords, ControlKind::Button, "导入记录", {20, 405, 85, 26}, tab});
    c.push_back({kExportRecords, ControlKind::Button, "导出记录", {115, 405, 85, 26}, tab});
    c.push_back(Box(kPickSearchText, {20, 437, 115, 22}, tab, "物品名称"));
    c.push_back({kPickSearch, ControlKind::Button, "搜索", {140, 436, 60, 24}, tab});
}

void AddQuantityGroup(std::vector<ui::ControlSpec>& c, int tab) {
    c.push_back({kQuantityGroup, ControlKind::GroupBox, "物品数量修改", {215, 35, 210, 440}, tab});
    ui::ControlSpec grid = Disabled({kItemGrid, ControlKind::Grid, "", {225, 55, 190, 340}, tab});
    // Names and widths pair by position with ItemGridColumn; the widths add up to 180, inside the
    // grid's 190.
    grid.columns = {"序号", "     物品名称", "数量"};
    grid.columnWidths = {30, 120, 30};
    grid.enterMovesDown = true;
    c.push_back(grid);
    // The box opens at "99", the number the three buttons' labels show.
    c.push_back(Box(kQuantityBox, {225, 403, 60, 22}, tab, "99"));
    c.push_back({kSetSelected, ControlKind::Button, "选中=99", {295, 402, 120, 24}, tab});
    c.push_back({kSetOwned, ControlKind::Button, "拥有=99", {225, 432, 92, 24}, tab});
    c.push_back(Disabled({kSetAll, ControlKind::Button, "全部=99", {323, 432, 92, 24}, tab}));
}

// The mode buttons sit above the rewards; "加物品" and "加活物" wait for
// "物品添加", whose spoils they fill.
void AddSwdhcSpoilsGroup(std::vector<ui::ControlSpec>& c, int tab) {
    // Widened to 260 to hold four buttons and three rewards; the quantity group then starts at
    // 280, 10 past this box's right edge at 270.
    c.push_back({kSpoilsGroup, ControlKind::GroupBox, "物品读取●添加", {10, 35, 260, 440}, tab});
    c.push_back({kTakeSpoils, ControlKind::Button, "物品添加", {20, 55, 75, 26}, tab});
    // The same read id as in the SWD5 layout, labelled "物品" here.
    c.push_back({kReadInventory, ControlKind::Button, "物品", {100, 55, 50, 26}, tab});
    c.push_back({kPotButton, ControlKind::Button, "活物", {155, 55, 50, 26}, tab});
    c.push_back({kMagicButton, ControlKind::Button, "法宝", {210, 55, 50, 26}, tab});
    c.push_back({kExperienceRewardLabel, ControlKind::Label, "经验", {20, 90, 28, 20}, tab});
    c.push_back(Box(kExperienceReward, {48, 87, 50, 22}, tab));
    c.push_back({kMagicRewardLabel, ControlKind::Label, "法宝", {102, 90, 28, 20}, tab});
    c.push_back(Box(kMagicReward, {130, 87, 50, 22}, tab));
    c.push_back({kMoneyRewardLabel, ControlKind::Label, "金钱", {184, 90, 28, 20}, tab});
    c.push_back(Box(kMoneyReward, {212, 87, 50, 22}, tab));
    // Unlike the SWD5 layout, both add buttons start disabled here.
    c.push_back(Disabled({kItemsButton, ControlKind::Button, "加物品", {20, 117, 115, 26}, tab}));
    ui::ControlSpec creatures{kCreaturesButton, ControlKind::CheckBox, "加活物", {145, 117, 115, 26}, tab};
    creatures.pushLike = true;
    c.push_back(Disabled(creatures));
    c.push_back(Disabled({kPickList, ControlKind::ListView, "", {20, 149, 240, 250}, tab}));
    c.push_back({kImportRecords, ControlKind::Button, "导入记录", {20, 405, 115, 26}, tab});
    c.push_back({kExportRecords, ControlKind::Button, "导出记录", {145, 405, 115, 26}, tab});
    c.push_back(Box(kPickSearchText, {20, 437, 175, 22}, tab, "物品名称"));
    c.push_back({kPickSearch, ControlKind::Button, "搜索", {200, 436, 60, 24}, tab});
}

// The magic grid lies over the item grid; the grid's mode shows one of them.
void AddSwdhcQuantityGroup(std::vector<ui::ControlSpec>& c, int tab) {
    c.push_back({kQuantityGroup, ControlKind::GroupBox, "物品数量修改", {280, 35, 345, 440}, tab});
    ui::ControlSpec grid = Disabled({kItemGrid, ControlKind::Grid, "", {290, 55, 325, 340}, tab});
    grid.columns = {"序号", "     物品名称", "数量"};
    grid.columnWidths = {30, 120, 30};
    grid.enterMovesDown = true;
    c.push_back(grid);
    // Same rect as the item grid and not disabled; its five names and widths pair with
    // MagicGridColumn and add up to 315, within 325.
    ui::ControlSpec magic{kMagicGrid, ControlKind::Grid, "", {290, 55, 325, 340}, tab};
    magic.columns = {"序号", "内存地址", "     物品名称", "等级", "经验"};
    magic.columnWidths = {30, 75, 120, 45, 45};
    magic.enterMovesDown = true;
    c.push_back(magic);
    c.push_back(Box(kQuantityBox, {290, 403, 60, 22}, tab, "99"));
    c.push_back({kSetSelected, ControlKind::Button, "选中=99", {360, 402, 120, 24}, tab});
    c.push_back({kSetOwned, ControlKind::Button, "拥有=99", {290, 432, 120, 24}, tab});
    c.push_back(Disabled({kSetAll, ControlKind::Button, "全部=99", {420, 432, 120, 24}, tab}));
}

} // namespace

// Every inner control is inset 10 from `left` and is 175 wide in the 195-wide box; the search
// button at x + 115 leaves a gap of 5 after the 110-wide search text.
void AddSkillsGroup(std::vector<ui::ControlSpec>& c, int tab, int left) {
    const int x = left + 10;
    c.push_back({kSkillsGroup, ControlKind::GroupBox, "技能读取●添加●删除", {left, 35, 195, 440}, tab});
    c.push_back({kSkillCharacter, ControlKind::DropDown, "", {x, 55, 175, 24}, tab});
    c.push_back(Disabled({kOwnedSkills, ControlKind::ListView, "", {x, 85, 175, 150}, tab}));
    c.push_back(Disabled({kAllSkills, ControlKind::ListView, "", {x, 241, 175, 188}, tab}));
    c.push_back(Box(kSkillSearchText, {x, 437, 110, 22}, tab, "技能名称"));
    c.push_back({kSkillSearch, ControlKind::Button, "搜索", {x + 115, 436, 60, 24}, tab});
}

void AddSwdhcItemsTab(std::vector<ui::ControlSpec>& controls, int tab) {
    AddSwdhcSpoilsGroup(controls, tab);
    AddSwdhcQuantityGroup(controls, tab);
}

void AddItemsTab(std::vector<ui::ControlSpec>& controls, int tab) {
    AddSpoilsGroup(controls, tab);
    AddQuantityGroup(controls, tab);
    // 430 is the quantity group's left edge 215 plus its width 210 plus a gap of 5.
    AddSkillsGroup(controls, tab, 430);
}

} // namespace kelvane::swd5
