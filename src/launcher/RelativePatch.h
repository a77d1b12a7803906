#pragma once

// A cheat that adds to one byte of the game's code and takes it off again.
// The trainer's data knows only the difference, not the byte the unpatched
// game holds, so adding to a byte already patched would patch it twice. The
// byte found when the patch went on is therefore remembered by game and
// site, in a file of the player's profile: a trainer window opened again,
// also by a Kelvane started again, finds the patch on instead of adding once
// more, and switching off puts back exactly the byte that was found.

#include "base/Types.h"
#include "memory/GameSession.h"

namespace kelvane {

inline constexpr const char* kRelativePatchFile = "patches.txt";

struct RelativePatch {
    Address site = 0;
    int difference = 0; // added to the byte when on
};

// Remembered as switched on in this game, and the site still holds the byte
// that switching on wrote.
bool IsRelativePatchOn(const GameSession& game, const RelativePatch& patch);

// Answers whether the patch is on afterwards. Switching on a patch that is on
// writes nothing; switching off writes the remembered byte only where the
// site still holds the patched one, and leaves a byte that something else has
// changed alone. A game that cannot be read is neither patched nor restored
// and answers off; what was found stays remembered, for the game may be
// found again.
bool SwitchRelativePatch(const GameSession& game, const RelativePatch& patch, bool on);

// What a Kelvane started again knows: only the file. Also for a fresh
// simulated system, whose processes start again from the same ids.
void ForgetRelativePatches();

} // namespace kelvane
