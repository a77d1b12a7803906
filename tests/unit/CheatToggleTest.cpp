/*
 * Tests CheatToggles, which ties each cheat control on a form to its hotkey, sound, timer or
 * action. SetUp resets the simulated system and the hotkey table, then builds a form with one
 * check box and one button. Each test then adds LockTimerCheat or CaptionCheat entries and drives
 * them by simulated clicks, key presses and clock steps. Code patches go into a simulated game
 * process through an open session and are read back with Peek.
 */
#include "launcher/CheatToggle.h"
#include "OpenSession.h"
#include "input/Hotkeys.h"
#include "input/VirtualKeys.h"
#include "launcher/CodePatch.h"
#include "system/sim/SimClock.h"
#include "system/sim/SimForm.h"
#include "system/sim/SimSystem.h"

#include <gtest/gtest.h>

namespace kelvane {
namespace {

// Ids of the form's two controls, and of the timer the first lock cheat drives; a second cheat
// uses kTimer + 1 so the two timers stay apart.
constexpr int kBox = 1;
constexpr int kButton = 2;
constexpr int kTimer = 10;

using testing::OpenSession;

class CheatToggleTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Both resets run before the form is built, so hotkeys and sounds from an earlier test
        // cannot leak into counts such as SoundsPlayed().size().
        sim::Reset();
        ResetHotkeyTable();
        ui::WindowSpec spec;
        spec.controls = {{kBox, ui::ControlKind::CheckBox, "叁外生命不减＝F2"},
                         {kButton, ui::ControlKind::Button, "锁定生命=F1"}};
        form = ui::CreateForm(spec, nullptr);
    }
    // Holds the key down for 20 simulated ms, then releases it for another 20, so each call is one
    // separate down-and-up pair on the simulated clock.
    static void Press(int key) {
        sim::SetKeyDown(key, true);
        sim::AdvanceClock(20);
        sim::SetKeyDown(key, false);
        sim::AdvanceClock(20);
    }

    std::unique_ptr<ui::Form> form;
};

TEST_F(CheatToggleTest, ALockTimerWithTwoCaptionsShowsItsStateInTheCaption) {
    CheatToggles cheats(*form);
    int ticks = 0;
    // The last two strings are the captions: the first shows while off, the second after the click
    // turns the cheat on.
    cheats.Add(LockTimerCheat{
        kButton, kTimer, 1000, {vk::F(1), 0}, 0, [&] { ++ticks; }, "锁定生命=F1", "已锁生命=F1"});
    sim::UserClick(*form, kButton);
    EXPECT_EQ(form->Text(kButton), "已锁生命=F1");
    EXPECT_TRUE(cheats.IsOn(kButton));
    // With a 1000 ms period, 2000 ms of clock gives two ticks, at 1000 and 2000.
    sim::AdvanceClock(2000);
    EXPECT_EQ(ticks, 2);
    sim::UserClick(*form, kButton);
    EXPECT_EQ(form->Text(kButton), "锁定生命=F1");
    // Switching off stops the timer, so its period reads 0.
    EXPECT_EQ(form->TimerPeriod(kTimer), 0);
}

TEST_F(CheatToggleTest, ACaptionWithATrailingBlankHoldsTheStateOfACodePatch) {
    const std::uint32_t game = sim::StartProcess("swd3w.exe");
    sim::MapRegion(game, 0x401000, 0x1000, sim::Protection::ReadWrite);
    sim::Poke(game, 0x401010, {0x2B, 0xC8});
    const CodePatch patch = {{0x401010, {0x2B, 0xC8}, {0x90, 0x90}}};
    const GameSession session = OpenSession(game);
    bool inBattle = true;
    CheatToggles cheats(*form);
    // The condition returns inBattle; the action writes or restores the patch and returns the
    // requested state.
    cheats.Add(CaptionCheat{kBox,
                            "叁外生命不减＝F2",
                            {vk::F(2), 0},
                            [&] { return inBattle; },
                            [&](bool on) {
                                WriteCodePatch(session, patch, on);
                                return on;
                            }});

    sim::UserClick(*form, kBox);
    // The on state shows as a trailing blank added to the caption, as well as the check mark.
    EXPECT_EQ(form->Text(kBox), "叁外生命不减＝F2 ");
    EXPECT_TRUE(form->Checked(kBox));
    EXPECT_TRUE(cheats.IsOn(kBox));
    EXPECT_EQ(sim::Peek(game, 0x401010, 2), (Bytes{0x90, 0x90}));

    inBattle = false; // the condition holds the cheat as it is
    // While the condition is false, the click leaves the cheat on.
    sim::UserClick(*form, kBox);
    EXPECT_TRUE(cheats.IsOn(kBox));

    inBattle = true;
    sim::UserClick(*form, kBox);
    EXPECT_EQ(form->Text(kBox), "叁外生命不减＝F2");
    EXPECT_FALSE(form->Checked(kBox));
    EXPECT_EQ(sim::Peek(game, 0x401010, 2), (Bytes{0x2B, 0xC8}));
    // Three clicks and two sounds: one for on, one for off, none for the click the condition held
    // back.
    ASSERT_EQ(sim::SoundsPlayed().size(), 2u);
}

