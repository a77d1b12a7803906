#include "launcher/ListSearch.h"

namespace kelvane {

// Byte-wise, at every starting byte: a GBK text may match from inside a
// two-byte character, as players of the original learned to expect.
int SearchListRows(ui::Form& form, int list, const std::string& text, int position) {
    form.SelectRow(list, position, false);
    int found = 0;
    for (int row = position + 1; row < form.RowCount(list); ++row) {
        if (form.Cell(list, row, 0).find(text) != std::string::npos) {
            found = row;
            break;
        }
    }
    form.ScrollToRow(list, found);
    form.SelectRow(list, found, true);
    return found;
}

} // namespace kelvane
