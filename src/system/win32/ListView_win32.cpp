/*
 * Drives a report-view list control through window messages, turning GBK texts into UTF-16 on the
 * way in. Columns are counted through the list's header control. Setting a cell, selecting a row
 * and scrolling check the row against the control's item count first, so rows out of range are
 * ignored. Rows are only appended: the insertion sets the first cell, and each further cell is set
 * one at a time.
 */
#include "system/win32/ListView_win32.h"

#include "system/win32/GbkText_win32.h"

#include <commctrl.h>

namespace kelvane::win32 {

namespace {

int ColumnCount(HWND list) {
    // With no header control there are no columns to count, and 0 is returned.
    HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
    return header != nullptr ? static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0)) : 0;
}

void InsertColumn(HWND list, int index, const std::string& caption) {
    std::wstring text = WideFromGbk(caption);
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_SUBITEM;
    column.pszText = text.data();
    column.iSubItem = index;
    SendMessageW(list, LVM_INSERTCOLUMNW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&column));
}

bool ValidRow(HWND list, int row) {
    return row >= 0 && row < ListViewRowCount(list);
}

} // namespace

void SetUpListView(HWND list, bool grid, const std::vector<std::string>& columns) {
    DWORD extended = LVS_EX_FULLROWSELECT;
    if (grid)
        extended |= LVS_EX_GRIDLINES;
    // wParam is the mask of bits to change, so other extended styles stay as they were; without
    // grid, the grid-line bit is not in the mask and is left untouched.
    SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, extended, static_cast<LPARAM>(extended));
    if (columns.empty())
        InsertColumn(list, 0, {});
    for (std::size_t index = 0; index < columns.size(); ++index)
        InsertColumn(list, static_cast<int>(index), columns[index]);
}

void FitListViewColumns(HWND list) {
    const int columns = ColumnCount(list);
    if (columns == 0)
        return;
    RECT client{};
    GetClientRect(list, &client);
    const bool hasScrollBar = (GetWindowLongW(list, GWL_STYLE) & WS_VSCROLL) != 0;
    // When no vertical scroll bar shows, its width is held back anyway; when one shows, the client
    // area already excludes it.
    const int width = client.right - (hasScrollBar ? 0 : GetSystemMetrics(SM_CXVSCROLL));
    for (int column = 0; column < columns; ++column) {
        // The last column takes what the integer division leaves over: 301 pixels over 3 columns
        // gives 100, 100 and 101.
        const int share = column + 1 < columns ? width / columns : width - (columns - 1) * (width / columns);
        SendMessageW(list, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(column), std::max(share, 0));
    }
}

void ListViewSetColumnCaption(HWND list, int column, const std::string& caption) {
    if (column < 0 || column >= ColumnCount(list))
        return;
    std::wstring text = WideFromGbk(caption);
    LVCOLUMNW item{};
    item.mask = LVCF_TEXT;
    item.pszText = text.data();
    SendMessageW(list, LVM_SETCOLUMNW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&item));
}

int ListViewRowCount(HWND list) {
    return static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
}

void ListViewAddRow(HWND list, const std::vector<std::string>& cells) {
    std::wstring first = WideFromGbk(cells.empty() ? std::string() : cells.front());
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    // Inserting at the current row count appends the row. The control returns the new row's index,
    // or -1 on failure, and on failure the other cells are skipped.
    item.iItem = ListViewRowCount(list);
    item.pszText = first.data();
    const auto row =
        static_cast<int>(SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
    if (row < 0)
        return;
    for (std::size_t column = 1; column < cells.size(); ++column)
        ListViewSetCell(list, row, static_cast<int>(column), cells[column]);
}

void ListViewSetCell(HWND list, int row, int column, std::string_view text) {
    if (!ValidRow(list, row) || column < 0)
        return;
    std::wstring wide = WideFromGbk(text);
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = wide.data();
    SendMessageW(list, LVM_SETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
}

// Each search starts after the row found before, so the rows come in
// ascending order; a search that does not move on ends it.
std::vector<int> ListViewSelectedRows(HWND list) {
    std::vector<int> rows;
    if (list == nullptr)
        return rows;
    for (int row = -1;;) {
        const auto next =
            static_cast<int>(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(row), LVNI_SELECTED));
        // Starting from -1 makes the first search begin at row 0; once no selected row is left,
        // the message returns -1, which never exceeds the last row found.
        if (next <= row)
            return rows;
        rows.push_back(next);
        row = next;
    }
}

void ListViewSelectRow(HWND list, int row, bool selected) {
    if (!ValidRow(list, row))
        return;
    LVITEMW item{};
    // stateMask limits the change to the selection bit, so focus and the other states stay as they
    // are.
    item.stateMask = LVIS_SELECTED;
    item.state = selected ? LVIS_SELECTED : 0;
    SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
}

void ListViewScrollTo(HWND list, int row) {
    if (ValidRow(list, row))
        SendMessageW(list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(row), FALSE);
}

std::optional<GridCell> ListViewCellAt(HWND list, POINT point) {
    LVHITTESTINFO hit{};
    hit.pt = point;
    SendMessageW(list, LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&hit));
    // Only a hit on the item itself counts; a point in the empty space below the rows leaves iItem
    // at -1.
    if (hit.iItem < 0 || (hit.flags & LVHT_ONITEM) == 0)
        return std::nullopt;
    return GridCell{hit.iItem, hit.iSubItem};
}

// The first column's bounds are the whole row's, so its label stands for it.
std::optional<RECT> ListViewCellRect(HWND list, GridCell cell) {
    RECT rect{};
    // LVM_GETSUBITEMRECT reads its input from the rectangle itself: the subitem index from top,
    // and the kind of bounds from left.
    rect.top = cell.column;
    rect.left = cell.column == 0 ? LVIR_LABEL : LVIR_BOUNDS;
    if (!SendMessageW(list, LVM_GETSUBITEMRECT, static_cast<WPARAM>(cell.row),
                      reinterpret_cast<LPARAM>(&rect)))
        return std::nullopt;
    return rect;
}

} // namespace kelvane::win32
