/*
 * Builds the trainer's window as plain data. Swd4bWindowSpec sets the caption, size and two tabs,
 * adds the attributes tab's controls, then the help text box on the second tab. Each position
 * comes from the constants below: the record boxes from each RecordField's column, row and slot,
 * the money boxes one per row beside them, and the cheat buttons six to a row under them all.
 */
#include "trainers/swd4/Swd4bWindow.h"

#include "launcher/Version.h"

#include <string>

namespace kelvane::swd4b {

namespace {

using ui::ControlKind;

// These indices follow the order of spec.tabs in Swd4bWindowSpec, so each control shows on the tab
// its index names.
constexpr int kAttributesTab = 0;
constexpr int kHelpTab = 1;
constexpr int kBoxesTop = 112;
constexpr int kRowHeight = 27;
constexpr int kButtonsTop = 285;
constexpr int kButtonsPerRow = 6;

ui::ControlSpec Box(int id, int x, int y, int width) {
    return {id, ControlKind::Edit, "", {x, y, width, 22}, kAttributesTab};
}

// The text sits 3 pixels lower than y, so that it lines up with a 22-pixel box placed at the same
// y.
ui::ControlSpec Label(int id, const char* text, int x, int y, int width) {
    return {id, ControlKind::Label, text, {x, y + 3, width, 20}, kAttributesTab};
}

// The status and the character list along the top, the record's boxes in
// two columns and the money block beside them, the cheat buttons below.
void AddAttributesTab(std::vector<ui::ControlSpec>& c) {
    c.push_back(Label(kStatusLabel, "状态", 15, 40, 34));
    ui::ControlSpec status = Box(kStatusBox, 52, 40, 128);
    status.readOnly = true;
    c.push_back(status);
    c.push_back(Label(kCharacterLabel, "人物选择", 200, 40, 60));
    c.push_back({kCharacterList, ControlKind::ListView, "", {265, 38, 130, 64}, kAttributesTab});
    c.push_back({kTimesTen, ControlKind::Button, "×10", {415, 38, 90, 26}, kAttributesTab});
    c.push_back({kKeySettings, ControlKind::Button, "热键设置", {515, 38, 95, 26}, kAttributesTab});
    c.push_back(
        {kRestoreOption, ControlKind::CheckBox, "游戏重开后恢复修改", {415, 72, 195, 24}, kAttributesTab});
    for (int field = 0; field < kRecordFieldCount; ++field) {
        const RecordField& place = kRecordFields[field];
        const int x = place.column == 0 ? 15 : 200;
        const int y = kBoxesTop + place.row * kRowHeight;
        // An empty label marks the second box of a row, which shares the first box's label.
        if (*place.label != '\0')
            c.push_back(Label(kFirstRecordLabel + field, place.label, x, y, 34));
        const int width = place.column == 0 ? 62 : 80;
        // For example, the box beside 生命 (column 0, row 2, slot 1) lands at x = 15 + 37 + 66 = 118
        // and y = 112 + 2 × 27 = 166, and is 62 wide.
        c.push_back(Box(kFirstRecordBox + field, x + 37 + place.slot * 66, y, width));
    }
    for (int money = 0; money < kMoneyFields; ++money) {
        const int y = kBoxesTop + money * kRowHeight;
        c.push_back(Label(kFirstMoneyLabel + money, kMoneyLabels[money], 335, y, 34));
        c.push_back(Box(kFirstMoneyBox + money, 372, y, 100));
    }
    // One pixel above the first money row, so the lock sits beside 金钱.
    c.push_back({kMoneyLock, ControlKind::CheckBox, "金钱=H", {485, kBoxesTop - 1, 100, 24}, kAttributesTab});
    for (int cheat = 0; cheat < kCheats; ++cheat) {
        // For example, cheat 7 lands at x = 15 + 1 × 100 = 115 and y = 285 + 34 = 319, so the
        // eighteen cheats fill three rows.
        const int x = 15 + (cheat % kButtonsPerRow) * 100;
        const int y = kButtonsTop + (cheat / kButtonsPerRow) * 34;
        c.push_back({CheatControl(static_cast<Cheat>(cheat)),
                     ControlKind::Button,
                     kCheatButtons[cheat].offCaption,
                     {x, y, 96, 28},
                     kAttributesTab});
    }
}

} // namespace

ui::WindowSpec Swd4bWindowSpec() {
    ui::WindowSpec spec;
    spec.caption = std::string("轩辕剑肆正外传简繁双语修改器 Kelvane ") + kVersion;
    spec.width = 630;
    spec.height = 402;
    spec.tabs = {"人物属性", "修改说明"};
    spec.tabArea = {5, 5, 620, 392};
    AddAttributesTab(spec.controls);
    spec.controls.push_back(ui::ReadOnlyTextBox(kHelp, {15, 35, 600, 352}, kHelpTab));
    return spec;
}

} // namespace kelvane::swd4b
