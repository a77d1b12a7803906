/*
 * Builds the trainer window as data: the caption with the version, the client size, the seven tab
 * captions, a status label, then each tab's controls added by small helpers in client pixels. A
 * control's tab field is a Tab enum value, so a control lands on the page whose caption sits at
 * that index of the tabs. The three record pages get their controls from AddRecordTabs.
 */
#include "trainers/swdcf/SwdcfWindow.h"

#include "launcher/Version.h"
#include "trainers/swdcf/RecordTabs.h"

#include <string>

namespace kelvane::swdcf {

namespace {

using ui::ControlKind;

ui::ControlSpec List(int id, ui::Rect rect, int tab) {
    return {id, ControlKind::ListView, "", rect, tab};
}

void AddCharacterTab(std::vector<ui::ControlSpec>& c) {
    const int tab = kCharacterTab;
    c.push_back(List(kReadMoneyList, {20, 45, 200, 44}, tab));
    c.push_back({kMoneyBox, ControlKind::Edit, "金钱", {235, 55, 150, 22}, tab});
    c.push_back(ui::ReadOnlyTextBox(kNotes, {20, 100, 600, 370}, tab));
}

// Each cheat's box on the left, its companion control beside it.
void AddCheatsTab(std::vector<ui::ControlSpec>& c) {
    const int tab = kCheatsTab;
    // Rows are 40 pixels apart from y 50: position 0 is at y 50 and position 4 at y 210. Each
    // companion control starts at x 140, just right of its 110-wide check box at x 20.
    const auto row = [](int position) { return 50 + position * 40; };
    const auto cheat = [&](int id, const char* caption, int position) {
        c.push_back({id, ControlKind::CheckBox, caption, {20, row(position), 110, 24}, tab});
    };
    cheat(kStepLock, "锁定步数", 0);
    c.push_back({kStepMode, ControlKind::DropDown, "", {140, row(0), 170, 24}, tab});
    cheat(kEncounterCode, "静态遇敌", 1);
    c.push_back({kEncounterCodeBox, ControlKind::DropDown, "", {140, row(1), 170, 24}, tab});
    cheat(kBattleScene, "战斗场景", 2);
    // The 22-high box is moved down one pixel so that it lines up with the 24-high check box
    // beside it.
    c.push_back({kBattleSceneNumber, ControlKind::Edit, "1", {140, row(2) + 1, 60, 22}, tab});
    cheat(kFreeSave, "自由存档", 3);
    cheat(kSpeed, "调节速度", 4);
    // The slider is 30 high, so it is moved up 2 pixels to stay beside its check box. Its range
    // becomes kSpeedMinimum to kSpeedMaximum instead of ControlSpec's 0 to 100.
    ui::ControlSpec slider{kSpeedSlider, ControlKind::Slider, "", {140, row(4) - 2, 300, 30}, tab};
    slider.rangeMin = kSpeedMinimum;
    slider.rangeMax = kSpeedMaximum;
    c.push_back(slider);
    c.push_back({kRestoreOption, ControlKind::CheckBox, "游戏重开后恢复修改", {20, row(5), 200, 24}, tab});
}

void AddWalkthroughTab(std::vector<ui::ControlSpec>& c) {
    const int tab = kWalkthroughTab;
    c.push_back(List(kCodeList, {15, 40, 170, 95}, tab));
    c.push_back(ui::ReadOnlyTextBox(kWalkthrough, {15, 145, 295, 330}, tab));
    ui::ControlSpec codes = ui::ReadOnlyTextBox(kCodeText, {320, 40, 305, 435}, tab);
    // ReadOnlyTextBox leaves the caption empty; this box starts out showing "*" instead.
    codes.caption = "*";
    c.push_back(codes);
}

} // namespace

ui::WindowSpec SwdcfWindowSpec() {
    ui::WindowSpec spec;
    spec.caption = std::string("轩辕剑伍外传：云之遥修改器 Kelvane ") + kVersion;
    spec.width = 640;
    spec.height = 515;
    // These captions must stay in the order of the Tab enum, since every ControlSpec's tab is an
    // index into this list.
    spec.tabs = {"人物属性", "物品", "活物", "神魔", "战斗相关", "攻略", "说明"};
    spec.tabArea = {5, 5, 630, 480};
    auto& c = spec.controls;
    // With no tab given, the label keeps tab -1 and belongs to the window itself, so it shows on
    // every page. It sits at y 490, below the tab area, which ends at y 485.
    c.push_back(
        {kStatusLabel, ControlKind::Label, "轩辕剑伍外传：云之遥,没有运行，先运行游戏", {10, 490, 620, 20}});
    AddCharacterTab(c);
    AddRecordTabs(c, kItemsTab, kCreaturesTab, kMagicItemsTab);
    AddCheatsTab(c);
    AddWalkthroughTab(c);
    c.push_back(ui::ReadOnlyTextBox(kHelp, {15, 35, 610, 440}, kHelpTab));
    return spec;
}

} // namespace kelvane::swdcf
