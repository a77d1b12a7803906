/*
 * Turns each control kind of a window table into a Win32 child control, places it at the screen's
 * DPI, and converts GBK text and line breaks for those controls. ClassOf chooses the window class
 * and styles, and SetInitialState then sets checks, slider ranges and list columns.
 * CreateNativeControl leaves the control at size zero, so PlaceNativeControl must follow: it sets
 * the font first, then a rectangle scaled from 96-DPI pixels. Tab controls are built and placed
 * the same way, and TabBodyBrush samples the colour their body is painted.
 */
#include "system/win32/NativeControls_win32.h"

#include "system/win32/GbkText_win32.h"
#include "system/win32/ListView_win32.h"

#include <commctrl.h>

#include <algorithm>

namespace kelvane::win32 {

namespace {

// Used both for CB_SETMINVISIBLE and for the window height in DropDownWindowHeight, so the open
// list and the room left for it agree.
constexpr int kDropDownRows = 12;
constexpr WORD kProgramIconId = 1;

// Class name, style and extended style for CreateWindowExW; WS_CHILD, the caller's extra style and
// WS_DISABLED are added in CreateNativeControl.
struct NativeClass {
    const wchar_t* name;
    DWORD style;
    DWORD exStyle;
};

// A multi-line box wraps its lines, so it scrolls only vertically.
DWORD EditStyle(const ui::ControlSpec& spec) {
    DWORD style = WS_TABSTOP;
    style |= spec.multiline ? ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL : ES_AUTOHSCROLL;
    if (spec.readOnly)
        style |= ES_READONLY;
    return style;
}

DWORD ListStyle(const ui::ControlSpec& spec) {
    DWORD style = LVS_REPORT | LVS_SHOWSELALWAYS | WS_TABSTOP;
    if (spec.columns.empty())
        style |= LVS_NOCOLUMNHEADER;
    // The cell editor is a child of the grid and must not be painted over.
    if (spec.kind == ui::ControlKind::Grid)
        style |= WS_CLIPCHILDREN;
    return style;
}

// A control taller than wide becomes vertical; a square one is horizontal, so 20x100 gives
// TBS_VERT and 100x100 gives TBS_HORZ.
DWORD SliderStyle(const ui::Rect& rect) {
    const DWORD orientation = rect.height > rect.width ? TBS_VERT : TBS_HORZ;
    return orientation | WS_TABSTOP;
}

NativeClass ClassOf(const ui::ControlSpec& spec) {
    using enum ui::ControlKind;
    switch (spec.kind) {
    case Button:
        return {WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, 0};
    case CheckBox:
        // BS_CHECKBOX is not an automatic style, so a click does not toggle the check by itself,
        // unlike the radio's BS_AUTORADIOBUTTON.
        return {WC_BUTTONW, BS_CHECKBOX | (spec.pushLike ? BS_PUSHLIKE : 0u) | WS_TABSTOP, 0};
    case Radio:
        return {WC_BUTTONW, BS_AUTORADIOBUTTON | WS_TABSTOP, 0};
    case Edit:
        return {WC_EDITW, EditStyle(spec), WS_EX_CLIENTEDGE};
    case DropDown:
        return {WC_COMBOBOXW, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 0};
    case ListView:
    case Grid:
        return {WC_LISTVIEWW, ListStyle(spec), WS_EX_CLIENTEDGE};
    case Slider:
        return {TRACKBAR_CLASSW, SliderStyle(spec.rect), 0};
    case GroupBox: // lies under the controls it frames and must not paint over them
        return {WC_BUTTONW, BS_GROUPBOX | WS_CLIPSIBLINGS, 0};
    case Label:
        return {WC_STATICW, SS_LEFT | SS_NOPREFIX, 0};
    case Picture:
        return {WC_STATICW, SS_ICON | SS_CENTERIMAGE, 0};
    case HotkeyBox:
        return {HOTKEY_CLASSW, WS_TABSTOP, WS_EX_CLIENTEDGE};
    }
    // Reached only for a kind value that no case above names, which becomes a plain left-aligned
    // label.
    return {WC_STATICW, SS_LEFT, 0};
}

// Edit boxes need CR LF to show breaks, so their captions are converted first; pictures and hotkey
// boxes start with no text.
std::wstring InitialText(const ui::ControlSpec& spec) {
    if (spec.kind == ui::ControlKind::Edit)
        return WideFromGbk(ScreenLineBreaks(spec.caption));
    if (spec.kind == ui::ControlKind::Picture || spec.kind == ui::ControlKind::HotkeyBox)
        return {};
    return WideFromGbk(spec.caption);
}

void SetInitialState(HWND control, const ui::ControlSpec& spec) {
    using enum ui::ControlKind;
    switch (spec.kind) {
    case CheckBox:
    case Radio:
        SendMessageW(control, BM_SETCHECK, spec.checked ? BST_CHECKED : BST_UNCHECKED, 0);
        break;
    case DropDown:
        // Common controls 6 size the open list by this count, not by the window's height.
        SendMessageW(control, CB_SETMINVISIBLE, kDropDownRows, 0);
        break;
    case ListView:
    case Grid:
        SetUpListView(control, spec.kind == Grid, spec.columns);
        break;
    case Slider:
        // Range bounds are set without a redraw; only the final TBM_SETPOS redraws, leaving the
        // thumb at the minimum.
        SendMessageW(control, TBM_SETRANGEMIN, FALSE, spec.rangeMin);
        SendMessageW(control, TBM_SETRANGEMAX, FALSE, spec.rangeMax);
        SendMessageW(control, TBM_SETPOS, TRUE, spec.rangeMin);
        break;
    default:
        break;
    }
}

// A drop-down list's window includes its open list: the closed box takes the
// height its font needs, the rest is room for the rows.
int DropDownWindowHeight(HWND control, int boxHeight) {
    // With a 24-pixel box and 16-pixel rows this gives 24 + 12 * 16 + 2 = 218.
    const auto rowHeight = static_cast<int>(SendMessageW(control, CB_GETITEMHEIGHT, 0, 0));
    return boxHeight + kDropDownRows * rowHeight + 2;
}

} // namespace

// Mask bit 1 is Alt, 2 is Ctrl and 4 is Shift; other bits are dropped, so mask 3 gives HOTKEYF_ALT
// | HOTKEYF_CONTROL.
BYTE HotkeyFlagsFromMask(int modifiers) {
    BYTE flags = 0;
    if (modifiers & 1)
        flags |= HOTKEYF_ALT;
    if (modifiers & 2)
        flags |= HOTKEYF_CONTROL;
    if (modifiers & 4)
        flags |= HOTKEYF_SHIFT;
    return flags;
}

// The inverse of HotkeyFlagsFromMask; any other flag bits, HOTKEYF_EXT among them, are left out of
// the mask.
int MaskFromHotkeyFlags(BYTE flags) {
    return ((flags & HOTKEYF_ALT) ? 1 : 0) | ((flags & HOTKEYF_CONTROL) ? 2 : 0) |
           ((flags & HOTKEYF_SHIFT) ? 4 : 0);
}

// MulDiv rounds the result, so 100 pixels become 150 at 144 DPI and 125 at 120 DPI.
int ScaleToDpi(int pixels96, int dpi) {
    return MulDiv(pixels96, dpi, kDefaultDpi);
}

int SystemDpi() {
    WindowDc screen(nullptr);
    // Reads the screen's horizontal pixels per inch; a missing screen DC or a zero reading falls
    // back to 96.
    const int dpi = screen.get() != nullptr ? GetDeviceCaps(screen.get(), LOGPIXELSX) : kDefaultDpi;
    return dpi > 0 ? dpi : kDefaultDpi;
}

HWND CreateNativeControl(HWND window, const ui::ControlSpec& spec, DWORD extraStyle) {
    const NativeClass native = ClassOf(spec);
    DWORD style = WS_CHILD | native.style | extraStyle;
    if (!spec.enabled)
        style |= WS_DISABLED;
    // The control's id travels in the hMenu argument, as Windows expects for child windows; the
    // temporary text lives until the call returns.
    HWND control = CreateWindowExW(native.exStyle, native.name, InitialText(spec).c_str(), style, 0, 0, 0, 0,
                                   window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(spec.id)),
                                   GetModuleHandleW(nullptr), nullptr);
    // Initial state is applied only to a control that was created; on failure nullptr goes back to
    // the caller.
    if (control != nullptr)
        SetInitialState(control, spec);
    return control;
}

