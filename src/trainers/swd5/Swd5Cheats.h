#pragma once

// The sixteen cheats of "战斗●其它" and the boxes beside them. A click and
// the cheat's hotkey do the same. In SWD5, F1 and F2 add to a byte of the
// game's code and F4, H and J write fixed bytes there; their state is their
// caption. The others are LockTimers that rewrite values while they run.
// The edition's mechanisms say where SWDHC differs: fixed bytes for F1,
// which J shares, and patches for F10 and F11.

#include "launcher/CheatToggle.h"
#include "trainers/swd5/Session.h"
#include "ui/Form.h"

#include <optional>

namespace kelvane::swd5 {

class Cheats {
  public:
    Cheats(ui::Form& form, const Session& session);

    // Once a second while the release is known: the battle's momentum in
    // its boxes, and the F1 box out of reach while a battle runs (its
    // hotkey still works).
    void RefreshBattle();
    // Once for each game found of a known release: the patch boxes show what
    // the game's code holds, writing nothing; a cheat the release has no
    // bytes for is disabled.
    void ReadPatchStates();
    // The game's window has gone: F1 and F2 are switched off, and the F1 box
    // is no longer held out of reach by a battle.
    void GameGone();
    // At the end of each attach tick that found the game.
    void ApplyHotkeyGate();
    // Once the help text is written: it names the player's keys too.
    void ShowKeysInHelp(int help) { toggles_.ShowKeysInHelp(help); }

  private:
    CheatPatches Patches() const;
    void AddPatchCheat(int cheat, std::function<bool()> condition, std::function<bool(bool on)> apply);
    // excludes: a cheat that cannot be on together with this one, and whose
    // box this one disables while on; givesWayTo: one this one refuses to
    // switch on beside, disabling nothing.
    void AddLock(int cheat, int periodMs, std::function<void()> tick, int excludes = -1, int givesWayTo = -1);
    bool SwitchNoEncounters(bool on);
    bool SwitchKeptPatch(int cheat, const RelativePatch& patch, bool on);
    bool SwitchFreeSave(bool on);
    bool SwitchCodePatch(int cheat, const CodePatch& patch, bool on);
    bool SwitchSharedOneHit(int cheat, bool on);
    void RefusePatch(int cheat, bool on);
    void WriteSaveLabel(bool saving) const;
    bool OutOfBattle() const;
    std::optional<Address> BattleObject() const;
    std::optional<int> SlotCharacter(Address battle, int slot) const;
    std::optional<Address> Unit(Address battle, std::uint32_t units, int unit) const;
    void RaiseToMaximum(std::uint32_t value, std::uint32_t maximum, bool wide) const;
    void HoldGauges(bool party) const;
    void WriteMomentum(int box, std::uint32_t offset) const;
    void WriteSceneCode() const;

    ui::Form& form_;
    const Session& session_;
    CheatToggles toggles_;
    bool showing_ = false; // momentum boxes being filled from the game
};

} // namespace kelvane::swd5
