/*
 * Describes the whole trainer window as data: the caption, the size, the tab names and one
 * ControlSpec per control, each carrying its id, kind, caption, rectangle and tab index.
 * Swd3WindowSpec sets the tabs, then each Add…Tab helper appends its controls to the shared list.
 * The Edition chooses field places, captions, defaults, and whether the hotkey button and the
 * talisman ghost tab exist. The ghost tab is pushed before the help tab, and HelpTab shifts the
 * help tab's index to match.
 */
#include "trainers/swd3/Swd3Window.h"

#include "launcher/Version.h"

#include <algorithm>
#include <string>

namespace kelvane::swd3 {

namespace {

using ui::ControlKind;

// Middle-column rows start at y 40 and sit 26 px apart, so row 2 is at y 92.
constexpr int kMiddleRowHeight = 26;

int MiddleRowY(int row) {
    return 40 + row * kMiddleRowHeight;
}

// Indexed by equipped thing (kWeapon, kMagicItem1, kMagicItem2), one label per equipment block.
const char* const kEquipmentLabels[kEquippedThings] = {"武器", "法宝1", "法宝2"};
// One caption per mode button; kGrid follows kFirstModeButton by 5, so there is room for exactly
// five.
const char* const kModeCaptions[5] = {"物品添加 ", "拥有数量", "分类数量", "法宝", "武器"};

// The attribute boxes by the places their fields name; the 绝技 name box
// goes below the middle column.
void AddAttributesTab(const Edition& edition, std::vector<ui::ControlSpec>& c) {
    c.push_back({kCharacterLabel, ControlKind::Label, "人物", {20, 44, 40, 20}, 0});
    c.push_back({kCharacterList, ControlKind::DropDown, "", {65, 40, 120, 24}, 0});
    // Ends as one past the highest middle-column row, so the 绝技 name box lands below every middle
    // field.
    int middleRows = 0;
    for (std::size_t field = 0; field < edition.fields.size(); ++field) {
        const AttributeField& place = edition.fields[field];
        const int id = kFirstField + static_cast<int>(field);
        // Column 0 is at x 20, column 1 at 235, and any other column at 405. Column 0 rows are 36
        // px apart from y 80 (row 2 → 152), and the third column keeps every field at y 40,
        // separated only by slot.
        const int x = place.column == 0 ? 20 : place.column == 1 ? 235 : 405;
        const int y = place.column == 0   ? 80 + place.row * 36
                      : place.column == 1 ? MiddleRowY(place.row)
                                          : 40;
        if (place.column == 1)
            middleRows = std::max(middleRows, place.row + 1);
        // An empty label adds no control. The label sits 3 px lower than its box so the text lines
        // up. Field ids 110+ stay below the label ids 140+ only for up to 30 fields.
        if (*place.label != '\0')
            c.push_back({kFirstFieldLabel + static_cast<int>(field),
                         ControlKind::Label,
                         place.label,
                         {x, y + 3, 40, 20},
                         0});
        // The box starts 45 px past the label and moves 75 px per slot: slot 1 in the third column
        // is at x 405+45+75 = 525.
        const int width = place.column == 0 ? 70 : 110;
        c.push_back({id, ControlKind::Edit, "", {x + 45 + place.slot * 75, y, width, 22}, 0});
    }
    // A negative elementRow means the edition has no 属性 drop-down; otherwise it takes that middle
    // row.
    if (edition.elementRow >= 0) {
        const int y = MiddleRowY(edition.elementRow);
        c.push_back({kElementLabel, ControlKind::Label, "属性", {235, y + 3, 40, 20}, 0});
        c.push_back({kElementList, ControlKind::DropDown, "", {280, y, 110, 24}, 0});
    }
    // Placed at row middleRows: with middle rows 0–4 that is row 5, y 170. It is read-only because
    // the name is only shown.
    ui::ControlSpec specialSkill{
        kSpecialSkillName, ControlKind::Edit, "", {280, MiddleRowY(middleRows), 110, 22}, 0};
    specialSkill.readOnly = true;
    c.push_back(specialSkill);
    // Three blocks, 95 px apart from y 80. Each has a label, two read-only name boxes side by
    // side, and then the count and percent boxes.
    for (int thing = 0; thing < kEquippedThings; ++thing) {
        const int y = 80 + thing * 95;
        c.push_back(
            {kFirstEquipmentLabel + thing, ControlKind::Label, kEquipmentLabels[thing], {405, y, 60, 20}, 0});
        for (int which = 0; which < 2; ++which) {
            // Id is 171 + 2 × thing + which, so the second magic item's matched-node name is 171 +
            // 2 + 1 = 174.
            ui::ControlSpec name{kFirstEquipmentName + 2 * thing + which,
                                 ControlKind::Edit,
                                 "",
                                 {405 + which * 95, y + 22, 90, 22},
                                 0};
            name.readOnly = true;
            c.push_back(name);
        }
        // Count ids run from 180 and percent ids from 183, one per equipped thing, matching the
        // enum's blocks of three.
        c.push_back({kFirstEquipmentCount + thing, ControlKind::Edit, "", {405, y + 50, 90, 22}, 0});
        c.push_back({kFirstEquipmentPercent + thing, ControlKind::Edit, "", {500, y + 50, 90, 22}, 0});
    }
    // The button caption repeats the amount box's default, so both show the same figure before the
    // user edits the box.
    c.push_back({kAddAmount,
                 ControlKind::Button,
                 std::string("+").append(edition.amountDefault),
                 {405, 376, 90, 26},
                 0});
    c.push_back({kAmountBox, ControlKind::Edit, std::string(edition.amountDefault), {500, 378, 90, 22}, 0});
}

// Everything here goes on tab 1.
void AddItemsTab(const Edition& edition, std::vector<ui::ControlSpec>& c) {
    c.push_back({kItemGroup, ControlKind::GroupBox, "物品读取●物品添加", {15, 35, 250, 395}, 1});
    c.push_back({kItemsButton, ControlKind::Button, "物品", {25, 55, 65, 26}, 1});
    c.push_back({kItemRead, ControlKind::Button, "读取", {95, 55, 65, 26}, 1});
    c.push_back({kItemPickList, ControlKind::ListView, "", {25, 88, 135, 300}, 1});
    c.push_back({kItemSearchText, ControlKind::Edit, "物品名称", {25, 396, 85, 24}, 1});
    c.push_back({kItemSearch, ControlKind::Button, "搜索", {113, 396, 47, 24}, 1});
    // Five push-like check boxes stacked 34 px apart from y 88; mode m gets id kFirstModeButton +
    // m.
    for (int mode = 0; mode < 5; ++mode) {
        ui::ControlSpec button{kFirstModeButton + mode,
                               ControlKind::CheckBox,
                               kModeCaptions[mode],
                               {168, 88 + mode * 34, 90, 28},
                               1};
        button.pushLike = true;
        c.push_back(button);
    }
    ui::ControlSpec grid{kGrid, ControlKind::Grid, "", {270, 40, 330, 290}, 1};
    // The name column takes the edition's second name caption. The widths 30+70+120+45+45 = 310
    // fit inside the 330-wide grid.
    grid.columns = {"序号", edition.codeCaption, edition.nameCaptions[1], " 整理", "未整理"};
    grid.columnWidths = {30, 70, 120, 45, 45};
    grid.enterMovesDown = true;
    c.push_back(grid);
    c.push_back({kQuantityGroup, ControlKind::GroupBox, "数量修改", {270, 335, 330, 95}, 1});
    // Checked from the start, so one count kind is always chosen before the user picks.
    ui::ControlSpec firstCount{kFirstCountRadio, ControlKind::Radio, "整理●次数", {280, 355, 120, 22}, 1};
    firstCount.checked = true;
    c.push_back(firstCount);
    c.push_back({kSecondCountRadio, ControlKind::Radio, "未整理●百分比", {410, 355, 140, 22}, 1});
    c.push_back({kQuantityLabel, ControlKind::Label, "修改数量", {280, 384, 60, 20}, 1});
    // Defaults to 99, the figure the two set buttons' captions show.
    c.push_back({kQuantityBox, ControlKind::Edit, "99", {345, 381, 60, 22}, 1});
    c.push_back({kSetSelected, ControlKind::Button, "选中＝99", {415, 380, 85, 24}, 1});
    c.push_back({kSetAll, ControlKind::Button, "拥有＝99 ", {505, 380, 85, 24}, 1});
    c.push_back({kEmptyItems, ControlKind::Button, "添加物品＝X", {415, 404, 175, 22}, 1});
    c.push_back({kImportRecords, ControlKind::Button, "导入记录", {168, 330, 90, 26}, 1});
    c.push_back({kExportRecords, ControlKind::Button, "导出记录", {168, 362, 90, 26}, 1});
}

// Everything here goes on tab 2, in three side-by-side group boxes.
void AddSkillsAndCheatsTab(const Edition& edition, std::vector<ui::ControlSpec>& c) {
    c.push_back({kSkillGroup, ControlKind::GroupBox, "技能读取●技能删除", {15, 35, 185, 395}, 2});
    c.push_back({kSkillCharacter, ControlKind::DropDown, "", {25, 55, 95, 24}, 2});
    c.push_back({kReadSkills, ControlKind::Button, "读取", {125, 54, 65, 26}, 2});
    c.push_back({kCharacterSkills, ControlKind::ListView, "", {25, 88, 165, 300}, 2});
    c.push_back({kEmptySkills, ControlKind::Button, "添加技能＝C", {25, 396, 165, 26}, 2});
    c.push_back({kAddSkillGroup, ControlKind::GroupBox, "技能添加", {205, 35, 185, 395}, 2});
    c.push_back({kSkillsButton, ControlKind::Button, "技能", {215, 54, 65, 26}, 2});
    c.push_back({kSkillPickList, ControlKind::ListView, "", {215, 88, 165, 300}, 2});
    c.push_back({kSkillSearchText, ControlKind::Edit, "技能名称", {215, 396, 110, 24}, 2});
    c.push_back({kSkillSearch, ControlKind::Button, "搜索", {330, 396, 50, 24}, 2});
    c.push_back({kCheatGroup, ControlKind::GroupBox, "战斗●其它", {395, 35, 205, 395}, 2});
    // A row under the cheats holds the option that brings them back.
    const auto rowY = [](int row) { return 52 + row * 29; };
    for (int cheat = 0; cheat < kCheats; ++cheat) {
        const bool besideKeySettings = cheat == kCheatSaveMenu && edition.hotkeys;
        // The walking-speed check box is narrowed to 120 to leave x 530 free for the speed box.
        // The save-menu box is narrowed to 100 only when the 热键设置 button must fit beside it at x
        // 510.
        const int width = cheat == kCheatWalkingSpeed ? 120 : besideKeySettings ? 100 : 185;
        // Ids run kFirstCheat + cheat, and captions come from the edition's cheat table in the
        // same order.
        c.push_back({kFirstCheat + cheat,
                     ControlKind::CheckBox,
                     edition.cheats[static_cast<std::size_t>(cheat)].caption,
                     {405, rowY(cheat), width, 24},
                     2});
    }
    c.push_back({kSpeedBox,
                 ControlKind::Edit,
                 std::string(edition.speedDefault),
                 {530, rowY(kCheatWalkingSpeed), 60, 22},
                 2});
    if (edition.hotkeys)
        c.push_back({kKeySettings, ControlKind::Button, "热键设置", {510, rowY(kCheatSaveMenu) - 1, 85, 26}, 2});
    c.push_back({kRestoreOption, ControlKind::CheckBox, "游戏重开后恢复修改", {405, rowY(kCheats), 185, 24}, 2});
}

// One label per ghost value, in the order of the kFirstGhostValue boxes.
const char* const kGhostValueLabels[kGhostValues] = {"悟性", "灵力", "力量", "精魄", "智慧", "敏捷", "饱食"};

// The tab index is passed in; the ghost tab is placed at kGhostTab, 3.
void AddGhostTab(std::vector<ui::ControlSpec>& c, int tab) {
    c.push_back({kGhostGroup, ControlKind::GroupBox, "符鬼数据", {15, 35, 290, 395}, tab});
    c.push_back({kGhostKindLabel, ControlKind::Label, "符鬼属性", {30, 63, 70, 20}, tab});
    c.push_back({kGhostKind, ControlKind::DropDown, "", {105, 60, 120, 24}, tab});
    for (int value = 0; value < kGhostValues; ++value) {
        const int y = 95 + value * 30;
        c.push_back({kFirstGhostValueLabel + value,
                     ControlKind::Label,
                     kGhostValueLabels[value],
                     {30, y + 3, 70, 20},
                     tab});
        c.push_back({kFirstGhostValue + value, ControlKind::Edit, "", {105, y, 120, 22}, tab});
    }
    for (int skill = 0; skill < kGhostSkills; ++skill) {
        // Skill rows continue the value rows' 30 px spacing: skill 0 is at 95 + 7×30 = 305 and
        // skill 2 at 365, above the buttons at 395.
        const int y = 95 + (kGhostValues + skill) * 30;
        c.push_back({kFirstGhostSkillLabel + skill,
                     ControlKind::Label,
                     "技能" + std::to_string(skill + 1),
                     {30, y + 3, 70, 20},
                     tab});
        c.push_back({kFirstGhostSkill + skill, ControlKind::DropDown, "", {105, y, 185, 24}, tab});
    }
    c.push_back({kGhostRead, ControlKind::Button, "读取数据", {30, 395, 110, 26}, tab});
    c.push_back({kGhostSkillsButton, ControlKind::Button, "加技能", {150, 395, 110, 26}, tab});
    // Fills the tab's right half, which has no controls.
    c.push_back({kGhostEmptyGroup, ControlKind::GroupBox, "内容暂时没有", {310, 35, 290, 395}, tab});
}

} // namespace

// With the ghost tab at 3, help moves to 4; otherwise help takes 3. This matches the order in
// which Swd3WindowSpec pushes the tab names.
int HelpTab(const Edition& edition) {
    return edition.talismanGhost ? kGhostTab + 1 : kGhostTab;
}

ui::WindowSpec Swd3WindowSpec(const Edition& edition) {
    ui::WindowSpec spec;
    spec.caption = edition.gameName + "修改器 Kelvane " + kVersion;
    spec.width = 615;
    spec.height = 470;
    // Control tab indices 0–2 refer to these names by position, so their order must not change.
    spec.tabs = {"人物属性", "物品●法宝●武器", "技能●战斗"};
    if (edition.talismanGhost)
        spec.tabs.push_back("符鬼");
    spec.tabs.push_back("简易攻略");
    spec.tabArea = {5, 5, 605, 435};
    auto& c = spec.controls;
    // Placed at y 445, below the tab area.
    c.push_back({kStatusLabel, ControlKind::Label, "", {10, 445, 595, 20}});
    AddAttributesTab(edition, c);
    AddItemsTab(edition, c);
    AddSkillsAndCheatsTab(edition, c);
    if (edition.talismanGhost)
        AddGhostTab(c, kGhostTab);
    const int helpTab = HelpTab(edition);
    // Help text fills the left half of the help tab and the walkthrough the right half.
    c.push_back(ui::ReadOnlyTextBox(kHelp, {15, 35, 290, 395}, helpTab));
    c.push_back(ui::ReadOnlyTextBox(kWalkthrough, {310, 35, 290, 395}, helpTab));
    return spec;
}

} // namespace kelvane::swd3
