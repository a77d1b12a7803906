#include "trainers/swd3/PickList.h"

#include "launcher/ListSearch.h"
#include "trainers/LearnedRecords.h"

namespace kelvane {

PickList::PickList(ui::Form& form, int control, const std::vector<Swd3Record>& records)
    : form_(form), control_(control), records_(records) {}

void PickList::Fill() {
    form_.ClearRows(control_);
    for (const Swd3Record& record : records_)
        form_.AddRow(control_, {ShownName(record)});
}

void PickList::ClearMarks() {
    if (form_.RowCount(control_) != static_cast<int>(records_.size())) {
        Fill();
        return;
    }
    for (std::size_t row = 0; row < records_.size(); ++row)
        form_.SetCell(control_, static_cast<int>(row), 0, ShownName(records_[row]));
}

void PickList::Mark(int row) {
    if (row >= 0 && row < static_cast<int>(records_.size()))
        form_.SetCell(control_, row, 0, kMark + ShownName(RecordAt(row)));
}

int PickList::Lookup(int code) const {
    for (std::size_t row = 0; row < records_.size(); ++row) {
        if (records_[row].code == code)
            return static_cast<int>(row);
    }
    return -1;
}

void PickList::Search(const std::string& text) {
    lastHit_ = SearchListRows(form_, control_, text, lastHit_);
}

} // namespace kelvane
