#pragma once

// The combined trainer's cheats: seventeen buttons whose LockTimers rewrite
// game values while they are on, the money lock "金钱=H", and "战斗次数=B",
// which writes once. A click and the button's bare key do the same.

#include "launcher/CheatToggle.h"
#include "trainers/swd4/Swd4bSession.h"
#include "trainers/swd4/Swd4bWindow.h"
#include "ui/Form.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace kelvane::swd4b {

class Cheats {
  public:
    Cheats(ui::Form& form, const Session& session);

    // Once a second: the keys are the game's while it is in front.
    void ApplyHotkeyGate();
    // Once the help text is written: it names the player's keys too.
    void ShowKeysInHelp(int help) { toggles_.ShowKeysInHelp(help); }
    // Each game found anew: with the option checked, the cheats that were on come back.
    void RestoreCheats(std::uint32_t attachment) { toggles_.RestoreCheats(attachment); }

  private:
    void AddLock(Cheat cheat, std::function<void()> tick);
    bool HotkeyWanted(int control) const;
    // Runs the action only while `game` is the one attached: a cheat of one
    // game stays on while the other runs, and does nothing to it.
    std::function<void()> OnlyWith(Game game, std::function<void()> action) const;

    Address Character(int character, std::uint32_t offset) const;
    Address Unit(int unit) const;
    Address Enemy(int enemy) const;
    std::optional<Address> RecordAt(Address pointer) const;
    void Keep32(Address address, std::int32_t value) const;
    void Keep16(Address address, std::int32_t value) const;
    void KeepByte(Address address, std::int32_t value) const;
    void Copy32(Address to, Address from) const;
    void Copy16(Address to, Address from) const;
    void Double32(Address first, int entries) const;
    void DoubleLowWords(Address first, int entries) const;

    void LockLife() const;
    void ResetLevels() const;   // SWD4W's 等级 bytes, and the low byte of the experience to the next level
    void FillCompanion() const; // 屈娴's life in battle
    void FillMachine() const;   // 机关屋's life and its two pairs
    void LimitEnemyLives(std::int32_t life) const;
    void SetBattleCounts() const;

    ui::Form& form_;
    const Session& session_;
    CheatToggles toggles_;
};

} // namespace kelvane::swd4b
