#include "trainers/swd3/Swd3Window.h"

#include "launcher/Version.h"

#include <string>

namespace kelvane::swd3 {

namespace {

using ui::ControlKind;

// Where each attribute box sits: column (0 left, 1 middle), row, and the
// slot of the box in a row of two.
struct Place {
    int column;
    int row;
    int slot;
};

const std::vector<AttributeField> kFields = {
    {"等级", Record::A, 0x2C, Width::Byte, false}, {"经验", Record::A, 0x00, Width::Int32, true},
    {"", Record::A, 0x00, Width::Int32, true},     {"生命", Record::A, 0x04, Width::Int16, true},
    {"", Record::A, 0x0A, Width::Int16, true},     {"灵力", Record::A, 0x06, Width::Int16, true},
    {"", Record::A, 0x0C, Width::Int16, true},     {"体力", Record::A, 0x08, Width::Int16, true},
    {"", Record::A, 0x0E, Width::Int16, true},     {"力量", Record::A, 0x10, Width::Int16, true},
    {"耐力", Record::A, 0x12, Width::Int16, true}, {"智慧", Record::A, 0x14, Width::Int16, true},
    {"敏捷", Record::A, 0x16, Width::Int16, true}, {"火", Record::A, 0x2D, Width::Byte, true},
    {"冰", Record::A, 0x2E, Width::Byte, true},    {"风", Record::A, 0x2F, Width::Byte, true},
    {"土", Record::A, 0x30, Width::Byte, true},    {"毒", Record::A, 0x31, Width::Byte, true},
    {"光", Record::A, 0x32, Width::Byte, true},    {"暗", Record::A, 0x33, Width::Byte, true},
    {"电", Record::A, 0x34, Width::Byte, true},    {"物", Record::A, 0x35, Width::Byte, true},
    {"绝技", Record::B, 0x00, Width::Int32, true}, {"", Record::B, 0x04, Width::Int32, true},
    {"", Record::B, 0x08, Width::Int16, false},    {"金钱", Record::Money, 0x00, Width::Int32, true},
};

// Left column: 等级 to 敏捷, two boxes in a row where a value has two; the
// middle column: the nine elements and the 绝技 boxes; 金钱 heads the right.
Place PlaceOf(std::size_t field) {
    static const Place places[] = {
        {0, 0, 0}, {0, 1, 0}, {0, 1, 1}, {0, 2, 0}, {0, 2, 1}, {0, 3, 0},  {0, 3, 1},  {0, 4, 0}, {0, 4, 1},
        {0, 5, 0}, {0, 6, 0}, {0, 7, 0}, {0, 8, 0}, {1, 0, 0}, {1, 1, 0},  {1, 2, 0},  {1, 3, 0}, {1, 4, 0},
        {1, 5, 0}, {1, 6, 0}, {1, 7, 0}, {1, 8, 0}, {1, 9, 0}, {1, 10, 0}, {1, 11, 0}, {2, 0, 0},
    };
    return places[field];
}

const char* const kEquipmentLabels[kEquippedThings] = {"武器", "法宝1", "法宝2"};
const char* const kModeCaptions[5] = {"物品添加 ", "拥有数量", "分类数量", "法宝", "武器"};

void AddAttributesTab(std::vector<ui::ControlSpec>& c) {
    c.push_back({kCharacterLabel, ControlKind::Label, "人物", {20, 44, 40, 20}, 0});
    c.push_back({kCharacterList, ControlKind::DropDown, "", {65, 40, 120, 24}, 0});
    for (std::size_t field = 0; field < kFields.size(); ++field) {
        const Place place = PlaceOf(field);
        const int id = kFirstField + static_cast<int>(field);
        const int x = place.column == 0 ? 20 : place.column == 1 ? 235 : 405;
        const int y = place.column == 0 ? 80 + place.row * 36 : place.column == 1 ? 40 + place.row * 28 : 40;
        if (*kFields[field].label != '\0')
            c.push_back({kFirstFieldLabel + static_cast<int>(field),
                         ControlKind::Label,
                         kFields[field].label,
                         {x, y + 3, 40, 20},
                         0});
        const int width = place.column == 0 ? 70 : 110;
        c.push_back({id, ControlKind::Edit, "", {x + 45 + place.slot * 75, y, width, 22}, 0});
    }
    ui::ControlSpec specialSkill{kSpecialSkillName, ControlKind::Edit, "", {280, 376, 110, 22}, 0};
    specialSkill.readOnly = true;
    c.push_back(specialSkill);
    for (int thing = 0; thing < kEquippedThings; ++thing) {
        const int y = 80 + thing * 95;
        c.push_back(
            {kFirstEquipmentLabel + thing, ControlKind::Label, kEquipmentLabels[thing], {405, y, 60, 20}, 0});
        for (int which = 0; which < 2; ++which) {
            ui::ControlSpec name{kFirstEquipmentName + 2 * thing + which,
                                 ControlKind::Edit,
                                 "",
                                 {405 + which * 95, y + 22, 90, 22},
                                 0};
            name.readOnly = true;
            c.push_back(name);
        }
        c.push_back({kFirstEquipmentCount + thing, ControlKind::Edit, "", {405, y + 50, 90, 22}, 0});
        c.push_back({kFirstEquipmentPercent + thing, ControlKind::Edit, "", {500, y + 50, 90, 22}, 0});
    }
    c.push_back({kAddAmount, ControlKind::Button, "+10", {405, 376, 90, 26}, 0});
    c.push_back({kAmountBox, ControlKind::Edit, "10", {500, 378, 90, 22}, 0});
}

void AddItemsTab(std::vector<ui::ControlSpec>& c) {
    c.push_back({kItemGroup, ControlKind::GroupBox, "物品读取●物品添加", {15, 35, 250, 395}, 1});
    c.push_back({kItemsButton, ControlKind::Button, "物品", {25, 55, 65, 26}, 1});
    c.push_back({kItemRead, ControlKind::Button, "读取", {95, 55, 65, 26}, 1});
    c.push_back({kItemPickList, ControlKind::ListView, "", {25, 88, 135, 300}, 1});
    c.push_back({kItemSearchText, ControlKind::Edit, "物品名称", {25, 396, 85, 24}, 1});
    c.push_back({kItemSearch, ControlKind::Button, "搜索", {113, 396, 47, 24}, 1});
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
    grid.columns = {"序号", " 叁正物品代码", "     物品名称", " 整理", "未整理"};
    grid.columnWidths = {30, 70, 120, 45, 45};
    grid.enterMovesDown = true;
    c.push_back(grid);
    c.push_back({kQuantityGroup, ControlKind::GroupBox, "数量修改", {270, 335, 330, 95}, 1});
    ui::ControlSpec firstCount{kFirstCountRadio, ControlKind::Radio, "整理●次数", {280, 355, 120, 22}, 1};
    firstCount.checked = true;
    c.push_back(firstCount);
    c.push_back({kSecondCountRadio, ControlKind::Radio, "未整理●百分比", {410, 355, 140, 22}, 1});
    c.push_back({kQuantityLabel, ControlKind::Label, "修改数量", {280, 384, 60, 20}, 1});
    c.push_back({kQuantityBox, ControlKind::Edit, "99", {345, 381, 60, 22}, 1});
    c.push_back({kSetSelected, ControlKind::Button, "选中＝99", {415, 380, 85, 24}, 1});
    c.push_back({kSetAll, ControlKind::Button, "拥有＝99 ", {505, 380, 85, 24}, 1});
    c.push_back({kEmptyItems, ControlKind::Button, "添加物品＝X", {415, 404, 175, 22}, 1});
}

void AddSkillsAndCheatsTab(std::vector<ui::ControlSpec>& c) {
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
    for (int cheat = 0; cheat < kCheats; ++cheat) {
        const int width = cheat == kCheatWalkingSpeed ? 120 : 185;
        c.push_back({kFirstCheat + cheat,
                     ControlKind::CheckBox,
                     kCheatCaptions[cheat],
                     {405, 55 + cheat * 30, width, 24},
                     2});
    }
    c.push_back({kSpeedBox, ControlKind::Edit, "4", {530, 55 + kCheatWalkingSpeed * 30, 60, 22}, 2});
}

} // namespace

const std::vector<AttributeField>& AttributeFields() {
    return kFields;
}

ui::WindowSpec Swd3WindowSpec() {
    ui::WindowSpec spec;
    spec.caption = std::string("轩辕剑叁修改器 Kelvane ") + kVersion;
    spec.width = 615;
    spec.height = 470;
    spec.tabs = {"人物属性", "物品●法宝●武器", "技能●战斗", "简易攻略"};
    spec.tabArea = {5, 5, 605, 435};
    auto& c = spec.controls;
    c.push_back({kStatusLabel, ControlKind::Label, "", {10, 445, 595, 20}});
    AddAttributesTab(c);
    AddItemsTab(c);
    AddSkillsAndCheatsTab(c);
    ui::ControlSpec help{kHelp, ControlKind::Edit, "", {15, 35, 290, 395}, 3};
    help.multiline = help.readOnly = true;
    c.push_back(help);
    ui::ControlSpec walkthrough{kWalkthrough, ControlKind::Edit, "", {310, 35, 290, 395}, 3};
    walkthrough.multiline = walkthrough.readOnly = true;
    c.push_back(walkthrough);
    return spec;
}

} // namespace kelvane::swd3
