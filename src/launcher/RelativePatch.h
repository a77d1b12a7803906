#pragma once

// A cheat that adds to one byte of the game's code and takes it off again.
// The trainer's data knows only the difference, not the byte the unpatched
// game holds, so adding to a byte already patched would patch it twice. The
// byte found when the patch went on is therefore kept by game and site in a
// file of the player's profile, before the game's byte changes: a trainer
// window opened again, also by a Kelvane started again, finds the patch on
// instead of adding once more, and switching off puts back exactly the byte
// that was found. A patch whose byte cannot be kept is never put on.
//
// The file is the only memory: read again before each change and replaced
// whole, so that several Kelvane processes keep each other's entries, and a
// line it cannot understand (written by someone else) is carried as it is.

#include "base/Types.h"
#include "memory/GameSession.h"

#include <string>

namespace kelvane {

inline constexpr const char* kRelativePatchFile = "patches.txt";

struct RelativePatch {
    Address site = 0;
    int difference = 0; // added to the byte when on
};

// Remembered as switched on in this game, and the site still holds the byte
// that switching on wrote.
bool IsRelativePatchOn(const GameSession& game, const RelativePatch& patch);

struct RelativePatchSwitch {
    bool on = false; // the patch's state afterwards
    // Switching on was refused, the game untouched: the byte found could not
    // be kept in the file.
    bool unkept = false;
};

// Switching on a patch that is on writes nothing; switching off writes the
// remembered byte only where the site still holds the patched one, and
// leaves a byte that something else has changed alone. A game that cannot
// be read is neither patched nor restored and answers off; what was found
// stays remembered, for the game may be found again. Inside an operation
// the file follows the operation's rollback.
RelativePatchSwitch SwitchRelativePatch(const GameSession& game, const RelativePatch& patch, bool on);

// What the player reads when switching on was refused because the byte
// found could not be kept; the caption names the cheat.
std::string UnkeptPatchNotice(const std::string& caption);

} // namespace kelvane
