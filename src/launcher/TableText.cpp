/*
 * Parses the built-in code lists into code and name entries, and turns typed text into numbers,
 * with the blank trimming both use. ParseCodeList splits on newlines, skips blank lines and reads
 * each line's first six characters through NumberFromText, so a malformed code gives 0 instead of
 * failing.
 */
#include "launcher/TableText.h"

#include <algorithm>
#include <limits>

namespace kelvane {

std::string_view TrimBlanks(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    // A non-blank character was found above, so this one exists too and the length cannot
    // underflow.
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

std::vector<CodeEntry> ParseCodeList(std::string_view text) {
    std::vector<CodeEntry> entries;
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // The last line needs no newline: taking it empties the text and ends the loop.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (TrimBlanks(line).empty())
            continue;
        // For example "  12  Gold" gives code 12 and name "Gold"; a line of six characters or
        // fewer gets an empty name.
        entries.push_back({NumberFromText(TrimBlanks(line.substr(0, 6))),
                           std::string(TrimBlanks(line.size() > 6 ? line.substr(6) : std::string_view()))});
    }
    return entries;
}

std::vector<std::string> CodeListNames(const std::vector<CodeEntry>& entries) {
    std::vector<std::string> names;
    names.reserve(entries.size());
    for (const CodeEntry& entry : entries)
        names.push_back(entry.name);
    return names;
}

std::int32_t NumberFromText(std::string_view text) {
    text = TrimBlanks(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    std::int64_t value = 0;
    // One past the 32-bit maximum, so that "-2147483648" fits; clamping at every digit keeps value
    // * 10 from overflowing. "99999999999" gives 2147483647, "-99999999999" gives -2147483648, and
    // a lone "-" gives 0.
    constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    for (char c : text) {
        if (c < '0' || c > '9')
            break;
        value = std::min(value * 10 + (c - '0'), kLimit);
    }
    value = negative ? -value : std::min(value, kLimit - 1);
    return static_cast<std::int32_t>(value);
}

} // namespace kelvane
