/*
 * Reads the battle state at the edition's width, 16 or 32 bits, and compares it with the edition's
 * battle value.
 */
#include "trainers/swd3/Swd3Session.h"

namespace kelvane::swd3 {

bool Session::InBattle() const {
    if (!game.open())
        return false;
    const std::int32_t state = edition.battleWidth == Width::Int16 ? game.ReadInt16(addresses.battleState)
                                                                  : game.ReadInt32(addresses.battleState);
    return state == edition.battleValue;
}

} // namespace kelvane::swd3
