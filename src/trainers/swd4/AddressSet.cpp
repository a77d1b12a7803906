/*
 * Moves every nonzero address of the set by a signed delta. Roles held at 0 stay 0.
 */
#include "trainers/swd4/Edition.h"

namespace kelvane::swd4 {

AddressSet Shifted(const AddressSet& set, std::int64_t delta) {
    AddressSet moved{};
    for (std::size_t role = 0; role < set.size(); ++role) {
        if (set[role] != 0)
            moved[role] = static_cast<Address>(static_cast<std::int64_t>(set[role]) + delta);
    }
    return moved;
}

} // namespace kelvane::swd4
