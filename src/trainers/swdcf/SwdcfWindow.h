#pragma once

// The SWDCF trainer's window as data: its seven tabs, the controls of the
// character, cheat, walkthrough and help tabs, and the ids the rest of the
// trainer works them by. The three record tabs hold the controls of
// RecordTabs.h, with ids from kFirstRecordControl to kLastRecordControl.

#include "ui/Form.h"

#include <vector>

namespace kelvane::swdcf {

enum Tab { kCharacterTab, kItemsTab, kCreaturesTab, kMagicItemsTab, kCheatsTab, kWalkthroughTab, kHelpTab };

enum Control {
    kStatusLabel = 100,
    kReadMoneyList = 110, // its one entry "点击读取人物和金钱"
    kMoneyBox,
    kNotes,

    kFirstRecordControl = 300,
    kLastRecordControl = 599,

    kStepLock = 600, // "锁定步数"
    kStepMode,
    kEncounterCode, // "静态遇敌"
    kEncounterCodeBox,
    kBattleScene, // "战斗场景"
    kBattleSceneNumber,
    kFreeSave, // "自由存档"
    kSpeed,    // "调节速度"
    kSpeedSlider,
    kRestoreOption, // "游戏重开后恢复修改"

    kCodeList = 610,
    kCodeText,
    kWalkthrough,

    kHelp = 620,
};

enum Timer {
    // 1 and 2 are the attach and refresh timers of every trainer window.
    kSearchTimer = 3,
    kStepLockTimer = 10,
    kEncounterCodeTimer,
    kBattleSceneTimer,
    kFreeSaveTimer,
    kSpeedTimer,
};

// The code box's entries, in order.
enum EncounterCode { kEncounterCodeOwn, kEncounterCodeNone, kEncounterCodeRestore };
// The mode box's entries, in order.
enum StepMode { kStepModeLevelling, kStepModeNoEncounters };

inline constexpr int kSpeedMinimum = 1;
inline constexpr int kSpeedMaximum = 50;

ui::WindowSpec SwdcfWindowSpec();

} // namespace kelvane::swdcf
