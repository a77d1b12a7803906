#pragma once

// The edit box a grid opens over a cell: Enter or leaving it commits what was
// typed, Escape cancels. Either way the box goes away first, then `finished`
// runs once, with the typed GBK text or nullopt when cancelled, and whether
// Enter ended it.

#include <windows.h>

#include <functional>
#include <optional>
#include <string>

namespace kelvane::win32 {

using CellEditFinished = std::function<void(std::optional<std::string> text, bool byEnter)>;

void OpenCellEditor(HWND list, const RECT& cell, const std::string& text, HFONT font,
                    CellEditFinished finished);

} // namespace kelvane::win32
