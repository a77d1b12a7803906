// Every trainer with hotkeys offers "热键设置": its first cheat takes a key
// of the player's choosing, its caption names it, a key another cheat has
// is refused naming that cheat, and the choice is there when the trainer
// (or Kelvane) is opened again.

#include "TestHost.h"
#include "input/Hotkeys.h"
#include "launcher/HotkeyWindow.h"
#include "launcher/PlayerKeys.h"
#include "system/sim/SimClock.h"
#include "system/sim/SimForm.h"
#include "system/sim/SimSystem.h"
#include "trainers/TrainerCatalog.h"
#include "trainers/dos/Swd1Trainer.h"
#include "trainers/dos/Swd2Trainer.h"
#include "trainers/swd3/Swd3Window.h"
#include "trainers/swd4/Swd4Window.h"
#include "trainers/swd4/Swd4bWindow.h"
#include "trainers/swd5/Swd5Window.h"

#include <gtest/gtest.h>

namespace kelvane {
namespace {

// One trainer to check: button is the control that opens its key window, and firstCheat is the
// control whose caption names the first cheat's key. file also names the test instance.
struct KeysCase {
    Game game;
    const char* file; // the game's name in its keys file
    int button;
    int firstCheat;
};

class TrainerKeysTableTest : public ::testing::TestWithParam<KeysCase> {
  protected:
    // Each case starts from a reset simulated system and an empty hotkey table, so keys registered
    // by an earlier case cannot clash with this one. The owner form is the parent every trainer
    // here is created under.
    void SetUp() override {
        sim::Reset();
        ResetHotkeyTable();
        owner = ui::CreateForm(ui::WindowSpec{}, nullptr);
    }
    // The trainer is released before the owner form it was created under.
    void TearDown() override {
        trainer.reset();
        owner.reset();
    }
    // Dropping the old trainer first means a reopened trainer can only take its keys from the
    // saved file, not from a live instance.
    ui::Form& Open() {
        trainer.reset();
        trainer = BuiltInTrainers().create(GetParam().game, *owner, host);
        return trainer->form();
    }
    // Clicks the trainer's key-settings button and finds the new window by its title, failing the
    // check if no such window opened.
    ui::Form& KeyWindow() {
        sim::UserClick(trainer->form(), GetParam().button);
        ui::Form* window = sim::FindForm("热键设置");
        EXPECT_NE(window, nullptr);
        return *window;
    }

    testing::TestHost host;
    std::unique_ptr<ui::Form> owner;
    std::unique_ptr<TrainerWindow> trainer;
};

TEST_P(TrainerKeysTableTest, TheFirstCheatTakesThePlayersKeyAndKeepsIt) {
    const KeysCase& c = GetParam();
    ui::Form& f = Open();
    const std::string before = f.Text(c.firstCheat);
    ui::Form& keys = KeyWindow();
    const ui::KeyChord builtIn = keys.Chord(HotkeyWindow::kFirstKeyBox);
    // The built-in key must be a real key, and the default column must show it as KeyText writes
    // it.
    ASSERT_NE(builtIn.key, 0);
    EXPECT_EQ(keys.Text(HotkeyWindow::kFirstDefault), KeyText({builtIn.key, builtIn.modifiers}));

    // The second cheat's key is refused, naming that cheat.
    const ui::KeyChord second = keys.Chord(HotkeyWindow::kFirstKeyBox + 1);
    sim::UserPressChord(keys, HotkeyWindow::kFirstKeyBox, second);
    // The one notice must contain the second cheat's name as the key window lists it, and the
    // first cheat's caption must stay unchanged.
    ASSERT_EQ(sim::Notices().size(), 1u);
    EXPECT_NE(sim::Notices().back().text.find(keys.Text(HotkeyWindow::kFirstName + 1)), std::string::npos)
        << sim::Notices().back().text;
    EXPECT_EQ(f.Text(c.firstCheat), before);

    // After Alt+Q is taken, the caption must be the old caption with its key text switched from
    // the built-in key to Alt+Q, and the keys file must now exist in the profile.
    sim::UserPressChord(keys, HotkeyWindow::kFirstKeyBox, {'Q', kModAlt});
    const std::string after = CaptionNaming(before, {builtIn.key, builtIn.modifiers}, {'Q', kModAlt});
    EXPECT_NE(after, before) << "the caption names its key";
    EXPECT_EQ(f.Text(c.firstCheat), after);
    EXPECT_NE(sim::FileOnDisk(sim::ProfileFileName(PlayerKeysFile(c.file))), std::nullopt);

    // The reopened trainer must show Alt+Q in both its caption and its key box, and restoring
    // defaults must bring back the original caption.
    Open();
    EXPECT_EQ(trainer->form().Text(c.firstCheat), after);
    ui::Form& again = KeyWindow();
    EXPECT_EQ(again.Chord(HotkeyWindow::kFirstKeyBox), (ui::KeyChord{'Q', kModAlt}));
    sim::UserClick(again, HotkeyWindow::kRestoreDefaults);
    EXPECT_EQ(trainer->form().Text(c.firstCheat), before);
}

// Each instance is named by its keys-file name, e.g.
// EveryTrainerWithHotkeys/TrainerKeysTableTest.TheFirstCheatTakesThePlayersKeyAndKeepsIt/SWD4B.
// Swd2 and Swd2w share control numbers and differ only in game and file.
INSTANTIATE_TEST_SUITE_P(
    EveryTrainerWithHotkeys, TrainerKeysTableTest,
    ::testing::Values(
        KeysCase{Game::Swd1, "SWD1", swd1::kKeySettings, swd1::kCheatHealth},
        KeysCase{Game::Swd2, "SWD2", swd2::kKeySettings, swd2::kCheatLife},
        KeysCase{Game::Swd2w, "SWD2W", swd2::kKeySettings, swd2::kCheatLife},
        KeysCase{Game::Swd3w, "SWD3W", swd3::kKeySettings, swd3::CheatControl(swd3::kCheatLife)},
        KeysCase{Game::Swd4, "SWD4", swd4::kKeySettings, swd4::CheatControl(1)},
        KeysCase{Game::Swd4w, "SWD4W", swd4::kKeySettings, swd4::CheatControl(1)},
        KeysCase{Game::Swd4b, "SWD4B", swd4b::kKeySettings, swd4b::CheatControl(swd4b::kLockLife)},
        KeysCase{Game::Swd5, "SWD5", swd5::kKeySettings, swd5::CheatControl(swd5::kOneHit)},
        KeysCase{Game::Swdhc, "SWDHC", swd5::kKeySettings, swd5::CheatControl(swd5::kOneHit)}),
    [](const ::testing::TestParamInfo<KeysCase>& param) { return std::string(param.param.file); });

// A key the hotkey table will not take is said once, not at every tick.
TEST(CheatToggleKeys, AKeyThatCannotBeRegisteredIsReportedOnce) {
    sim::Reset();
    ResetHotkeyTable();
    ui::WindowSpec spec;
    spec.controls.push_back({1, ui::ControlKind::CheckBox, "锁定生命＝F1"});
    auto form = ui::CreateForm(spec, nullptr);
    CheatToggles toggles(*form);
    // The 0x100 key is one the table will not take; registering twice must still raise a single
    // notice, titled 注意.
    toggles.Add(1, Hotkey{0x100, 0}, [] {});
    toggles.RegisterHotkeys();
    toggles.RegisterHotkeys();
    ASSERT_EQ(sim::Notices().size(), 1u);
    EXPECT_EQ(sim::Notices().back().title, "注意");
}

} // namespace
} // namespace kelvane
