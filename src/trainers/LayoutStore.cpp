/*
 * Reads and writes one text file per game of kept release layouts. ParseLayouts checks the header
 * line against the game name and format version, then turns each further line into a KeptLayout
 * through Fields, Decimal and Roles, and refuses the whole text on any bad line or repeated
 * release key. LayoutsText writes the same form back. LayoutStore puts both around the profile
 * file: Find, Remember and Forget each read the file again through Read, and Remember and Forget
 * write the whole list back through Write only after that read succeeded.
 */
#include "trainers/LayoutStore.h"

#include "system/System.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>

namespace kelvane {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kHeaderStart = "Kelvane layouts|";
constexpr std::string_view kFormatVersion = "1";
constexpr char kLineEnd[] = "\r\n";
// A layout line has exactly five fields, in the order size, stamp, version, delta, roles.
constexpr std::size_t kFields = 5;
// Larger than any layouts file a player keeps; a larger one is not read.
constexpr std::size_t kLargestLayoutsFile = 1024 * 1024;

// Splits on LF, strips one CR left at a piece's end and drops empty pieces, so "a\r\n\r\nb" gives
// {"a", "b"}. The views point into the caller's buffer and last only as long as it does.
std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (!line.empty())
            lines.push_back(line);
        // A last line without a line end came back whole from substr, since find gave npos.
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

// The fields of a line that ends in "|"; nullopt for any other line.
std::optional<std::vector<std::string_view>> Fields(std::string_view line) {
    if (line.empty() || line.back() != '|')
        return std::nullopt;
    // The closing bar is dropped before splitting, so "7|1|" gives {"7", "1"}. Two bars in a row
    // give an empty field, which is how an empty version text survives.
    line.remove_suffix(1);
    std::vector<std::string_view> fields;
    for (;;) {
        const std::size_t bar = line.find('|');
        fields.push_back(line.substr(0, bar));
        if (bar == std::string_view::npos)
            return fields;
        line.remove_prefix(bar + 1);
    }
}

template <typename Number> std::optional<Number> Decimal(std::string_view text) {
    Number number{};
    // Leading zeros ("07") and a plus sign are refused before from_chars, so each number has one
    // spelling; "0" alone passes. Overflow or trailing characters also give nullopt through the
    // error or end checks.
    if (text.empty() || (text.size() > 1 && text[0] == '0') || text[0] == '+')
        return std::nullopt;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc{} || end != text.data() + text.size())
        return std::nullopt;
    return number;
}

bool IsRoleName(std::string_view role) {
    return !role.empty() && std::all_of(role.begin(), role.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
    });
}

// Splits on single blanks. A leading blank or two blanks in a row make an empty piece, which
// IsRoleName refuses, and a role named twice ("party party") refuses the field. An empty field
// gives no roles and is refused as well.
std::optional<std::vector<std::string>> Roles(std::string_view text) {
    std::vector<std::string> roles;
    while (!text.empty()) {
        const std::size_t blank = text.find(' ');
        const std::string_view role = text.substr(0, blank);
        if (!IsRoleName(role) || std::find(roles.begin(), roles.end(), role) != roles.end())
            return std::nullopt;
        roles.emplace_back(role);
        if (blank == std::string_view::npos)
            break;
        text.remove_prefix(blank + 1);
    }
    if (roles.empty())
        return std::nullopt;
    return roles;
}

