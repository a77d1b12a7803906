#pragma once

// The SWD5-engine trainer's window as data: its five tabs, their controls
// and the ids the rest of the trainer works them by.

#include "trainers/swd5/Edition.h"
#include "ui/Form.h"

namespace kelvane::swd5 {

enum Tab { kAttributesTab, kItemsTab, kCheatsTab, kWalkthroughTab, kHelpTab };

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
    kReadParty,        // "人物判断"
    kFirstField = 130, // + position in the edition's fields
    kFirstFieldLabel = 170,
    kFirstPartySlot = 210, // + slot - 1
    kFirstPartyLabel = 220,

    // 300 to 399: the "物品●技能" tab's own.

    kFirstCheat = 400, // + Cheat
    kSceneCode = 420,
    kPartyMomentumBox,
    kEnemyMomentumBox,
    kMinimapGroup,
    kFirstSlider = 430, // + Slider
    kFirstSliderLabel = 440,
    kSounds = 450,
    kHotkeys,

    kWalkthrough = 600,
    kHelp,
};

// The minimap's sliders, in their order on the tab.
enum Slider { kFrameSize, kMapSize, kOpacity, kMinimapPlace, kColour1, kColour2, kSliderCount };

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
