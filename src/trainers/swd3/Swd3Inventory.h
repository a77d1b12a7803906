#pragma once

// The "物品●法宝●武器" tab: a grid over one of the game's item, weapon or
// magic-item lists (the GridMode), its two counters editable, and new item
// nodes built from the item RecordTable (with what was learned) into the
// slot area and linked at the end of the owned-item list. Every walk of the
// owned-item list teaches.

#include "trainers/RecordTable.h"
#include "trainers/RowIdentity.h"
#include "trainers/swd3/PickList.h"
#include "trainers/swd3/Swd3Learning.h"
#include "trainers/swd3/Swd3Session.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace kelvane::swd3 {

// GridModes 1 to 5, in the order of their buttons.
enum class GridMode { AddItems = 1, OwnedItems, Category, MagicItems, Weapons };

class Inventory {
  public:
    // Each walk of the game's owned-item list is handed to `learn`.
    Inventory(ui::Form& form, const Session& session, const std::vector<Swd3Record>& items,
              WalkLearner learn = {});

    void Load(GridMode mode);
    void Reload() { Load(mode_); }
    // The grid and the pick list's marks show the game's list again, without
    // the sound of a load: after an act was taken back.
    void ShowGame();
    GridMode mode() const { return mode_; }
    void EmptyOwnedItems();
    // The item table changed (an import): the pick list shows it afresh.
    void RecordsChanged() { pickList_.Refill(); }

  private:
    // A row of the grid: columns 0 to 2 as shown, to put back what the user
    // types into them, and the node it shows with what says so (the link
    // that reaches it, its code).
    struct ShownRow {
        std::array<std::string, 3> cells;
        Address node = 0;
        std::vector<RowIdentity> identity;
    };

    void Show(GridMode mode);
    Address ListHead() const;
    std::uint32_t ValueOffset(int column) const;
    bool FirstCountChosen() const;
    void EditCell(int row, int column);
    void QuantityChanged();
    struct QuantityWrite {
        int column;
        std::int32_t quantity;
    };
    std::optional<QuantityWrite> QuantityToWrite();
    void WriteQuantity(const QuantityWrite& write, int row, Address node);
    void SetSelected();
    void SetAll();
    void AddSelected();
    using Added = PickList::Added;
    Added AddOne(const Swd3Record& record, ImportedWriteConsent& consent);
    // The list from the head holds exactly the nodes the grid's rows show,
    // in their order, each still reached and coded as shown.
    bool GridShowsList(Address head) const;
    // The same before a write through the rows; when not, the player is
    // told and the grid shows the game again.
    bool RowsStillHold();

    ui::Form& form_;
    const Session& session_;
    WalkLearner learn_;
    PickList pickList_;
    GridMode mode_ = GridMode::OwnedItems;
    Address nextItemSlot_ = 0; // 0: not computed yet
    std::vector<ShownRow> shown_;
};

} // namespace kelvane::swd3
