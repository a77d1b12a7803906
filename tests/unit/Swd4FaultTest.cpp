// The SWD4-engine trainers' main operations under every injected fault: the
// SWD4 trainer and the combined SWD4B trainer.

#include "FaultTable.h"
#include "Swd4ActsFixture.h"

#include "trainers/swd4/CheatTable.h"
#include "trainers/swd4/Swd4bWindow.h"

namespace kelvane::testing {
namespace {

using namespace swd4;

// The first product block: its count word and three products.
constexpr std::uint32_t kProductBlockSize = 6 + 2 * 3;
// The side story's 天书 creatures: a head word, nodes of 0x30 bytes.
constexpr std::uint32_t kCreatureSize = 0x30;
// The link word of each creature node; it matches the `next` offset that PokeTwoSwd4wCreatures
// writes, with the back link at 0x24 inside the same 0x30-byte node.
constexpr std::uint32_t kCreatureNext = 0x28;

// Each row gives a name, a setup that brings the game and trainer to just before the act, and the
// act itself, which the test runs under the injected faults and compares through Lists().
class Swd4FaultTest : public Swd4ActsFixture, public ::testing::WithParamInterface<FaultRow<Swd4FaultTest>> {
  public:
    static std::vector<FaultRow<Swd4FaultTest>> Rows();

