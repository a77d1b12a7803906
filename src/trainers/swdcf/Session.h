#pragma once

// The attached game, as the parts of the SWDCF window share it. This game's
// addresses are not known in advance: they are found in its code once per
// attachment, and an address whose search failed is absent, so that nothing
// is ever read or written by a failed search's leftovers.

#include "base/Types.h"
#include "memory/GameSession.h"

#include <cstdint>
#include <optional>

namespace kelvane::swdcf {

struct AddressSet {
    std::optional<Address> playerPointerHolder;
    std::optional<Address> encounterBranch;
    std::optional<Address> money;
    std::optional<Address> itemTable;
    std::optional<Address> battleFlagHolder;
    std::optional<Address> creatureVector;
    std::optional<Address> magicItemList;
    std::optional<Address> freeSaveCode;
};

struct Session {
    // Open while the game's window is there and its main module was found.
    GameSession game;
    Address moduleBase = 0;
    std::uint32_t imageSize = 0;
    AddressSet addresses;
};

} // namespace kelvane::swdcf
