#pragma once

// The SWD5-engine trainer's window as data: the edition's tabs, their
// controls and the ids the rest of the trainer works them by.

#include "trainers/swd5/Edition.h"
#include "ui/Form.h"

namespace kelvane::swd5 {

// The first three tabs of every edition; the edition places the others.
enum Tab { kAttributesTab, kItemsTab, kCheatsTab };
// The forging tabs, where the edition has them.
enum ForgingTab { kForgingTab = 3, kForgedItemsTab };

enum Control {
    kStatusLabel = 100,
    kAttributeGroup,
    kCharacterLabel,
    kCharacterList,
    kPersonalityLabel,
    kPersonalityList,
    kMoneyLabel,
    kMoney,
    kAddTen,
    kTimesTen,
    kPartyGroup,
    kReadParty,         // "人物判断"
    kAgree,             // "允许修改": a release found by its content may be written
    kExportDiagnostics, // "导出诊断"
    kExportLayout,      // "导出版本"
    kImportLayout,      // "导入版本"
    kFirstField = 130,  // + position in the edition's fields
    kFirstFieldLabel = 170,
    kFirstPartySlot = 210, // + slot - 1
    kFirstPartyLabel = 220,

    // 300 to 399: the items tab's own; SWD5's skills among them.

    kFirstCheat = 400, // + Cheat
    kSceneCode = 420,
    kPartyMomentumBox,
    kEnemyMomentumBox,
    kMinimapGroup,
    kFirstSlider = 430, // + Slider
    kFirstSliderLabel = 440,
    kSounds = 450,
    kHotkeys,
    kKeySettings,   // "热键设置"
    kRestoreOption, // "游戏重开后恢复修改"

    kWalkthrough = 600,
    kHelp,

    // 700 to 799: the forging tabs' own.
};

// The minimap's sliders, in their order on the tab.
// The last two only where the edition has a walking speed.
enum Slider {
    kFrameSize,
    kMapSize,
    kOpacity,
    kMinimapPlace,
    kColour1,
    kColour2,
    kColour3,
    kWalkingSpeed,
    kSliderCount
};

int SliderCount(const Edition& edition);

constexpr int CheatControl(int cheat) {
    return kFirstCheat + cheat;
}
constexpr int SliderControl(int slider) {
    return kFirstSlider + slider;
}

// The cheats' LockTimers: timer kFirstCheatTimer + Cheat.
inline constexpr int kFirstCheatTimer = 10;

ui::WindowSpec Swd5WindowSpec(const Edition& edition);

} // namespace kelvane::swd5
