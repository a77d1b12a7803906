#include "trainers/swd4/Settings.h"

#include "launcher/TableText.h"
#include "system/System.h"
#include "text/ChineseTextTables.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kelvane::swd4 {

namespace {

constexpr std::size_t kLineCount = 8;
constexpr std::size_t kLinesPerHalf = 4;
// A value is the start of its line, however long the line is.
constexpr std::size_t kValueCharacters = 100;
constexpr std::string_view kLineEnd = "\r\n";

// Lines end with CR LF, or with LF alone in a file edited by hand; a final
// line break ends the last line rather than starting an empty one.
std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    return lines;
}

// Counts characters as the user sees them: the two bytes of a GBK character
// are one and are never split.
std::string_view FirstCharacters(std::string_view text, std::size_t count) {
    std::size_t end = 0;
    for (std::size_t taken = 0; taken < count && end < text.size(); ++taken) {
        const bool pair = end + 1 < text.size() &&
                          text_tables::IsGbkLead(static_cast<std::uint8_t>(text[end])) &&
                          text_tables::IsGbkTrail(static_cast<std::uint8_t>(text[end + 1]));
        end += pair ? 2 : 1;
    }
    return text.substr(0, end);
}

std::string_view Value(std::string_view line) {
    return FirstCharacters(line, kValueCharacters);
}

bool Flag(std::string_view line) {
    return NumberFromText(Value(line)) != 0;
}

std::string FlagLine(bool on) {
    return on ? "1" : "0";
}

// A name holding a line break would push the lines after it down, the other
// trainer's among them.
std::string_view SingleLine(std::string_view text) {
    return text.substr(0, text.find_first_of("\r\n"));
}

std::size_t FirstLine(SettingsHalf half) {
    return half == SettingsHalf::Swd4 ? 0 : kLinesPerHalf;
}

} // namespace

std::optional<Settings> ParseSettings(std::string_view text, SettingsHalf half) {
    const std::vector<std::string_view> lines = SplitLines(text);
    if (lines.size() < kLineCount)
        return std::nullopt;
    const std::size_t first = FirstLine(half);
    return Settings{Flag(lines[first]), Flag(lines[first + 1]), Flag(lines[first + 2]),
                    std::string(Value(lines[first + 3]))};
}

std::string MergeSettings(std::string_view previous, SettingsHalf half, const Settings& settings) {
    const std::vector<std::string_view> kept = SplitLines(previous);
    const std::vector<std::string_view> defaults = SplitLines(kDefaultSettingsText);
    const std::array<std::string, kLinesPerHalf> own{
        FlagLine(settings.nameUnchanged), FlagLine(settings.playSounds), FlagLine(settings.watchHotkeys),
        std::string(SingleLine(settings.heroName))};
    const std::size_t first = FirstLine(half);
    std::string text;
    for (std::size_t line = 0; line < kLineCount; ++line) {
        if (line >= first && line < first + kLinesPerHalf)
            text += own[line - first];
        else
            text += line < kept.size() ? Value(kept[line]) : defaults[line];
        text += kLineEnd;
    }
    return text;
}

std::optional<Settings> LoadSettings(SettingsHalf half) {
    const sys::FileContent file = sys::ReadFileContent(kSettingsFileName);
    switch (file.state) {
    case sys::FileState::Read:
        return ParseSettings(file.bytes, half);
    case sys::FileState::Missing:
        // A file that cannot be created now is created by the first save.
        sys::ReplaceFileContent(kSettingsFileName, std::string(kDefaultSettingsText));
        return ParseSettings(kDefaultSettingsText, half);
    case sys::FileState::Unreadable:
        break;
    }
    return std::nullopt;
}

// The file is read again rather than remembered from the load: the other
// trainer may have rewritten its half since.
bool SaveSettings(SettingsHalf half, const Settings& settings) {
    const sys::FileContent file = sys::ReadFileContent(kSettingsFileName);
    if (file.state == sys::FileState::Unreadable)
        return false;
    return sys::ReplaceFileContent(kSettingsFileName, MergeSettings(file.bytes, half, settings));
}

} // namespace kelvane::swd4
