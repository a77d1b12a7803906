// The search for an unseen SWD5 release's data over any memory: it writes
// nothing, and a layout it chooses checks again as it was found.

#include "FuzzCheck.h"
#include "FuzzGame.h"
#include "trainers/swd5/Swd5Layout.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kelvane;
    fuzz::FuzzGame game(data, size, 4);
    const bool swdhc = game.Chosen<int>(0, 1) == 1;
    const swd5::Edition& edition = swdhc ? swd5::SwdhcEdition() : swd5::Swd5Edition();
    const auto imageSize = game.Chosen<std::uint32_t>(0, static_cast<std::uint32_t>(size) + 0x40);
    const LayoutSearch search =
        swd5::SearchLayout(game.session(), edition, ModuleImage{fuzz::kImageBase, imageSize});
    if (search.chosen)
        fuzz::Require(swd5::CheckLayout(game.session(), edition, search.chosen->delta).Confirmed() ==
                          search.chosen->Confirmed(),
                      "a chosen layout checks again");
    fuzz::Require(search.choice != LayoutChoice::Chosen || search.chosen, "a choice names its layout");
    return 0;
}
