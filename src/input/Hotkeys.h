#pragma once

#include <cstdint>
#include <functional>

namespace kelvane {

// Hotkeys are the program's own process-wide table, polled with the async key
// state, not the system's hotkey registration: a trainer's key then works
// while the game, not the trainer, has the focus, and several trainers may
// share one key combination.
//
// key: a virtual-key code 1..255; negative selects the trigger on a press that
// was already released again, its absolute value being the code (of which
// only the low 8 bits count).
// modifiers: Alt 1, Ctrl 2, Shift 4, left Windows key 8, summed; they must be
// held exactly, no more and no fewer.
// extraKey: a second key that must be held too (0: none; its absolute value is
// the code, read the same way).
inline constexpr std::int32_t kModAlt = 1;
inline constexpr std::int32_t kModCtrl = 2;
inline constexpr std::int32_t kModShift = 4;
inline constexpr std::int32_t kModWin = 8;

// Runs on a thread of its own; it receives the hotkey's id.
using HotkeyCallback = std::function<void(std::int32_t id)>;

// The id (1000000 + the combination's 1-based position), or 0 when the key
// code is 0.
std::int32_t RegisterHotkey(HotkeyCallback callback, std::int32_t key, std::int32_t modifiers,
                            std::int32_t extraKey = 0, std::int32_t periodMs = 0);
// id 0 unregisters every hotkey; false when no hotkey has the id.
bool UnregisterHotkey(std::int32_t id);

// For a fresh simulated system: forgets every record and the poll timer.
void ResetHotkeyTable();

} // namespace kelvane
