#pragma once

// The item half of the "物品●技能" tab: one grid that shows either the
// party's inventory, whose counts it rewrites, or the spoils of the running
// battle, which it takes over into the trainer's area and fills from the
// item and creature pick lists, so that the game hands them out when the
// battle ends.

#include "launcher/TableText.h"
#include "trainers/swd5/ItemsMemory.h"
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
    ItemGrid(ui::Form& form, const Session& session, std::function<void()> playOnSound);

    // The tab came up: the first time the game can be read, the grid shows
    // the inventory.
    void TabShown();

  private:
    enum class Mode { None, Spoils, Inventory };
    enum class Picks { Items, Creatures };
    // A grid row as shown, with what ties it to the game: the entry's or
    // item's code, and the item object it was read from.
    struct Row {
        std::int32_t code = 0;
        Address object = 0;
        std::string name;
        std::string count;
    };

    void FillPicks(Picks picks);
    const std::vector<CodeEntry>& PickEntries() const;
    std::string SpoilsName(std::int32_t code) const;
    std::int32_t Quantity() const;
    void QuantityChanged();
    void WriteReward(int box, std::uint32_t offset);

    void ShowInventory();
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
    std::vector<CodeEntry> items_;
    std::vector<CodeEntry> creatures_;
    Picks picks_ = Picks::Items;
    int lastHit_ = 0;
    Mode mode_ = Mode::None;
    std::vector<Row> rows_;
};

} // namespace kelvane::swd5
