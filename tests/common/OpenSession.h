#pragma once

// A game session open on a simulated process, as after an attach tick whose
// release check passed, for tests of the pieces a trainer hands its session.

#include "memory/GameSession.h"
#include "system/sim/SimSystem.h"

namespace kelvane::testing {

inline GameSession OpenSession(std::uint32_t process) {
    GameSession session;
    session.Attach(sim::AddWindow({process, 1, "Game", "", true}));
    session.Verify(true);
    return session;
}

} // namespace kelvane::testing
