#pragma once

// The game the combined trainer is attached to, as its parts share it.

#include "memory/GameSession.h"
#include "trainers/swd4/Swd4bAddresses.h"

namespace kelvane::swd4b {

struct Session {
    // Open while the window of the game attached is there; there is no
    // release to check.
    GameSession game;
    // The game whose addresses are in use: the last one found, kept while
    // neither runs.
    Game attached = Game::None;
    AddressSet addresses{};

    Address operator[](Role role) const { return addresses[static_cast<std::size_t>(role)]; }
    Address Record(int character) const {
        return addresses[kCharacterBase] + addresses[kRecordStride] * static_cast<std::uint32_t>(character);
    }
};

} // namespace kelvane::swd4b
