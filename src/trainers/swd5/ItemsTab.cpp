#include "trainers/swd5/ItemsTab.h"

#include <string>

namespace kelvane::swd5 {

namespace {

using ui::ControlKind;

ui::ControlSpec Box(int id, ui::Rect rect, int tab, const std::string& text = "") {
    return {id, ControlKind::Edit, text, rect, tab};
}

ui::ControlSpec Disabled(ui::ControlSpec control) {
    control.enabled = false;
    return control;
}

// The pick list, the grid, "全部" and the skill lists wait for the action
// that fills them: "物品添加" or "读取物品数量", and the first reading of a
// character's skills.
void AddSpoilsGroup(std::vector<ui::ControlSpec>& c, int tab) {
    c.push_back({kSpoilsGroup, ControlKind::GroupBox, "物品读取●添加", {10, 35, 200, 440}, tab});
    c.push_back({kTakeSpoils, ControlKind::Button, "物品添加", {20, 55, 85, 26}, tab});
    c.push_back({kReadInventory, ControlKind::Button, "读取物品数量", {110, 55, 90, 26}, tab});
    c.push_back({kExperienceRewardLabel, ControlKind::Label, "经验", {20, 90, 30, 20}, tab});
    c.push_back(Box(kExperienceReward, {52, 87, 50, 22}, tab));
    c.push_back({kMoneyRewardLabel, ControlKind::Label, "金钱", {108, 90, 30, 20}, tab});
    c.push_back(Box(kMoneyReward, {140, 87, 60, 22}, tab));
    c.push_back({kItemsButton, ControlKind::Button, "物品", {20, 117, 85, 26}, tab});
    ui::ControlSpec creatures{kCreaturesButton, ControlKind::CheckBox, "活物", {115, 117, 85, 26}, tab};
    creatures.pushLike = true;
    c.push_back(creatures);
    c.push_back(Disabled({kPickList, ControlKind::ListView, "", {20, 149, 180, 280}, tab}));
    c.push_back(Box(kPickSearchText, {20, 437, 115, 22}, tab, "物品名称"));
    c.push_back({kPickSearch, ControlKind::Button, "搜索", {140, 436, 60, 24}, tab});
}

void AddQuantityGroup(std::vector<ui::ControlSpec>& c, int tab) {
    c.push_back({kQuantityGroup, ControlKind::GroupBox, "物品数量修改", {215, 35, 210, 440}, tab});
    ui::ControlSpec grid = Disabled({kItemGrid, ControlKind::Grid, "", {225, 55, 190, 340}, tab});
    grid.columns = {"序号", "     物品名称", "数量"};
    grid.columnWidths = {30, 120, 30};
    grid.enterMovesDown = true;
    c.push_back(grid);
    c.push_back(Box(kQuantityBox, {225, 403, 60, 22}, tab, "99"));
    c.push_back({kSetSelected, ControlKind::Button, "选中=99", {295, 402, 120, 24}, tab});
    c.push_back({kSetOwned, ControlKind::Button, "拥有=99", {225, 432, 92, 24}, tab});
    c.push_back(Disabled({kSetAll, ControlKind::Button, "全部=99", {323, 432, 92, 24}, tab}));
}

void AddSkillsGroup(std::vector<ui::ControlSpec>& c, int tab) {
    c.push_back({kSkillsGroup, ControlKind::GroupBox, "技能读取●添加●删除", {430, 35, 195, 440}, tab});
    c.push_back({kSkillCharacter, ControlKind::DropDown, "", {440, 55, 175, 24}, tab});
    c.push_back(Disabled({kOwnedSkills, ControlKind::ListView, "", {440, 85, 175, 150}, tab}));
    c.push_back(Disabled({kAllSkills, ControlKind::ListView, "", {440, 241, 175, 188}, tab}));
    c.push_back(Box(kSkillSearchText, {440, 437, 110, 22}, tab, "技能名称"));
    c.push_back({kSkillSearch, ControlKind::Button, "搜索", {555, 436, 60, 24}, tab});
}

} // namespace

void AddItemsTab(std::vector<ui::ControlSpec>& controls, int tab) {
    AddSpoilsGroup(controls, tab);
    AddQuantityGroup(controls, tab);
    AddSkillsGroup(controls, tab);
}

} // namespace kelvane::swd5
