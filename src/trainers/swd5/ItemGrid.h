#pragma once

// The item half of the "物品●技能" tab: one grid that shows either the
// party's inventory, whose counts it rewrites, or the spoils of the running
// battle, which it takes over into the trainer's area and fills from the
// item and creature pick lists, so that the game hands them out when the
// battle ends. Where the edition's variant has them, the grid also shows
// the creature pot, which it fills from the creature table, and the magic
// items in a grid of their own. What the inventory and the pot show teaches
// the pick lists (ItemsLearning).

#include "launcher/TableText.h"
#include "launcher/TrainerWindow.h"
#include "trainers/RecordTable.h"
#include "trainers/swd5/ItemsLearning.h"
#include "trainers/swd5/ItemsMemory.h"
#include "trainers/swd5/ItemsVariant.h"
#include "trainers/swd5/MagicGrid.h"
#include "trainers/swd5/Session.h"
#include "ui/Form.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kelvane::swd5 {

class ItemGrid {
  public:
    ItemGrid(ui::Form& form, const Session& session, ItemsVariant variant, const TrainerHost& host,
             std::function<void()> playOnSound);

    // The tab came up: the first time the game can be read, the grid shows
    // the inventory.
    void TabShown();

  private:
    enum class Mode { None, Spoils, Inventory, CreaturePot, MagicItems };
    enum class Picks { Items, Creatures, CreatureRecords };
    // A grid row as shown, with what ties it to the game: the entry's,
    // item's or creature's code, and the item object or creature record it
    // was read from.
    struct Row {
        std::int32_t code = 0;
        Address object = 0;
        std::string name;
        std::string count;
    };

    void FillPicks(Picks picks);
    void RecordsLearned(Picks changed);
    void ImportRecords();
    const std::vector<CodeEntry>& PickEntries() const;
    bool ImportedOnlyPick(std::size_t row) const;
    std::string SpoilsName(std::int32_t code) const;
    std::int32_t Quantity() const;
    void QuantityChanged();
    void WriteReward(int box, std::uint32_t offset);

    void EnterMode(Mode mode);
    void ShowInventory();
    void ShowCreaturePot();
    void LoadCreaturePot();
    bool WritePotCount(int row, std::int32_t count);
    void AddToPot(const std::vector<int>& selected);
    void LoadInventory();
    void TakeSpoils();
    std::optional<OwnedSpoils> WritableSpoils();
    bool Shows(const std::vector<SpoilsEntry>& entries) const;
    void LoadSpoils(const std::vector<SpoilsEntry>& entries);
    bool WriteEntries(std::uint32_t first, const std::vector<SpoilsEntry>& entries, std::uint32_t newCount);

    void ClearGrid();
    void AddRow(const Row& row);
    void SetCount(int row, std::int32_t count);
    void EditCell(int row, int column);
    bool WriteRowCount(int row, std::int32_t count);
    void SetSelected();
    void SetOwned();
    void FillAll();
    void AddSelected();

    ui::Form& form_;
    const Session& session_;
    std::function<void()> playOnSound_;
    ItemsVariant variant_;
    ItemsLearning learning_;
    std::vector<CodeEntry> creatures_;
    std::vector<CodeEntry> creatureRecordEntries_; // the pot's records as pick list rows
    std::optional<MagicGrid> magic_;
    Picks picks_ = Picks::Items;
    int lastHit_ = 0;
    Mode mode_ = Mode::None;
    std::vector<Row> rows_;
};

} // namespace kelvane::swd5
