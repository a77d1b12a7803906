#pragma once

// A list of game records to pick from: one row a record, showing its name
// (with the learned mark where it took something learned), marked "√   "
// once the game holds the record. The list keeps each row's
// code (the list view has no item data of its own).

#include "trainers/RecordTable.h"
#include "ui/Form.h"

#include <string>
#include <vector>

namespace kelvane {

class PickList {
  public:
    PickList(ui::Form& form, int control, const std::vector<Swd3Record>& records);

    // Fills the list with every record, unmarked.
    void Fill();
    // Back to the plain names, keeping the rows.
    void ClearMarks();
    void Mark(int row);
    // The first row whose record has the code, or -1.
    int Lookup(int code) const;
    const Swd3Record& RecordAt(int row) const { return records_.at(static_cast<std::size_t>(row)); }

    // Selects the next row after the previous hit whose text holds the
    // search text (byte for byte); row 0 when none does.
    void Search(const std::string& text);

  private:
    ui::Form& form_;
    int control_;
    const std::vector<Swd3Record>& records_;
    int lastHit_ = 0;
};

inline const std::string kMark = "√   ";

} // namespace kelvane
