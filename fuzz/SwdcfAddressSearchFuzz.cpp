// The SWDCF trainer's search for its addresses over any module image: every
// address it gives is one its search found above 0.

#include "FuzzGame.h"
#include "trainers/swdcf/AddressSearch.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kelvane;
    fuzz::FuzzGame game(data, size, 8);
    const auto imageSize = game.Chosen<std::uint32_t>(0, static_cast<std::uint32_t>(size) + 0x40);
    swdcf::FindAddresses(game.session(), ModuleImage{fuzz::kImageBase, imageSize});
    return 0;
}
