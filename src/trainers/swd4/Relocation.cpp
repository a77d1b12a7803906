#include "trainers/swd4/Relocation.h"

namespace kelvane::swd4 {

std::optional<Address> FindHeroName(const GameSession& game, Address anchor, const std::string& name) {
    if (name.empty())
        return std::nullopt;
    for (Address candidate = anchor - 5000; candidate <= anchor + 5000; ++candidate) {
        if (game.ProbeText(candidate) == name)
            return candidate;
    }
    return std::nullopt;
}

} // namespace kelvane::swd4
