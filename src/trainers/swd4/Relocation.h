#pragma once

// Where the game's data lies. The release is recognised by the hero's name at
// the start of the first character record; a game whose data lies elsewhere
// is found by looking for that name around the expected address. Both are the
// release check itself, so they read through the session's probes only.

#include "base/Types.h"
#include "memory/GameSession.h"

#include <optional>
#include <string>

namespace kelvane::swd4 {

// How far below and above the expected address the name is looked for; both
// ends are looked at.
inline constexpr Address kHeroNameReach = 5000;

// The name check: the text at the address, which runs to the first zero or
// to the end of its memory region, is exactly `name` (BIG5 bytes). Memory
// that cannot be read holds no text. An empty name never matches: it would
// match every zero byte and every address that cannot be read.
bool HeroNameAt(const GameSession& game, Address address, const std::string& name);

// The relocation scan: the lowest address from `expected` − kHeroNameReach
// to `expected` + kHeroNameReach at which the name check passes; nullopt when
// it passes nowhere.
std::optional<Address> FindHeroName(const GameSession& game, Address expected, const std::string& name);

} // namespace kelvane::swd4
