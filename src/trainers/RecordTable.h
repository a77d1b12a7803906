#pragma once

// The built-in RecordTables of the trainers: one game record a line,
// "code|name|" followed by the numbers that a new list node of that record
// carries, each followed by "|" ("1|赛特|32|0|...|0|"). A SWD3-engine record
// has 17 numbers, a SWD4-engine record 54. The trainers copy the numbers into
// the game in order and never interpret them.
//
// Where the numbers of a record are not known, its line says so with a single
// "?" in their place ("101|黏怪|?|"): such a record is listed, but the
// trainers refuse to build it into a game.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvane {

inline constexpr std::size_t kSwd3RecordValues = 17;     // a SWD3-engine list node's words +0x2C to +0x6B
inline constexpr std::size_t kSwd4RecordValues = 54;     // a SWD4-engine list node's words +0x30 to +0x104
inline constexpr std::size_t kCreatureRecordValues = 39; // a SWDHC creature pot record's words +0x28 to +0xC3

template <std::size_t Width> using RecordValues = std::array<std::int32_t, Width>;

template <std::size_t Width> struct GameRecord {
    int code = 0;
    std::string name;                          // GBK, blanks trimmed
    std::optional<RecordValues<Width>> values; // none: not known
    // The name or the values came from the player's game, not the built-in
    // table (LearnedRecords.h); shown with a mark, written like any other.
    bool learned = false;
    // What was learned came only from a file the player imported: building
    // it asks the player first.
    bool imported = false;

    bool operator==(const GameRecord&) const = default;
};

using Swd3Record = GameRecord<kSwd3RecordValues>;
using Swd4Record = GameRecord<kSwd4RecordValues>;
using CreatureRecord = GameRecord<kCreatureRecordValues>;

// Blank lines are skipped; lines may end in LF or CR LF. A line whose numbers
// are not exactly Width whole decimal numbers has unknown values. A "|" is a
// separator only where a character starts: a two-byte GBK character whose
// second byte is 0x7C ("東") stays whole in its name.
template <std::size_t Width> std::vector<GameRecord<Width>> ParseRecordTable(std::string_view text);

// The first record with the code, as the game's tables are looked up; null
// when none has it.
template <std::size_t Width>
const GameRecord<Width>* FindRecord(const std::vector<GameRecord<Width>>& records, int code);

// The record as its table line, without a line end: the values each followed
// by "|", or a single "?" when they are not known. ParseRecordTable reads the
// line back as the same record when the name has no "|", no line end and no
// blanks at either end; a name with a "|" reads back as a record whose values
// are not known, never as other numbers, because the count of fields changes.
template <std::size_t Width> std::string FormatRecordLine(const GameRecord<Width>& record);

// Records as a table text, each line followed by CR LF: what the trainer
// shows when it dumps a game list ("读取物品").
template <std::size_t Width> std::string FormatRecordTable(const std::vector<GameRecord<Width>>& records);

extern template std::vector<Swd3Record> ParseRecordTable<kSwd3RecordValues>(std::string_view);
extern template std::vector<Swd4Record> ParseRecordTable<kSwd4RecordValues>(std::string_view);
extern template std::vector<CreatureRecord> ParseRecordTable<kCreatureRecordValues>(std::string_view);
extern template const Swd3Record* FindRecord<kSwd3RecordValues>(const std::vector<Swd3Record>&, int);
extern template const Swd4Record* FindRecord<kSwd4RecordValues>(const std::vector<Swd4Record>&, int);
extern template const CreatureRecord* FindRecord<kCreatureRecordValues>(const std::vector<CreatureRecord>&,
                                                                        int);
extern template std::string FormatRecordLine<kSwd3RecordValues>(const Swd3Record&);
extern template std::string FormatRecordLine<kSwd4RecordValues>(const Swd4Record&);
extern template std::string FormatRecordTable<kSwd3RecordValues>(const std::vector<Swd3Record>&);
extern template std::string FormatRecordTable<kSwd4RecordValues>(const std::vector<Swd4Record>&);

// A table line's fields, each ended by "|". A "|" is a separator only where
// a character starts, so a GBK character whose second byte is 0x7C stays
// whole; after the final "|" only blanks remain, which is no field.
std::vector<std::string_view> SplitTableFields(std::string_view line);

// A name as it fits a node's name field: at most maxBytes bytes, cut before
// a two-byte character that would not fit whole, blanks trimmed.
std::string FittedName(std::string_view name, std::size_t maxBytes);

} // namespace kelvane
