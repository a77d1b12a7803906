/*
 * Reads and writes pipe-separated record tables of fixed-width integer values, walking text one
 * GBK character at a time so a separator byte inside a two-byte character never splits a field.
 * SplitTableFields serves both these tables and the learned store. ParseRecordTable makes a record
 * of every non-blank line and keeps those whose values are unknown, and the formatters write the
 * same shape back. FittedName cuts a name to a byte limit on a character boundary.
 */
#include "trainers/RecordTable.h"

#include "launcher/TableText.h"
#include "text/ChineseTextTables.h"

#include <algorithm>
#include <charconv>

namespace kelvane {

namespace {

// Bytes a character takes that starts at `at`: a GBK lead byte and the byte
// after it are one character, whatever that byte is.
std::size_t CharacterWidth(std::string_view text, std::size_t at) {
    return text_tables::IsGbkLead(static_cast<std::uint8_t>(text[at])) ? 2 : 1;
}

} // namespace

// "663|name|?|" gives three fields, "1|a|b" keeps "b" as a third field, a line with no "|" is one
// field, and an empty line is one empty field.
std::vector<std::string_view> SplitTableFields(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (std::size_t at = 0; at < line.size(); at += CharacterWidth(line, at)) {
        if (line[at] == '|') {
            fields.push_back(line.substr(start, at - start));
            start = at + 1;
        }
    }
    // After the final "|" only blanks remain, which is no field.
    const std::string_view rest = line.substr(std::min(start, line.size()));
    // The rest is kept when it holds text, or when no "|" was found, so that the whole line
    // becomes the one field.
    if (fields.empty() || !TrimBlanks(rest).empty())
        fields.push_back(rest);
    return fields;
}

namespace {

// Unlike the learned store's parser, this one trims blanks around the number first.
std::optional<std::int32_t> WholeNumber(std::string_view text) {
    text = TrimBlanks(text);
    std::int32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

template <std::size_t Width>
std::optional<RecordValues<Width>> Values(const std::vector<std::string_view>& fields) {
    // A line must have the code, the name and exactly Width values; a "?" line has three fields
    // and so gets no values.
    if (fields.size() != 2 + Width)
        return std::nullopt;
    RecordValues<Width> values{};
    for (std::size_t index = 0; index < Width; ++index) {
        const auto value = WholeNumber(fields[index + 2]);
        if (!value)
            return std::nullopt;
        values[index] = *value;
    }
    return values;
}

} // namespace

template <std::size_t Width> std::vector<GameRecord<Width>> ParseRecordTable(std::string_view text) {
    std::vector<GameRecord<Width>> records;
    while (!text.empty()) {
        const auto end = text.find('\n');
        const std::string_view line = TrimBlanks(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (line.empty())
            continue;
        const std::vector<std::string_view> fields = SplitTableFields(line);
        GameRecord<Width> record;
        // A code that is not a number becomes 0 instead of dropping the line, and a line with a
        // bad value still keeps its code and name, with no values.
        record.code = WholeNumber(fields[0]).value_or(0);
        record.name = fields.size() > 1 ? std::string(TrimBlanks(fields[1])) : std::string();
        record.values = Values<Width>(fields);
        records.push_back(std::move(record));
    }
    return records;
}

template <std::size_t Width>
const GameRecord<Width>* FindRecord(const std::vector<GameRecord<Width>>& records, int code) {
    // Linear search; with repeated codes the first record wins.
    for (const GameRecord<Width>& record : records) {
        if (record.code == code)
            return &record;
    }
    return nullptr;
}

template <std::size_t Width> std::string FormatRecordLine(const GameRecord<Width>& record) {
    std::string line = std::to_string(record.code) + "|" + record.name + "|";
    // Writes the "?" that Values reads back as unknown.
    if (!record.values)
        return line + "?|";
    for (const std::int32_t value : *record.values)
        line += std::to_string(value) + "|";
    return line;
}

template <std::size_t Width> std::string FormatRecordTable(const std::vector<GameRecord<Width>>& records) {
    std::string text;
    for (const GameRecord<Width>& record : records)
        text += FormatRecordLine(record) + "\r\n";
    return text;
}

// Only these widths are instantiated: the creature table can be parsed and searched but has no
// formatter here.
template std::vector<Swd3Record> ParseRecordTable<kSwd3RecordValues>(std::string_view);
template std::vector<Swd4Record> ParseRecordTable<kSwd4RecordValues>(std::string_view);
template std::vector<CreatureRecord> ParseRecordTable<kCreatureRecordValues>(std::string_view);
template const Swd3Record* FindRecord<kSwd3RecordValues>(const std::vector<Swd3Record>&, int);
template const Swd4Record* FindRecord<kSwd4RecordValues>(const std::vector<Swd4Record>&, int);
template const CreatureRecord* FindRecord<kCreatureRecordValues>(const std::vector<CreatureRecord>&, int);
template std::string FormatRecordLine<kSwd3RecordValues>(const Swd3Record&);
template std::string FormatRecordLine<kSwd4RecordValues>(const Swd4Record&);
template std::string FormatRecordTable<kSwd3RecordValues>(const std::vector<Swd3Record>&);
template std::string FormatRecordTable<kSwd4RecordValues>(const std::vector<Swd4Record>&);

std::string FittedName(std::string_view name, std::size_t maxBytes) {
    std::size_t length = 0;
    while (length < name.size()) {
        const std::size_t width = CharacterWidth(name, length);
        // Only whole characters are kept while they fit: three two-byte characters with maxBytes 5
        // keep 4 bytes, and a lead byte at the very end of the name is dropped instead of being
        // split.
        if (length + width > maxBytes || length + width > name.size())
            break;
        length += width;
    }
    // Blanks left at either end after the cut are trimmed.
    return std::string(TrimBlanks(name.substr(0, length)));
}

} // namespace kelvane
