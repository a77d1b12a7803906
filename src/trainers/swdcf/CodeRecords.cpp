/*
 * Turns the code table's text into CodeRecords line by line, keeping only lines whose first two
 * fields are whole numbers, and finds records by code.
 */
#include "trainers/swdcf/CodeRecords.h"

#include "launcher/TableText.h"
#include "trainers/RecordTable.h"

#include <charconv>
#include <cstdint>

namespace kelvane::swdcf {

std::optional<int> WholeNumberField(std::string_view text) {
    text = TrimBlanks(text);
    int value = 0;
    const char* end = text.data() + text.size();
    // from_chars stops at the first non-digit, so requiring stop == end rejects "12a"; "-5" is
    // accepted, while "+5" or a value beyond int fails.
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

std::vector<CodeRecord> ParseCodeRecords(std::string_view text) {
    std::vector<CodeRecord> records;
    while (!text.empty()) {
        const auto end = text.find('\n');
        const std::string_view line = TrimBlanks(text.substr(0, end));
        // A last line without a newline takes the rest of the text and empties it, ending the
        // loop.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        const std::vector<std::string_view> fields = SplitTableFields(line);
        if (fields.size() < 2)
            continue;
        const std::optional<int> kind = WholeNumberField(fields[0]);
        const std::optional<int> code = WholeNumberField(fields[1]);
        if (!kind || !code)
            continue;
        // The name is optional: a third field, trimmed, or empty.
        records.push_back({*kind, *code, fields.size() > 2 ? std::string(TrimBlanks(fields[2])) : std::string()});
    }
    return records;
}

// Linear scan in table order, so with duplicate codes the earliest record wins whatever its kind.
const CodeRecord* FindCode(const std::vector<CodeRecord>& records, int code) {
    for (const CodeRecord& record : records) {
        if (record.code == code)
            return &record;
    }
    return nullptr;
}

} // namespace kelvane::swdcf
