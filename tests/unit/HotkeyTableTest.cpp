/*
 * Drives the hotkey table through the simulated system. A test presses keys with sim::SetKeyDown,
 * advances the simulated clock so the poll timer runs, and reads back `fired`, where each callback
 * made by Recorder appends its name and the id it received. Nothing fires between polls, so every
 * check follows a Poll or an AdvanceClock. The tests pin down how ids are handed out per
 * combination, firing order, the once-per-press latch, exact modifiers, the extra key and
 * negative-key taps, unregistering, the poll period and when the poll timer runs.
 */
#include "input/Hotkeys.h"

#include "system/sim/SimClock.h"
#include "system/sim/SimSystem.h"

#include "input/VirtualKeys.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace kelvane {
namespace {

// The poll period when a registration gives none (0 or negative), as
// TheFirstRegistrationSetsThePollPeriod shows; Poll(n) advances by n of these, so it spans n
// polls.
constexpr std::int64_t kPollMs = 10;

using Firing = std::pair<std::string, std::int32_t>; // callback name, id it received
using Firings = std::vector<Firing>;

class HotkeyTableTest : public ::testing::Test {
  protected:
    void SetUp() override { StartFresh(); }

    // Used by SetUp and again at the start of each case in the looping tests, so registrations,
    // held keys and firings of one case do not carry into the next.
    void StartFresh() {
        sim::Reset();
        ResetHotkeyTable();
        fired.clear();
    }

    // The name is captured by value because the callback is kept in the table and runs later from
    // the poll, after this call has returned.
    HotkeyCallback Recorder(const std::string& name) {
        return [this, name](std::int32_t id) { fired.emplace_back(name, id); };
    }

    // An extra key of 0 registers the combination without one, and a period of 0 leaves the poll
    // at its 10 ms default.
    std::int32_t Register(const std::string& name, std::int32_t key, std::int32_t modifiers,
                          std::int32_t extraKey = 0, std::int32_t periodMs = 0) {
        return RegisterHotkey(Recorder(name), key, modifiers, extraKey, periodMs);
    }

    // Only changes key states; keys given in one call are all down before the same poll.
    static void Press(std::initializer_list<int> keys) {
        for (int key : keys)
            sim::SetKeyDown(key, true);
    }
    static void Release(std::initializer_list<int> keys) {
        for (int key : keys)
            sim::SetKeyDown(key, false);
    }
    static void Poll(int times = 1) { sim::AdvanceClock(kPollMs * times); }

