// The SWD4-engine trainers' main operations under every injected fault: the
// SWD4 trainer and the combined SWD4B trainer.

#include "FaultTable.h"
#include "Swd4Fixture.h"

#include "trainers/RecordTable.h"
#include "trainers/swd4/ItemLists.h"
#include "trainers/swd4/Swd4bTrainer.h"
#include "trainers/swd4/Swd4bWindow.h"

namespace kelvane::testing {
namespace {

using namespace swd4;

constexpr std::uint32_t kNodeSize = 0x250;
constexpr std::uint32_t kNext = 0x24C;
// The first product table's pointer and its one block, three products.
constexpr Address kProductTables = 0x52E6AC;
constexpr Address kProducts = kSwd4Heap + 0x8000;
constexpr std::uint32_t kProductBlockSize = 6 + 2 * 3;
// The side story's 天书 creatures: a head word, nodes of 0x30 bytes.
constexpr std::uint32_t kCreatureSize = 0x30;
constexpr std::uint32_t kCreatureNext = 0x28;
constexpr int kSwd4wCreaturesEntry = 19;

// An item table whose numbers are known: the built-in one holds almost none.
const std::string& KnownItems() {
    static const std::string table = [] {
        RecordValues<kSwd4RecordValues> values{};
        for (std::size_t word = 0; word < values.size(); ++word)
            values[word] = static_cast<std::int32_t>(word) * 100 + 1;
        return FormatRecordTable<kSwd4RecordValues>({{3001, "草药", values}, {3002, "金创药", values}});
    }();
    return table;
}

class Swd4FaultTest : public Swd4Fixture {
  protected:
    // A fresh system with the game running, two owned items of its own and
    // the characters hurt, the trainer not yet open.
    void FreshGame() {
        trainer.reset();
        swd4bTrainer.reset();
        owner.reset();
        SetUp();
        game = 0;
        edition.itemTable = KnownItems();
        StartGame();
        OwnedNode(kSwd4Heap, 4001);
        OwnedNode(kSwd4Heap + 0x1000, 4002);
        Poke32(kSwd4OwnedItems, kSwd4Heap);
        Poke32(kSwd4Heap + kNext, kSwd4Heap + 0x1000);
        for (int character = 0; character < 3; ++character) {
            Poke32(Record(character, 0x40), 10);
            Poke32(Record(character, 0x44), 500);
        }
        Poke32(kSwd4Battle, kSwd4InBattle);
        Poke32(kProductTables, kProducts);
        Poke16(kProducts + 4, 3);
        for (std::uint32_t slot = 0; slot < 3; ++slot)
            Poke16(kProducts + 6 + 2 * slot, 4101 + static_cast<int>(slot));
    }
    // The first product block of the 天书 shown, its products listed.
    void TownShown() {
        FreshAttached();
        sim::UserSelectTab(form(), kTownTab);
        sim::UserSelect(form(), kBuilding, 0);
    }
    // The side story with two creatures in its 天书, their list shown.
    void Swd4wCreaturesShown() {
        trainer.reset();
        owner.reset();
        SetUp();
        game = 0;
        StartSwd4wGame();
        PokeTwoSwd4wCreatures();
        OpenAttached();
        sim::UserSelectTab(form(), kTownTab);
        sim::UserSelect(form(), kBuilding, kSwd4wCreaturesEntry);
    }
    void OwnedNode(Address node, int code) {
        Poke32(node, static_cast<std::uint32_t>(code));
        Poke16(node + 6, 1);
        Poke32(node + kNext, 0);
    }
    void FreshAttached() {
        FreshGame();
        OpenAttached();
    }
    void AddMode() {
        FreshAttached();
        sim::UserSelectTab(form(), kItemsTab);
        sim::UserSelect(form(), kItemMode, kAddMode);
    }
    void Swd4bAttached() {
        FreshGame();
        swd4bTrainer = std::make_unique<Swd4bTrainer>(*owner, host);
        sim::AdvanceClock(1000);
    }
    // The owned items, the product block as one (a block half moved up
    // shows in it) and the side story's creatures.
    ListImage Lists() {
        ListImage lists = WalkList(game, kSwd4OwnedItems, kNodeSize, kNext);
        lists[kProducts] = sim::Peek(game, kProducts, kProductBlockSize);
        lists.merge(WalkList(game, kSwd4wCreatureHead, kCreatureSize, kCreatureNext));
        return lists;
    }

    std::unique_ptr<Swd4bTrainer> swd4bTrainer;
};

TEST_F(Swd4FaultTest, EveryOperationHoldsUnderEveryFault) {
    const std::vector<FaultOperation> operations{
        {"attach",
         [&] {
             FreshGame();
             trainer = std::make_unique<Swd4Trainer>(edition, *owner, host);
         },
         [] { sim::AdvanceClock(2000); }, false},
        {"refresh", [&] { FreshAttached(); }, [] { sim::AdvanceClock(1000); }, false},
        {"add two items", [&] { AddMode(); },
         [&] {
             sim::UserSelectRows(form(), kPickList, {0, 1});
         }},
        {"add a creature",
         [&] {
             AddMode();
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
             FreshAttached();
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
