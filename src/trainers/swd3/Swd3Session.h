#pragma once

// The attached game, as the parts of the SWD3-engine window share it.

#include "base/Types.h"
#include "memory/GameSession.h"
#include "trainers/swd3/Edition.h"

namespace kelvane::swd3 {

struct Session {
    explicit Session(const Edition& played) : edition(played) {}

    const Edition& edition;
    // Open while the game's window is there and its release check passed:
    // the addresses then name the supported release's memory.
    GameSession game;
    GameAddresses addresses;
    // Spare memory for new nodes; 0 until the slot check first passes.
    Address skillSlotBase = 0;
    Address itemSlotBase = 0;

    // A failed read counts as no battle, so a game that has gone does not
    // hold the cheats locked.
    bool InBattle() const;
};

} // namespace kelvane::swd3
