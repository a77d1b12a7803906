#pragma once

#include <cstdint>
#include <optional>

namespace kelvane {

// Units of PumpingDelay.
inline constexpr int kDelayMilliseconds = 0;
inline constexpr int kDelayMicroseconds = 1;
inline constexpr int kDelaySeconds = 2;
inline constexpr int kDelayMinutes = 3;
inline constexpr int kDelayHours = 4;
inline constexpr int kDelayDays = 5;

// Waits while the calling thread keeps handling its messages, so window
// handlers and timers may run inside the delay.
void PumpingDelay(std::int64_t amount, int unit = kDelayMilliseconds);

// Modes of PressKey besides a hold time in milliseconds.
inline constexpr int kKeyDownOnly = 3;
inline constexpr int kKeyUpOnly = 4;

// Sends a key as if typed. mode: kKeyDownOnly, kKeyUpOnly, or a hold time in
// ms (0 means 50) that is also waited after the release. extended: the
// extended-key flag; by default set for keys that give no character.
void PressKey(int key, int mode, std::optional<bool> extended = std::nullopt);

} // namespace kelvane
