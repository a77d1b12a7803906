#include "launcher/RelativePatch.h"

#include <map>
#include <optional>
#include <utility>

namespace kelvane {

namespace {

using Key = std::pair<GameIdentity, Address>;

// The byte each patch that is on found at its site, by game and site. The
// program's trainer windows all run on one thread.
std::map<Key, std::uint8_t>& FoundBytes() {
    static std::map<Key, std::uint8_t> found;
    return found;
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
        return true;
    }
    if (remembered == found.end())
        return false;
    if (isOn && !game.WriteBytes(patch.site, {remembered->second}))
        return true;
    found.erase(remembered);
    return false;
}

void ForgetRelativePatches() {
    FoundBytes().clear();
}

} // namespace kelvane
