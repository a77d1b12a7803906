#include "launcher/CodePatch.h"

namespace kelvane {

bool WriteCodePatch(const GameSession& game, const CodePatch& patch, bool on) {
    bool all = true;
    for (const PatchSite& site : patch)
        all = game.WriteBytes(site.address, on ? site.replacement : site.restore) && all;
    return all;
}

} // namespace kelvane