  protected:
    // In a battle, where the lock ticks write.
    void PokeTableState() override { Poke32(kSwd4Battle, kSwd4InBattle); }
    // The owned items, the product block as one (a block half moved up
    // shows in it) and the side story's creatures.
    ListImage Lists() {
        // The owned items are walked as a linked list from their head; the product block is an
        // array, not a list, so it is added by hand under its own address; the creature list is
        // walked with its own node size and link.
        ListImage lists = WalkList(game, kSwd4OwnedItems, kNodeSize, kNext);
        // Twelve bytes, 6 + 2 * 3: the count word FreshGame writes at +4 (3) and the three 16-bit
        // products at +6, +8 and +10 (4101 to 4103).
        lists[kProducts] = sim::Peek(game, kProducts, kProductBlockSize);
        lists.merge(WalkList(game, kSwd4wCreatureHead, kCreatureSize, kCreatureNext));
        return lists;
    }
};

// Acts whose putting back meets a second fault.
class Swd4RollbackFaultTest : public Swd4FaultTest {};

std::vector<FaultRow<Swd4FaultTest>> Swd4FaultTest::Rows() {
    using F = Swd4FaultTest;
    return {
        {"attach",
         [](F& f) {
             // The trainer is built without advancing the clock, so the act's 2000 ms is the one
             // in which the attach's first reads and writes happen.
             f.FreshGame();
             f.trainer = std::make_unique<Swd4Trainer>(f.edition, *f.owner, f.host);
         },
         [](F&) { sim::AdvanceClock(2000); }, false},
        {"refresh", [](F& f) { f.Attached(); }, [](F&) { sim::AdvanceClock(1000); }, false},
        {"add two items", [](F& f) { f.ItemMode(kAddMode); },
         [](F& f) { sim::UserSelectRows(f.form(), kPickList, {0, 1}); }},
        {"add a creature",
         [](F& f) {
             f.ItemMode(kAddMode);
             // Switches the pick list to creatures, so the act's pick of row 0 adds a creature
             // instead of an item.
             sim::UserClick(f.form(), kCreaturesButton);
         },
         [](F& f) { sim::UserSelectRows(f.form(), kPickList, {0}); }},
        {"remove a town product", [](F& f) { f.TownShown(); },
         [](F& f) { sim::UserSelectRows(f.form(), kProductList, {0}); }},
        {"add a town product",
         [](F& f) {
             f.TownShown();
             // Row 1 is selected and the town items button shows the town pick list, so the act
             // adds its row 0 at that product.
             sim::UserSelectRows(f.form(), kProductList, {1});
             sim::UserClick(f.form(), kTownItemsButton);
         },
         [](F& f) { sim::UserSelectRows(f.form(), kTownPickList, {0}); }},
        {"SWD4W add two town creatures", [](F& f) { f.Swd4wCreaturesShown(); },
         [](F& f) { sim::UserSelectRows(f.form(), kTownPickList, {1, 2}); }},
        // Its code and the encounter number in one click.
        {"switch the encounter patch on", [](F& f) { f.Attached(); },
         [](F& f) { sim::UserClick(f.form(), CheatControl(kEncounterPatchBox)); }},
        {"switch the encounter patch off",
         [](F& f) {
             // The first click switches the patch on here, so the act's click is the one that
             // switches it off.
             f.Attached();
             sim::UserClick(f.form(), CheatControl(kEncounterPatchBox));
         },
         [](F& f) { sim::UserClick(f.form(), CheatControl(kEncounterPatchBox)); }},
        {"life lock tick",
         [](F& f) {
             // Switches the first cheat on during setup; the act is the 1000 ms tick in which it
             // writes, which PokeTableState makes happen by putting the game in a battle.
             f.Attached();
             sim::UserClick(f.form(), CheatControl(1));
         },
         [](F&) { sim::AdvanceClock(1000); }, false},
        {"SWD4B attach",
         [](F& f) {
             // Like the first row, but for the combined trainer: the act's tick is its first
             // attach.
             f.FreshGame();
             f.swd4bTrainer = std::make_unique<Swd4bTrainer>(*f.owner, f.host);
         },
         [](F&) { sim::AdvanceClock(1000); }, false},
        {"SWD4B life lock tick",
         [](F& f) {
             // Swd4bAttached has already ticked once, so the lock is switched on while attached
             // and the act's tick is a lock write.
             f.Swd4bAttached();
             sim::UserClick(f.swd4bTrainer->form(), swd4b::CheatControl(swd4b::kLockLife));
         },
         [](F&) { sim::AdvanceClock(1000); }, false},
    };
}

TEST_P(Swd4FaultTest, HoldsUnderEveryFault) {
    // `game` is read through a lambda, so each run sees the process handle that its own FreshGame
    // started, not the one current when the test began.
    RunUnderEveryFault([&] { return game; }, OperationOf<Swd4FaultTest>(GetParam(), *this), [&] { return Lists(); });
}

TEST_P(Swd4RollbackFaultTest, HoldsUnderAFailedReadInItsRollback) {
    // The rollback suite runs each act with its putting back hit by one of three faults: a read
    // fails, a write fails, or the game vanishes.
    RunWithAFaultInTheRollback([&] { return game; }, OperationOf<Swd4FaultTest>(GetParam(), *this), sim::Fault::ReadFails);
}

TEST_P(Swd4RollbackFaultTest, HoldsUnderAFailedWriteInItsRollback) {
    RunWithAFaultInTheRollback([&] { return game; }, OperationOf<Swd4FaultTest>(GetParam(), *this), sim::Fault::WriteFails);
}

TEST_P(Swd4RollbackFaultTest, HoldsUnderTheGameVanishingInItsRollback) {
    RunWithAFaultInTheRollback([&] { return game; }, OperationOf<Swd4FaultTest>(GetParam(), *this), sim::Fault::ProcessVanishes);
}

INSTANTIATE_TEST_SUITE_P(Rows, Swd4FaultTest, ::testing::ValuesIn(Swd4FaultTest::Rows()),
                         RowTestName<Swd4FaultTest>);
// Both suites draw on the same rows; the rollback suite takes only those ActsOf returns.
INSTANTIATE_TEST_SUITE_P(Acts, Swd4RollbackFaultTest, ::testing::ValuesIn(ActsOf(Swd4FaultTest::Rows())),
                         RowTestName<Swd4FaultTest>);

} // namespace
} // namespace kelvane::testing
