#pragma once

// What the end-to-end driver does on the X desktop Wine draws on: real key
// presses and mouse clicks through xdotool, and screenshots.

#include <windows.h>

#include <initializer_list>
#include <string>

namespace kelvane::e2e {

// Runs a Unix command line (Wine starts ELF programs too) and waits for it.
void RunUnix(const std::string& commandLine);

// Gives a window the X keyboard focus, as a click on it would, so that Wine
// makes it (or a window of its program) the foreground window; false if it
// never became so.
bool FocusWindow(HWND window);
// The process owning the foreground window (0 when there is none).
DWORD ForegroundProcess();
// Holds the keys down together for a fifth of a second, long enough for
// several polls of the hotkey table, then lets go in reverse order.
void PressKeys(std::initializer_list<const char*> xdotoolKeys); // for example {"shift", "F1"}
void ClickAt(POINT screen);

// Saves a PNG of the whole screen into the folder KELVANE_SCREENSHOTS names.
void Screenshot(const std::string& name);

// Waits up to the given time for the condition, checking every 50 ms.
template <typename Condition> bool WaitFor(Condition condition, DWORD milliseconds) {
    for (DWORD waited = 0;; waited += 50) {
        if (condition())
            return true;
        if (waited >= milliseconds)
            return false;
        Sleep(50);
    }
}

} // namespace kelvane::e2e
