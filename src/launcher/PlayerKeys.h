#pragma once

// The keys a player chose for a trainer's cheats in place of the built-in
// ones, kept per game in a file of Kelvane's profile folder
// ("hotkeys-<game>.ini", a line "<control>=<key>,<modifiers>" per changed
// cheat). A game whose file holds nothing keeps the built-in keys.

#include "launcher/CheatToggle.h"

#include <map>
#include <set>
#include <string>
#include <string_view>

namespace kelvane {

std::string PlayerKeysFile(std::string_view game);

// By control; lines that do not read as a key are left out.
std::map<int, Hotkey> LoadPlayerKeys(std::string_view game);
// False when the file could not be written (the choice then holds for this run).
bool StorePlayerKey(std::string_view game, int control, Hotkey key);

// Whether the trainer's cheats come back on with the game, and which were on,
// kept in the same file.
bool LoadRestoreOption(std::string_view game);
std::set<int> LoadKeptCheats(std::string_view game);
// False when the file could not be written.
bool StoreRestoreOption(std::string_view game, bool on);
bool StoreKeptCheats(std::string_view game, const std::set<int>& controls);

// A key as captions name it: "F2", "S＋F1" (Shift), "C＋1" (Ctrl), "A＋X"
// (Alt); empty for no key.
std::string KeyText(Hotkey key);

// The caption naming `to` where it named `from` after its "＝" or "=" (a
// trailing blank, which some captions carry while on, kept); a caption
// that names no key is returned as it is.
std::string CaptionNaming(const std::string& caption, Hotkey from, Hotkey to);

// The caption without the key it names: the cheat's name.
std::string CaptionWithoutKey(const std::string& caption, Hotkey key);

} // namespace kelvane
