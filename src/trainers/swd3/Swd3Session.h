#pragma once

// The attached game, as the parts of the SWD3-engine window share it.

#include "system/Types.h"
#include "trainers/swd3/Edition.h"

namespace kelvane::swd3 {

struct Session {
    explicit Session(const Edition& game) : edition(game) {}

    const Edition& edition;
    ProcessId process = 0; // kept when the game goes away
    // The release check has passed: the addresses name the supported
    // release's memory. Until then nothing is read or written.
    bool supported = false;
    GameAddresses addresses;
    // Spare memory for new nodes; 0 until the slot check first passes.
    Address skillSlotBase = 0;
    Address itemSlotBase = 0;

    // A failed read counts as no battle, so a game that has gone does not
    // hold the cheats locked.
    bool InBattle() const;
};

} // namespace kelvane::swd3
