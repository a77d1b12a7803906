#pragma once

// The seventeen cheat boxes of the "战斗●其它" tab, numbered 1 to 17 as the
// game's players know them by their keys: boxes 1 to 12 answer Shift plus
// the function key of their number, boxes 13 to 17 Ctrl plus F1 to F5.

#include "launcher/CheatToggle.h"
#include "trainers/swd4/Edition.h"

#include <string>

namespace kelvane::swd4 {

inline constexpr int kEncounterPatchBox = 15;

const std::string& CheatCaption(int box);
Hotkey CheatHotkey(int box);
// Boxes 10 and 11 act on 屈娴's and 机关屋's battle records, which only a
// game that has them offers.
bool HasCheat(const Edition& edition, int box);

} // namespace kelvane::swd4
