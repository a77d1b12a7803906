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
    ListImage Lists() { return WalkList(game, kSwd4OwnedItems, kNodeSize, kNext); }

    std::unique_ptr<Swd4bTrainer> swd4bTrainer;
};

TEST_F(Swd4FaultTest, EveryOperationHoldsUnderEveryFault) {
    const std::vector<FaultOperation> operations{
        {"attach",
         [&] {
             FreshGame();
             trainer = std::make_unique<Swd4Trainer>(edition, *owner, host);
         },
         [] { sim::AdvanceClock(2000); }},
        {"refresh", [&] { FreshAttached(); }, [] { sim::AdvanceClock(1000); }},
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
        {"life lock tick",
         [&] {
             FreshAttached();
             sim::UserClick(form(), CheatControl(1));
         },
         [] { sim::AdvanceClock(1000); }},
        {"SWD4B attach",
         [&] {
             FreshGame();
             swd4bTrainer = std::make_unique<Swd4bTrainer>(*owner, host);
         },
         [] { sim::AdvanceClock(1000); }},
        {"SWD4B life lock tick",
         [&] {
             Swd4bAttached();
             sim::UserClick(swd4bTrainer->form(), swd4b::CheatControl(swd4b::kLockLife));
         },
         [] { sim::AdvanceClock(1000); }},
    };
    for (const FaultOperation& operation : operations)
        RunUnderEveryFault([&] { return game; }, operation, [&] { return Lists(); });
}

} // namespace
} // namespace kelvane::testing
