#include "system/win32/CellEditor_win32.h"

#include "system/win32/GbkText_win32.h"

#include <commctrl.h>

#include <memory>

namespace kelvane::win32 {

namespace {

constexpr UINT_PTR kSubclassId = 1;

// Belongs to the edit box and goes with it.
struct CellEditor {
    HWND list = nullptr;
    CellEditFinished finished;
    bool done = false;
};

// Taking the focus back for the grid makes the box lose it, which must find
// the edit already finished.
void Finish(HWND box, CellEditor& editor, bool commit, bool byEnter) {
    if (editor.done)
        return;
    editor.done = true;
    CellEditFinished finished = std::move(editor.finished);
    std::optional<std::string> text;
    if (commit)
        text = WindowTextGbk(box);
    if (GetFocus() == box)
        SetFocus(editor.list);
    DestroyWindow(box); // deletes the editor
    finished(std::move(text), byEnter);
}

LRESULT CALLBACK CellEditorProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                DWORD_PTR data) {
    auto* editor = reinterpret_cast<CellEditor*>(data);
    switch (message) {
    case WM_GETDLGCODE:
        // The message loop's keyboard navigation must leave Enter and Escape
        // to the editor, which commits or cancels with them.
        return DefSubclassProc(box, message, wParam, lParam) | DLGC_WANTALLKEYS;
    case WM_KEYDOWN:
        if (wParam == VK_RETURN || wParam == VK_ESCAPE) {
            Finish(box, *editor, wParam == VK_RETURN, wParam == VK_RETURN);
            return 0;
        }
        break;
    case WM_KILLFOCUS:
        Finish(box, *editor, true, false);
        return 0;
    case WM_NCDESTROY:
        RemoveWindowSubclass(box, CellEditorProc, kSubclassId);
        delete editor;
        break;
    default:
        break;
    }
    return DefSubclassProc(box, message, wParam, lParam);
}

} // namespace

void OpenCellEditor(HWND list, const RECT& cell, const std::string& text, HFONT font,
                    CellEditFinished finished) {
    HWND box = CreateWindowExW(0, WC_EDITW, WideFromGbk(text).c_str(), WS_CHILD | WS_BORDER | ES_AUTOHSCROLL,
                               cell.left, cell.top, cell.right - cell.left, cell.bottom - cell.top, list,
                               nullptr, GetModuleHandleW(nullptr), nullptr);
    if (box == nullptr)
        return;
    auto editor = std::make_unique<CellEditor>(CellEditor{list, std::move(finished), false});
    if (!SetWindowSubclass(box, CellEditorProc, kSubclassId, reinterpret_cast<DWORD_PTR>(editor.get()))) {
        DestroyWindow(box);
        return;
    }
    editor.release(); // the box owns it now
    SendMessageW(box, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    SendMessageW(box, EM_SETSEL, 0, -1);
    ShowWindow(box, SW_SHOW);
    SetFocus(box);
}

} // namespace kelvane::win32
