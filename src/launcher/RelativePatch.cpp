#include "launcher/RelativePatch.h"

#include "launcher/CodePatch.h"
#include "system/System.h"

#include <charconv>
#include <cstdio>
#include <functional>
#include <optional>
#include <sstream>
#include <utility>
#include <vector>

namespace kelvane {

namespace {

using Key = std::pair<GameIdentity, Address>;

// A line of the file as read, its end included, so that a line that is not
// ours is written back byte for byte; ours say "<game> <site> <byte>", the
// site and the byte in hex.
struct Line {
    std::string text;
    std::optional<Key> key;
    std::uint8_t byte = 0;
};

void Understand(Line& line) {
    std::istringstream words(line.text);
    std::string game, site, byte, more;
    if (!(words >> game >> site >> byte) || words >> more)
        return;
    const std::optional<GameIdentity> identity = GameIdentity::FromText(game);
    Address address = 0;
    unsigned value = 0;
    const auto [siteEnd, siteError] = std::from_chars(site.data(), site.data() + site.size(), address, 16);
    const auto [byteEnd, byteError] = std::from_chars(byte.data(), byte.data() + byte.size(), value, 16);
    if (!identity || siteError != std::errc() || byteError != std::errc() ||
        siteEnd != site.data() + site.size() || byteEnd != byte.data() + byte.size() || value > 0xFF)
        return;
    line.key = Key{*identity, address};
    line.byte = static_cast<std::uint8_t>(value);
}

// nullopt for a file that is there but cannot be read: it is never replaced.
std::optional<std::vector<Line>> ReadLines() {
    const sys::FileContent file = sys::ReadProfileFile(kRelativePatchFile);
    if (file.state == sys::FileState::Unreadable)
        return std::nullopt;
    std::vector<Line> lines;
    for (std::size_t start = 0; start < file.bytes.size();) {
        const std::size_t newline = file.bytes.find('\n', start);
        const std::size_t end = newline == std::string::npos ? file.bytes.size() : newline + 1;
        Line line{file.bytes.substr(start, end - start)};
        Understand(line);
        lines.push_back(std::move(line));
        start = end;
    }
    return lines;
}

std::optional<std::uint8_t> Remembered(const std::vector<Line>& lines, const Key& key) {
    for (const Line& line : lines)
        if (line.key == key)
            return line.byte;
    return std::nullopt;
}

// Read again, changed, replaced: what other Kelvane processes wrote since
// stays. Entries of games that no longer run go, for their ids may now name
// other programs. False when the file could not be read or replaced.
bool Keep(const Key& key, std::optional<std::uint8_t> byte) {
    std::optional<std::vector<Line>> lines = ReadLines();
    if (!lines)
        return false;
    std::erase_if(*lines, [&key](const Line& line) {
        return line.key && (*line.key == key || !line.key->first.StillRunning());
    });
    if (byte) {
        if (!lines->empty() && !lines->back().text.ends_with('\n'))
            lines->back().text += "\r\n";
        char numbers[32];
        std::snprintf(numbers, sizeof numbers, " %X %02X\r\n", key.second, *byte);
        lines->push_back({key.first.Text() + numbers, key, *byte});
    }
    std::string text;
    for (const Line& line : *lines)
        text += line.text;
    return sys::ReplaceProfileFile(kRelativePatchFile, text);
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

// Run once the game's bytes are put back: while the site may hold the
// patched byte (it does, or cannot be read) the file keeps the byte found,
// so that the patch is never on without it; otherwise the entry is as it
// was before the switch.
std::function<void()> FollowRollBack(const GameSession& game, const Key& key, std::uint8_t found,
                                     std::uint8_t patched, std::optional<std::uint8_t> before) {
    return [&game, key, found, patched, before] {
        const std::optional<std::uint8_t> now = ReadSite(game, key.second);
        Keep(key, !now || *now == patched ? std::optional<std::uint8_t>(found) : before);
    };
}

// The byte found is kept before the game's byte changes.
RelativePatchSwitch SwitchOn(const GameSession& game, const RelativePatch& patch, const Key& key,
                             std::uint8_t found, std::optional<std::uint8_t> before) {
    if (!Keep(key, found))
        return {false, true};
    const std::uint8_t patched = Patched(found, patch.difference);
    const std::function<void()> followRollBack = FollowRollBack(game, key, found, patched, before);
    const bool followedByOperation = game.OnRollBack(followRollBack);
    if (game.WriteBytes(patch.site, {patched}))
        return {true};
    if (!followedByOperation)
        followRollBack();
    return {};
}

// The entry goes once the game holds the byte found again, and comes back
// when the operation that switched off rolls back.
bool SwitchOff(const GameSession& game, const RelativePatch& patch, const Key& key, std::uint8_t now,
               std::uint8_t remembered) {
    const std::uint8_t patched = Patched(remembered, patch.difference);
    if (now == patched && !game.WriteBytes(patch.site, {remembered}))
        return true;
    if (Keep(key, std::nullopt))
        game.OnRollBack(FollowRollBack(game, key, remembered, patched, remembered));
    return false;
}

} // namespace

bool IsRelativePatchOn(const GameSession& game, const RelativePatch& patch) {
    const std::optional<GameIdentity> identity = game.identity();
    const std::optional<std::vector<Line>> lines = ReadLines();
    if (!identity || !lines)
        return false;
    const std::optional<std::uint8_t> remembered = Remembered(*lines, {*identity, patch.site});
    return remembered && ReadSite(game, patch.site) == Patched(*remembered, patch.difference);
}

RelativePatchSwitch SwitchRelativePatch(const GameSession& game, const RelativePatch& patch, bool on) {
    const std::optional<GameIdentity> identity = game.identity();
    const std::optional<std::uint8_t> now = ReadSite(game, patch.site);
    if (!identity || !now)
        return {};
    const Key key{*identity, patch.site};
    const std::optional<std::vector<Line>> lines = ReadLines();
    const std::optional<std::uint8_t> remembered = lines ? Remembered(*lines, key) : std::nullopt;
    const bool isOn = remembered && *now == Patched(*remembered, patch.difference);
    if (on)
        return isOn ? RelativePatchSwitch{true} : SwitchOn(game, patch, key, *now, remembered);
    if (!remembered)
        return {};
    return {SwitchOff(game, patch, key, *now, *remembered)};
}

std::string UnkeptPatchNotice(const std::string& caption) {
    return "不能打开" + CheatNameWithKey(caption) + "：它要改的游戏代码字节无法记入文件" +
           sys::ProfileFilePath(kRelativePatchFile) +
           "（无法读取或写入），不记下原来的字节，关闭时就无法准确还原";
}

} // namespace kelvane
