#pragma once

// The attached game, as the parts of the SWD4-engine window share it.

#include "memory/GameSession.h"
#include "trainers/swd4/Edition.h"

namespace kelvane::swd4 {

struct Session {
    explicit Session(const Edition& played) : edition(played) {}

    const Edition& edition;
    // Open while the game's window is there and the hero's name was found,
    // at the reference address or where the data has moved to.
    GameSession game;
    AddressSet addresses{}; // in use: 0 until the name is first found
    // Known only from an exact match at the reference address: the code
    // patch must not be aimed at a guess.
    Address encounterPatchSite = 0;
    Address encounterNumberWord = 0;

    Address CharacterRecord(int character) const {
        return addresses[kHeroName] + edition.recordStride * static_cast<std::uint32_t>(character);
    }
};

} // namespace kelvane::swd4