std::optional<KeptLayout> Layout(std::string_view line) {
    const std::optional<std::vector<std::string_view>> fields = Fields(line);
    if (!fields || fields->size() != kFields)
        return std::nullopt;
    const std::optional<std::uint32_t> size = Decimal<std::uint32_t>((*fields)[0]);
    const std::optional<std::uint32_t> stamp = Decimal<std::uint32_t>((*fields)[1]);
    const std::string_view version = (*fields)[2];
    const std::optional<std::int64_t> delta = Decimal<std::int64_t>((*fields)[3]);
    std::optional<std::vector<std::string>> roles = Roles((*fields)[4]);
    // Only bytes 0x20 to 0x7E pass. A "|" cannot reach here, because Fields has already split on
    // it.
    const bool plain =
        std::all_of(version.begin(), version.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
    // The delta may be at most 4294967295 either way: "4294967296" parses as int64 but is refused
    // here.
    constexpr std::int64_t kWidest = std::numeric_limits<std::uint32_t>::max();
    if (!size || !stamp || !delta || !roles || !plain || *delta < -kWidest || *delta > kWidest)
        return std::nullopt;
    return KeptLayout{{*size, *stamp, std::string(version)}, *delta, std::move(*roles)};
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

} // namespace

std::optional<std::vector<KeptLayout>> ParseLayouts(std::string_view text, std::string_view game) {
    // The mark is skipped only at the very start. Text that is empty, or holds only the mark, has
    // no lines and is refused.
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark)
        text.remove_prefix(kByteOrderMark.size());
    const std::vector<std::string_view> lines = Lines(text);
    // The header has no closing bar: for "SWD5" it is exactly "Kelvane layouts|SWD5|1". A header
    // alone gives an empty list.
    const std::string header =
        std::string(kHeaderStart) + std::string(game) + "|" + std::string(kFormatVersion);
    if (lines.empty() || lines.front() != header)
        return std::nullopt;
    std::vector<KeptLayout> layouts;
    for (std::size_t line = 1; line < lines.size(); ++line) {
        std::optional<KeptLayout> layout = Layout(lines[line]);
        if (!layout || std::any_of(layouts.begin(), layouts.end(),
                                   [&layout](const KeptLayout& kept) { return kept.key == layout->key; }))
            return std::nullopt;
        layouts.push_back(std::move(*layout));
    }
    return layouts;
}

// Writes exactly the form ParseLayouts reads, with no byte order mark and roles joined by single
// blanks. A list whose rows all pass Layout's checks, with distinct keys, reads back equal.
std::string LayoutsText(const std::vector<KeptLayout>& layouts, std::string_view game) {
    std::string text =
        std::string(kHeaderStart) + std::string(game) + "|" + std::string(kFormatVersion) + kLineEnd;
    for (const KeptLayout& layout : layouts) {
        text += std::to_string(layout.key.imageSize) + "|" + std::to_string(layout.key.timeStamp) + "|" +
                layout.key.version + "|" + std::to_string(layout.delta) + "|";
        for (std::size_t role = 0; role < layout.roles.size(); ++role)
            text += (role == 0 ? "" : " ") + layout.roles[role];
        text += std::string("|") + kLineEnd;
    }
    return text;
}

LayoutStore::LayoutStore(std::string game)
    : game_(std::move(game)), fileName_("layouts-" + Lower(game_) + ".txt") {}

std::optional<std::vector<KeptLayout>> LayoutStore::Read() const {
    const sys::FileContent file = sys::ReadProfileFile(fileName_, kLargestLayoutsFile);
    // A missing file counts as an empty list, not a failure, so the first Remember creates the
    // file. Any other state than Read, or text that ParseLayouts refuses, gives nullopt.
    if (file.state == sys::FileState::Missing)
        return std::vector<KeptLayout>{};
    if (file.state != sys::FileState::Read)
        return std::nullopt;
    return ParseLayouts(file.bytes, game_);
}

bool LayoutStore::Write(const std::vector<KeptLayout>& layouts) const {
    return sys::ReplaceProfileFile(fileName_, LayoutsText(layouts, game_));
}

std::optional<KeptLayout> LayoutStore::Find(const ReleaseKey& key) const {
    const std::optional<std::vector<KeptLayout>> layouts = Read();
    // A file that cannot be read or is refused looks here the same as a release that was never
    // kept.
    if (!layouts)
        return std::nullopt;
    const auto kept = std::find_if(layouts->begin(), layouts->end(),
                                   [&key](const KeptLayout& layout) { return layout.key == key; });
    return kept == layouts->end() ? std::nullopt : std::optional<KeptLayout>(*kept);
}

bool LayoutStore::Remember(const KeptLayout& layout) const {
    std::optional<std::vector<KeptLayout>> layouts = Read();
    // On a failed read nothing is written, so a refused file stays as it is. Otherwise any row
    // with the same key is removed and the new one goes last, so the file keeps the order of last
    // remembering.
    if (!layouts)
        return false;
    std::erase_if(*layouts, [&layout](const KeptLayout& kept) { return kept.key == layout.key; });
    layouts->push_back(layout);
    return Write(*layouts);
}

bool LayoutStore::Forget(const ReleaseKey& key) const {
    std::optional<std::vector<KeptLayout>> layouts = Read();
    if (!layouts)
        return false;
    // When no row has the key, the result is true and the file is not touched. Only a failed read
    // or a failed write gives false.
    if (std::erase_if(*layouts, [&key](const KeptLayout& kept) { return kept.key == key; }) == 0)
        return true;
    return Write(*layouts);
}

} // namespace kelvane
