/*
 * Fills one list control from a RecordTables table and maps its rows back to records. RecordAt
 * reads the table kind_ names, so rows and records match only after Fill for that kind.
 */
#include "trainers/swd4/TablePickList.h"

#include "launcher/ListSearch.h"
#include "trainers/LearnedRecords.h"

namespace kelvane::swd4 {

TablePickList::TablePickList(ui::Form& form, int control, const RecordTables& tables)
    : form_(form), control_(control), tables_(tables) {}

// A search goes on from the top of the new rows.
void TablePickList::Fill(TableKind kind) {
    kind_ = kind;
    lastHit_ = 0;
    form_.ClearRows(control_);
    for (const Swd4Record& record : tables_.Of(kind))
        form_.AddRow(control_, {ShownName(record)});
}

const Swd4Record& TablePickList::RecordAt(int row) const {
    // at() throws for a row outside the table, -1 included.
    return tables_.Of(kind_).at(static_cast<std::size_t>(row));
}

void TablePickList::Search(const std::string& text) {
    // The hit returned is where the next search starts.
    lastHit_ = SearchListRows(form_, control_, text, lastHit_);
}

} // namespace kelvane::swd4
