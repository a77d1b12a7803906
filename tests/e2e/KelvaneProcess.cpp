/*
 * Starts Kelvane.exe as a child process and works its windows from the test process by sending the
 * standard Win32 control messages. Wide turns the GBK texts the tests are written in into the
 * UTF-16 those messages use. List view and tab control queries answer through a pointer, so each
 * allocates a RemoteBuffer in Kelvane's address space, writes the request there, sends the message
 * and reads the answer back. Rectangles are then turned into screen points for clicks. Window
 * lookup walks the top-level windows, keeping only visible ones of the child process whose caption
 * holds a fragment.
 */
#include "KelvaneProcess.h"

#include "Desktop.h"

#include <commctrl.h>
#include <knownfolders.h>
#include <shlobj.h>

#include <cstddef>
#include <cstdint>
#include <stdexcept>

namespace kelvane::e2e {

// Code page 936 is GBK. The first call only measures, the second converts; an empty or
// unconvertible input measures 0 and so gives an empty string.
std::wstring Wide(const std::string& gbk) {
    const int length = MultiByteToWideChar(936, 0, gbk.data(), static_cast<int>(gbk.size()), nullptr, 0);
    std::wstring text(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(936, 0, gbk.data(), static_cast<int>(gbk.size()), text.data(), length);
    return text;
}

// The build puts the tests in tests/e2e and the program in src/app.
std::string KelvaneExePath() {
    char chosen[MAX_PATH] = {};
    // GetEnvironmentVariableA returns 0 when the variable is unset, and the size it would need (at
    // least MAX_PATH) when the value does not fit, so both cases fall back to the build's own
    // path.
    const DWORD length = GetEnvironmentVariableA("KELVANE_EXE", chosen, MAX_PATH);
    if (length > 0 && length < MAX_PATH)
        return chosen;
    return DirectoryOfThisProgram() + "..\\..\\src\\app\\Kelvane.exe";
}

namespace {

std::string Environment(const char* name) {
    char value[256] = {};
    // As in KelvaneExePath: an unset variable or one of 256 or more characters both give an empty
    // string.
    const DWORD length = GetEnvironmentVariableA(name, value, sizeof value);
    return length > 0 && length < sizeof value ? value : "";
}

// Kelvane alone gets the Wine debug channels that KELVANE_TRACE names, so
// that a measuring script can count what it asks of the Wine server; the
// processes started before and after it keep the usual ones.
std::string StartingKelvane(std::string& usualChannels) {
    // Saved before being changed so that the constructor can put it back once Kelvane has started;
    // this runs inside process_'s initializer, so the change is in effect when the child is
    // created.
    usualChannels = Environment("WINEDEBUG");
    const std::string trace = Environment("KELVANE_TRACE");
    // Only a non-empty KELVANE_TRACE replaces the channels; otherwise Kelvane inherits the usual
    // ones.
    if (!trace.empty())
        SetEnvironmentVariableA("WINEDEBUG", trace.c_str());
    return KelvaneExePath();
}

} // namespace

// usualChannels_ is declared before process_, so it is already constructed when StartingKelvane
// assigns it here; with the order swapped, its later construction would lose the saved value.
KelvaneProcess::KelvaneProcess() : process_(StartingKelvane(usualChannels_), "") {
    // A null value removes the variable again; an empty saved value stands for both "unset" and
    // "too long", and both end as unset.
    SetEnvironmentVariableA("WINEDEBUG", usualChannels_.empty() ? nullptr : usualChannels_.c_str());
}

namespace {

struct CaptionSearch {
    DWORD processId;
    std::wstring fragment;
    HWND found;
};

// EnumWindows callback: returning TRUE goes on to the next window, FALSE stops at the first match.
// Captions are read up to 255 characters.
BOOL CALLBACK MatchCaption(HWND window, LPARAM context) {
    auto* search = reinterpret_cast<CaptionSearch*>(context);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != search->processId || !IsWindowVisible(window))
        return TRUE;
    wchar_t caption[256] = {};
    GetWindowTextW(window, caption, 256);
    if (std::wstring(caption).find(search->fragment) == std::wstring::npos)
        return TRUE;
    search->found = window;
    return FALSE;
}

// A buffer in another process, for the control messages that answer
// through a pointer.
class RemoteBuffer {
  public:
    // Committed read-write memory in the other process; a failed allocation throws, so no message
    // is ever sent with a null pointer.
    RemoteBuffer(HANDLE process, SIZE_T size)
        : process_(process), address_(VirtualAllocEx(process, nullptr, size, MEM_COMMIT, PAGE_READWRITE)) {
        if (address_ == nullptr)
            throw std::runtime_error("cannot allocate in Kelvane");
    }
    ~RemoteBuffer() { VirtualFreeEx(process_, address_, 0, MEM_RELEASE); }
    // Not copyable, so the block is released exactly once, by the destructor.
    RemoteBuffer(const RemoteBuffer&) = delete;
    RemoteBuffer& operator=(const RemoteBuffer&) = delete;
    LPARAM pointer() const { return reinterpret_cast<LPARAM>(address_); }
    template <typename T> void Write(const T& value) {
        WriteProcessMemory(process_, address_, &value, sizeof value, nullptr);
    }
    template <typename T> T Read() const {
        // A failed read leaves the value-initialized T; Write likewise ignores failure.
        T value{};
        ReadProcessMemory(process_, address_, &value, sizeof value, nullptr);
        return value;
    }

  private:
    HANDLE process_;
    void* address_;
};

// The rectangle is in the control's client coordinates; the click helpers need screen ones.
POINT CenterOnScreen(HWND control, RECT rect) {
    POINT center{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    ClientToScreen(control, &center);
    return center;
}

} // namespace

HWND KelvaneProcess::FindWindowWithCaption(const std::string& fragment) const {
    CaptionSearch search{process_.id(), Wide(fragment), nullptr};
    EnumWindows(MatchCaption, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND KelvaneProcess::WaitForWindow(const std::string& fragment, DWORD milliseconds) const {
    HWND found = nullptr;
    // Stops as soon as a window is found; when WaitFor gives up, found is still nullptr.
    WaitFor([&] { return (found = FindWindowWithCaption(fragment)) != nullptr; }, milliseconds);
    return found;
}

// WM_GETTEXT rather than GetWindowText: across processes the latter gives
// an edit box's first text, not what it shows now.
std::wstring ControlText(HWND window, int control) {
    wchar_t text[1024] = {};
    // Texts longer than 1023 characters come back cut short.
    SendMessageW(GetDlgItem(window, control), WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text));
    return text;
}

void SetControlText(HWND window, int control, const std::string& gbk) {
    // The temporary wide string lives until SendMessageW returns, as it belongs to the same full
    // expression.
    SendMessageW(GetDlgItem(window, control), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(Wide(gbk).c_str()));
}

void Click(HWND window, int control) {
    SendMessageW(GetDlgItem(window, control), BM_CLICK, 0, 0);
}

void PostClick(HWND window, int control) {
    PostMessageW(GetDlgItem(window, control), BM_CLICK, 0, 0);
}

bool IsChecked(HWND window, int control) {
    return SendMessageW(GetDlgItem(window, control), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void SelectEntry(HWND window, int control, int index) {
    HWND list = GetDlgItem(window, control);
    // CB_SETCURSEL does not notify the parent, so the CBN_SELCHANGE a user's choice would bring is
    // sent by hand.
    SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    SendMessageW(window, WM_COMMAND, MAKEWPARAM(control, CBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
}

POINT ListRowCenter(HANDLE owner, HWND window, int control, int row) {
    HWND list = GetDlgItem(window, control);
    SendMessageW(list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(row), FALSE);
    RemoteBuffer buffer(owner, sizeof(RECT));
    RECT bounds{};
    // LVM_GETITEMRECT reads which rectangle to give from left, so the request must be in the
    // remote buffer before the message.
    bounds.left = LVIR_LABEL;
    buffer.Write(bounds);
    SendMessageW(list, LVM_GETITEMRECT, static_cast<WPARAM>(row), buffer.pointer());
    return CenterOnScreen(list, buffer.Read<RECT>());
}

POINT GridCellCenter(HANDLE owner, HWND window, int control, int row, int column) {
    HWND grid = GetDlgItem(window, control);
    SendMessageW(grid, LVM_ENSUREVISIBLE, static_cast<WPARAM>(row), FALSE);
    RemoteBuffer buffer(owner, sizeof(RECT));
    RECT bounds{};
    // For LVM_GETSUBITEMRECT, top carries the column and left the kind of rectangle.
    bounds.top = column;
    bounds.left = LVIR_BOUNDS;
    buffer.Write(bounds);
    SendMessageW(grid, LVM_GETSUBITEMRECT, static_cast<WPARAM>(row), buffer.pointer());
    RECT cell = buffer.Read<RECT>();
    // The first column's bounds are the whole row's: its own ends where the
    // second begins.
    if (column == 0) {
        bounds.top = 1;
        buffer.Write(bounds);
        SendMessageW(grid, LVM_GETSUBITEMRECT, static_cast<WPARAM>(row), buffer.pointer());
        // For example, a row spanning x 0 to 300 whose second column starts at 120 gives the first
        // cell 0 to 120, centred at 60.
        cell.right = buffer.Read<RECT>().left;
    }
    return CenterOnScreen(grid, cell);
}

int ListRowCount(HWND window, int control) {
    // The count comes back as the result, so no remote buffer is needed.
    return static_cast<int>(SendMessageW(GetDlgItem(window, control), LVM_GETITEMCOUNT, 0, 0));
}

std::wstring ListRowText(HANDLE owner, HWND window, int control, int row) {
    return ListCellText(owner, window, control, row, 0);
}

std::wstring ListCellText(HANDLE owner, HWND window, int control, int row, int column) {
    // Item and text buffer share one remote block, so pszText can point into Kelvane's memory: the
    // remote base plus the offset of text.
    struct ItemText {
        LVITEMW item;
        wchar_t text[256];
    };
    RemoteBuffer buffer(owner, sizeof(ItemText));
    ItemText request{};
    request.item.iSubItem = column;
    request.item.cchTextMax = 256;
    request.item.pszText =
        reinterpret_cast<wchar_t*>(static_cast<std::uintptr_t>(buffer.pointer()) + offsetof(ItemText, text));
    buffer.Write(request);
    SendMessageW(GetDlgItem(window, control), LVM_GETITEMTEXTW, static_cast<WPARAM>(row), buffer.pointer());
    // Reads the whole block back; the control wrote at most 255 characters and a terminator into
    // text.
    return buffer.Read<ItemText>().text;
}

POINT ControlCenter(HWND window, int control) {
    HWND child = GetDlgItem(window, control);
    RECT bounds{};
    GetClientRect(child, &bounds);
    return CenterOnScreen(child, bounds);
}

HWND FocusedControl(HWND window) {
    GUITHREADINFO info{};
    // GetGUIThreadInfo requires cbSize; on failure hwndFocus stays null.
    info.cbSize = sizeof info;
    GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info);
    return info.hwndFocus;
}

POINT TabCenter(HANDLE owner, HWND window, int tab) {
    // The window's first tab control child.
    HWND tabs = FindWindowExW(window, nullptr, WC_TABCONTROLW, nullptr);
    RemoteBuffer buffer(owner, sizeof(RECT));
    SendMessageW(tabs, TCM_GETITEMRECT, static_cast<WPARAM>(tab), buffer.pointer());
    return CenterOnScreen(tabs, buffer.Read<RECT>());
}

void RemoveProfileFile(const std::wstring& name) {
    PWSTR roaming = nullptr;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &roaming)))
        DeleteFileW((std::wstring(roaming) + L"\\Kelvane\\" + name).c_str());
    // Freed whether or not the lookup succeeded; freeing null does nothing.
    CoTaskMemFree(roaming);
}

} // namespace kelvane::e2e
