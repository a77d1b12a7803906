#include "launcher/PlayerSettings.h"

#include "system/System.h"
#include "text/ChineseText.h"

#include <algorithm>
#include <cstdint>

namespace kelvane {

namespace {

constexpr std::string_view kBlanks = " \t";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string_view Trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// Blank lines, comments and section headers, which an editor of ini files
// may add: kept, and holding no key.
bool IsComment(std::string_view line) {
    const std::string_view trimmed = Trimmed(line);
    return trimmed.empty() || trimmed.front() == '#' || trimmed.front() == ';' ||
           (trimmed.front() == '[' && trimmed.back() == ']');
}

// The key of a "key=value" line; nullopt for a blank or comment line.
std::optional<std::string_view> KeyOf(std::string_view line) {
    if (IsComment(line))
        return std::nullopt;
    return Trimmed(line.substr(0, line.find('=')));
}

// Every line blank, a comment or "key=value" with a key, and no control
// characters but tabs and line ends: a settings file and not something else
// that happens to bear its name.
bool IsSettingsLine(std::string_view line) {
    const bool plainCharacters = std::none_of(
        line.begin(), line.end(), [](char c) { return static_cast<std::uint8_t>(c) < 0x20 && c != '\t'; });
    if (!plainCharacters)
        return false;
    if (IsComment(line))
        return true;
    return line.find('=') != std::string_view::npos && !KeyOf(line)->empty();
}

// Lines without their ends; a CR before the LF is part of the end.
std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.emplace_back(line);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    return lines;
}

} // namespace

PlayerSettings PlayerSettings::Load(const std::string& fileName) {
    PlayerSettings settings;
    settings.fileName_ = fileName;
    settings.Read();
    return settings;
}

// Windows editors may put a byte order mark in front of a UTF-8 file: it is
// no part of the first key, and is written back as it was found.
bool PlayerSettings::Read() {
    const sys::FileContent file = sys::ReadProfileFile(fileName_);
    if (file.state == sys::FileState::Missing)
        return false;
    std::string_view text = file.bytes;
    byteOrderMark_ = text.starts_with(kByteOrderMark);
    if (byteOrderMark_)
        text.remove_prefix(kByteOrderMark.size());
    lines_ = SplitLines(text);
    writable_ = file.state == sys::FileState::Read && IsWellFormedUtf8(text) &&
                std::all_of(lines_.begin(), lines_.end(), IsSettingsLine);
    if (!writable_)
        lines_.clear();
    return true;
}

std::optional<std::string> PlayerSettings::Value(std::string_view key) const {
    for (const std::string& line : lines_) {
        if (KeyOf(line) == key)
            return std::string(Trimmed(std::string_view(line).substr(line.find('=') + 1)));
    }
    return std::nullopt;
}

std::vector<std::pair<std::string, std::string>> PlayerSettings::Entries() const {
    std::vector<std::pair<std::string, std::string>> entries;
    for (const std::string& line : lines_) {
        if (const std::optional<std::string_view> key = KeyOf(line))
            entries.emplace_back(*key, Trimmed(std::string_view(line).substr(line.find('=') + 1)));
    }
    return entries;
}

// Windows line ends, as a player's editor on Windows expects them. The file
// is read again first: another window or Kelvane may have stored other keys
// in it since, and they stay.
bool PlayerSettings::Store(std::string_view key, std::string_view value) {
    Read();
    const std::string line = std::string(key) + "=" + std::string(value);
    auto found = std::find_if(lines_.begin(), lines_.end(),
                              [&](const std::string& existing) { return KeyOf(existing) == key; });
    if (found != lines_.end())
        *found = line;
    else
        lines_.push_back(line);
    if (!writable_)
        return false;
    std::string bytes = byteOrderMark_ ? std::string(kByteOrderMark) : std::string();
    for (const std::string& each : lines_)
        bytes += each + "\r\n";
    return sys::ReplaceProfileFile(fileName_, bytes);
}

} // namespace kelvane