// Lies under the controls of its pages, so it must not paint over them.
HWND CreateTabControl(HWND window, int id, const std::vector<std::string>& pages) {
    HWND tabs = CreateWindowExW(0, WC_TABCONTROLW, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_TABSTOP,
                                0, 0, 0, 0, window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                GetModuleHandleW(nullptr), nullptr);
    if (tabs == nullptr)
        return nullptr;
    // Each page is inserted at its own index, so page i of the vector is tab i; the caption buffer
    // outlives the message that copies it.
    for (std::size_t page = 0; page < pages.size(); ++page) {
        std::wstring caption = WideFromGbk(pages[page]);
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = caption.data();
        SendMessageW(tabs, TCM_INSERTITEMW, page, reinterpret_cast<LPARAM>(&item));
    }
    return tabs;
}

void SetTabCaption(HWND tabs, int page, const std::string& caption) {
    std::wstring text = WideFromGbk(caption);
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = text.data();
    SendMessageW(tabs, TCM_SETITEMW, static_cast<WPARAM>(page), reinterpret_cast<LPARAM>(&item));
}

// The font first: a drop-down list's height depends on it.
void PlaceNativeControl(HWND control, const ui::ControlSpec& spec, int dpi, HFONT font) {
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    int height = ScaleToDpi(spec.rect.height, dpi);
    if (spec.kind == ui::ControlKind::DropDown)
        height = DropDownWindowHeight(control, height);
    SetWindowPos(control, nullptr, ScaleToDpi(spec.rect.x, dpi), ScaleToDpi(spec.rect.y, dpi),
                 ScaleToDpi(spec.rect.width, dpi), height, SWP_NOZORDER | SWP_NOACTIVATE);
    // Only list views and grids take column widths; without given widths the columns are fitted,
    // otherwise each given width is scaled to the DPI.
    if (spec.kind != ui::ControlKind::ListView && spec.kind != ui::ControlKind::Grid)
        return;
    if (spec.columnWidths.empty()) {
        FitListViewColumns(control);
        return;
    }
    for (std::size_t column = 0; column < spec.columnWidths.size(); ++column)
        SendMessageW(control, LVM_SETCOLUMNWIDTH, column, ScaleToDpi(spec.columnWidths[column], dpi));
}

