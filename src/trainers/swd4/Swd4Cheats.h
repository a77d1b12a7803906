#pragma once

// The cheat boxes of "战斗●其它": LockTimers that rewrite values once a
// second (twice for the minimap) while their condition holds, and the
// encounter-number code patch. A click and the box's hotkey do the same.

#include "launcher/CheatToggle.h"
#include "trainers/swd4/Swd4Session.h"
#include "trainers/swd4/Swd4Window.h"
#include "ui/Form.h"

#include <memory>
#include <optional>

namespace kelvane::swd4 {

class Cheats {
  public:
    Cheats(ui::Form& form, const Session& session);

    // Once a second while the game is found: the hotkeys are the game's
    // while it is in front and the player lets them be.
    void ApplyHotkeyGate();
    // Once the help text is written: it names the player's keys too.
    void ShowKeysInHelp(int help) { toggles_.ShowKeysInHelp(help); }
    // Once for each game found, at the reference layout or moved: the patch
    // box takes the state the game's code shows, writing nothing; with the
    // option checked, the cheats that were on then come back.
    void ReadPatchState();

  private:
    bool InBattle() const;
    Address Character(int character, std::uint32_t offset) const;
    void AddLock(int box, int periodMs, std::function<void()> tick, int excludes = 0);
    void RaiseToMaximum(Address value, Address maximum, bool wide) const;
    void FillBattleRecord(Address record) const;
    std::optional<Address> EscortRecord(int escort) const;
    // The actions several boxes share.
    void KeepEncountersAway() const;
    void KeepEncountersComing() const;
    void FillPartyGauges() const;
    void EmptyEnemyGauges() const;
    void SetEnemyLife(std::int32_t life) const;
    void AutoLevel();
    void SwitchEncounterPatch();
    void ShowEncounterPatch(bool on);
    void WriteEncounterNumber();
    void PlaySound(bool on) const;

    ui::Form& form_;
    const Session& session_;
    CheatToggles toggles_;
    bool patchForeign_ = false; // the site holds neither the game's operand nor the patched one
    // Ends with the cheats: a key press inside a tick lets the window's
    // handlers run, and one of them may close the window meanwhile.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

} // namespace kelvane::swd4
