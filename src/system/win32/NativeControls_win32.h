#pragma once

// The native controls that stand for the kinds of a window table, and their
// placement: rectangles are 96-DPI pixels, scaled to the screen's DPI.

#include "system/win32/GdiHandles_win32.h"
#include "ui/Form.h"

#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

namespace kelvane::win32 {

constexpr int kDefaultDpi = 96;

// The hotkey control's modifier flags and the hotkey table's mask; the
// control has no flag for the Windows key.
BYTE HotkeyFlagsFromMask(int modifiers);
int MaskFromHotkeyFlags(BYTE flags);
int ScaleToDpi(int pixels96, int dpi);
// The DPI every window starts with: the system's.
int SystemDpi();

// A child of the window with the control's id, so that GetDlgItem finds it;
// in its initial state, without size until placed.
HWND CreateNativeControl(HWND window, const ui::ControlSpec& spec, DWORD extraStyle);
HWND CreateTabControl(HWND window, int id, const std::vector<std::string>& pages);
void SetTabCaption(HWND tabs, int page, const std::string& caption);

// Gives the control its font and its rectangle at the DPI.
void PlaceNativeControl(HWND control, const ui::ControlSpec& spec, int dpi, HFONT font);
void PlaceTabControl(HWND tabs, const ui::Rect& area, int dpi, HFONT font);
// A themed tab control's body is not the window's colour, so the controls on
// it paint their backgrounds with this brush of the colour the placed tab
// control paints inside.
UniqueBrush TabBodyBrush(HWND tabs);
// Where the tab control shows its pages, in its window's client area.
RECT TabBodyArea(HWND tabs);

// The program's icon (resource 1) at a size; nullptr when the exe has none.
HICON LoadProgramIcon(int side, UINT flags);
// A picture shows the program's icon at the picture's size; the icon returned
// must live as long as it is shown.
UniqueIcon ShowProgramIcon(HWND picture);

// Edit boxes break lines with CR LF; program texts break them with LF alone.
std::string ScreenLineBreaks(std::string_view text);
std::string ProgramLineBreaks(std::string_view text);

} // namespace kelvane::win32
