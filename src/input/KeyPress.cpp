#include "input/KeyPress.h"

#include "system/System.h"

#include <limits>

namespace kelvane {

namespace {

constexpr int kDefaultHoldMs = 50;
constexpr unsigned kExtendedFlag = 1;
constexpr unsigned kKeyUpFlag = 2;

// 100-ns ticks per unit; an unknown unit counts as milliseconds.
std::int64_t TicksPerUnit(int unit) {
    constexpr std::int64_t kMillisecond = 10'000;
    switch (unit) {
    case kDelayMicroseconds:
        return 10;
    case kDelaySeconds:
        return 1000 * kMillisecond;
    case kDelayMinutes:
        return 60 * 1000 * kMillisecond;
    case kDelayHours:
        return 60 * 60 * 1000 * kMillisecond;
    case kDelayDays:
        return 24 * 60 * 60 * 1000 * kMillisecond;
    default:
        return kMillisecond;
    }
}

void SendKey(int key, bool extended, bool up) {
    const unsigned flags = (extended ? kExtendedFlag : 0u) + (up ? kKeyUpFlag : 0u);
    sys::SendKeyEvent(key, sys::VirtualKeyToScanCode(key), flags);
}

} // namespace

// Delays too long for 64 bits of ticks (tens of millions of days) wait the
// longest time that fits instead of wrapping to a short or negative one.
void PumpingDelay(std::int64_t amount, int unit) {
    if (amount <= 0)
        return;
    const std::int64_t perUnit = TicksPerUnit(unit);
    const std::int64_t limit = std::numeric_limits<std::int64_t>::max() / perUnit;
    sys::PumpingWait(amount > limit ? std::numeric_limits<std::int64_t>::max() : amount * perUnit);
}

// Keys without a character (arrows, Home, Insert...) are the ones whose
// scan codes need the extended prefix; games reading raw input tell the
// arrows from the numeric keypad by it.
void PressKey(int key, int mode, std::optional<bool> extended) {
    const bool isExtended = extended.value_or(sys::VirtualKeyToChar(key) == 0);
    if (mode == kKeyDownOnly) {
        SendKey(key, isExtended, false);
        return;
    }
    if (mode == kKeyUpOnly) {
        SendKey(key, isExtended, true);
        return;
    }
    const int holdMs = mode == 0 ? kDefaultHoldMs : mode;
    SendKey(key, isExtended, false);
    PumpingDelay(holdMs);
    SendKey(key, isExtended, true);
    PumpingDelay(holdMs);
}

} // namespace kelvane
