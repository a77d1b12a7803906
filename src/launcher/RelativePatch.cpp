#include "launcher/RelativePatch.h"

#include "system/System.h"

#include <charconv>
#include <cstdio>
#include <map>
#include <optional>
#include <sstream>
#include <utility>

namespace kelvane {

namespace {

using Key = std::pair<GameIdentity, Address>;

// The byte each patch that is on found at its site, by game and site. The
// program's trainer windows all run on one thread. It is kept in the
// player's profile as well, so that a Kelvane started again beside the same
// game process finds the patch on and puts back the byte the first one found.
struct Remembered {
    std::map<Key, std::uint8_t> bytes;
    bool loaded = false;
    bool fileWritable = true; // a file that cannot be read or understood is left alone
};

Remembered& Memory() {
    static Remembered remembered;
    return remembered;
}

// One line a patch: "<game> <site> <byte>", the site and the byte in hex.
std::optional<std::pair<Key, std::uint8_t>> ParseLine(const std::string& line) {
    std::istringstream words(line);
    std::string game, site, byte;
    if (!(words >> game >> site >> byte))
        return std::nullopt;
    const std::optional<GameIdentity> identity = GameIdentity::FromText(game);
    Address address = 0;
    unsigned value = 0;
    const auto [siteEnd, siteError] = std::from_chars(site.data(), site.data() + site.size(), address, 16);
    const auto [byteEnd, byteError] = std::from_chars(byte.data(), byte.data() + byte.size(), value, 16);
    if (!identity || siteError != std::errc() || byteError != std::errc() ||
        siteEnd != site.data() + site.size() || byteEnd != byte.data() + byte.size() || value > 0xFF)
        return std::nullopt;
    return std::pair{Key{*identity, address}, static_cast<std::uint8_t>(value)};
}

std::map<Key, std::uint8_t>& FoundBytes() {
    Remembered& memory = Memory();
    if (memory.loaded)
        return memory.bytes;
    memory.loaded = true;
    const sys::FileContent file = sys::ReadProfileFile(kRelativePatchFile);
    if (file.state == sys::FileState::Missing)
        return memory.bytes;
    if (file.state != sys::FileState::Read) {
        memory.fileWritable = false;
        return memory.bytes;
    }
    std::istringstream lines(file.bytes);
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            continue;
        const auto entry = ParseLine(line);
        if (!entry) {
            memory.fileWritable = false;
            continue;
        }
        memory.bytes.insert(*entry);
    }
    return memory.bytes;
}

// Entries of games that no longer run go at this write: their ids may now
// name other programs.
void Store() {
    Remembered& memory = Memory();
    std::erase_if(memory.bytes, [](const auto& entry) { return !entry.first.first.StillRunning(); });
    if (!memory.fileWritable)
        return;
    std::string text;
    for (const auto& [key, byte] : memory.bytes) {
        char numbers[32];
        std::snprintf(numbers, sizeof numbers, " %X %02X\r\n", key.second, byte);
        text += key.first.Text() + numbers;
    }
    sys::ReplaceProfileFile(kRelativePatchFile, text);
}

std::optional<std::uint8_t> ReadSite(const GameSession& game, Address site) {
    const Bytes byte = game.ReadBytes(site, 1);
    if (byte.size() != 1)
        return std::nullopt;
    return byte[0];
}

std::uint8_t Patched(std::uint8_t found, int difference) {
    return static_cast<std::uint8_t>(found + difference);
}

} // namespace

bool IsRelativePatchOn(const GameSession& game, const RelativePatch& patch) {
    const std::optional<GameIdentity> identity = game.identity();
    if (!identity)
        return false;
    const auto remembered = FoundBytes().find({*identity, patch.site});
    if (remembered == FoundBytes().end())
        return false;
    return ReadSite(game, patch.site) == Patched(remembered->second, patch.difference);
}

bool SwitchRelativePatch(const GameSession& game, const RelativePatch& patch, bool on) {
    const std::optional<GameIdentity> identity = game.identity();
    const std::optional<std::uint8_t> now = ReadSite(game, patch.site);
    if (!identity || !now)
        return false;
    auto& found = FoundBytes();
    const Key key{*identity, patch.site};
    const auto remembered = found.find(key);
    const bool isOn = remembered != found.end() && *now == Patched(remembered->second, patch.difference);
    if (on) {
        if (isOn)
            return true;
        if (!game.WriteBytes(patch.site, {Patched(*now, patch.difference)}))
            return false;
        found[key] = *now;
        Store();
        return true;
    }
    if (remembered == found.end())
        return false;
    if (isOn && !game.WriteBytes(patch.site, {remembered->second}))
        return true;
    found.erase(remembered);
    Store();
    return false;
}

void ForgetRelativePatches() {
    Memory() = Remembered{};
}

} // namespace kelvane
