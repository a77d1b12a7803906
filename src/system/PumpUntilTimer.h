#pragma once

// The loop of a wait that keeps handling the thread's messages, apart from
// the Win32 calls so that the native tests can drive it. Only a message keeps
// it waiting: a wait that failed fails again at once, and retrying it would
// spin forever instead of returning to the caller.

namespace kelvane::sys {

// What ended one wait for the timer or a message.
enum class WaitOutcome { TimerFired, MessageArrived, Failed };

// wait() blocks until the timer fires or a message arrives; pump() handles
// every message pending on the thread.
template <typename Wait, typename Pump> void PumpUntilTimer(Wait&& wait, Pump&& pump) {
    while (wait() == WaitOutcome::MessageArrived)
        pump();
}

} // namespace kelvane::sys
