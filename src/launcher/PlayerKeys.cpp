/*
 * Keeps a player's hotkey choices per game in one settings file, read and written through
 * PlayerSettings. Each "control=key,modifiers" entry becomes a Hotkey, and the same file also
 * holds a restore flag and a comma list of kept cheats. Every load and store opens the file
 * afresh, so nothing is shared between calls, and a store keeps entries written since. The caption
 * helpers render a Hotkey as text and find that text at a caption's end after "＝" or "=", so they
 * can swap it or strip it.
 */
#include "launcher/PlayerKeys.h"

#include "input/VirtualKeys.h"
#include "launcher/PlayerSettings.h"

#include <charconv>
#include <optional>

namespace kelvane {

namespace {

// The whole text must be one decimal int. An empty text, trailing characters ("12a") or overflow
// give nullopt, while from_chars accepts a leading minus, so "-3" reads as -3.
std::optional<int> Number(std::string_view text) {
    int value = 0;
    const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || stop != text.data() + text.size())
        return std::nullopt;
    return value;
}

// "<key>,<modifiers>" of a usable key: a code 1..255 and no modifier but
// Alt, Ctrl, Shift and the Windows key.
std::optional<Hotkey> KeyFromText(std::string_view text) {
    const std::size_t comma = text.find(',');
    if (comma == std::string_view::npos)
        return std::nullopt;
    const std::optional<int> key = Number(text.substr(0, comma));
    const std::optional<int> modifiers = Number(text.substr(comma + 1));
    // "65,2" gives key 65 with modifiers 2, while "0,2", "256,0" and "65,16" are refused, so
    // modifiers stay within four bits.
    if (!key || !modifiers || *key < 1 || *key > 255 || *modifiers < 0 || *modifiers > 15)
        return std::nullopt;
    return Hotkey{*key, *modifiers};
}

std::string KeyName(int key) {
    // The F number is the offset from vk::F(1) plus one, so vk::F(1) shows as "F1".
    if (key >= vk::F(1) && key <= vk::F(24))
        return std::string("F").append(std::to_string(key - vk::F(1) + 1));
    if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z'))
        return std::string(1, static_cast<char>(key));
    // 0x63 gives "小键盘3".
    if (key >= 0x60 && key <= 0x69)
        return std::string("小键盘").append(std::to_string(key - 0x60));
    switch (key) {
    case 0x20:
        return "空格";
    case 0x21:
        return "PageUp";
    case 0x22:
        return "PageDown";
    case 0x23:
        return "End";
    case 0x24:
        return "Home";
    case 0x25:
        return "←";
    case 0x26:
        return "↑";
    case 0x27:
        return "→";
    case 0x28:
        return "↓";
    case 0x2D:
        return "Insert";
    case 0x2E:
        return "Delete";
    default:
        // Any other code is shown by its decimal value, e.g. 186 gives "键186".
        return std::string("键").append(std::to_string(key));
    }
}

// The separators before a caption's key, full-width first.
constexpr const char* kSeparators[] = {"＝", "="};

bool EndsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// Where the key text starts in the caption (before any trailing blanks), or npos.
std::size_t KeyStart(std::string_view caption, Hotkey key) {
    const std::string text = KeyText(key);
    // Trailing blanks are cut. For an all-blank caption, npos + 1 wraps to 0 and the body is
    // empty.
    const std::string_view body = caption.substr(0, caption.find_last_not_of(' ') + 1);
    if (text.empty() || !EndsWith(body, text))
        return std::string_view::npos;
    const std::string_view before = body.substr(0, body.size() - text.size());
    // The separator must sit right before the key text. "无敌＝F2 " with F2 returns the length of
    // "无敌＝", and "无敌F2" returns npos.
    for (const char* separator : kSeparators) {
        if (EndsWith(before, separator))
            return before.size();
    }
    return std::string_view::npos;
}

} // namespace

std::string PlayerKeysFile(std::string_view game) {
    return "hotkeys-" + std::string(game) + ".ini";
}

