#include "launcher/ListSearch.h"

namespace kelvane {

std::string SearchFolded(std::string_view gbk) {
    return ui::SearchText(gbk);
}

// Byte-wise, at every starting byte: a GBK text may match from inside a
// two-byte character, as players of the original learned to expect.
int SearchListRows(ui::Form& form, int list, const std::string& text, int position) {
    form.SelectRow(list, position, false);
    const std::string folded = SearchFolded(text);
    int found = 0;
    for (int row = position + 1; row < form.RowCount(list); ++row) {
        if (SearchFolded(form.Cell(list, row, 0)).find(folded) != std::string::npos) {
            found = row;
            break;
        }
    }
    form.ScrollToRow(list, found);
    form.SelectRow(list, found, true);
    return found;
}

} // namespace kelvane
