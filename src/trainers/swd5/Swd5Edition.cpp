#include "trainers/swd5/Edition.h"

namespace kelvane::swd5 {

const Edition& Swd5Edition() {
    static const Edition edition{15, 312, 0x7C, 24};
    return edition;
}

} // namespace kelvane::swd5
