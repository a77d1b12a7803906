#pragma once

// The magic-item grid of "物品●法宝": the thirteen nodes of the game's
// magic-item list with their level and experience, which the user edits in
// place.

#include "launcher/TableText.h"
#include "trainers/swd5/MagicItems.h"
#include "trainers/swd5/Session.h"
#include "ui/Form.h"

#include <vector>

namespace kelvane::swd5 {

class MagicGrid {
  public:
    MagicGrid(ui::Form& form, const Session& session, Address headPointer,
              const std::vector<CodeEntry>& names);

    // Shows the grid in place of the item grid and reads the list.
    void Show();
    void Hide();

  private:
    void Load();
    void EditCell(int row, int column);
    std::string CellText(const MagicItemRow& row, int number, int column) const;

    ui::Form& form_;
    const Session& session_;
    Address headPointer_;
    std::vector<CodeEntry> names_;
    std::vector<MagicItemRow> rows_;
};

} // namespace kelvane::swd5
