#include "trainers/RowIdentity.h"

namespace kelvane {

RowIdentity ReadRowIdentity(const GameSession& game, Address address, std::uint32_t length) {
    return {address, game.ReadBytes(address, length)};
}

bool StillShows(const GameSession& game, const RowIdentity& row) {
    if (row.shows.empty())
        return false;
    return game.ReadBytes(row.address, static_cast<std::uint32_t>(row.shows.size())) == row.shows;
}

bool StillShows(const GameSession& game, const std::vector<RowIdentity>& parts) {
    for (const RowIdentity& part : parts)
        if (!StillShows(game, part))
            return false;
    return !parts.empty();
}

RowIdentity AimedAt(const RowIdentity& row, Address target) {
    return row.address == target ? row : RowIdentity{target, {}};
}

bool AimStillHolds(const GameSession& game, ui::Form& form, const std::vector<RowIdentity>& parts) {
    if (StillShows(game, parts))
        return true;
    form.ShowMessage(kListChanged, "注意");
    return false;
}

} // namespace kelvane
