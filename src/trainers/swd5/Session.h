#pragma once

// The attached game, as the parts of the SWD5-engine window share it.

#include "memory/GameSession.h"
#include "trainers/swd5/Edition.h"

#include <optional>

namespace kelvane::swd5 {

struct Session {
    explicit Session(const Edition& played) : edition(played) {}

    const Edition& edition;
    // Open while the game's window is there and its release was recognised
    // on this tick: the addresses then name that release's memory.
    GameSession game;
    std::optional<Release> release; // recognised on the last tick that found one
    AddressSet addresses{};

    Address CharacterRecord(int character) const {
        return addresses.nameTableBase + edition.recordStride * static_cast<std::uint32_t>(character);
    }
    Address SkillRecord(int character) const { return CharacterRecord(character) + edition.skillRecord; }

    // A failed read counts as no battle, so a game that has gone holds
    // nothing locked.
    bool InBattle() const { return game.ReadInt32(addresses.gameMode, -1, true) == kBattleMode; }
};

} // namespace kelvane::swd5
