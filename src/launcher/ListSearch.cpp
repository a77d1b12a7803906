#include "launcher/ListSearch.h"

namespace kelvane {

// Byte-wise, at every starting byte: a GBK text may match from inside a
// two-byte character, as players of the original learned to expect.
int SearchListRows(ui::Form& form, int control, const std::string& text, int previousHit) {
    form.SelectRow(control, previousHit, false);
    int found = 0;
    for (int row = previousHit + 1; row < form.RowCount(control); ++row) {
        if (form.Cell(control, row, 0).find(text) != std::string::npos) {
            found = row;
            break;
        }
    }
    form.ScrollToRow(control, found);
    form.SelectRow(control, found, true);
    return found;
}

} // namespace kelvane
