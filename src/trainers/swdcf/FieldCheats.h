#pragma once

// The five cheats of "战斗相关": each a box whose LockTimer runs once a
// second while it is on. Only a click switches them; the trainer has no
// hotkeys. A cheat whose address the search did not find does nothing.

#include "launcher/CheatToggle.h"
#include "trainers/swdcf/LauncherOptions.h"
#include "trainers/swdcf/Session.h"
#include "ui/Form.h"

#include <cstdint>
#include <optional>

namespace kelvane::swdcf {

class FieldCheats {
  public:
    FieldCheats(ui::Form& form, const Session& session, const LauncherOptions& options);
    // Once the search of a game found anew is done: with the option checked,
    // the cheats that were on come back.
    void RestoreCheats(std::uint32_t attachment) { toggles_.RestoreCheats(attachment); }

  private:
    void AddLock(int control, int timer, std::function<void()> tick,
                 std::function<void(bool on)> switched = {});
    bool InBattle() const;
    // The player's field object, while no battle runs.
    std::optional<Address> PlayerInField() const;
    void StepCounterTick(bool noEncounters) const;
    void EncounterCodeTick() const;
    void EncounterCodeChosen();
    void EncounterCodeSwitched(bool on);
    void FreeSaveTick(std::uint8_t value) const;
    void SpeedTick() const;
    void SpeedSwitched(bool on);

    ui::Form& form_;
    const Session& session_;
    const LauncherOptions& options_;
    CheatToggles toggles_;
    bool speedChosen_ = false; // the player has moved the slider
};

} // namespace kelvane::swdcf
