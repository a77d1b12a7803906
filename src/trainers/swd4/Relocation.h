#pragma once

// Where the game's data lies: found by the hero's name near its usual place.

#include "launcher/GameSession.h"

#include <optional>
#include <string>

namespace kelvane::swd4 {

// The lowest address within 5000 bytes either side of the anchor that holds
// the name, exactly and in full, as its memory region's text.
std::optional<Address> FindHeroName(const GameSession& game, Address anchor, const std::string& name);

} // namespace kelvane::swd4
