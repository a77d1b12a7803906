#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kelvane {

// Signed so that -1 can name the program's own process in every memory routine.
using ProcessId = std::int32_t;
inline constexpr ProcessId kOwnProcess = -1;

// All supported games are 32-bit processes, so their addresses fit 32 bits.
using Address = std::uint32_t;

// A top-level window. Callers treat values above 0 as found; the lookups use
// 0 and -1 as "nothing".
using WindowHandle = std::intptr_t;

// Program texts are GBK bytes, game texts BIG5 bytes: byte strings, not Unicode.
using Bytes = std::vector<std::uint8_t>;

} // namespace kelvane
