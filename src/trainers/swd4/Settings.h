#pragma once

// The settings file the SWD4 and SWD4W trainers share: eight lines, the
// first four SWD4's and the last four SWD4W's, each half holding the state of
// "没有修改主角名字", "播放提示音" and "监视功能热键" ("1" or "0") and the hero's
// name as the user typed it. Each trainer rewrites only its own half, from the
// file as it is at that moment, so two trainers open together keep each
// other's changes.

#include <optional>
#include <string>
#include <string_view>

namespace kelvane::swd4 {

// In the process's current directory.
inline constexpr char kSettingsFileName[] = "轩4.ini";
// Written when the file is missing; also what fills any line the file lacks.
inline constexpr std::string_view kDefaultSettingsText = "1\r\n1\r\n1\r\n水镜\r\n1\r\n1\r\n1\r\n车芸\r\n";

enum class SettingsHalf {
    Swd4,  // lines 1 to 4
    Swd4w, // lines 5 to 8
};

struct Settings {
    bool nameUnchanged = true; // "没有修改主角名字"
    bool playSounds = true;    // "播放提示音"
    bool watchHotkeys = true;  // "监视功能热键"
    std::string heroName;      // GBK, simplified, as typed
    bool operator==(const Settings&) const = default;
};

// One half of a file's text; nullopt when the text has seven lines or fewer,
// in which case the window keeps its initial state.
std::optional<Settings> ParseSettings(std::string_view text, SettingsHalf half);
// The text of the whole file after one half changed: that half from the
// settings, the other half kept from the previous text, and every line the
// previous text lacks taken from the default text.
std::string MergeSettings(std::string_view previous, SettingsHalf half, const Settings& settings);

// Reads the half from the file. A missing file is created with the default
// text and its half is returned; a file that cannot be read, or has seven
// lines or fewer, gives nullopt and stays as it is. Writes nothing else.
std::optional<Settings> LoadSettings(SettingsHalf half);
// Rewrites the half in the file as the file is now. False when the file
// exists but cannot be read (it is then left alone) or cannot be replaced.
bool SaveSettings(SettingsHalf half, const Settings& settings);

} // namespace kelvane::swd4
