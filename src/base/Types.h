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

// What the system reports for the region that holds an address: a run of
// pages alike in state and protection, so a run can be read as a whole or
// not at all. The region may run past 4 GiB in a 64-bit process, so its size
// is not cut to 32 bits.
struct MemoryRegion {
    std::uint64_t base = 0;
    std::uint64_t size = 0;
    bool committed = false;
};

// Where a module of a process lies: the games are 32-bit, so their modules
// fit 32 bits.
struct ModuleImage {
    Address base = 0;
    std::uint32_t size = 0;
};

// Program texts are GBK bytes, game texts BIG5 bytes: byte strings, not Unicode.
using Bytes = std::vector<std::uint8_t>;

} // namespace kelvane
