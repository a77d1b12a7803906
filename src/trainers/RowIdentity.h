#pragma once

// What a row of a view (a list, a grid, a page, a character choice) shows,
// remembered when it was read: where it was read from and the bytes that
// say which thing it is (a code, a name, a record mark, the record's own
// pointer). The game reorders and replaces its records while the player
// reads the view, and a row number or an equal count says nothing about
// whether the row still shows the same thing: an act aimed through a row
// checks these bytes inside its operation, before its first write, where
// the check joins the operation's read set, so that taking the act back is
// refused as well once the game has moved the thing.

#include "base/Types.h"
#include "memory/GameSession.h"
#include "ui/Form.h"

#include <functional>
#include <string>
#include <vector>

namespace kelvane {

struct RowIdentity {
    Address address = 0;
    Bytes shows; // empty: nothing was read, and nothing can be aimed at it
    bool operator==(const RowIdentity&) const = default;
};

// The bytes at the address now, as a row remembers them.
RowIdentity ReadRowIdentity(const GameSession& game, Address address, std::uint32_t length);

// The game still holds, where the row was read, what the row showed.
bool StillShows(const GameSession& game, const RowIdentity& row);

// Every part of a row (a record's code and its name, say) at once.
bool StillShows(const GameSession& game, const std::vector<RowIdentity>& parts);

// A part the row takes from bytes already read whole (a record read at
// `from`): `length` bytes at `offset` in them.
RowIdentity PartOf(Address from, const Bytes& read, std::uint32_t offset, std::uint32_t length);

// After the act wrote into the thing (its name, its code): the row shows
// what the game holds now, as far as each part reaches.
void ReadAgain(const GameSession& game, std::vector<RowIdentity>& parts);

// The row as an aim at `target`, where the act would write now: a row read
// from another place (the game keeps its list elsewhere since, or the
// memory's base moved) aims at nothing there.
RowIdentity AimedAt(const RowIdentity& row, Address target);

// Said when an act's row no longer shows what the game holds: nothing was
// written, and the view is read again.
inline const std::string kListChanged = "游戏中的列表已经变化，请重新选择";

// The check an act makes before its first write: false, with the notice,
// when the game moved the thing under the row. The caller reloads its view.
bool AimStillHolds(const GameSession& game, ui::Form& form, const std::vector<RowIdentity>& parts);

// The same, the view shown again from the game before the notice: the
// notice's message loop runs what waited for its turn (a grid's cell editor
// to open on the next row), which then finds the rows the game holds, and
// the player reads the notice beside the list it speaks of.
bool AimStillHolds(const GameSession& game, ui::Form& form, const std::vector<RowIdentity>& parts,
                   const std::function<void()>& showGame);

// Shows the view again from the game, then tells the player the list changed.
void ShowListChanged(ui::Form& form, const std::function<void()>& showGame);

} // namespace kelvane
