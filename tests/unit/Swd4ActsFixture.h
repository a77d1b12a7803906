#pragma once

// The game the SWD4-engine tables of acts (under every fault, and taken back
// by "撤销") start each case from: two owned items of the game's own, the
// party hurt, a town's product block of three, item records of known
// numbers; the side story with two creatures in its 天书; and the combined
// SWD4B trainer on the same game.

#include "Swd4Fixture.h"

#include "trainers/RecordTable.h"
#include "trainers/swd4/ItemLists.h"
#include "trainers/swd4/Swd4bTrainer.h"

#include <memory>
#include <string>

namespace kelvane::testing {

class Swd4ActsFixture : public Swd4Fixture {
  protected:
    static constexpr std::uint32_t kNodeSize = 0x250;
    static constexpr std::uint32_t kNext = 0x24C;
    // The first product table's pointer and its one block, three products.
    static constexpr Address kProductTables = 0x52E6AC;
    static constexpr Address kProducts = kSwd4Heap + 0x8000;
    static constexpr int kSwd4wCreaturesEntry = 19;

    // A fresh system with the game running, the trainer not yet open.
    void FreshGame() {
        swd4bTrainer.reset();
        trainer.reset();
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
        Poke32(kProductTables, kProducts);
        Poke16(kProducts + 4, 3);
        for (std::uint32_t slot = 0; slot < 3; ++slot)
            Poke16(kProducts + 6 + 2 * slot, 4101 + static_cast<int>(slot));
        PokeTableState();
    }
    // What one table's game holds beyond the shared state.
    virtual void PokeTableState() {}

    TrainerWindow& Attached() {
        FreshGame();
        OpenAttached();
        return *trainer;
    }
    TrainerWindow& ItemMode(int mode) {
        Attached();
        sim::UserSelectTab(form(), swd4::kItemsTab);
        sim::UserSelect(form(), swd4::kItemMode, mode);
        return *trainer;
    }
    // The first product block of the 天书 shown, its products listed.
    TrainerWindow& TownShown() {
        Attached();
        sim::UserSelectTab(form(), swd4::kTownTab);
        sim::UserSelect(form(), swd4::kBuilding, 0);
        return *trainer;
    }
    // The side story with two creatures in its 天书, their list shown.
    TrainerWindow& Swd4wCreaturesShown() {
        swd4bTrainer.reset();
        trainer.reset();
        owner.reset();
        SetUp();
        game = 0;
        StartSwd4wGame();
        PokeTwoSwd4wCreatures();
        OpenAttached();
        sim::UserSelectTab(form(), swd4::kTownTab);
        sim::UserSelect(form(), swd4::kBuilding, kSwd4wCreaturesEntry);
        return *trainer;
    }
    TrainerWindow& Swd4bAttached() {
        FreshGame();
        swd4bTrainer = std::make_unique<Swd4bTrainer>(*owner, host);
        sim::AdvanceClock(1000);
        return *swd4bTrainer;
    }

    std::unique_ptr<Swd4bTrainer> swd4bTrainer;

  private:
    // An item table whose numbers are known: the built-in one holds almost none.
    static const std::string& KnownItems() {
        static const std::string table = [] {
            RecordValues<kSwd4RecordValues> values{};
            for (std::size_t word = 0; word < values.size(); ++word)
                values[word] = static_cast<std::int32_t>(word) * 100 + 1;
            return FormatRecordTable<kSwd4RecordValues>({{3001, "草药", values}, {3002, "金创药", values}});
        }();
        return table;
    }
    void OwnedNode(Address node, int code) {
        Poke32(node, static_cast<std::uint32_t>(code));
        Poke16(node + 6, 1);
        Poke32(node + kNext, 0);
    }
};

} // namespace kelvane::testing
