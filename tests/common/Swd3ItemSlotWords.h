#pragma once

// What the SWD3 game's heap looks like around an item node the trainer has
// built at slot S after the list's last node P: the 32-bit words from
// S - 0x50 to S + 4 and the text pointer at S + 0xAC, as offsets from S.
// Both the native and the end-to-end tests hold the trainer to it.

#include "base/Types.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace kelvane::testing {

inline std::vector<std::pair<std::int32_t, std::int32_t>> Swd3ItemSlotWords(Address s, Address p,
                                                                            std::uint32_t previousBlockNext) {
    const auto word = [](std::uint32_t value) { return static_cast<std::int32_t>(value); };
    return {
        {-0x50, word(s - 0x20)}, // next block: the node's own
        {-0x4C, word(p - 0x20)}, // previous block: the last node's
        {-0x48, 0},
        {-0x44, 0},
        {-0x40, 1}, // the small block holds one byte
        {-0x3C, 0},
        {-0x38, 0},
        {-0x34, 0},
        {-0x30, word(0xFDFDFD00)}, // its byte 00 and guard bytes
        {-0x2C, 0},
        {-0x28, 0},
        {-0x24, 0},
        {-0x20, word(previousBlockNext)},
        {-0x1C, word(s - 0x50)},
        {-0x18, 0},
        {-0x14, 0},
        {-0x10, 0xB0}, // the node block's size
        {-0x0C, 0},
        {-0x08, 0},
        {-0x04, word(0xFDFDFDFD)},
        {0x00, 0},              // the new end of the list
        {0x04, 1},              // code 1: 赛特
        {0xAC, word(s - 0x30)}, // the node's text pointer: the small block
    };
}

} // namespace kelvane::testing
