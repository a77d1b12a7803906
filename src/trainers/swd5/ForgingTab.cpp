/*
 * Builds the two forging tabs as control specs appended to the caller's vector, each spec tagged
 * with the given tab. The first tab gets a label and an edit box for each of the 21 forging
 * values, with the read, write, lock and fill controls below them. The second gets a group holding
 * the forged-items list, the address and name boxes, and six attribute rows of a function
 * drop-down and two value boxes. Controls are identified by the ForgingControl ids, which the
 * forging pages use to install their handlers.
 */
#include "trainers/swd5/ForgingTab.h"

#include "trainers/swd5/Forging.h"

#include <array>
#include <string>

namespace kelvane::swd5 {

namespace {

using ui::ControlKind;

// One caption per forging value, in the order of the values.
const std::array<const char*, kForgingValueCount> kValueLabels = {
    "能力", "生命", "灵力", "体力",  "攻击",  "防御",  "仙攻",  "仙防",  "速度",  "命中", "回避",
    "暴击", "属性", "抗性", "伤害1", "伤害2", "伤害3", "伤害4", "伤害5", "伤害6", "伤害7"};

// An edit box, empty unless a text is given.
ui::ControlSpec Box(int id, ui::Rect rect, int tab, const std::string& text = "") {
    return {id, ControlKind::Edit, text, rect, tab};
}

} // namespace

// Three columns of seven values, the buttons below them.
void AddForgingTab(std::vector<ui::ControlSpec>& c, int tab) {
    for (int value = 0; value < kForgingValueCount; ++value) {
        // value / 7 picks the column and value % 7 the row: value 9 lands in column 1, row 2, at x
        // 220, y 130.
        const int x = 30 + 190 * (value / 7);
        const int y = 50 + 40 * (value % 7);
        c.push_back({kFirstForgingLabel + value,
                     ControlKind::Label,
                     kValueLabels[static_cast<std::size_t>(value)],
                     {x, y + 3, 50, 20},
                     tab});
        c.push_back(Box(kFirstForgingValue + value, {x + 55, y, 100, 22}, tab));
    }
    c.push_back({kReadForging, ControlKind::Button, "读取数据", {30, 340, 90, 28}, tab});
    c.push_back({kWriteForging, ControlKind::Button, "写入数据", {130, 340, 90, 28}, tab});
    c.push_back({kForgingLock, ControlKind::CheckBox, "", {225, 345, 20, 20}, tab});
    // Starts at "255", the text "一键添加" copies into all 21 value boxes.
    c.push_back(Box(kForgingFill, {300, 343, 80, 22}, tab, "255"));
    c.push_back({kForgingFillAll, ControlKind::Button, "一键添加", {390, 340, 90, 28}, tab});
}

void AddForgedItemsTab(std::vector<ui::ControlSpec>& c, int tab) {
    c.push_back({kForgedGroup, ControlKind::GroupBox, "锻造物品读取●属性修改", {10, 35, 615, 440}, tab});
    c.push_back({kReadForged, ControlKind::Button, "读取锻造出来的物品", {20, 55, 170, 28}, tab});
    c.push_back({kForgedList, ControlKind::ListView, "", {20, 90, 170, 370}, tab});
    c.push_back({kForgedAddressLabel, ControlKind::Label, "内存地址", {205, 60, 60, 20}, tab});
    ui::ControlSpec address = Box(kForgedAddressBox, {270, 57, 100, 22}, tab);
    // The record's address is shown, not edited.
    address.readOnly = true;
    c.push_back(address);
    c.push_back({kForgedNameLabel, ControlKind::Label, "名称", {385, 60, 40, 20}, tab});
    c.push_back(Box(kForgedNameBox, {430, 57, 180, 22}, tab));
    c.push_back({kAttributeFunctionHeading, ControlKind::Label, "附加属性功能", {270, 95, 180, 20}, tab});
    c.push_back({kAttributeValueHeading, ControlKind::Label, "附加属性数值", {460, 95, 150, 20}, tab});
    for (int k = 0; k < kForgedAttributes; ++k) {
        // Rows lie 45 apart: the sixth (k 5) sits at y 345.
        const int y = 120 + 45 * k;
        c.push_back({kFirstAttributeLabel + k,
                     ControlKind::Label,
                     "第" + std::to_string(k + 1) + "种",
                     {205, y + 3, 60, 20},
                     tab});
        c.push_back({kFirstAttributeFunction + k, ControlKind::DropDown, "", {270, y, 180, 24}, tab});
        c.push_back(Box(kFirstAttributeValue + k, {460, y, 70, 22}, tab));
        ui::ControlSpec second = Box(kFirstAttributeSecond + k, {540, y, 70, 22}, tab);
        // Disabled until the page shows a function code that takes two values.
        second.enabled = false;
        c.push_back(second);
    }
}

} // namespace kelvane::swd5
