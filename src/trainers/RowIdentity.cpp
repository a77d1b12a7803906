/*
 * Keeps the bytes a view's row showed with the address they came from, so that an act can check
 * just before writing that each row still shows them; when any row differs, the view is shown
 * again and the player is told the list changed.
 */
#include "trainers/RowIdentity.h"

namespace kelvane {

RowIdentity ReadRowIdentity(const GameSession& game, Address address, std::uint32_t length) {
    return {address, game.ReadBytes(address, length)};
}

bool StillShows(const GameSession& game, const RowIdentity& row) {
    // A row with no bytes counts as moved: nothing was read, so there is nothing to confirm.
    if (row.shows.empty())
        return false;
    return game.ReadBytes(row.address, static_cast<std::uint32_t>(row.shows.size())) == row.shows;
}

bool StillShows(const GameSession& game, const std::vector<RowIdentity>& parts) {
    for (const RowIdentity& part : parts)
        if (!StillShows(game, part))
            return false;
    // An empty list of parts answers false, so an act with no aim never passes the check.
    return !parts.empty();
}

RowIdentity PartOf(Address from, const Bytes& read, std::uint32_t offset, std::uint32_t length) {
    // A part reaching past the bytes read comes back empty, which StillShows refuses. For example,
    // offset 8 and length 4 on 10 bytes read is empty.
    if (std::size_t{offset} + length > read.size())
        return {from + offset, {}};
    const auto begin = read.begin() + static_cast<std::ptrdiff_t>(offset);
    return {from + offset, Bytes(begin, begin + static_cast<std::ptrdiff_t>(length))};
}

void ReadAgain(const GameSession& game, std::vector<RowIdentity>& parts) {
    for (RowIdentity& part : parts)
        part = ReadRowIdentity(game, part.address, static_cast<std::uint32_t>(part.shows.size()));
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

bool AimStillHolds(const GameSession& game, ui::Form& form, const std::vector<RowIdentity>& parts,
                   const std::function<void()>& showGame) {
    if (StillShows(game, parts))
        return true;
    ShowListChanged(form, showGame);
    return false;
}

void ShowListChanged(ui::Form& form, const std::function<void()>& showGame) {
    showGame();
    form.ShowMessage(kListChanged, "注意");
}

} // namespace kelvane
