#pragma once

// The chunked search for a pattern of the game's code, read literally: up
// to 1500 chunks of 30000 bytes from the module's base, each read on its own
// and cut at the image's end, each starting 19999 minus the pattern's length
// after the one before; an unreadable chunk holds nothing. The program reads
// the image once for all patterns instead; the native test holds it to this
// form's answers and the benchmark measures both.

#include "memory/GameSession.h"
#include "trainers/swdcf/SignatureScan.h"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace kelvane::testing {

inline std::optional<Address> LiteralSignatureSearch(const GameSession& game, ModuleImage image,
                                                     const Bytes& pattern) {
    const std::uint64_t end = std::uint64_t{image.base} + image.size;
    std::uint64_t start = image.base;
    for (std::uint32_t chunk = 0; chunk < swdcf::kMaxChunks && start < end; ++chunk) {
        const auto length =
            static_cast<std::uint32_t>(std::min<std::uint64_t>(swdcf::kChunkBytes, end - start));
        const Bytes bytes = game.ProbeBytes(static_cast<Address>(start), length);
        const auto hit = std::search(bytes.begin(), bytes.end(), pattern.begin(), pattern.end());
        if (hit != bytes.end())
            return static_cast<Address>(start + static_cast<std::uint64_t>(hit - bytes.begin()));
        start += swdcf::kChunkStride - pattern.size();
    }
    return std::nullopt;
}

} // namespace kelvane::testing