void PlaceTabControl(HWND tabs, const ui::Rect& area, int dpi, HFONT font) {
    SendMessageW(tabs, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    SetWindowPos(tabs, nullptr, ScaleToDpi(area.x, dpi), ScaleToDpi(area.y, dpi), ScaleToDpi(area.width, dpi),
                 ScaleToDpi(area.height, dpi), SWP_NOZORDER | SWP_NOACTIVATE);
}

// The colour is read from a painting of the tab control at the middle of its
// body, which themes fill evenly.
UniqueBrush TabBodyBrush(HWND tabs) {
    RECT area{};
    GetClientRect(tabs, &area);
    RECT body = area;
    SendMessageW(tabs, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&body));
    WindowDc screen(tabs);
    UniqueMemoryDc memory(CreateCompatibleDC(screen.get()));
    // At least one pixel on each side, so a control not yet placed still yields a bitmap.
    UniqueBitmap painting(
        CreateCompatibleBitmap(screen.get(), std::max(area.right, 1L), std::max(area.bottom, 1L)));
    SelectedObject selected(memory.get(), painting.get());
    // The tab control paints its client area into the memory bitmap, whose middle pixel of the
    // body (display area from TCM_ADJUSTRECT) gives the colour.
    SendMessageW(tabs, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(memory.get()), PRF_CLIENT | PRF_ERASEBKGND);
    const COLORREF colour =
        GetPixel(memory.get(), (body.left + body.right) / 2, (body.top + body.bottom) / 2);
    // If the pixel cannot be read, the system's button face colour is used instead.
    return UniqueBrush(CreateSolidBrush(colour != CLR_INVALID ? colour : GetSysColor(COLOR_BTNFACE)));
}

RECT TabBodyArea(HWND tabs) {
    RECT body{};
    GetWindowRect(tabs, &body);
    // The window rectangle is in screen coordinates; mapping both corners to the parent's client
    // area comes before shrinking it to the display area.
    MapWindowPoints(nullptr, GetParent(tabs), reinterpret_cast<POINT*>(&body), 2);
    SendMessageW(tabs, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&body));
    return body;
}

HICON LoadProgramIcon(int side, UINT flags) {
    return static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr),
                                         reinterpret_cast<LPCWSTR>(static_cast<ULONG_PTR>(kProgramIconId)),
                                         IMAGE_ICON, side, side, flags));
}

UniqueIcon ShowProgramIcon(HWND picture) {
    RECT area{};
    GetClientRect(picture, &area);
    // The smaller client side is used, so the square icon fits inside the picture.
    UniqueIcon icon(LoadProgramIcon(std::min(area.right, area.bottom), LR_DEFAULTCOLOR));
    SendMessageW(picture, STM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(icon.get()));
    return icon;
}

// CR and LF are below every GBK trail byte, so the texts are scanned byte by byte.
std::string ScreenLineBreaks(std::string_view text) {
    std::string screen;
    screen.reserve(text.size());
    // A CR is added only before a bare LF, so "a\nb\r\nc" becomes "a\r\nb\r\nc" and existing pairs
    // stay single.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
            screen += '\r';
        screen += text[i];
    }
    return screen;
}

std::string ProgramLineBreaks(std::string_view text) {
    std::string program;
    program.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only a CR followed by LF is dropped; a lone CR is kept, so "a\r\nb\rc" becomes
        // "a\nb\rc".
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n'))
            program += text[i];
    }
    return program;
}

} // namespace kelvane::win32
