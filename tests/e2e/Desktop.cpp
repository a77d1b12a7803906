#include "Desktop.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace kelvane::e2e {

void StartUnix(const std::string& commandLine) {
    std::string command = commandLine;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &info))
        throw std::runtime_error("cannot run " + commandLine);
    if (info.hThread != nullptr)
        CloseHandle(info.hThread);
    if (info.hProcess != nullptr)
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
        StartUnix("/usr/bin/xdotool windowfocus --sync " + std::to_string(xWindow));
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
    const bool focused = WaitFor(isForeground);
    if (!focused) {
        char name[256] = {};
        GetClassNameA(GetForegroundWindow(), name, sizeof name);
        std::fprintf(stderr, "focus: still in front: class %s of process %lu; wanted process %lu\n", name,
                     OwningProcess(GetForegroundWindow()), OwningProcess(window));
    }
    return focused;
}

namespace {

// The virtual-key code of an xdotool key name of the tests: a modifier, a
// function key, Tab, Return or a letter.
int VirtualKey(const std::string& key) {
    if (key == "shift")
        return VK_SHIFT;
    if (key == "ctrl")
        return VK_CONTROL;
    if (key == "alt")
        return VK_MENU;
    if (key == "Tab")
        return VK_TAB;
    if (key == "Return")
        return VK_RETURN;
    if (key.size() > 1 && key[0] == 'F')
        return VK_F1 + std::stoi(key.substr(1)) - 1;
    if (key.size() == 1 && std::isalnum(static_cast<unsigned char>(key[0])))
        return std::toupper(static_cast<unsigned char>(key[0]));
    throw std::invalid_argument("no virtual key for " + key);
}

// Wine keeps the keys' state for the whole desktop, so the state this
// process reads is the one the trainers' polls read.
bool AllKeys(const std::vector<std::string>& keys, bool down) {
    return std::all_of(keys.begin(), keys.end(), [&](const std::string& key) {
        return (GetAsyncKeyState(VirtualKey(key)) < 0) == down;
    });
}

} // namespace

// Each direction is one xdotool run (its own "sleep" loses the display); the
// next step waits until Wine has taken the keys.
KeysHeld::KeysHeld(std::initializer_list<const char*> xdotoolKeys)
    : keys_(xdotoolKeys.begin(), xdotoolKeys.end()) {
    std::string down;
    for (const std::string& key : keys_)
        down += " keydown " + key;
    StartUnix("/usr/bin/xdotool" + down);
    if (!WaitFor([&] { return AllKeys(keys_, true); }))
        std::fprintf(stderr, "keys: Wine never took%s\n", down.c_str());
}

KeysHeld::~KeysHeld() {
    std::string up;
    for (auto key = keys_.rbegin(); key != keys_.rend(); ++key)
        up += " keyup " + *key;
    StartUnix("/usr/bin/xdotool" + up);
    if (!WaitFor([&] { return AllKeys(keys_, false); }))
        std::fprintf(stderr, "keys: Wine never took%s\n", up.c_str());
}

void PressKeys(std::initializer_list<const char*> xdotoolKeys) {
    KeysHeld held(xdotoolKeys);
}

// Waits for the pointer to arrive (the click follows it in the same xdotool
// run), then waits out the double-click time, so that two clicks in a row
// stay two clicks, as when a user picks one row and then another.
void ClickAt(POINT screen) {
    // No --sync: it never returns when the pointer is already there.
    StartUnix("/usr/bin/xdotool mousemove " + std::to_string(screen.x) + " " + std::to_string(screen.y) +
              " click 1");
    WaitFor([&] {
        POINT now{};
        return GetCursorPos(&now) && now.x == screen.x && now.y == screen.y;
    });
    Sleep(GetDoubleClickTime() + 100);
}

void DoubleClickAt(POINT screen) {
    StartUnix("/usr/bin/xdotool mousemove " + std::to_string(screen.x) + " " + std::to_string(screen.y) +
              " click --repeat 2 --delay 60 1");
    WaitFor([&] {
        POINT now{};
        return GetCursorPos(&now) && now.x == screen.x && now.y == screen.y;
    });
    Sleep(GetDoubleClickTime() + 100);
}

void TypeText(const std::string& text) {
    StartUnix("/usr/bin/xdotool type --delay 50 " + text);
}

void Screenshot(const std::string& name) {
    const char* folder = std::getenv("KELVANE_SCREENSHOTS");
    if (folder == nullptr)
        return;
    // No window tells another process when it has finished painting; this
    // pause is for the picture only and checks nothing.
    Sleep(500);
    // Wine hands the words to the Unix program as they are, without a shell:
    // no quotes around the path, which has no blanks. import writes the
    // file once it has the picture, so the scene may change after that.
    const std::string path = std::string(folder) + "/" + name + ".png";
    std::string windowsPath = "Z:" + path; // Wine's drive for the Unix root
    std::replace(windowsPath.begin(), windowsPath.end(), '/', '\\');
    DeleteFileA(windowsPath.c_str());
    StartUnix("/usr/bin/import -window root " + path);
    WaitFor([&] { return GetFileAttributesA(windowsPath.c_str()) != INVALID_FILE_ATTRIBUTES; });
}

} // namespace kelvane::e2e
