#pragma once

// The twelve cheat boxes of "战斗●其它": ten code patches, the walking speed
// held by a LockTimer and the save menu called up once. Each box's state is
// its caption (one trailing blank while on). Whether the keys in the
// captions are hotkeys is the edition's: the trainer registers them.

#include "launcher/CheatToggle.h"
#include "launcher/CodePatch.h"
#include "trainers/swd3/Swd3Session.h"
#include "trainers/swd3/Swd3Window.h"

#include <map>
#include <memory>
#include <set>

namespace kelvane::swd3 {

class Cheats {
  public:
    Cheats(ui::Form& form, const Session& session);

    // Once a second: no cheat can be switched during a battle, and the two
    // encounter cheats exclude each other.
    void ApplyBattleState();
    bool IsOn(int cheat) const { return toggles_.IsOn(CheatControl(cheat)); }
    // Once for each game attached whose release is verified: every patch box
    // takes the state the game's code shows.
    // With the option checked, the cheats that were on then come back.
    void ReadPatchStates();
    // The hotkeys of the list-emptying buttons, which belong to the tabs
    // that hold the buttons: each firing does what a click does.
    void AddButtonHotkey(int control, Hotkey hotkey, std::function<void()> click);
    void ApplyHotkeyGate(bool gameInFront);
    // After every hotkey was added and the help text written: the player's
    // keys for this game, the window where they are chosen, and the help
    // text naming them.
    void OfferKeySettings(const std::string& game);
    // The option that brings the cheats that were on back with the game.
    void OfferRestore(const std::string& game);

  private:
    const CheatSpec& Spec(int cheat) const;
    void AddPatch(int cheat);
    void AddEncounterPatch(int cheat, int other);
    bool SwitchPatch(int cheat, bool on);
    void SwitchWalkingSpeed();
    void CallSaveMenu();

    ui::Form& form_;
    const Session& session_;
    CheatToggles toggles_;
    // Patches with sites whose restore bytes are the game's own: the bytes
    // found there when switching on, to put back when switching off.
    std::map<int, CodePatch> kept_;
    // Patches whose sites hold neither their bytes nor the game's: they
    // cannot be switched on.
    std::set<int> foreign_;
    // Ends with the cheats: the walking speed's key press lets the window's
    // handlers run, and one of them may close the window meanwhile.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

} // namespace kelvane::swd3
