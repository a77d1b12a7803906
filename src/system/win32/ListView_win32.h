#pragma once

// Report-view list controls: the one-column lists and the grids of a form.
// Rows and columns are zero-based; texts are GBK bytes as the screen shows
// them. The form keeps the program's own texts, so nothing is read back.

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvane::win32 {

// Full-row selection, and a column per caption, or one column without a
// header when there are none.
void SetUpListView(HWND list, bool grid, const std::vector<std::string>& columns);
// Shares the width among the columns, leaving room for a vertical scroll bar
// so that filling the list never adds a horizontal one.
void FitListViewColumns(HWND list);

void ListViewSetColumnCaption(HWND list, int column, const std::string& caption);

int ListViewRowCount(HWND list);
void ListViewAddRow(HWND list, const std::vector<std::string>& cells);
void ListViewSetCell(HWND list, int row, int column, std::string_view text);
std::vector<int> ListViewSelectedRows(HWND list);
void ListViewSelectRow(HWND list, int row, bool selected);
void ListViewScrollTo(HWND list, int row);

struct GridCell {
    int row = 0;
    int column = 0;
};
// The cell under a point of the list's client area.
std::optional<GridCell> ListViewCellAt(HWND list, POINT point);
// Where a cell lies in the list's client area.
std::optional<RECT> ListViewCellRect(HWND list, GridCell cell);

} // namespace kelvane::win32
