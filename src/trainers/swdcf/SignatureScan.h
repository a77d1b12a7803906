#pragma once

// Finding byte patterns of the game's own code in its main module.
//
// What a pattern's address is comes from the chunked search the game's code
// is known by: chunks of kChunkBytes read one at a time from the module's
// base, each starting kChunkStride minus the pattern's length after the one
// before, at most kMaxChunks of them, each cut at the end of the module's
// image; a chunk with an unreadable byte reads as nothing; the first chunk
// that holds the pattern answers its first occurrence there. Read literally
// that is up to 1500 reads of 30000 bytes per pattern. This search reads the
// image once, region by region, for all patterns together, and answers the
// same addresses: the first occurrence that lies wholly in some readable
// chunk, which is exactly the one the chunked search stops at.

#include "base/Types.h"
#include "memory/GameSession.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace kelvane::swdcf {

inline constexpr std::uint32_t kChunkBytes = 30000;
inline constexpr std::uint32_t kChunkStride = 19999;
inline constexpr std::uint32_t kMaxChunks = 1500;
// The image is read in pieces of this size from the start of each run of
// readable regions: large enough that reading costs little per byte, small
// enough to stay in the processor's cache while it is searched.
inline constexpr std::uint32_t kReadPieceBytes = 256 * 1024;
// Patterns are short runs of code; the filter needs two bytes of each.
inline constexpr std::size_t kShortestPattern = 2;
inline constexpr std::size_t kLongestPattern = 256;

// Hexadecimal byte pairs with blanks anywhere between them ("8B 50 0C"):
// the blanks go, each pair becomes a byte. Empty when the text holds
// anything else or an odd number of digits.
Bytes ParsePattern(std::string_view text);

// How positions are tested for a pattern's first two bytes: sixteen at a
// time by their nibbles where the processor can (SSSE3), else one at a
// time in a table of every pair. Both answer the same; the portable one
// can be chosen so that it is tested, and measured, on every machine.
enum class PairFilter { Fastest, Portable };

// For each pattern, where the chunked search would find it in the image;
// nullopt where it would not, and for a pattern shorter than
// kShortestPattern or longer than kLongestPattern. Reads through the
// session's probes, so it works before the session is verified.
std::vector<std::optional<Address>> FindPatterns(const GameSession& game, ModuleImage image,
                                                 const std::vector<Bytes>& patterns,
                                                 PairFilter filter = PairFilter::Fastest);

} // namespace kelvane::swdcf
