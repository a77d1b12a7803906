#pragma once

// The widths at which the games keep the numbers a trainer shows in its
// boxes. One reader and one writer serve every engine, so a width means the
// same in all of them (a float, for one, is always shown cut toward zero).

#include "base/Types.h"

#include <cstdint>

namespace kelvane {

class GameSession;

enum class Width { Byte, Int16, Int32, Float };

// The number at the address as the box shows it: a float cut toward zero,
// held within 32 bits rather than wrapped.
std::int32_t ReadNumber(const GameSession& game, Address address, Width width);

bool WriteNumber(const GameSession& game, Address address, Width width, std::int32_t value);

} // namespace kelvane
