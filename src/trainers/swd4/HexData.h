#pragma once

// The editions carry addresses, offsets and sizes as the hexadecimal texts
// the games' tables use; they become numbers as an edition is made.

#include "base/Types.h"
#include "memory/HexText.h"

#include <cstdint>

namespace kelvane::swd4 {

inline Address At(const char* hexText) {
    return static_cast<Address>(HexToInt(hexText));
}

inline std::uint32_t Offset(const char* hexText) {
    return static_cast<std::uint32_t>(HexToInt(hexText));
}

} // namespace kelvane::swd4
