/*
 * Keeps one simulated millisecond clock for the whole process: timers in a map keyed by the
 * ClockTimer handed out, and a mutex-guarded queue of posted work. Time moves only in
 * AdvanceClock. It first drains the queue, then repeatedly takes the earliest timer due by the
 * target, moves the clock to that time, reschedules the timer, runs its tick and drains the queue
 * again. ResetClock wipes both the timers and the queue, so each test starts from time 0.
 */
#include "system/sim/SimClock.h"

#include <algorithm>
#include <deque>
#include <limits>
#include <map>
#include <mutex>
#include <optional>

namespace kelvane::sim {

namespace {

struct Timer {
    int periodMs = 0;
    std::int64_t due = 0;
    std::uint64_t order = 0; // among timers due together, the one scheduled first fires first
    std::function<void()> tick;
};

struct Clock {
    std::int64_t now = 0;
    std::map<ClockTimer, Timer> timers;
    // Keys start at 1 and only grow, so 0 never names a timer and stopping key 0 does nothing.
    ClockTimer nextTimer = 1;
    std::uint64_t nextOrder = 0;
};

Clock& TheClock() {
    static Clock clock;
    return clock;
}

// Posting is the one thing another thread (a hotkey callback) may do.
struct Posted {
    std::mutex mutex;
    std::deque<std::function<void()>> work;
};

Posted& ThePosted() {
    static Posted posted;
    return posted;
}

// The new due time counts from the present, not from the old due time.
void Schedule(Timer& timer, int periodMs) {
    Clock& clock = TheClock();
    timer.periodMs = periodMs;
    timer.due = clock.now + periodMs;
    timer.order = clock.nextOrder++;
}

// A linear scan for the earliest timer due at or before limit, with ties going to the lower order;
// nullopt when none is due.
std::optional<ClockTimer> NextDueBy(std::int64_t limit) {
    std::optional<ClockTimer> next;
    const Timer* best = nullptr;
    for (const auto& [key, timer] : TheClock().timers) {
        if (timer.due > limit)
            continue;
        if (best == nullptr || timer.due < best->due ||
            (timer.due == best->due && timer.order < best->order)) {
            best = &timer;
            next = key;
        }
    }
    return next;
}

} // namespace

std::int64_t NowMs() {
    return TheClock().now;
}

ClockTimer StartClockTimer(int periodMs, std::function<void()> tick) {
    Clock& clock = TheClock();
    ClockTimer key = clock.nextTimer++;
    Timer& timer = clock.timers[key];
    timer.tick = std::move(tick);
    // A period of 0 or less becomes 1; otherwise a timer due at the present after every firing
    // would keep AdvanceClock firing it forever without the clock moving.
    Schedule(timer, periodMs > 0 ? periodMs : 1);
    return key;
}

void RestartClockTimer(ClockTimer key, int periodMs) {
    auto found = TheClock().timers.find(key);
    if (found != TheClock().timers.end())
        Schedule(found->second, periodMs > 0 ? periodMs : 1);
}

void StopClockTimer(ClockTimer key) {
    TheClock().timers.erase(key);
}

std::size_t RunningClockTimers() {
    return TheClock().timers.size();
}

void PostWork(std::function<void()> work) {
    Posted& posted = ThePosted();
    std::lock_guard guard(posted.mutex);
    posted.work.push_back(std::move(work));
}

// The lock is held only while one item is taken, so work may post more, and that new work also
// runs before this call returns.
void RunPostedWork() {
    for (;;) {
        std::function<void()> work;
        {
            Posted& posted = ThePosted();
            std::lock_guard guard(posted.mutex);
            if (posted.work.empty())
                return;
            work = std::move(posted.work.front());
            posted.work.pop_front();
        }
        work();
    }
}

void AdvanceClock(std::int64_t ms) {
    Clock& clock = TheClock();
    // A wait of years must not overflow the clock.
    const std::int64_t target = ms > std::numeric_limits<std::int64_t>::max() - clock.now
                                    ? std::numeric_limits<std::int64_t>::max()
                                    : clock.now + ms;
    RunPostedWork();
    // Worked example: a 100 ms timer started at 0 and AdvanceClock(250) fires at 100 and 200, then
    // stops with the next due at 300 and leaves the clock at 250.
    while (std::optional<ClockTimer> key = NextDueBy(target)) {
        Timer& timer = clock.timers[*key];
        // A nested AdvanceClock inside an earlier tick may already have moved the clock past this
        // due time; max keeps the clock from going back.
        clock.now = std::max(clock.now, timer.due);
        // Rescheduled before it fires, so that a tick that stops or restarts
        // its own timer has the last word, as with Win32's SetTimer/KillTimer.
        Schedule(timer, timer.periodMs);
        std::function<void()> tick = timer.tick; // the tick may stop the timer
        tick();
        RunPostedWork();
    }
    clock.now = std::max(clock.now, target);
}

void ResetClock() {
    TheClock() = Clock{};
    Posted& posted = ThePosted();
    std::lock_guard guard(posted.mutex);
    posted.work.clear();
}

} // namespace kelvane::sim
