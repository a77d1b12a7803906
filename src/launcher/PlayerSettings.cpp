#include "launcher/PlayerSettings.h"

#include "system/System.h"

#include <algorithm>
#include <cstdint>

namespace kelvane {

namespace {

constexpr std::string_view kBlanks = " \t";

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

// Well-formed UTF-8, which ASCII is too: anything else is some other file.
bool IsUtf8(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size()) {
        const auto lead = static_cast<std::uint8_t>(text[at]);
        const std::size_t length = lead < 0x80                    ? 1
                                   : lead >= 0xC2 && lead <= 0xDF ? 2
                                   : lead >= 0xE0 && lead <= 0xEF ? 3
                                   : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                                  : 0;
        if (length == 0 || at + length > text.size())
            return false;
        for (std::size_t next = at + 1; next < at + length; ++next) {
            if ((static_cast<std::uint8_t>(text[next]) & 0xC0) != 0x80)
                return false;
        }
        at += length;
    }
    return true;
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
    const sys::FileContent file = sys::ReadProfileFile(fileName);
    if (file.state == sys::FileState::Missing)
        return settings;
    settings.lines_ = SplitLines(file.bytes);
    settings.writable_ = file.state == sys::FileState::Read && IsUtf8(file.bytes) &&
                         std::all_of(settings.lines_.begin(), settings.lines_.end(), IsSettingsLine);
    if (!settings.writable_)
        settings.lines_.clear();
    return settings;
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

// Windows line ends, as a player's editor on Windows expects them.
bool PlayerSettings::Store(std::string_view key, std::string_view value) {
    const std::string line = std::string(key) + "=" + std::string(value);
    auto found = std::find_if(lines_.begin(), lines_.end(),
                              [&](const std::string& existing) { return KeyOf(existing) == key; });
    if (found != lines_.end())
        *found = line;
    else
        lines_.push_back(line);
    if (!writable_)
        return false;
    std::string bytes;
    for (const std::string& each : lines_)
        bytes += each + "\r\n";
    return sys::ReplaceProfileFile(fileName_, bytes);
}

} // namespace kelvane
