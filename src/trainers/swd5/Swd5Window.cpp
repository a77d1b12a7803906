#include "trainers/swd5/Swd5Window.h"

#include "launcher/Version.h"
#include "trainers/swd5/ForgingTab.h"
#include "trainers/swd5/ItemsTab.h"

#include <algorithm>
#include <string>

namespace kelvane::swd5 {

namespace {

using ui::ControlKind;

constexpr int kRowHeight = 32;

ui::ControlSpec Box(int id, int x, int y, int width, int tab, const std::string& text = "") {
    return {id, ControlKind::Edit, text, {x, y, width, 22}, tab};
}

ui::ControlSpec Label(int id, const std::string& text, int x, int y, int width, int tab) {
    return {id, ControlKind::Label, text, {x, y + 3, width, 20}, tab};
}

ui::ControlSpec CheckBox(int id, const std::string& caption, ui::Rect rect, int tab, bool checked = false) {
    ui::ControlSpec box{id, ControlKind::CheckBox, caption, rect, tab};
    box.checked = checked;
    return box;
}

// The record's boxes in two columns, pairs of current and maximum values on
// the left; the status line at the foot of their group. The party on the
// right, its slots disabled until "人物判断" has read them.
void AddAttributesTab(const Edition& edition, std::vector<ui::ControlSpec>& c) {
    const int tab = kAttributesTab;
    c.push_back({kAttributeGroup, ControlKind::GroupBox, "人物属性", {10, 35, 400, 440}, tab});
    int rows = 0;
    for (const AttributeField& place : edition.fields)
        rows = std::max(rows, place.row + 1);
    c.push_back(Label(kCharacterLabel, "人物", 20, 55, 36, tab));
    c.push_back({kCharacterList, ControlKind::DropDown, "", {60, 55, 145, 24}, tab});
    for (std::size_t field = 0; field < edition.fields.size(); ++field) {
        const AttributeField& place = edition.fields[field];
        const int x = place.column == 0 ? 20 : 225;
        const int y = 95 + place.row * kRowHeight;
        if (*place.label != '\0')
            c.push_back(Label(kFirstFieldLabel + static_cast<int>(field), place.label, x, y, 36, tab));
        c.push_back(Box(kFirstField + static_cast<int>(field), x + 40 + place.slot * 75, y, 70, tab));
    }
    const int lastRow = 95 + rows * kRowHeight;
    c.push_back(Label(kPersonalityLabel, "个性", 20, lastRow, 36, tab));
    c.push_back({kPersonalityList, ControlKind::DropDown, "", {60, lastRow, 145, 24}, tab});
    c.push_back(Label(kMoneyLabel, "金钱", 225, lastRow, 36, tab));
    c.push_back(Box(kMoney, 265, lastRow, 120, tab));
    const int buttons = lastRow + 45;
    c.push_back({kAddTen, ControlKind::Button, "+10", {20, buttons, 90, 28}, tab});
    c.push_back({kTimesTen, ControlKind::Button, "×10", {120, buttons, 90, 28}, tab});
    c.push_back({kStatusLabel, ControlKind::Label, edition.absentStatus, {20, 445, 380, 20}, tab});

    c.push_back({kPartyGroup, ControlKind::GroupBox, "战斗队伍", {420, 35, 205, 440}, tab});
    c.push_back({kReadParty, ControlKind::Button, "人物判断", {430, 60, 185, 28}, tab});
    for (int slot = 1; slot <= edition.partySlots; ++slot) {
        const int y = 105 + (slot - 1) * kRowHeight;
        c.push_back(Label(kFirstPartyLabel + slot - 1, std::to_string(slot), 432, y, 20, tab));
        ui::ControlSpec box{kFirstPartySlot + slot - 1, ControlKind::DropDown, "", {455, y, 160, 24}, tab};
        box.enabled = false;
        c.push_back(box);
    }
    // Below the party, beside the status line that says when they are of use.
    const struct {
        int id;
        const char* caption;
        ui::Rect rect;
    } unseen[] = {{kAgree, "允许修改", {430, 365, 90, 28}},
                  {kExportDiagnostics, "导出诊断", {525, 365, 90, 28}},
                  {kExportLayout, "导出版本", {430, 400, 90, 28}},
                  {kImportLayout, "导入版本", {525, 400, 90, 28}}};
    for (const auto& button : unseen) {
        ui::ControlSpec spec{button.id, ControlKind::Button, button.caption, button.rect, tab};
        spec.enabled = false;
        c.push_back(spec);
    }
}

struct SliderPlace {
    const char* caption;
    int rangeMin;
    int rangeMax;
};
// Sizes from a tenth to the whole of 800 × 600 pixels or of the screen; a
// byte from 255 down to 1; the minimap's corner from (810, 617) to (10, 17);
// walking speeds from 3 to 30.
const SliderPlace kSliders[kSliderCount] = {{"框架大小", 10, 100}, {"地图大小", 10, 100}, {"透明度", 0, 127},
                                            {"缩图", 0, 100},      {"颜色1", 0, 127},     {"颜色2", 0, 127},
                                            {"颜色3", 0, 127},     {"行走速度", 1, 10}};

// F1 to F8 on the left, F9 to F12 and H, J, K, L on the right, each box
// beside the cheat that uses it; the minimap below; the two settings.
void AddCheatsTab(const Edition& edition, std::vector<ui::ControlSpec>& c) {
    const int tab = kCheatsTab;
    for (int cheat = 0; cheat < kCheatCount; ++cheat) {
        const int x = cheat < 8 ? 20 : 320;
        const int y = 45 + (cheat % 8) * 30;
        c.push_back(CheckBox(CheatControl(cheat), edition.cheats[static_cast<std::size_t>(cheat)].off,
                             {x, y, 150, 24}, tab));
        if (cheat == kLevelling)
            c.push_back(Box(kSceneCode, x + 160, y, 70, tab, "1"));
        if (cheat == kMomentumHigh)
            c.push_back(Box(kPartyMomentumBox, x + 160, y, 70, tab, "气势"));
        if (cheat == kEnemyMomentumLow)
            c.push_back(Box(kEnemyMomentumBox, x + 160, y, 70, tab, "气势"));
    }
    c.push_back({kMinimapGroup, ControlKind::GroupBox, "小地图", {15, 290, 450, 180}, tab});
    const int sliders = SliderCount(edition);
    const int rowStep = sliders > kColour3 ? 38 : 50;
    for (int slider = 0; slider < sliders; ++slider) {
        const int x = 25 + (slider % 2) * 220;
        const int y = 315 + (slider / 2) * rowStep;
        c.push_back(Label(kFirstSliderLabel + slider, kSliders[slider].caption, x, y, 60, tab));
        ui::ControlSpec bar{SliderControl(slider), ControlKind::Slider, "", {x + 62, y, 145, 30}, tab};
        bar.rangeMin = kSliders[slider].rangeMin;
        bar.rangeMax = kSliders[slider].rangeMax;
        c.push_back(bar);
    }
    c.push_back(CheckBox(kSounds, "播放提示音", {480, 310, 140, 24}, tab, true));
    c.push_back(CheckBox(kHotkeys, "监视游戏热键", {480, 345, 140, 24}, tab, true));
    c.push_back({kKeySettings, ControlKind::Button, "热键设置", {480, 385, 120, 28}, tab});
    c.push_back(CheckBox(kRestoreOption, "游戏重开后恢复修改", {480, 425, 150, 24}, tab, false));
}

} // namespace

int SliderCount(const Edition& edition) {
    return edition.minimap.walkingSpeed != 0 ? kSliderCount : kColour3;
}

// Where the skills share the first tab, the window widens by their group;
// the items tab is then another unit's to fill.
ui::WindowSpec Swd5WindowSpec(const Edition& edition) {
    const int skillsWidth = edition.skillsBesideAttributes ? 205 : 0;
    ui::WindowSpec spec;
    spec.caption = edition.gameName + "修改器 Kelvane " + kVersion;
    spec.width = 640 + skillsWidth;
    spec.height = 490;
    spec.tabs.assign(edition.tabs.begin(), edition.tabs.end());
    spec.tabArea = {5, 5, 630 + skillsWidth, 480};
    auto& c = spec.controls;
    AddAttributesTab(edition, c);
    if (edition.skillsBesideAttributes) {
        AddSkillsGroup(c, kAttributesTab, 635);
        AddSwdhcItemsTab(c, kItemsTab);
        AddForgingTab(c, kForgingTab);
        AddForgedItemsTab(c, kForgedItemsTab);
    } else {
        AddItemsTab(c, kItemsTab);
    }
    AddCheatsTab(edition, c);
    const int textWidth = 610 + skillsWidth;
    c.push_back(ui::ReadOnlyTextBox(kWalkthrough, {15, 35, textWidth, 440}, edition.walkthroughTab));
    c.push_back(ui::ReadOnlyTextBox(kHelp, {15, 35, textWidth, 440}, edition.helpTab));
    return spec;
}

} // namespace kelvane::swd5
