#pragma once

// The cheats of a trainer window: each is switched by a click on its control
// or by its global hotkey, and a hotkey does exactly what the click does.

#include "input/Hotkeys.h"
#include "ui/Form.h"

#include <functional>
#include <map>
#include <vector>

namespace kelvane {

struct Hotkey {
    int key = 0;       // virtual-key code; 0: none
    int modifiers = 0; // kModShift, kModCtrl, ... of the hotkey table
};

// A cheat whose state is its LockTimer: on exactly while the timer runs. Each
// tick carries the cheat out (tests its condition, writes its values).
struct LockTimerCheat {
    int control = 0; // its check box
    int timer = 0;   // the form timer that serves as its LockTimer
    int periodMs = 1000;
    Hotkey hotkey;
    // A cheat that cannot be on together with this one: while it is on, this
    // one's clicks do nothing, and its box is disabled.
    int excludes = 0;
    std::function<void()> tick;
};

class CheatToggles {
  public:
    // soundAllowed is the trainer's sound gate; empty: sounds always play.
    explicit CheatToggles(ui::Form& form, std::function<bool()> soundAllowed = {});

    void Add(const LockTimerCheat& cheat);
    // A cheat that keeps its state elsewhere (for example in a game value):
    // the action is the whole click.
    void Add(int control, Hotkey hotkey, std::function<void()> action);

    // What a click on the control does.
    void Click(int control);
    bool IsOn(int control) const;
    // Registers every cheat's hotkey; each firing hands the click to the
    // window's thread, where it is dropped if the window has closed.
    void RegisterHotkeys();
    void PlaySound(bool on) const;

  private:
    struct Entry {
        Hotkey hotkey;
        std::function<void()> action;
    };
    void SwitchLockTimer(const LockTimerCheat& cheat);

    ui::Form& form_;
    std::function<bool()> soundAllowed_;
    std::map<int, Entry> entries_;         // by control
    std::map<int, LockTimerCheat> locks_; // by control
};

} // namespace kelvane
