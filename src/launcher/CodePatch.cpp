/*
 * Reads, compares and writes code patches through a GameSession. ReadPatchState and
 * HoldsKnownBytes read every site and compare it with the site's replacement and restore bytes.
 * WriteCodePatch writes the sites inside one Operation. CheatNameWithKey and ForeignPatchNotice
 * turn a cheat's caption into the text a notice shows.
 */
#include "launcher/CodePatch.h"

#include "memory/Operation.h"

#include <algorithm>

namespace kelvane {

namespace {

// An empty sequence never matches, so each caller decides what an empty restore means;
// GameSession::ReadBytes answers empty bytes while the session is not open, so then no site
// matches either.
bool Holds(const GameSession& game, Address address, const Bytes& bytes) {
    return !bytes.empty() && game.ReadBytes(address, static_cast<std::uint32_t>(bytes.size())) == bytes;
}

} // namespace

// On is tested first, so a site whose replacement equals its restore reads as On; an empty patch
// also reads as On, since all_of over no sites is true.
PatchState ReadPatchState(const GameSession& game, const CodePatch& patch) {
    if (std::all_of(patch.begin(), patch.end(),
                    [&](const PatchSite& site) { return Holds(game, site.address, site.replacement); }))
        return PatchState::On;
    if (std::all_of(patch.begin(), patch.end(), [&](const PatchSite& site) {
            // A site with no restore bytes accepts anything here: a one-site patch of that kind
            // that does not hold its replacement reads as Off.
            return site.restore.empty() || Holds(game, site.address, site.restore);
        }))
        return PatchState::Off;
    return PatchState::Foreign;
}

bool HoldsKnownBytes(const GameSession& game, const CodePatch& patch) {
    return std::all_of(patch.begin(), patch.end(), [&](const PatchSite& site) {
        // A site with empty restore bytes passes only while it holds its replacement.
        return Holds(game, site.address, site.restore) || Holds(game, site.address, site.replacement);
    });
}

namespace {

std::string Trimmed(const std::string& text) {
    // Only spaces are trimmed: "  无敌 =F1 " gives "无敌 =F1", and an all-blank caption gives an empty
    // string.
    const std::size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string()
                                      : text.substr(first, text.find_last_not_of(' ') - first + 1);
}

} // namespace

// A player who switched by a key of their own reads which key it was.
std::string CheatNameWithKey(const std::string& caption) {
    std::string name = Trimmed(caption);
    // The full-width sign is tried first, and only the first sign found splits: "无敌 = F1" becomes
    // "无敌（F1）", while "无敌 =" becomes "无敌" with no brackets.
    for (const std::string separator : {"＝", "="}) {
        const std::size_t at = name.find(separator);
        if (at == std::string::npos)
            continue;
        const std::string key = Trimmed(name.substr(at + separator.size()));
        name = Trimmed(name.substr(0, at));
        if (!key.empty())
            name.append("（").append(key).append("）");
        break;
    }
    return name;
}

std::string ForeignPatchNotice(const std::string& caption, bool switchingOn) {
    return "游戏中" + CheatNameWithKey(caption) + "所改的代码与本修改器所知的不同（版本不同，或修改只写了一半），" +
           (switchingOn ? "不能打开" : "不能关闭");
}

// One operation: a site that fails puts back the sites written before it,
// so that the game's code is never left half patched.
bool WriteCodePatch(const GameSession& game, const CodePatch& patch, bool on) {
    // The loop stops at the first failed write, leaving later sites untouched; the answer comes
    // from operation.Finish, not from the loop.
    Operation operation(game);
    for (const PatchSite& site : patch)
        if (!game.WriteBytes(site.address, on ? site.replacement : site.restore))
            break;
    return operation.Finish();
}

} // namespace kelvane
