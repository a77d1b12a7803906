#include "trainers/RecordTable.h"

#include "launcher/TableText.h"

#include <charconv>

namespace kelvane {

namespace {

std::vector<std::string_view> SplitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    while (true) {
        const auto bar = line.find('|');
        fields.push_back(line.substr(0, bar));
        if (bar == std::string_view::npos)
            break;
        line.remove_prefix(bar + 1);
    }
    // The line ends with "|", which leaves one empty piece after it.
    if (fields.size() > 1 && TrimBlanks(fields.back()).empty())
        fields.pop_back();
    return fields;
}

std::optional<std::int32_t> WholeNumber(std::string_view text) {
    text = TrimBlanks(text);
    std::int32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

std::optional<RecordValues> Values(const std::vector<std::string_view>& fields) {
    if (fields.size() != 2 + kRecordValues)
        return std::nullopt;
    RecordValues values{};
    for (int index = 0; index < kRecordValues; ++index) {
        const auto value = WholeNumber(fields[static_cast<std::size_t>(index) + 2]);
        if (!value)
            return std::nullopt;
        values[static_cast<std::size_t>(index)] = *value;
    }
    return values;
}

} // namespace

std::vector<GameRecord> ParseRecordTable(std::string_view text) {
    std::vector<GameRecord> records;
    while (!text.empty()) {
        const auto end = text.find('\n');
        const std::string_view line = TrimBlanks(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (line.empty())
            continue;
        const std::vector<std::string_view> fields = SplitFields(line);
        GameRecord record;
        record.code = WholeNumber(fields[0]).value_or(0);
        record.name = fields.size() > 1 ? std::string(TrimBlanks(fields[1])) : std::string();
        record.values = Values(fields);
        records.push_back(std::move(record));
    }
    return records;
}

std::string FittedName(std::string_view name, std::size_t maxBytes) {
    std::size_t length = 0;
    while (length < name.size()) {
        const std::size_t width = static_cast<unsigned char>(name[length]) >= 0x80 ? 2 : 1;
        if (length + width > maxBytes || length + width > name.size())
            break;
        length += width;
    }
    return std::string(TrimBlanks(name.substr(0, length)));
}

} // namespace kelvane