TEST_F(CheatToggleTest, APatchThatCannotBeWrittenWholeIsPutBackAndReportedAsFailed) {
    const std::uint32_t game = sim::StartProcess("swd3.exe");
    sim::MapRegion(game, 0x401000, 0x1000, sim::Protection::ReadWrite);
    sim::MapRegion(game, 0x402000, 0x1000, sim::Protection::ReadOnly);
    sim::Poke(game, 0x401000, {0x74});
    // The first site is writable and the second lies in a read-only page, so the second write
    // fails after the first has succeeded.
    const CodePatch patch = {{0x401000, {0x74}, {0xEB}}, {0x402000, {0x75}, {0x90}}};
    const GameSession session = OpenSession(game);
    EXPECT_FALSE(WriteCodePatch(session, patch, true));
    EXPECT_EQ(sim::Peek(game, 0x401000, 1), Bytes{0x74}); // the site before is put back
    // Reading only the first site back shows its original bytes, so it reports Off.
    EXPECT_EQ(ReadPatchState(session, {patch[0]}), PatchState::Off);
}

TEST_F(CheatToggleTest, TheSoundGateSilencesTheToggleButNotItsAction) {
    bool soundsOn = false;
    // The gate is asked on each toggle; while it returns false the box still switches, but no
    // sound plays.
    CheatToggles cheats(*form, [&] { return soundsOn; });
    cheats.Add(LockTimerCheat{kBox, kTimer, 1000, {}, 0, [] {}});
    sim::UserClick(*form, kBox);
    EXPECT_TRUE(form->Checked(kBox));
    EXPECT_TRUE(sim::SoundsPlayed().empty());
    soundsOn = true;
    sim::UserClick(*form, kBox);
    EXPECT_EQ(sim::SoundsPlayed().size(), 1u);
}

TEST_F(CheatToggleTest, TheOptionGateRegistersOnlyWithTheOptionCheckedAndTheGameInFront) {
    CheatToggles cheats(*form);
    cheats.Add(LockTimerCheat{kBox, kTimer, 1000, {vk::F(6), 0}, 0, [] {}});
    struct Case {
        bool option;
        bool inFront;
        bool fires;
    };
    // Only the last case, with the option checked and the game in front, lets F6 change the box.
    for (const Case& c : {Case{false, true, false}, Case{true, false, false}, Case{true, true, true}}) {
        const bool before = form->Checked(kBox);
        cheats.ApplyHotkeyGate(HotkeyGate::OptionAndGameInFront, c.option, c.inFront);
        Press(vk::F(6));
        EXPECT_EQ(form->Checked(kBox) != before, c.fires) << c.option << c.inFront;
    }
}

// One way only: the cheat given way to stays free to switch, and neither
// control is disabled.
TEST_F(CheatToggleTest, ACheatRefusedWhileAnotherIsOnLeavesThatOneFree) {
    CheatToggles cheats(*form);
    LockTimerCheat waiting{kBox, kTimer, 1000, {}, 0, [] {}};
    waiting.refusedWhileOn = kButton;
    cheats.Add(waiting);
    cheats.Add(LockTimerCheat{kButton, kTimer + 1, 1000, {}, 0, [] {}});
    // The button goes on first; the box then refuses the click, plays no sound and stays enabled.
    sim::UserClick(*form, kButton);
    const std::size_t sounds = sim::SoundsPlayed().size();
    sim::UserClick(*form, kBox);
    EXPECT_FALSE(cheats.IsOn(kBox));
    EXPECT_EQ(sim::SoundsPlayed().size(), sounds);
    EXPECT_TRUE(form->Enabled(kBox));

    sim::UserClick(*form, kButton); // off: the box may switch now
    sim::UserClick(*form, kBox);
    sim::UserClick(*form, kButton);
    EXPECT_TRUE(cheats.IsOn(kBox));
    EXPECT_TRUE(cheats.IsOn(kButton));
    EXPECT_TRUE(form->Enabled(kButton));
}

TEST_F(CheatToggleTest, OnlyTheChosenCheatsKeysAreRegistered) {
    CheatToggles cheats(*form);
    cheats.Add(LockTimerCheat{kBox, kTimer, 1000, {vk::F(6), 0}, 0, [] {}});
    cheats.Add(LockTimerCheat{kButton, kTimer + 1, 1000, {vk::F(7), 0}, 0, [] {}});
    // The filter picks the controls whose keys register; only the button's F7 does, so F6 leaves
    // the box off.
    cheats.ApplyHotkeyGate(HotkeyGate::GameInFront, true, true,
                           [](int control) { return control == kButton; });
    Press(vk::F(6));
    Press(vk::F(7));
    EXPECT_FALSE(cheats.IsOn(kBox));
    EXPECT_TRUE(cheats.IsOn(kButton));
}

} // namespace
} // namespace kelvane
