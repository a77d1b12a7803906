#include "Desktop.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace kelvane::e2e {

void RunUnix(const std::string& commandLine) {
    std::string command = commandLine;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &info))
        throw std::runtime_error("cannot run " + commandLine);
    // A Unix child is not waitable like a Windows one under Wine; give it
    // the short time these commands take.
    WaitForSingleObject(info.hProcess, 3000);
    Sleep(300);
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
}

namespace {

DWORD OwningProcess(HWND window) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    return process;
}

} // namespace

DWORD ForegroundProcess() {
    return OwningProcess(GetForegroundWindow());
}

// Wine keeps the X window of each top-level window in a window property,
// which any process of the prefix can read. Wine does not always take a focus
// change as activation; then the window gets what a user would give it, a
// click, into the corner of its client area, where no control of the
// program's windows lies.
bool FocusWindow(HWND window) {
    const auto isForeground = [&] { return OwningProcess(GetForegroundWindow()) == OwningProcess(window); };
    const auto xWindow = reinterpret_cast<std::uintptr_t>(GetPropA(window, "__wine_x11_whole_window"));
    for (int attempt = 0; attempt < 3; ++attempt) {
        RunUnix("/usr/bin/xdotool windowfocus --sync " + std::to_string(xWindow));
        if (WaitFor(isForeground, 2000))
            return true;
    }
    std::fputs("focus: Wine ignored the focus change; clicking into the window\n", stderr);
    // Another program's larger window may cover the corner the click aims
    // at: the window is raised first, without being made active.
    SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    RECT client{};
    GetClientRect(window, &client);
    POINT corner{client.right - 3, client.bottom - 3};
    ClientToScreen(window, &corner);
    ClickAt(corner);
    const bool focused = WaitFor(isForeground, 2000);
    if (!focused) {
        char name[256] = {};
        GetClassNameA(GetForegroundWindow(), name, sizeof name);
        std::fprintf(stderr, "focus: still in front: class %s of process %lu; wanted process %lu\n", name,
                     OwningProcess(GetForegroundWindow()), OwningProcess(window));
    }
    return focused;
}

void PressKeys(std::initializer_list<const char*> xdotoolKeys) {
    std::string down, up;
    for (const char* key : xdotoolKeys) {
        down += std::string(" keydown ") + key;
        up = std::string(" keyup ") + key + up;
    }
    // Two runs rather than xdotool's own "sleep", which loses the display.
    RunUnix("/usr/bin/xdotool" + down);
    Sleep(200);
    RunUnix("/usr/bin/xdotool" + up);
}

// Waits out the double-click time after the click, so that two clicks in a
// row stay two clicks, as when a user picks one row and then another.
void ClickAt(POINT screen) {
    // No --sync: it never returns when the pointer is already there.
    RunUnix("/usr/bin/xdotool mousemove " + std::to_string(screen.x) + " " + std::to_string(screen.y) +
            " click 1");
    Sleep(GetDoubleClickTime() + 100);
}

void Screenshot(const std::string& name) {
    const char* folder = std::getenv("KELVANE_SCREENSHOTS");
    if (folder == nullptr)
        return;
    Sleep(500); // let the windows finish painting
    // Wine hands the words to the Unix program as they are, without a shell:
    // no quotes around the path, which has no blanks.
    RunUnix(std::string("/usr/bin/import -window root ") + folder + "/" + name + ".png");
}

} // namespace kelvane::e2e
