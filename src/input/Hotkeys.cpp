#include "input/Hotkeys.h"

#include "input/VirtualKeys.h"

#include "system/System.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace kelvane {

namespace {

constexpr std::int32_t kFirstId = 1000001;
constexpr int kDefaultPeriodMs = 10;

struct HotkeyRecord {
    std::int32_t id = 0; // 0 while unregistered
    HotkeyCallback callback;
    std::int32_t key = 0;
    std::int32_t modifiers = 0;
    std::int32_t extraKey = 0;
    bool latched = false;
};

// Records are appended and never removed: a record's position is its id for
// the life of the process, so an unregistered combination gets its old id back.
// The poll timer runs while some record is registered.
struct HotkeyTable {
    std::mutex mutex;
    std::vector<HotkeyRecord> records;
    std::optional<sys::ThreadTimer> pollTimer;
};

HotkeyTable& TheTable() {
    static HotkeyTable table;
    return table;
}

std::int32_t IdAt(std::size_t position) {
    return kFirstId + static_cast<std::int32_t>(position);
}

// Computed on unsigned values so that the most negative key has a code too.
int KeyCode(std::int32_t key) {
    const auto bits = static_cast<std::uint32_t>(key);
    const std::uint32_t magnitude = key < 0 ? 0u - bits : bits;
    return static_cast<int>(magnitude & 0xFFu);
}

using KeyStates = std::array<std::int16_t, 256>;

// Each key is queried once per tick: the query clears its "pressed since the
// last query" bit, so a second query in the same tick would read differently.
KeyStates ReadKeyStates() {
    KeyStates states{};
    for (int code = 1; code < 256; ++code)
        states[static_cast<std::size_t>(code)] = sys::AsyncKeyState(code);
    return states;
}

bool IsDown(const KeyStates& states, int code) {
    return states[static_cast<std::size_t>(code)] < 0;
}

std::int32_t ModifiersHeld(const KeyStates& states) {
    std::int32_t mask = 0;
    if (IsDown(states, vk::kAlt))
        mask += kModAlt;
    if (IsDown(states, vk::kControl))
        mask += kModCtrl;
    if (IsDown(states, vk::kShift))
        mask += kModShift;
    if (IsDown(states, vk::kLeftWin))
        mask += kModWin;
    return mask;
}

// A positive key is active while down; a negative one when it is up again
// but was pressed since the previous tick.
bool IsActive(const KeyStates& states, std::int32_t key) {
    const std::int16_t state = states[static_cast<std::size_t>(KeyCode(key))];
    return (state < 0 && key > 0) || (state > 0 && key < 0);
}

// The latch is set before the modifiers are compared, so a key first pressed
// with the wrong modifiers stays spent until it is released, even if the
// right modifiers are added while it is held.
bool ShouldFire(HotkeyRecord& record, const KeyStates& states) {
    if (!IsActive(states, record.key)) {
        record.latched = false;
        return false;
    }
    if (record.latched)
        return false;
    record.latched = true;
    if (ModifiersHeld(states) != record.modifiers)
        return false;
    return record.extraKey == 0 || IsDown(states, KeyCode(record.extraKey));
}

// With nothing registered there is nothing to poll: the first tick that
// finds so stops the timer (on the timer's own thread, where it must be
// stopped), and the next registration starts it again.
bool StopPollingIfIdle() {
    HotkeyTable& table = TheTable();
    std::lock_guard guard(table.mutex);
    const bool idle = std::none_of(table.records.begin(), table.records.end(),
                                   [](const HotkeyRecord& record) { return record.id != 0; });
    if (idle && table.pollTimer) {
        sys::StopThreadTimer(*table.pollTimer);
        table.pollTimer.reset();
    }
    return idle;
}

// The callbacks start after the table is released, so a callback may
// register or unregister hotkeys itself (the simulated system runs it inline).
void Poll() {
    if (StopPollingIfIdle())
        return;
    const KeyStates states = ReadKeyStates();
    std::vector<std::pair<HotkeyCallback, std::int32_t>> firing;
    {
        HotkeyTable& table = TheTable();
        std::lock_guard guard(table.mutex);
        for (HotkeyRecord& record : table.records) {
            if (record.id != 0 && ShouldFire(record, states) && record.callback)
                firing.emplace_back(record.callback, record.id);
        }
    }
    for (auto& [callback, id] : firing)
        sys::StartDetachedThread([callback = std::move(callback), hotkeyId = id] { callback(hotkeyId); });
}

} // namespace

// A key of code 0 (also 256 and its multiples) registers nothing. The poll
// timer starts on the calling thread with the registration that finds it
// stopped; periodMs only counts then. A windowed SetTimer would name that
// timer 6661, but a thread timer has no window and the system picks its id.
std::int32_t RegisterHotkey(HotkeyCallback callback, std::int32_t key, std::int32_t modifiers,
                            std::int32_t extraKey, std::int32_t periodMs) {
    if (KeyCode(key) == 0)
        return 0;
    HotkeyTable& table = TheTable();
    std::lock_guard guard(table.mutex);
    if (!table.pollTimer)
        table.pollTimer = sys::StartThreadTimer(periodMs > 0 ? periodMs : kDefaultPeriodMs, Poll);
    for (std::size_t i = 0; i < table.records.size(); ++i) {
        HotkeyRecord& record = table.records[i];
        if (record.key == key && record.modifiers == modifiers && record.extraKey == extraKey) {
            record.callback = std::move(callback);
            if (record.id == 0)
                record.id = IdAt(i);
            return record.id;
        }
    }
    const std::int32_t id = IdAt(table.records.size());
    table.records.push_back({id, std::move(callback), key, modifiers, extraKey, false});
    return id;
}

// An unregistered record keeps its callback and latch, so registering the
// combination again restores its id.
bool UnregisterHotkey(std::int32_t id) {
    HotkeyTable& table = TheTable();
    std::lock_guard guard(table.mutex);
    if (id == 0) {
        for (HotkeyRecord& record : table.records)
            record.id = 0;
        return true;
    }
    for (HotkeyRecord& record : table.records) {
        if (record.id == id) {
            record.id = 0;
            return true;
        }
    }
    return false;
}

// For a fresh simulated system, whose clock has already forgotten the timer.
void ResetHotkeyTable() {
    HotkeyTable& table = TheTable();
    std::lock_guard guard(table.mutex);
    table.records.clear();
    table.pollTimer.reset();
}

} // namespace kelvane
