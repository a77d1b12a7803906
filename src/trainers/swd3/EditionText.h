#pragma once

// How the editions write their addresses and patches: addresses as the
// hexadecimal texts the games' tables use, patches as off and on values of
// one width.

#include "launcher/CodePatch.h"
#include "memory/HexText.h"
#include "trainers/swd3/ListNodes.h"

#include <cstdint>

namespace kelvane::swd3 {

inline Address At(const char* hexText) {
    return static_cast<Address>(HexToInt(hexText));
}

// A 32-bit pattern as the signed value the memory routines take.
inline std::int32_t Bits(std::uint32_t value) {
    return static_cast<std::int32_t>(value);
}

inline PatchSite BytePatch(const char* address, std::uint8_t off, std::uint8_t on) {
    return {At(address), {off}, {on}};
}

inline PatchSite WordPatch(const char* address, std::int32_t off, std::int32_t on) {
    return {At(address), Int16Bytes(off), Int16Bytes(on)};
}

} // namespace kelvane::swd3
