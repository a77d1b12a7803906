#pragma once

// Which of an edition's releases runs, told by the hero's name where each
// release keeps it and by the version text.

#include "memory/GameSession.h"
#include "trainers/swd5/Edition.h"

namespace kelvane::swd5 {

// The first of the edition's signs the game shows; null when the hero's name
// is at none of their places. Asks only the session's probes, so it answers
// before the release is known.
const ReleaseSign* RecogniseRelease(const GameSession& game, const Edition& edition);

} // namespace kelvane::swd5
