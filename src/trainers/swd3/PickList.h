#pragma once

// A list of game records to pick from: one row a record, showing its name
// (with the learned mark where it took something learned), marked "√   "
// once the game holds the record. The list keeps each row's code (the list
// view has no item data of its own) and the codes it marked.
//
// The records are the learned tables, whose rows move when a code is
// learned (learned codes follow the built-in ones in code order): a row
// number is good only until the tables change, so picks are taken by code
// (PickedCodes) before anything reads the game, and a refill after learning
// (Refill) keeps the marks and the selection with their codes.

#include "trainers/RecordTable.h"
#include "ui/Form.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace kelvane {

class PickList {
  public:
    PickList(ui::Form& form, int control, const std::vector<Swd3Record>& records);

    // Fills the list with every record, unmarked.
    void Fill();
    // Fills the list again after the records changed, each row keeping its
    // mark and selection by code.
    void Refill();
    // Back to the plain names, keeping the rows.
    void ClearMarks();
    void Mark(int row);
    // The first row whose record has the code, or -1.
    int Lookup(int code) const;
    const Swd3Record& RecordAt(int row) const { return records_.at(static_cast<std::size_t>(row)); }
    // The codes of the selected rows, in row order.
    std::vector<int> PickedCodes() const;
    // What adding one record came to: added, passed over (held already,
    // numbers unknown, declined), or a reason to add none after it.
    enum class Added { Yes, Skipped, Stop };
    // Adds the records of the picked codes still listed, one after another
    // through `addOne` until one says stop, and names the act by those added.
    void AddPicked(const std::vector<int>& picked,
                   const std::function<Added(const Swd3Record&)>& addOne) const;

    // Selects the next row after the previous hit whose text holds the
    // search text (byte for byte); row 0 when none does.
    void Search(const std::string& text);

  private:
    ui::Form& form_;
    int control_;
    std::string RowText(const Swd3Record& record) const;

    const std::vector<Swd3Record>& records_;
    std::vector<int> shown_; // the code of each row, as filled
    std::set<int> marked_;
    int lastHit_ = 0;
};

inline const std::string kMark = "√   ";

} // namespace kelvane
