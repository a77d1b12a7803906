#pragma once

// The built-in RecordTables of the SWD3-engine trainers: one game record a
// line, "code|name|" followed by the 17 numbers that a new list node of that
// record carries ("1|赛特|32|0|...|0|"). The trainer copies the numbers into
// the game in order and never interprets them.
//
// Where the numbers of a record are not known, its line says so with a single
// "?" in their place ("101|黏怪|?|"): such a record is listed, but the
// trainer refuses to build it into a game.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvane {

inline constexpr int kRecordValues = 17;
using RecordValues = std::array<std::int32_t, kRecordValues>;

struct GameRecord {
    int code = 0;
    std::string name;                   // GBK, blanks trimmed
    std::optional<RecordValues> values; // none: not known
};

// Blank lines are skipped. A line whose numbers are not exactly 17 whole
// decimal numbers has unknown values.
std::vector<GameRecord> ParseRecordTable(std::string_view text);

// A name as it fits a node's name field: at most maxBytes bytes, cut before
// a two-byte character that would not fit whole, blanks trimmed.
std::string FittedName(std::string_view name, std::size_t maxBytes);

} // namespace kelvane
