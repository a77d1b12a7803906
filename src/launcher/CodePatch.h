#pragma once

// A cheat carried out in the game's code: bytes replaced at fixed addresses,
// and the bytes the unpatched game holds there, to put back.

#include "base/Types.h"
#include "memory/GameSession.h"

#include <string>
#include <vector>

namespace kelvane {

struct PatchSite {
    Address address = 0;
    Bytes restore;
    Bytes replacement;
};
using CodePatch = std::vector<PatchSite>;

// What the game's code holds at a patch's sites.
enum class PatchState {
    Off,     // every restore sequence the data knows
    On,      // every replacement
    Foreign, // anything else: another build, a patch half written
};
// Sites whose restore bytes are the game's own (none in the data) are asked
// for their replacement only.
PatchState ReadPatchState(const GameSession& game, const CodePatch& patch);

// Every site holds its restore or its replacement bytes: the patch is on,
// off, or half switched by a write that failed, and nothing else changed it.
bool HoldsKnownBytes(const GameSession& game, const CodePatch& patch);

// A cheat as a notice names it: its caption's name and key as the box shows
// them ("叁外生命不减（C＋1）").
std::string CheatNameWithKey(const std::string& caption);

// What a cheat whose code the game holds in a foreign form says when it is
// asked to switch on (or off); the caption names the cheat.
std::string ForeignPatchNotice(const std::string& caption, bool switchingOn = true);

// Writes every replacement (on) or every restore sequence (off), in order,
// whole or not at all: when a site cannot be written, the sites written
// before it are put back, and the answer is false.
bool WriteCodePatch(const GameSession& game, const CodePatch& patch, bool on);

} // namespace kelvane
