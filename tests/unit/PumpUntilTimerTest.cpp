#include "system/PumpUntilTimer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace kelvane {
namespace {

using sys::WaitOutcome;

TEST(PumpUntilTimerTest, PumpsWhileMessagesArriveAndStopsOnTheTimerOrAFailedWait) {
    struct Case {
        const char* what;
        std::vector<WaitOutcome> outcomes; // the last one repeats
        const char* calls;                 // w: a wait, p: a pump
    };
    const Case cases[] = {
        {"timer at once", {WaitOutcome::TimerFired}, "w"},
        {"messages until the timer",
         {WaitOutcome::MessageArrived, WaitOutcome::MessageArrived, WaitOutcome::TimerFired},
         "wpwpw"},
        {"failed wait", {WaitOutcome::Failed, WaitOutcome::TimerFired}, "w"},
        {"failed wait after a message",
         {WaitOutcome::MessageArrived, WaitOutcome::Failed, WaitOutcome::TimerFired},
         "wpw"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string calls;
        std::size_t waits = 0;
        // Every case ends with the timer, so a loop that ignored a failure
        // would still return, with calls to show it.
        sys::PumpUntilTimer(
            [&] {
                calls += 'w';
                return c.outcomes[std::min(waits++, c.outcomes.size() - 1)];
            },
            [&] { calls += 'p'; });
        EXPECT_EQ(calls, c.calls);
    }
}

} // namespace
} // namespace kelvane
