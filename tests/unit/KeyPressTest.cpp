/*
 * Checks PressKey and PumpingDelay against the simulated system. Each test starts from a reset
 * simulation with the clock at 0, drives a key press or a wait, and then reads back what the
 * simulation recorded. PressKey is judged by the flags and times of the key events it sent and by
 * the key state afterwards. PumpingDelay is judged by how far the simulated clock moved and by
 * which timers or posted work ran during the wait.
 */
#include "input/KeyPress.h"

#include "system/System.h"
#include "system/sim/SimClock.h"
#include "system/sim/SimSystem.h"

#include "input/VirtualKeys.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <vector>

namespace kelvane {
namespace {

constexpr unsigned kSpaceScan = 0x39;
constexpr unsigned kDownScan = 0x50;

// Keeps only the flags and the time of an event, so that a whole list of events can be compared
// with one EXPECT_EQ; operator<< below lets gtest print both lists when they differ.
struct Event {
    unsigned flags;
    std::int64_t atMs;
    bool operator==(const Event&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Event& event) {
    return out << "{flags " << event.flags << " at " << event.atMs << " ms}";
}

// The flags and times of the events sent for one key; every event must carry
// that key's scan code.
std::vector<Event> EventsOf(int key, unsigned scanCode) {
    std::vector<Event> events;
    // A wrong key or scan code is a non-fatal failure, and the event is still collected, so the
    // flag and time comparison that follows also runs.
    for (const sim::KeyEvent& sent : sim::SentKeyEvents()) {
        EXPECT_EQ(sent.virtualKey, key);
        EXPECT_EQ(sent.scanCode, scanCode);
        events.push_back({sent.flags, sent.atMs});
    }
    return events;
}

bool IsDown(int key) {
    // The async key state reports a held key with its high bit set, which makes the value
    // negative.
    return sys::AsyncKeyState(key) < 0;
}

class KeyPressTest : public ::testing::Test {
  protected:
    // The reset clears the recorded events and puts the clock back to 0, which every expected time
    // below assumes.
    void SetUp() override { sim::Reset(); }
};

TEST_F(KeyPressTest, DownOnlyAndUpOnlySendOneEventAtOnce) {
    PressKey(vk::kSpace, kKeyDownOnly);
    EXPECT_TRUE(IsDown(vk::kSpace));
    PressKey(vk::kSpace, kKeyUpOnly);
    EXPECT_FALSE(IsDown(vk::kSpace));
    // A down-only press sends flags 0 and an up-only press sends flags 2, both at 0 ms, and
    // neither moves the clock.
    EXPECT_EQ(EventsOf(vk::kSpace, kSpaceScan), (std::vector<Event>{{0, 0}, {2, 0}}));
    EXPECT_EQ(sim::NowMs(), 0);
}

TEST_F(KeyPressTest, APressHoldsTheKeyAndWaitsAsLongAgainAfterTheRelease) {
    struct Case {
        int mode;
        std::int64_t holdMs;
    };
    // Mode 0 holds for 50 ms, a positive mode holds for that many milliseconds, and a negative
    // mode holds for 0. With mode 20, for example: down at 1000, up at 1020, and the clock ends at
    // 1040.
    for (const Case& c : {Case{0, 50}, Case{20, 20}, Case{1, 1}, Case{-5, 0}}) {
        sim::Reset();
        sim::AdvanceClock(1000);
        PressKey(vk::kDown, c.mode);
        // Down is sent with the extended flag, so the down carries 1 and the up carries 3 (1 plus
        // the up flag 2).
        EXPECT_EQ(EventsOf(vk::kDown, kDownScan), (std::vector<Event>{{1, 1000}, {3, 1000 + c.holdMs}}))
            << "mode " << c.mode;
        EXPECT_EQ(sim::NowMs(), 1000 + 2 * c.holdMs) << "mode " << c.mode;
        EXPECT_FALSE(IsDown(vk::kDown)) << "mode " << c.mode;
    }
}

TEST_F(KeyPressTest, KeysWithoutACharacterAreSentAsExtendedUnlessTold) {
    struct Case {
        int key;
        std::optional<bool> extended;
        unsigned downFlags;
    };
    // Without an explicit choice, arrow and function keys get the extended flag and Space, Return
    // and A do not; an explicit true or false overrides this either way.
    const Case cases[] = {
        {vk::kDown, std::nullopt, 1},  {vk::kLeft, std::nullopt, 1},   {vk::kF1, std::nullopt, 1},
        {vk::kSpace, std::nullopt, 0}, {vk::kReturn, std::nullopt, 0}, {vk::kA, std::nullopt, 0},
        {vk::kSpace, true, 1},         {vk::kDown, false, 0},
    };
    for (const Case& c : cases) {
        sim::Reset();
        PressKey(c.key, kKeyDownOnly, c.extended);
        PressKey(c.key, kKeyUpOnly, c.extended);
        // The expected scan code is whatever sys::VirtualKeyToScanCode returns, so this only
        // checks that PressKey uses that mapping; the up event is the down flags plus 2.
        EXPECT_EQ(EventsOf(c.key, sys::VirtualKeyToScanCode(c.key)),
                  (std::vector<Event>{{c.downFlags, 0}, {c.downFlags + 2, 0}}))
            << "key " << c.key;
    }
}

class PumpingDelayTest : public ::testing::Test {
  protected:
    void SetUp() override { sim::Reset(); }
};

TEST_F(PumpingDelayTest, TimersDueInsideTheDelayRunBeforeItReturns) {
    std::vector<std::int64_t> ticks;
    // With a 150 ms period, the timer is due once inside a 200 ms wait (at 150); its next run
    // would be at 300.
    sim::StartClockTimer(150, [&] { ticks.push_back(sim::NowMs()); });
    PumpingDelay(200);
    EXPECT_EQ(sim::NowMs(), 200);
    EXPECT_EQ(ticks, (std::vector<std::int64_t>{150}));
}

TEST_F(PumpingDelayTest, AHandlerThatWaitsInsideTheDelayMayOutlastIt) {
    std::vector<std::int64_t> ticks;
    const sim::ClockTimer timer = sim::StartClockTimer(50, [&] {
        ticks.push_back(sim::NowMs());
        // Only the first tick nests a 300 ms wait, which runs from 50 to 350. The timer keeps
        // firing inside it, and the outer 200 ms deadline has already passed when it returns.
        if (ticks.size() == 1)
            PumpingDelay(300);
    });
    PumpingDelay(200);
    sim::StopClockTimer(timer);
    EXPECT_EQ(sim::NowMs(), 350);
    // The nested wait went on running the timer.
    EXPECT_EQ(ticks, (std::vector<std::int64_t>{50, 100, 150, 200, 250, 300, 350}));
}

TEST_F(PumpingDelayTest, EachUnitConvertsToItsTime) {
    struct Case {
        std::int64_t amount;
        int unit;
        std::int64_t expectedMs;
    };
    // 3 µs becomes 1 ms because the wait rounds up, and unit 9 is outside the named units.
    const Case cases[] = {
        {200, kDelayMilliseconds, 200},
        {2000, kDelayMicroseconds, 2},
        {3, kDelayMicroseconds, 1}, // the simulated wait rounds up to whole milliseconds
        {2, kDelaySeconds, 2000},
        {1, kDelayMinutes, 60'000},
        {1, kDelayHours, 3'600'000},
        {1, kDelayDays, 86'400'000},
        {7, 9, 7}, // an unknown unit counts as milliseconds
    };
    for (const Case& c : cases) {
        sim::Reset();
        PumpingDelay(c.amount, c.unit);
        EXPECT_EQ(sim::NowMs(), c.expectedMs) << c.amount << " in unit " << c.unit;
    }
}

TEST_F(PumpingDelayTest, NothingOrLessReturnsWithoutPumping) {
    bool ran = false;
    sim::PostWork([&] { ran = true; });
    // Zero and negative amounts, in both the smallest and the largest unit, leave the clock at 0.
    for (std::int64_t amount : {0, -5}) {
        for (int unit : {kDelayMilliseconds, kDelayDays}) {
            PumpingDelay(amount, unit);
            EXPECT_EQ(sim::NowMs(), 0);
        }
    }
    EXPECT_FALSE(ran); // posted work waits for the next real pump
}

} // namespace
} // namespace kelvane
