// The SWD4-engine trainers' main operations under every injected fault: the
// SWD4 trainer and the combined SWD4B trainer.

#include "FaultTable.h"
#include "Swd4ActsFixture.h"

#include "trainers/swd4/Swd4bWindow.h"

namespace kelvane::testing {
namespace {

using namespace swd4;

// The first product block: its count word and three products.
constexpr std::uint32_t kProductBlockSize = 6 + 2 * 3;
// The side story's 天书 creatures: a head word, nodes of 0x30 bytes.
constexpr std::uint32_t kCreatureSize = 0x30;
constexpr std::uint32_t kCreatureNext = 0x28;

class Swd4FaultTest : public Swd4ActsFixture {
  protected:
    // In a battle, where the lock ticks write.
    void PokeTableState() override { Poke32(kSwd4Battle, kSwd4InBattle); }
    // The owned items, the product block as one (a block half moved up
    // shows in it) and the side story's creatures.
    ListImage Lists() {
        ListImage lists = WalkList(game, kSwd4OwnedItems, kNodeSize, kNext);
        lists[kProducts] = sim::Peek(game, kProducts, kProductBlockSize);
        lists.merge(WalkList(game, kSwd4wCreatureHead, kCreatureSize, kCreatureNext));
        return lists;
    }
};

TEST_F(Swd4FaultTest, EveryOperationHoldsUnderEveryFault) {
    const std::vector<FaultOperation> operations{
        {"attach",
         [&] {
             FreshGame();
             trainer = std::make_unique<Swd4Trainer>(edition, *owner, host);
         },
         [] { sim::AdvanceClock(2000); }, false},
        {"refresh", [&] { Attached(); }, [] { sim::AdvanceClock(1000); }, false},
        {"add two items", [&] { ItemMode(kAddMode); },
         [&] {
             sim::UserSelectRows(form(), kPickList, {0, 1});
         }},
        {"add a creature",
         [&] {
             ItemMode(kAddMode);
             sim::UserClick(form(), kCreaturesButton);
         },
         [&] { sim::UserSelectRows(form(), kPickList, {0}); }},
        {"remove a town product", [&] { TownShown(); },
         [&] { sim::UserSelectRows(form(), kProductList, {0}); }},
        {"add a town product",
         [&] {
             TownShown();
             sim::UserSelectRows(form(), kProductList, {1});
             sim::UserClick(form(), kTownItemsButton);
         },
         [&] { sim::UserSelectRows(form(), kTownPickList, {0}); }},
        {"SWD4W add two town creatures", [&] { Swd4wCreaturesShown(); },
         [&] {
             sim::UserSelectRows(form(), kTownPickList, {1, 2});
         }},
        {"life lock tick",
         [&] {
             Attached();
             sim::UserClick(form(), CheatControl(1));
         },
         [] { sim::AdvanceClock(1000); }, false},
        {"SWD4B attach",
         [&] {
             FreshGame();
             swd4bTrainer = std::make_unique<Swd4bTrainer>(*owner, host);
         },
         [] { sim::AdvanceClock(1000); }, false},
        {"SWD4B life lock tick",
         [&] {
             Swd4bAttached();
             sim::UserClick(swd4bTrainer->form(), swd4b::CheatControl(swd4b::kLockLife));
         },
         [] { sim::AdvanceClock(1000); }, false},
    };
    for (const FaultOperation& operation : operations)
        RunUnderEveryFault([&] { return game; }, operation, [&] { return Lists(); });
}

} // namespace
} // namespace kelvane::testing
