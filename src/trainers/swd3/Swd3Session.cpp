#include "trainers/swd3/Swd3Session.h"

#include "memory/RemoteMemory.h"

namespace kelvane::swd3 {

bool Session::InBattle() const {
    return supported && ReadInt32(process, addresses.battleState) == kInBattle;
}

} // namespace kelvane::swd3
