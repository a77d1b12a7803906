#include "trainers/swd4/CheatTable.h"

#include "input/Hotkeys.h"
#include "input/VirtualKeys.h"

#include <array>

namespace kelvane::swd4 {

namespace {

const std::array<std::string, 17> kCaptions = {
    "锁定生命＝S＋F1", "锁定灵力＝S＋F2", "锁定体力＝S＋F3",  "锁定怒气＝S＋F4",   "直接行动＝S＋F5",
    "打不还手＝S＋F6", "锁定生命＝S＋F7", "不遇敌＝S＋F8",    "练级＝S＋F9",       "屈娴生命＝S＋F10",
    "机关屋生命＝S＋F11", "小地图拉伸＝S＋F12", "仙术升级＝C＋F1", "快速升级＝C＋F2", "遇敌编号＝C＋F3",
    "护驾生命＝C＋F4", "自动练级＝C＋F5"};

constexpr int kShiftBoxes = 12;

} // namespace

const std::string& CheatCaption(int box) {
    // Box 1 is kCaptions[0]. at() throws std::out_of_range for a box outside 1 to 17.
    return kCaptions.at(static_cast<std::size_t>(box - 1));
}

Hotkey CheatHotkey(int box) {
    // For example, box 12 gives Shift+F12, box 13 gives Ctrl+F1 (13 - 12) and box 17 gives
    // Ctrl+F5.
    return box <= kShiftBoxes ? Hotkey{vk::F(box), kModShift} : Hotkey{vk::F(box - kShiftBoxes), kModCtrl};
}

bool HasCheat(const Edition& edition, int box) {
    if (box == 10)
        return edition.reference[kCompanionPointer] != 0;
    if (box == 11)
        return edition.reference[kMachinePointer] != 0;
    // Every other box exists whenever its number lies between 1 and 17.
    return box >= 1 && box <= static_cast<int>(kCaptions.size());
}

} // namespace kelvane::swd4