std::map<int, Hotkey> LoadPlayerKeys(std::string_view game) {
    const PlayerSettings file = PlayerSettings::Load(PlayerKeysFile(game));
    std::map<int, Hotkey> keys;
    // Entries are skipped unless both the name and the value parse, and a later line for the same
    // control overwrites an earlier one.
    for (const auto& [name, value] : file.Entries()) {
        const std::optional<int> control = Number(name);
        const std::optional<Hotkey> key = KeyFromText(value);
        if (control && key)
            keys[*control] = *key;
    }
    return keys;
}

bool StorePlayerKey(std::string_view game, int control, Hotkey key) {
    PlayerSettings file = PlayerSettings::Load(PlayerKeysFile(game));
    // PlayerSettings::Store reads the file again before writing, so keys stored since this load
    // are kept.
    return file.Store(std::to_string(control), std::to_string(key.key) + "," + std::to_string(key.modifiers));
}

namespace {
constexpr const char* kRestoreName = "restore";
constexpr const char* kKeptName = "on";
} // namespace

bool LoadRestoreOption(std::string_view game) {
    // Only the exact value "1" counts as on, so a missing file or entry means off.
    return PlayerSettings::Load(PlayerKeysFile(game)).Value(kRestoreName) == "1";
}

std::set<int> LoadKeptCheats(std::string_view game) {
    const std::optional<std::string> list = PlayerSettings::Load(PlayerKeysFile(game)).Value(kKeptName);
    std::set<int> controls;
    std::string_view rest = list ? std::string_view(*list) : std::string_view();
    // Empty and non-numeric items are skipped, e.g. "3,,x,7" gives {3, 7}.
    while (!rest.empty()) {
        const std::size_t comma = rest.find(',');
        if (const std::optional<int> control = Number(rest.substr(0, comma)))
            controls.insert(*control);
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    }
    return controls;
}

bool StoreRestoreOption(std::string_view game, bool on) {
    PlayerSettings file = PlayerSettings::Load(PlayerKeysFile(game));
    return file.Store(kRestoreName, on ? "1" : "0");
}

bool StoreKeptCheats(std::string_view game, const std::set<int>& controls) {
    std::string list;
    // The set yields the controls in ascending order, and an empty set stores an empty value.
    for (int control : controls) {
        if (!list.empty())
            list += ',';
        list += std::to_string(control);
    }
    PlayerSettings file = PlayerSettings::Load(PlayerKeysFile(game));
    return file.Store(kKeptName, list);
}

std::string KeyText(Hotkey key) {
    // Key 0 names nothing, so KeyStart finds no key for it.
    if (key.key == 0)
        return {};
    std::string text;
    // The prefixes always come in the order W, A, C, S: Ctrl with Shift on F1 gives "C＋S＋F1".
    if (key.modifiers & kModWin)
        text += "W＋";
    if (key.modifiers & kModAlt)
        text += "A＋";
    if (key.modifiers & kModCtrl)
        text += "C＋";
    if (key.modifiers & kModShift)
        text += "S＋";
    return text + KeyName(key.key);
}

std::string CaptionNaming(const std::string& caption, Hotkey from, Hotkey to) {
    const std::size_t start = KeyStart(caption, from);
    if (start == std::string::npos)
        return caption;
    // The text after the old key, trailing blanks included, is kept as it was.
    const std::size_t end = start + KeyText(from).size();
    return caption.substr(0, start) + KeyText(to) + caption.substr(end);
}

std::string CaptionWithoutKey(const std::string& caption, Hotkey key) {
    std::size_t start = KeyStart(caption, key);
    // With no key found, only the trailing blanks are removed.
    if (start == std::string::npos)
        return caption.substr(0, caption.find_last_not_of(' ') + 1);
    for (const char* separator : kSeparators) {
        // The separator is stepped over, and then leading blanks are dropped: "  无敌＝F2" with F2
        // gives "无敌".
        if (EndsWith(std::string_view(caption).substr(0, start), separator)) {
            start -= std::string_view(separator).size();
            break;
        }
    }
    const std::string name = caption.substr(0, start);
    const std::size_t first = name.find_first_not_of(' ');
    return first == std::string::npos ? name : name.substr(first);
}

} // namespace kelvane
