#pragma once

// The manual clock of the simulated system. Window timers, thread timers,
// waits and work posted between threads all run from here, on the test's
// thread, in the order a Win32 message loop would run them.

#include <cstddef>
#include <cstdint>
#include <functional>

namespace kelvane::sim {

using ClockTimer = std::uint64_t;

std::int64_t NowMs();
// Starts (or restarts) a timer due periodMs from now; returns its key.
ClockTimer StartClockTimer(int periodMs, std::function<void()> tick);
// Like SetTimer on an existing id: a new period counts from now.
void RestartClockTimer(ClockTimer timer, int periodMs);
void StopClockTimer(ClockTimer timer);
// How many timers run, for tests of what runs while nothing happens.
std::size_t RunningClockTimers();

// Work handed over to the test's thread; it runs at the next pump.
void PostWork(std::function<void()> work);
// Runs posted work, then timers due up to now + ms in due order (each firing
// followed by the work it posted). Re-entrant: a handler may advance the clock
// itself (a pumping wait), and the outer call then goes on from the new time.
void AdvanceClock(std::int64_t ms);
// Runs the posted work only.
void RunPostedWork();
// Back to time 0 with no timers and no work.
void ResetClock();

} // namespace kelvane::sim
