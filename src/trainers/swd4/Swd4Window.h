#pragma once

// The SWD4-engine trainer's window as data: its six tabs, their controls and
// the ids the rest of the trainer works them by.

#include "trainers/swd4/Edition.h"
#include "ui/Form.h"

namespace kelvane::swd4 {

enum Tab { kAttributesTab, kItemsTab, kTownTab, kCheatsTab, kWalkthroughTab, kHelpTab };

enum Control {
    kStatusLabel = 100,
    kCharacterLabel,
    kCharacterList,
    kOverlappingFloat, // the float that shares its bytes with two 16-bit fields: shown only
    kFirstField = 110, // + position in the edition's fields
    kFirstFieldLabel = 160,
    kFirstEquipmentList = 200, // + slot
    kFirstEquipmentCode = 210, // + slot: the narrow box with the code
    kFirstEquipmentLabel = 220,
    kFirstMoney = 230, // + position in the money block
    kFirstMoneyLabel = 240,

    kItemMode = 300,
    kItemGrid,
    kPickList,
    kItemsButton,
    kCreaturesButton,
    kPickSearchText,
    kPickSearch,
    kFirstCountLabel,
    kFirstCountBox, // "整理"
    kSecondCountLabel,
    kSecondCountBox, // "未整理"
    kOwnAll,
    kDumpButton,
    kDumpBox,
    kImportRecords,
    kExportRecords,

    kBuilding = 400,
    kProductList,
    kTownPickList,
    kTownItemsButton,
    kTownCreaturesButton,
    kDetailsGroup,
    kBuildingNumber,
    kBuildingLevel,
    kFirstWork,       // + 0..3: 治金, 整备, 制药, 神技
    kFirstStaff = 412, // + 0..1: the two 人数
    kFirstDetailLabel = 415, // + 0..7: 编号, 等级, the four works, 人数
    kFirstResident = 430, // + resident 0..9
    kFirstWorkPlace = 440,
    kPracticeLabel = 450,
    kPracticeMagic,
    kPracticeState,
    kFirstPracticeExperience, // + 0..1: "经验1", "经验2"
    kFirstPracticeLabel = 455,

    kFirstCheat = 500, // + box - 1, for the boxes 1 to 17
    kEnemyLifeBox = 520,
    kEncounterNumberBox,
    kNameUnchanged = 530,
    kHeroNameBox,
    kSounds,
    kHotkeys,
    kKeySettings, // "热键设置"
    kRestoreOption, // "游戏重开后恢复修改"

    kWalkthrough = 600,
    kHelp,
};

inline constexpr int kCheatBoxes = 17;
inline constexpr int kResidents = 10;
inline constexpr int kStaffBoxes = 2;
inline constexpr int kDetailLabels = 8;
inline constexpr int kPracticeExperiences = 2;

constexpr int CheatControl(int box) {
    return kFirstCheat + box - 1;
}

// The cheat boxes' LockTimers: timer kFirstCheatTimer + box - 1.
inline constexpr int kFirstCheatTimer = 10;

ui::WindowSpec Swd4WindowSpec(const Edition& edition);

} // namespace kelvane::swd4
