#pragma once

// A list of records to pick from, filled from one of the edition's three
// RecordTables at a time: one row a record, showing its name. The list keeps
// which table it holds (a table's length does not tell) and each row's
// record (the list view has no item data of its own).

#include "trainers/swd4/Swd4Tables.h"
#include "ui/Form.h"

#include <string>

namespace kelvane::swd4 {

class TablePickList {
  public:
    TablePickList(ui::Form& form, int control, const RecordTables& tables);

    void Fill(TableKind kind);
    TableKind kind() const { return kind_; }
    const Swd4Record& RecordAt(int row) const;

    // Selects the next row after the previous hit whose text holds the
    // search text (byte for byte); row 0 when none does.
    void Search(const std::string& text);

  private:
    ui::Form& form_;
    int control_;
    const RecordTables& tables_;
    TableKind kind_ = TableKind::Item;
    int lastHit_ = 0;
};

} // namespace kelvane::swd4
