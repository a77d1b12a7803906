/*
 * Shows a set of records as form rows, one row a record, keeping each row's code in shown_ and the
 * marked codes in marked_ so that row text and selection can be rebuilt by code rather than by row
 * number. Fill drops the marks and rebuilds. Refill rebuilds while carrying the selection across
 * by code, and marks follow because RowText looks them up by code. Mark and ClearMarks rewrite the
 * first cell in place. PickedCodes turns the selection into codes, and AddPicked later looks each
 * code up again in the records as they are by then.
 */
#include "trainers/swd3/PickList.h"

#include "launcher/ActName.h"
#include "launcher/ListSearch.h"
#include "trainers/LearnedRecords.h"

namespace kelvane {

PickList::PickList(ui::Form& form, int control, const std::vector<Swd3Record>& records)
    : form_(form), control_(control), records_(records) {}

void PickList::Fill() {
    marked_.clear();
    Refill();
}

void PickList::Refill() {
    // The selected codes are taken from the rows as last filled, before they are cleared. A
    // selected row past the end of shown_ names no code and is dropped.
    std::set<int> selected;
    for (const int row : form_.SelectedRows(control_)) {
        if (row >= 0 && static_cast<std::size_t>(row) < shown_.size())
            selected.insert(shown_[static_cast<std::size_t>(row)]);
    }
    form_.ClearRows(control_);
    shown_.clear();
    for (const Swd3Record& record : records_) {
        form_.AddRow(control_, {RowText(record)});
        // The new row's index is shown_.size() before the push below, so a row is reselected only
        // when the same code was selected before.
        if (selected.contains(record.code))
            form_.SelectRow(control_, static_cast<int>(shown_.size()), true);
        shown_.push_back(record.code);
    }
}

void PickList::AddPicked(const std::vector<int>& picked,
                         const std::function<Added(const Swd3Record&)>& addOne) const {
    std::vector<std::string> added;
    for (const int code : picked) {
        // Each code is looked up again because its row may have moved since it was picked. A code
        // no longer listed is passed over.
        const int row = Lookup(code);
        if (row < 0)
            continue;
        // A copy: adding may learn a record, and the table it lies in may move.
        const Swd3Record record = RecordAt(row);
        const Added outcome = addOne(record);
        if (outcome == Added::Yes)
            added.push_back(record.name);
        if (outcome == Added::Stop)
            break;
    }
    NameAdded(form_, added);
}

void PickList::ClearMarks() {
    marked_.clear();
    // When the row count no longer matches the records, the cells cannot be rewritten in place, so
    // the rows are rebuilt from scratch.
    if (form_.RowCount(control_) != static_cast<int>(records_.size())) {
        Fill();
        return;
    }
    for (std::size_t row = 0; row < records_.size(); ++row)
        form_.SetCell(control_, static_cast<int>(row), 0, ShownName(records_[row]));
}

void PickList::Mark(int row) {
    if (row >= 0 && row < static_cast<int>(records_.size())) {
        marked_.insert(RecordAt(row).code);
        form_.SetCell(control_, row, 0, RowText(RecordAt(row)));
    }
}

std::string PickList::RowText(const Swd3Record& record) const {
    return marked_.contains(record.code) ? kMark + ShownName(record) : ShownName(record);
}

std::vector<int> PickList::PickedCodes() const {
    std::vector<int> codes;
    for (const int row : form_.SelectedRows(control_)) {
        if (row >= 0 && static_cast<std::size_t>(row) < shown_.size())
            codes.push_back(shown_[static_cast<std::size_t>(row)]);
    }
    return codes;
}

// A linear scan, so with duplicate codes the earliest row wins.
int PickList::Lookup(int code) const {
    for (std::size_t row = 0; row < records_.size(); ++row) {
        if (records_[row].code == code)
            return static_cast<int>(row);
    }
    return -1;
}

void PickList::Search(const std::string& text) {
    // The row returned becomes the starting point of the next search, so repeated searches for the
    // same text step from hit to hit.
    lastHit_ = SearchListRows(form_, control_, text, lastHit_);
}

} // namespace kelvane
