#pragma once

// The combined trainer's small window as data: the tab "人物属性" with the
// status box, the character list, the record and money boxes and the cheat
// buttons, the tab "修改说明" with the help text, and the ids the rest of the
// trainer works them by.

#include "input/VirtualKeys.h"
#include "trainers/NumberWidth.h"
#include "trainers/swd4/Swd4bAddresses.h"
#include "ui/Form.h"

#include <cstdint>
#include <iterator>

namespace kelvane::swd4b {

enum Control {
    kStatusBox = 100,
    kStatusLabel,
    kCharacterLabel,
    kCharacterList,
    kTimesTen,
    kMoneyLock,              // "金钱=H": a check box whose mark shows the lock
    kFirstRecordBox = 110,   // + position in kRecordFields
    kFirstRecordLabel = 130, // + position in kRecordFields
    kFirstMoneyBox = 150,    // + position in the money block
    kFirstMoneyLabel = 160,
    kFirstCheatButton = 200, // + Cheat
    kKeySettings = 290,      // "热键设置"
    kHelp = 300,
};

// A box of the chosen character's record. Where it lies and how it sits on
// the window: column 0 holds the rows of two boxes, column 1 the single ones.
struct RecordField {
    const char* label; // empty: the second box of the row
    std::uint32_t offset;
    Width width;
    bool statShifted;  // minus the game's stat shift
    bool levelShifted; // plus its level shift
    bool timesTen;     // "×10" multiplies it
    int column;
    int row;
    int slot;
};

inline constexpr RecordField kRecordFields[] = {
    {"经验", record::kExperience, Width::Int32, false, false, true, 0, 0, 0},
    {"", record::kNextLevel, Width::Int32, false, false, false, 0, 0, 1},
    {"怒气", record::kRage, Width::Int32, false, false, true, 0, 1, 0},
    {"生命", record::kLife, Width::Int32, false, false, true, 0, 2, 0},
    {"", record::kLifeLimit, Width::Int32, false, false, true, 0, 2, 1},
    {"灵力", record::kSpirit, Width::Int16, false, false, true, 0, 3, 0},
    {"", record::kSpiritLimit, Width::Int16, false, false, true, 0, 3, 1},
    {"体力", record::kStamina, Width::Int16, false, false, true, 0, 4, 0},
    {"", record::kStaminaLimit, Width::Int16, false, false, true, 0, 4, 1},
    {"等级", record::kLevel, Width::Byte, true, true, false, 0, 5, 0},
    {"攻击", record::kAttack, Width::Int16, true, false, true, 1, 0, 0},
    {"防御", record::kDefence, Width::Int16, true, false, true, 1, 1, 0},
    {"速度", record::kSpeed, Width::Int16, true, false, true, 1, 2, 0},
    {"仙攻", record::kMagicAttack, Width::Int16, true, false, true, 1, 3, 0},
    {"仙防", record::kMagicDefence, Width::Int16, true, false, true, 1, 4, 0},
};
inline constexpr int kRecordFieldCount = static_cast<int>(std::size(kRecordFields));

inline constexpr const char* kMoneyLabels[kMoneyFields] = {"金钱", "木材", "金属", "煤炭", "芸点"};
inline constexpr int kYundian = 4; // 芸点: only the side story has it

inline constexpr const char* kCharacterRows[kCharacters] = {"水镜&车芸", "姬良&赢诗", "疾鹏&恒远之"};

// The cheat buttons, in their order on the window.
enum Cheat {
    kLockLife,
    kLockSpirit,
    kLockStamina,
    kLockRage,
    kWinAtOnce,
    kOneBlow,
    kActAtOnce,
    kEnemiesIdle,
    kNoEncounters,
    kEncounters,
    kBattleExperience,
    kFasterMagic,
    kQuickAttributes,
    kQuickLevels,
    kCompanionLife,
    kMachineLife,
    kStretchMinimap,
    kBattleCounts,
    kCheats,
};

struct CheatButton {
    int key; // the bare key that does what a click does
    const char* offCaption;
    const char* onCaption; // empty: the button has no state
    int periodMs;
    // While that cheat is on this one's clicks do nothing; an excluding
    // pair refuses each other and disables the other's button.
    Cheat excludes = kCheats;
    Cheat refusedWhileOn = kCheats;
};

inline constexpr CheatButton kCheatButtons[kCheats] = {
    {vk::F(1), "锁定生命=F1", "已锁生命=F1", 1000},
    {vk::F(2), "锁定灵力=F2", "已锁灵力=F2", 1000},
    {vk::F(3), "锁定体力=F3", "已锁体力=F3", 1000},
    {vk::F(4), "锁定怒气=F4", "已锁怒气=F4", 1000},
    {vk::F(5), "直接胜利=F5", "胜利中=F5", 1000, kOneBlow},
    {vk::F(6), "一击必杀=F6", "杀怪中=F6", 1000, kWinAtOnce},
    {vk::F(7), "直接行动=F7", "行动中=F7", 1000},
    {vk::F(8), "打不还手=F8", "太惨了=F8", 1000},
    {vk::F(9), "跑路=F9", "跑路中=F9", 1000, kEncounters},
    {vk::F(10), "练级=F10", "练级中=F10", 1000, kNoEncounters},
    {vk::F(11), "战斗经验=F11", "经验提升=F11", 1000},
    {vk::F(12), "仙术法宝=F12", "仙法加速=F12", 1000},
    {vk::kZ, "快速加属性=Z", "属性加速中=Z", 1000},
    {vk::kX, "快速升级=X", "升级加速中=X", 1000},
    {vk::kC, "屈娴生命=C", "已锁屈娴命=C", 1000},
    {vk::kV, "机关屋生命=V", "已锁机关屋=V", 1000, kCheats, kActAtOnce},
    {vk::kN, "小地图拉伸=N", "地图拉伸中=N", 500},
    {vk::kB, "战斗次数=B", "", 0},
};

constexpr int CheatControl(Cheat cheat) {
    return kFirstCheatButton + static_cast<int>(cheat);
}

// The LockTimers: timer kFirstCheatTimer + Cheat, and the money lock's.
inline constexpr int kFirstCheatTimer = 10;
inline constexpr int kMoneyLockTimer = 30;
inline constexpr int kMoneyLockPeriodMs = 1000;

ui::WindowSpec Swd4bWindowSpec();

} // namespace kelvane::swd4b
