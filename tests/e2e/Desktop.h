#pragma once

// What the end-to-end driver does on the X desktop Wine draws on: real key
// presses and mouse clicks through xdotool, and screenshots.

#include <windows.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

namespace kelvane::e2e {

// Starts a Unix command line (Wine starts ELF programs too). Under Wine its
// end cannot be waited for, so callers wait for what the command does.
void StartUnix(const std::string& commandLine);

// Gives a window the X keyboard focus, as a click on it would, so that Wine
// makes it (or a window of its program) the foreground window; false if it
// never became so.
bool FocusWindow(HWND window);
// The process owning the foreground window (0 when there is none).
DWORD ForegroundProcess();
// Keys held down together from construction until destruction, then let go
// in reverse order, for example {"shift", "F1"}. Each step waits until Wine
// takes every key as down (or up), as the programs' key polls see them.
// A held combination fires a hotkey once however long it is held, so a test
// may hold it until the effect shows, through the trainer's next tick.
class KeysHeld {
  public:
    explicit KeysHeld(std::initializer_list<const char*> xdotoolKeys);
    ~KeysHeld();
    KeysHeld(const KeysHeld&) = delete;
    KeysHeld& operator=(const KeysHeld&) = delete;

  private:
    std::vector<std::string> keys_;
};
// Presses and lets go, for keys that act through window messages (Tab).
void PressKeys(std::initializer_list<const char*> xdotoolKeys);
void ClickAt(POINT screen);
// Two clicks within the double-click time, as a user opens a cell's editor.
void DoubleClickAt(POINT screen);
// Types the text (letters and digits) into the window with the focus.
void TypeText(const std::string& text);

// Saves a PNG of the whole screen into the folder KELVANE_SCREENSHOTS names.
void Screenshot(const std::string& name);

// The period of the trainers' attach and refresh ticks, which register and
// unregister the hotkeys too.
inline constexpr DWORD kTickMs = 1000;
// More than two ticks: how long a check that nothing happens watches.
inline constexpr DWORD kTwoTicksMs = 2 * kTickMs + 500;
// How long a wait for something the program does may take: reached only by
// a real fault, never by a slow but working program on a loaded machine.
inline constexpr DWORD kPatienceMs = 20000;

// Waits up to the given time for the condition, checking every 50 ms; the
// time is taken from the clock, so slow checks do not stretch it.
template <typename Condition> bool WaitFor(Condition condition, DWORD milliseconds = kPatienceMs) {
    const ULONGLONG deadline = GetTickCount64() + milliseconds;
    for (;;) {
        if (condition())
            return true;
        if (GetTickCount64() >= deadline)
            return false;
        Sleep(50);
    }
}

// True when the condition held at every check over the whole time; for a
// check that something does not happen, after a sign that the program is in
// the state where it would do it.
template <typename Condition> bool HoldsFor(Condition condition, DWORD milliseconds) {
    return !WaitFor([&] { return !condition(); }, milliseconds);
}

// Holds the keys until the condition is met (or the time is up). The
// trainers poll the keys every 10 ms and fire a held combination once, then
// not again until a poll has seen it up; a press that follows another of
// the same keys too closely may find it still spent. So a hold that brought
// nothing over two ticks (far longer than a fired key takes to show, and
// long enough for a tick to register the keys) is let go and made again.
template <typename Condition>
bool PressKeysUntil(std::initializer_list<const char*> xdotoolKeys, Condition condition,
                    DWORD milliseconds = kPatienceMs) {
    const ULONGLONG deadline = GetTickCount64() + milliseconds;
    for (;;) {
        const ULONGLONG now = GetTickCount64();
        const DWORD hold =
            static_cast<DWORD>(std::min<ULONGLONG>(kTwoTicksMs, deadline > now ? deadline - now : 0));
        KeysHeld held(xdotoolKeys);
        if (WaitFor(condition, hold))
            return true;
        if (GetTickCount64() >= deadline)
            return false;
    }
}

} // namespace kelvane::e2e
