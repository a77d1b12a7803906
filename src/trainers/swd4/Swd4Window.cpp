/*
 * Describes the SWD4 trainer's window as plain data, reading no game and handling no events.
 * Swd4WindowSpec sets the caption, size and six tab names, then each Add…Tab helper appends
 * ControlSpecs for its tab to one shared vector, with pixel positions and ids from Swd4Window.h.
 * The edition decides the attribute fields, money labels, the overlapping-float box, which cheat
 * boxes appear and the hero name's first text. The trainer later finds these controls by id to
 * fill them and attach handlers.
 */
#include "trainers/swd4/Swd4Window.h"

#include "launcher/Version.h"
#include "trainers/swd4/CheatTable.h"

#include <string>

namespace kelvane::swd4 {

namespace {

using ui::ControlKind;

// Attribute rows are spaced by this: row n sits at y = 75 + n * 28, so row 2 is at y 131.
constexpr int kRowHeight = 28;

// The arrays are sized by the counts their loops run to, so an index is a slot or detail box
// number. The eighth detail text is empty because the second 人数 box shares the first one's label.
const char* const kEquipmentLabels[kEquipmentSlots] = {"武器", "护具", "饰品", "饰品", "法宝", "法宝"};
const char* const kDetailLabelTexts[kDetailLabels] = {"编号", "等级", "治金", "整备",
                                                      "制药", "神技", "人数", ""};

// Edit boxes are 22 high. Labels are drawn 3 px lower and 20 high so their text lines up with a
// box given the same y.
ui::ControlSpec Box(int id, int x, int y, int width, int tab, const std::string& text = "") {
    return {id, ControlKind::Edit, text, {x, y, width, 22}, tab};
}

ui::ControlSpec Label(int id, const std::string& text, int x, int y, int width, int tab) {
    return {id, ControlKind::Label, text, {x, y + 3, width, 20}, tab};
}

// The labelled rows on the left, the equipment in the middle, the money and
// the right-hand block of unlabelled fields on the right.
void AddAttributesTab(const Edition& edition, std::vector<ui::ControlSpec>& c) {
    const int tab = kAttributesTab;
    c.push_back(Label(kCharacterLabel, "人物", 20, 40, 40, tab));
    c.push_back({kCharacterList, ControlKind::DropDown, "", {65, 40, 120, 24}, tab});
    // Column 0 starts at x 20 and any other column at 455, and each slot moves the box 70 further
    // right. For example, column 1, row 2, slot 1 puts the box at x 565, y 131. The ids follow the
    // field's position in edition.fields, and a field with an empty label gets a box only.
    for (std::size_t field = 0; field < edition.fields.size(); ++field) {
        const AttributeField& place = edition.fields[field];
        const int x = place.column == 0 ? 20 : 455;
        const int y = 75 + place.row * kRowHeight;
        if (*place.label != '\0')
            c.push_back(Label(kFirstFieldLabel + static_cast<int>(field), place.label, x, y, 36, tab));
        c.push_back(Box(kFirstField + static_cast<int>(field), x + 40 + place.slot * 70, y, 65, tab));
    }
    for (int slot = 0; slot < kEquipmentSlots; ++slot) {
        const int y = 75 + slot * kRowHeight;
        c.push_back(Label(kFirstEquipmentLabel + slot, kEquipmentLabels[slot], 200, y, 36, tab));
        c.push_back({kFirstEquipmentList + slot, ControlKind::DropDown, "", {238, y, 135, 24}, tab});
        c.push_back(Box(kFirstEquipmentCode + slot, 378, y, 55, tab));
    }
    // Money starts one blank row below the last equipment slot. With six slots, money 0 is at row
    // 7, y 271.
    for (int money = 0; money < kMoneyFields; ++money) {
        const int y = 75 + (kEquipmentSlots + 1 + money) * kRowHeight;
        c.push_back(Label(kFirstMoneyLabel + money, edition.moneyLabels[static_cast<std::size_t>(money)], 200, y,
                          36, tab));
        c.push_back(Box(kFirstMoney + money, 238, y, 135, tab));
    }
    // This box appears only when the edition gives a nonzero value. It is read-only and sits at
    // row 0 of the right-hand block.
    if (edition.overlappingFloat != 0) {
        ui::ControlSpec overlap = Box(kOverlappingFloat, 495, 75, 65, tab);
        overlap.readOnly = true;
        c.push_back(overlap);
    }
}

void AddItemsTab(std::vector<ui::ControlSpec>& c) {
    const int tab = kItemsTab;
    c.push_back({kItemMode, ControlKind::DropDown, "", {15, 40, 170, 24}, tab});
    c.push_back({kItemsButton, ControlKind::Button, "物品", {15, 72, 80, 26}, tab});
    c.push_back({kCreaturesButton, ControlKind::Button, "活物", {105, 72, 80, 26}, tab});
    c.push_back({kPickList, ControlKind::ListView, "", {15, 104, 170, 300}, tab});
    c.push_back(Box(kPickSearchText, 15, 410, 110, tab, "技能名称"));
    c.push_back({kPickSearch, ControlKind::Button, "搜索", {130, 409, 55, 24}, tab});
    // The column titles and widths pair up one to one, five of each.
    ui::ControlSpec grid{kItemGrid, ControlKind::Grid, "", {195, 40, 425, 330}, tab};
    grid.columns = {"序号", "代码", "  物品法术名称", "整理", "未整理"};
    grid.columnWidths = {30, 45, 120, 45, 45};
    grid.enterMovesDown = true;
    c.push_back(grid);
    c.push_back(Label(kFirstCountLabel, "整理", 195, 378, 36, tab));
    // Both count boxes start at 99, matching the 拥有＝99 button's caption.
    c.push_back(Box(kFirstCountBox, 235, 378, 50, tab, "99"));
    c.push_back(Label(kSecondCountLabel, "未整理", 295, 378, 45, tab));
    c.push_back(Box(kSecondCountBox, 345, 378, 50, tab, "99"));
    c.push_back({kOwnAll, ControlKind::Button, "拥有＝99", {405, 377, 100, 24}, tab});
    c.push_back({kDumpButton, ControlKind::Button, "读取物品", {515, 377, 105, 24}, tab});
    c.push_back(ui::ReadOnlyTextBox(kDumpBox, {195, 408, 425, 70}, tab));
    c.push_back({kImportRecords, ControlKind::Button, "导入记录", {15, 440, 80, 26}, tab});
    c.push_back({kExportRecords, ControlKind::Button, "导出记录", {105, 440, 80, 26}, tab});
}

void AddTownTab(std::vector<ui::ControlSpec>& c) {
    const int tab = kTownTab;
    c.push_back({kBuilding, ControlKind::DropDown, "", {15, 40, 170, 24}, tab});
    c.push_back({kProductList, ControlKind::ListView, "", {15, 72, 170, 400}, tab});
    c.push_back({kTownItemsButton, ControlKind::Button, "物品", {195, 40, 70, 26}, tab});
    c.push_back({kTownCreaturesButton, ControlKind::Button, "活物", {270, 40, 70, 26}, tab});
    c.push_back({kTownPickList, ControlKind::ListView, "", {195, 72, 145, 400}, tab});
    c.push_back({kDetailsGroup, ControlKind::GroupBox, "建筑", {350, 35, 275, 440}, tab});
    // 编号 and 等级, then the four works and the two staff counts, two a row.
    const int ids[kDetailLabels] = {kBuildingNumber, kBuildingLevel, kFirstWork,  kFirstWork + 1,
                                    kFirstWork + 2,  kFirstWork + 3, kFirstStaff, kFirstStaff + 1};
    // Boxes go two per row: an even box at x 358, an odd one at x 490, and row box / 2 at 25 px
    // spacing. Box 7 lands at x 490, y 130.
    for (int box = 0; box < kDetailLabels; ++box) {
        const int x = 358 + (box % 2) * 132;
        const int y = 55 + (box / 2) * 25;
        c.push_back(Label(kFirstDetailLabel + box, kDetailLabelTexts[box], x, y, 36, tab));
        ui::ControlSpec value = Box(ids[box], x + 40, y, 82, tab);
        value.readOnly = ids[box] == kBuildingNumber; // shown, never written
        c.push_back(value);
    }
    // c.back() is box 7's value box, the last one the loop pushed. Its x drops from 530 to 490,
    // over its own empty label. Nothing may be pushed between the loop and this line, or another
    // control would move.
    c.back().rect.x -= 40; // the second 人数 box sits beside the first, under one label
    // Resident rows start at y 158, below the last detail row. Ten residents end at y 383, above
    // the 仙术 row at 412.
    for (int resident = 0; resident < kResidents; ++resident) {
        const int y = 158 + resident * 25;
        c.push_back({kFirstResident + resident, ControlKind::DropDown, "", {358, y, 125, 24}, tab});
        c.push_back({kFirstWorkPlace + resident, ControlKind::DropDown, "", {488, y, 130, 24}, tab});
    }
    c.push_back(Label(kPracticeLabel, "仙术", 358, 412, 36, tab));
    c.push_back({kPracticeMagic, ControlKind::DropDown, "", {398, 412, 170, 24}, tab});
    c.push_back({kPracticeState, ControlKind::CheckBox, "", {575, 412, 40, 24}, tab});
    for (int experience = 0; experience < kPracticeExperiences; ++experience) {
        const int x = 358 + experience * 132;
        c.push_back(Label(kFirstPracticeLabel + experience, experience == 0 ? "经验1" : "经验2", x, 442, 40,
                          tab));
        c.push_back(Box(kFirstPracticeExperience + experience, x + 42, 442, 80, tab));
    }
}

void AddCheatsTab(const Edition& edition, std::vector<ui::ControlSpec>& c) {
    const int tab = kCheatsTab;
    int row = 0;
    // Only boxes the edition has take a row, so skipped numbers leave no gaps. The first nine rows
    // fill the left column and later rows go to x 320. For example, the tenth shown box sits at x
    // 320, y 45.
    for (int box = 1; box <= kCheatBoxes; ++box) {
        if (!HasCheat(edition, box))
            continue;
        const int x = row < 9 ? 20 : 320;
        const int y = 45 + (row % 9) * 32;
        c.push_back({CheatControl(box), ControlKind::CheckBox, CheatCaption(box), {x, y, 180, 24}, tab});
        if (box == 7)
            c.push_back(Box(kEnemyLifeBox, x + 190, y, 70, tab, "0"));
        // The encounter number box starts disabled, with 1 as its text.
        if (box == kEncounterPatchBox) {
            ui::ControlSpec number = Box(kEncounterNumberBox, x + 190, y, 70, tab, "1");
            number.enabled = false;
            c.push_back(number);
        }
        ++row;
    }
    // These are only the starting states; the trainer's LoadSettings overrides them from the
    // settings file. The name box starts disabled while 没有修改主角名字 is checked, matching what
    // NameUnchangedClicked toggles.
    ui::ControlSpec unchanged{kNameUnchanged, ControlKind::CheckBox, "没有修改主角名字", {20, 350, 160, 24}, tab};
    unchanged.checked = true;
    c.push_back(unchanged);
    ui::ControlSpec name = Box(kHeroNameBox, 190, 351, 110, tab, edition.heroNameText);
    name.enabled = false;
    c.push_back(name);
    ui::ControlSpec sounds{kSounds, ControlKind::CheckBox, "播放提示音", {20, 385, 160, 24}, tab};
    sounds.checked = true;
    c.push_back(sounds);
    ui::ControlSpec hotkeys{kHotkeys, ControlKind::CheckBox, "监视功能热键", {20, 415, 160, 24}, tab};
    hotkeys.checked = true;
    c.push_back(hotkeys);
    c.push_back({kKeySettings, ControlKind::Button, "热键设置", {190, 413, 110, 28}, tab});
    c.push_back({kRestoreOption, ControlKind::CheckBox, "游戏重开后恢复修改", {320, 415, 200, 24}, tab});
}

} // namespace

ui::WindowSpec Swd4WindowSpec(const Edition& edition) {
    ui::WindowSpec spec;
    // The tab names follow the order of the Tab enum, so a tab's index is its kXxxTab value.
    spec.caption = edition.gameName + "修改器 Kelvane " + kVersion;
    spec.width = 640;
    spec.height = 515;
    spec.tabs = {"人物●装备", "物品●法术", "天书", "战斗●其它", "简易攻略", "修改说明"};
    spec.tabArea = {5, 5, 630, 480};
    auto& c = spec.controls;
    // The status label has no tab given and sits below the tab area, which ends at y 485.
    c.push_back({kStatusLabel, ControlKind::Label, "", {10, 490, 620, 20}});
    AddAttributesTab(edition, c);
    AddItemsTab(c);
    AddTownTab(c);
    AddCheatsTab(edition, c);
    // The walkthrough and help boxes share one rectangle, each on its own tab. The trainer fills
    // them with the edition's texts.
    c.push_back(ui::ReadOnlyTextBox(kWalkthrough, {15, 35, 610, 440}, kWalkthroughTab));
    c.push_back(ui::ReadOnlyTextBox(kHelp, {15, 35, 610, 440}, kHelpTab));
    return spec;
}

} // namespace kelvane::swd4
