#include "trainers/swd5/Edition.h"

#include "data/Builtin.h"

namespace kelvane::swd5 {

const Edition& Swd5Edition() {
    static const Edition edition{
        15, 312, 0x7C, 24, data::swd5::items(), data::swd5::creatures(), data::swd5::skills(), 359};
    return edition;
}

} // namespace kelvane::swd5
