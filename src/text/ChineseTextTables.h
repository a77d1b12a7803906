#pragma once

// Layout of the mapping tables behind ConvertChineseText. The tables themselves
// are generated into ChineseTextTables.cpp by tools/gen-text-tables, which
// includes this header too, so the generator and the converter cannot disagree
// about where a code lives.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace kelvane::text_tables {

// A two-byte character as one number: lead byte high, trail byte low.
using Code = std::uint16_t;

constexpr Code MakeCode(std::uint8_t lead, std::uint8_t trail) {
    return static_cast<Code>((lead << 8) | trail);
}

// GBK: lead 81-FE, trail 40-7E or 80-FE.
constexpr bool IsGbkLead(std::uint8_t byte) {
    return byte >= 0x81 && byte <= 0xFE;
}
constexpr bool IsGbkTrail(std::uint8_t byte) {
    return (byte >= 0x40 && byte <= 0x7E) || (byte >= 0x80 && byte <= 0xFE);
}

// BIG5: lead A1-FE, trail 40-7E or A1-FE.
constexpr bool IsBig5Lead(std::uint8_t byte) {
    return byte >= 0xA1 && byte <= 0xFE;
}
constexpr bool IsBig5Trail(std::uint8_t byte) {
    return (byte >= 0x40 && byte <= 0x7E) || (byte >= 0xA1 && byte <= 0xFE);
}

// The GBK table keeps one unused slot per lead for trail 7F; that costs 126
// entries and buys an index without branches.
inline constexpr std::size_t kGbkTrailSpan = 0xFE - 0x40 + 1;
inline constexpr std::size_t kGbkCells = (0xFE - 0x81 + 1) * kGbkTrailSpan;

constexpr std::size_t GbkIndex(std::uint8_t lead, std::uint8_t trail) {
    return static_cast<std::size_t>(lead - 0x81) * kGbkTrailSpan + static_cast<std::size_t>(trail - 0x40);
}

// BIG5 trails leave a gap of 34 values (7F-A0), too wide to waste per lead, so
// the two trail ranges are packed next to each other.
inline constexpr std::size_t kBig5LowTrails = 0x7E - 0x40 + 1;
inline constexpr std::size_t kBig5TrailSpan = kBig5LowTrails + (0xFE - 0xA1 + 1);
inline constexpr std::size_t kBig5Cells = (0xFE - 0xA1 + 1) * kBig5TrailSpan;

constexpr std::size_t Big5Index(std::uint8_t lead, std::uint8_t trail) {
    const std::size_t column = trail <= 0x7E ? static_cast<std::size_t>(trail - 0x40)
                                             : kBig5LowTrails + static_cast<std::size_t>(trail - 0xA1);
    return static_cast<std::size_t>(lead - 0xA1) * kBig5TrailSpan + column;
}

// For every GBK code (indexed by GbkIndex) the BIG5 code of its traditional
// form; 0 where BIG5 has no form of it. Keeping the empty cells 0 rather than
// storing the replacement character in them halves their cost in the source.
extern const std::array<Code, kGbkCells> kGbkToBig5;

// For every BIG5 code (indexed by Big5Index) the GBK code of the same
// character; 0 where glibc does not know the BIG5 code or GBK lacks the character.
extern const std::array<Code, kBig5Cells> kBig5ToGbk;

// GBK codes whose character has a simplified form that GBK also holds, sorted
// by `from`. Most GBK codes have none, so a sparse list beats a dense table.
struct CodePair {
    Code from;
    Code to;
};
extern const std::span<const CodePair> kGbkSimplified;

} // namespace kelvane::text_tables
