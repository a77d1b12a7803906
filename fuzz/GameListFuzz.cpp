// The list walks the SWD3 and SWD4 engines share, over any memory: every
// walk ends within its bound, visits no node twice, and the slot a new node
// would take lies in its area and above every node found.

#include "FuzzCheck.h"
#include "FuzzGame.h"
#include "trainers/GameList.h"
#include "trainers/swd3/ListNodes.h"

#include <algorithm>
#include <set>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kelvane;
    fuzz::FuzzGame game(data, size, 16);
    ListShape shape;
    shape.next = game.Chosen<std::uint32_t>(0, 0x40) & ~3u;
    shape.lowestNode =
        static_cast<std::int32_t>(fuzz::kImageBase) + game.Chosen<std::int32_t>(-0x200000, 0x100);
    const auto maxNodes = game.Chosen<std::size_t>(0, 2000);
    const Address head = game.ChosenAddress();

    const ListWalk walk = WalkListFrom(game.session(), head, maxNodes, shape);
    fuzz::Require(walk.nodes.size() <= maxNodes, "a walk keeps its bound");
    fuzz::Require(std::set<Address>(walk.nodes.begin(), walk.nodes.end()).size() == walk.nodes.size(),
                  "a walk visits each node once");
    const std::optional<int> count = CountNodes(game.session(), head, maxNodes, shape);
    fuzz::Require(!count || static_cast<std::size_t>(*count) <= maxNodes, "a count keeps its bound");
    NodeAt(game.session(), head, game.Chosen<int>(-1, 2000), shape);

    const SlotRule rule{0x50, 0x100, 0x10000};
    if (const std::optional<Address> slot = SlotInArea(rule, fuzz::kImageBase, walk.nodes, 0)) {
        fuzz::Require(*slot >= fuzz::kImageBase && *slot - fuzz::kImageBase <= rule.lastSlot,
                      "a slot lies in its area");
        fuzz::Require(
            std::all_of(walk.nodes.begin(), walk.nodes.end(), [&](Address node) { return *slot > node; }),
            "a slot lies above every node");
    }
    return 0;
}