    Firings fired;
};

TEST_F(HotkeyTableTest, IdsFollowTheCombinationsPositionAndCodeZeroRegistersNothing) {
    // An id of 0 means nothing was registered; 256 and -512, like 0, have zero in their low eight
    // bits.
    EXPECT_EQ(Register("zero", 0, 0), 0);
    EXPECT_EQ(Register("256", 256, kModShift), 0);
    EXPECT_EQ(Register("-512", -512, 0), 0);
    // New combinations get ids counting up from 1000001 in the order they first appear.
    EXPECT_EQ(Register("shift+F1", vk::F(1), kModShift), 1000001);
    EXPECT_EQ(Register("F1", vk::F(1), 0), 1000002);
    // The sign of the key and the extra key are part of the combination.
    EXPECT_EQ(Register("tap F1", -vk::F(1), kModShift), 1000003);
    EXPECT_EQ(Register("shift+A+F1", vk::F(1), kModShift, vk::kA), 1000004);
    EXPECT_EQ(Register("shift+-A+F1", vk::F(1), kModShift, -vk::kA), 1000005);
    // The first combination registered again returns its first id, so an id stands for a
    // combination rather than a call.
    EXPECT_EQ(Register("shift+F1 again", vk::F(1), kModShift), 1000001);

    // Only the low 8 bits of the key are polled.
    EXPECT_EQ(Register("F1 + 256", vk::F(1) + 256, kModCtrl), 1000006);
    Press({vk::kControl, vk::F(1)});
    Poll();
    // Only the ctrl entry fires: every other entry needs shift, no modifier at all, or a tap, and
    // the code F1 + 256 is polled as F1.
    EXPECT_EQ(fired, (Firings{{"F1 + 256", 1000006}}));
}

TEST_F(HotkeyTableTest, HotkeysFiringTogetherRunInTheOrderTheyWereRegistered) {
    const std::int32_t f2 = Register("F2", vk::F(2), 0);
    const std::int32_t f1 = Register("F1", vk::F(1), 0);
    Press({vk::F(1), vk::F(2)});
    Poll();
    // F2 runs first although its key code is higher, because it was registered first.
    EXPECT_EQ(fired, (Firings{{"F2", f2}, {"F1", f1}}));
}

TEST_F(HotkeyTableTest, RegisteringARegisteredCombinationReplacesItsCallback) {
    const std::int32_t id = Register("old", vk::F(1), kModShift);
    EXPECT_EQ(Register("new", vk::F(1), kModShift), id);
    Press({vk::kShift, vk::F(1)});
    Poll();
    EXPECT_EQ(fired, (Firings{{"new", id}}));
}

TEST_F(HotkeyTableTest, AHeldCombinationFiresOncePerPressOfItsKey) {
    const std::int32_t id = Register("shift+F1", vk::F(1), kModShift);
    Press({vk::kShift, vk::F(1)});
    // Five seconds are 500 polls with both keys held, yet only the first poll fires.
    sim::AdvanceClock(5000);
    EXPECT_EQ(fired.size(), 1u);

    // Letting go of the modifier and taking it again is not a new press of F1.
    Release({vk::kShift});
    Poll();
    Press({vk::kShift});
    Poll(3);
    EXPECT_EQ(fired.size(), 1u);

    Release({vk::F(1)});
    Poll();
    Press({vk::F(1)});
    Poll(3);
    EXPECT_EQ(fired, (Firings{{"shift+F1", id}, {"shift+F1", id}}));
}

TEST_F(HotkeyTableTest, ModifiersMustBeHeldExactly) {
    struct Case {
        std::int32_t modifiers;
        std::vector<int> held;
        bool fires;
    };
    // The right Windows key neither counts as kModWin nor stops a combination with no modifiers
    // from firing.
    const Case cases[] = {
        {0, {}, true},
        {0, {vk::kShift}, false},
        {kModShift, {}, false},
        {kModShift, {vk::kShift}, true},
        {kModShift, {vk::kShift, vk::kControl}, false},
        {kModShift | kModCtrl, {vk::kShift, vk::kControl}, true},
        {kModAlt, {vk::kAlt}, true},
        {kModCtrl, {vk::kControl}, true},
        {kModWin, {vk::kLeftWin}, true},
        {kModWin, {vk::kRightWin}, false}, // only the left Windows key counts
        {0, {vk::kRightWin}, true},
        {kModAlt | kModCtrl | kModShift | kModWin, {vk::kAlt, vk::kControl, vk::kShift, vk::kLeftWin}, true},
    };
    for (const Case& c : cases) {
        StartFresh();
        Register("F1", vk::F(1), c.modifiers);
        for (int key : c.held)
            sim::SetKeyDown(key, true);
        Press({vk::F(1)});
        Poll();
        EXPECT_EQ(!fired.empty(), c.fires) << "modifiers " << c.modifiers << ", " << c.held.size() << " held";
    }
}

TEST_F(HotkeyTableTest, AKeyPressedWithTheWrongModifiersStaysSpentUntilReleased) {
    const std::int32_t id = Register("shift+F1", vk::F(1), kModShift);
    Press({vk::F(1)});
    Poll();
    // F1 went down before shift, so its press was spent without firing, and a second of polls with
    // shift held adds nothing.
    Press({vk::kShift});
    sim::AdvanceClock(1000);
    EXPECT_TRUE(fired.empty());

    Release({vk::F(1)});
    Poll();
    Press({vk::F(1)});
    Poll();
    EXPECT_EQ(fired, (Firings{{"shift+F1", id}}));
}

TEST_F(HotkeyTableTest, TheExtraKeyMustBeDownWhenTheKeyIsPressed) {
    // The extra key behaves the same whether given as its code or its negative.
    for (std::int32_t extraKey : {vk::kA, -vk::kA}) {
        StartFresh();
        const std::int32_t id = Register("A+F1", vk::F(1), 0, extraKey);
        Press({vk::F(1)});
        Poll();
        Press({vk::kA}); // too late: F1 is already spent
        Poll();
        EXPECT_TRUE(fired.empty()) << extraKey;

        Release({vk::F(1), vk::kA});
        Poll();
        Press({vk::kA});
        Release({vk::kA}); // pressed since the last poll but no longer down
        Press({vk::F(1)});
        Poll();
        EXPECT_TRUE(fired.empty()) << extraKey;

        Release({vk::F(1)});
        Poll();
        Press({vk::kA, vk::F(1)});
        Poll();
        EXPECT_EQ(fired, (Firings{{"A+F1", id}})) << extraKey;
    }
}

TEST_F(HotkeyTableTest, ANegativeKeyFiresOnAPressReleasedBetweenPolls) {
    const std::int32_t down = Register("down", vk::F(1), 0);
    // Both entries watch F1, but the sign makes them separate combinations with their own ids.
    const std::int32_t tap = Register("tap", -vk::F(1), 0);

    Press({vk::F(1)});
    Release({vk::F(1)});
    // Pressed and released before any poll: the down entry never sees F1 down, while the tap entry
    // fires once across five polls.
    Poll(5);
    EXPECT_EQ(fired, (Firings{{"tap", tap}}));

    // Held across a poll, the press has been seen, so its release is no tap.
    fired.clear();
    Press({vk::F(1)});
    Poll(5);
    Release({vk::F(1)});
    Poll(5);
    EXPECT_EQ(fired, (Firings{{"down", down}}));
}

TEST_F(HotkeyTableTest, UnregisteringByIdStopsOnlyThatHotkey) {
    const std::int32_t f1 = Register("F1", vk::F(1), 0);
    const std::int32_t f2 = Register("F2", vk::F(2), 0);
    // An id that RegisterHotkey never returned is refused with false.
    EXPECT_FALSE(UnregisterHotkey(12345));
    EXPECT_TRUE(UnregisterHotkey(f1));
    EXPECT_FALSE(UnregisterHotkey(f1)); // no record has that id any more
    Press({vk::F(1), vk::F(2)});
    Poll();
    EXPECT_EQ(fired, (Firings{{"F2", f2}}));
}

TEST_F(HotkeyTableTest, UnregisteringAllKeepsEachCombinationsId) {
    // Id 0 unregisters every hotkey and reports true even when the table is empty.
    EXPECT_TRUE(UnregisterHotkey(0)); // nothing registered yet
    const std::int32_t f1 = Register("F1", vk::F(1), 0);
    const std::int32_t f2 = Register("F2", vk::F(2), 0);
    EXPECT_TRUE(UnregisterHotkey(0));
    Press({vk::F(1), vk::F(2)});
    Poll();
    EXPECT_TRUE(fired.empty());
    Release({vk::F(1), vk::F(2)});
    Poll();

    // Registered again in the opposite order, each combination gets its old id back, and a new
    // combination continues at 1000003.
    EXPECT_EQ(Register("F2 again", vk::F(2), 0), f2);
    EXPECT_EQ(Register("F1 again", vk::F(1), 0), f1);
    EXPECT_EQ(Register("F1 shift", vk::F(1), kModShift), 1000003);
    Press({vk::F(1), vk::F(2)});
    Poll();
    // F1 again fires before F2 again though registered after it: the records keep the order their
    // combinations first got.
    EXPECT_EQ(fired, (Firings{{"F1 again", f1}, {"F2 again", f2}}));
}

TEST_F(HotkeyTableTest, AnUnregisteredHotkeyKeepsItsLatch) {
    const std::int32_t id = Register("F1", vk::F(1), 0);
    Press({vk::F(1)});
    Poll();
    UnregisterHotkey(id);
    Release({vk::F(1)});
    Poll();
    Press({vk::F(1)});
    Poll();
    // Registered again while held: the press it last saw has not ended for it.
    EXPECT_EQ(Register("F1 again", vk::F(1), 0), id);
    // F1 is still down from the press seen before unregistering, so these polls fire nothing until
    // it is released and pressed again.
    Poll(3);
    EXPECT_EQ(fired, (Firings{{"F1", id}}));
    Release({vk::F(1)});
    Poll();
    Press({vk::F(1)});
    Poll();
    EXPECT_EQ(fired, (Firings{{"F1", id}, {"F1 again", id}}));
}

TEST_F(HotkeyTableTest, TheFirstRegistrationSetsThePollPeriod) {
    struct Case {
        std::int32_t periodMs;
        std::int64_t expectedMs;
    };
    for (const Case& c : {Case{0, 10}, Case{-3, 10}, Case{50, 50}}) {
        StartFresh();
        Register("F1", vk::F(1), 0, 0, c.periodMs);
        Register("F2", vk::F(2), 0, 0, 5); // the timer is already running
        Press({vk::F(1)});
        // With periodMs 0 or -3 the first poll comes at 10 ms, and with 50 at 50 ms; one
        // millisecond earlier nothing has run.
        sim::AdvanceClock(c.expectedMs - 1);
        EXPECT_TRUE(fired.empty()) << c.periodMs;
        sim::AdvanceClock(1);
        EXPECT_EQ(fired.size(), 1u) << c.periodMs;
    }
}

// While no key is registered the poll has nothing to do and does not run;
// a registration starts it again and its keys work at once.
TEST_F(HotkeyTableTest, ThePollRunsOnlyWhileSomeHotkeyIsRegistered) {
    // Zero simulated timers run before any registration.
    EXPECT_EQ(sim::RunningClockTimers(), 0u);
    const std::int32_t f1 = Register("F1", vk::F(1), 0);
    const std::int32_t f2 = Register("F2", vk::F(2), 0);
    EXPECT_EQ(sim::RunningClockTimers(), 1u);

    UnregisterHotkey(f1);
    Poll();
    EXPECT_EQ(sim::RunningClockTimers(), 1u) << "F2 is still registered";
    UnregisterHotkey(f2);
    Poll();
    // Once the last hotkey is gone and a poll has passed, no timer runs.
    EXPECT_EQ(sim::RunningClockTimers(), 0u);

    // Unregistered and registered again within one tick, as a trainer's
    // attach tick does every second: the poll goes on.
    Register("F1 again", vk::F(1), 0);
    Poll();
    UnregisterHotkey(0);
    Register("F1 once more", vk::F(1), 0);
    Poll();
    EXPECT_EQ(sim::RunningClockTimers(), 1u);
    Press({vk::F(1)});
    Poll();
    // F1 with no modifiers was the first combination ever registered, so it fires with f1's id.
    EXPECT_EQ(fired, (Firings{{"F1 once more", f1}}));
}

TEST_F(HotkeyTableTest, ACallbackMayChangeTheTable) {
    std::int32_t id = 0;
    id = RegisterHotkey(
        [&](std::int32_t firedId) {
            fired.emplace_back("once", firedId);
            UnregisterHotkey(firedId);
            // F2 is the second new combination after F1, so it gets id + 1.
            Register("F2", vk::F(2), 0);
        },
        vk::F(1), 0);
    Press({vk::F(1), vk::F(2)});
    Poll();
    Release({vk::F(1)});
    Poll();
    // The callback unregistered itself, so this press of F1 finds no record and "once" does not
    // run again.
    Press({vk::F(1)});
    Poll();
    // F2 was registered after its key went down; it fires at the next poll.
    EXPECT_EQ(fired, (Firings{{"once", id}, {"F2", id + 1}}));
}

} // namespace
} // namespace kelvane
