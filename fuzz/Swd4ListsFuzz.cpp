// The SWD4 engine's item, magic and creature lists over any memory: every
// node a walk finds reads or is refused whole, the creature walk ends within
// its bound, and a free creature node lies in the edition's area.

#include "FuzzCheck.h"
#include "FuzzGame.h"
#include "trainers/GameList.h"
#include "trainers/swd4/Creatures.h"
#include "trainers/swd4/Edition.h"
#include "trainers/swd4/ItemLists.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kelvane;
    fuzz::FuzzGame game(data, size, 12);
    const swd4::Edition edition = game.Chosen<int>(0, 1) == 0 ? swd4::Swd4Edition() : swd4::Swd4wEdition();
    const auto maxNodes = game.Chosen<std::size_t>(0, 1100);

    const ListWalk items =
        WalkListFrom(game.session(), game.ChosenAddress(), maxNodes, swd4::ItemListShape(edition));
    for (Address node : items.nodes)
        swd4::ReadNode(game.session(), node);
    WalkListFrom(game.session(), game.ChosenAddress(), maxNodes, swd4::TreasureListShape(edition));

    const ListWalk creatures = swd4::WalkCreatures(game.session(), game.ChosenAddress(), maxNodes);
    fuzz::Require(creatures.nodes.size() <= maxNodes, "a creature walk keeps its bound");
    swd4::FreeCreatureNode(edition, creatures);
    return 0;
}
