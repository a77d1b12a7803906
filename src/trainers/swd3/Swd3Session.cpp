#include "trainers/swd3/Swd3Session.h"

#include "memory/RemoteMemory.h"

namespace kelvane::swd3 {

bool Session::InBattle() const {
    if (!supported)
        return false;
    const std::int32_t state = edition.battleWidth == Width::Int16
                                   ? ReadInt16(process, addresses.battleState)
                                   : ReadInt32(process, addresses.battleState);
    return state == edition.battleValue;
}

} // namespace kelvane::swd3
