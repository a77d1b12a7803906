#pragma once

// The twelve cheat boxes of "战斗●其它": ten code patches, the walking speed
// held by a LockTimer and the save menu called up once. Each box's state is
// its caption (one trailing blank while on). The keys in the captions are
// text only: this trainer binds no hotkeys.

#include "launcher/CheatToggle.h"
#include "launcher/CodePatch.h"
#include "trainers/swd3/Swd3Session.h"
#include "trainers/swd3/Swd3Window.h"

namespace kelvane::swd3 {

class Cheats {
  public:
    Cheats(ui::Form& form, const Session& session);

    // Once a second: no cheat can be switched during a battle, and the two
    // encounter cheats exclude each other.
    void ApplyBattleState();
    bool IsOn(int cheat) const { return toggles_.IsOn(CheatControl(cheat)); }

  private:
    void AddPatch(int cheat, CodePatch patch);
    void AddEncounterPatch(int cheat, int other, std::uint32_t onValue);
    void SwitchSpecialSkill(bool on);
    void CallSaveMenu();

    ui::Form& form_;
    const Session& session_;
    CheatToggles toggles_;
    Bytes keptSpecialSkillCode_; // the game's own bytes at the second word of "绝技不减＝F5"
};

} // namespace kelvane::swd3
