#pragma once

// The cheats of a trainer window: each is switched by a click on its control
// or by its global hotkey, and a hotkey does exactly what the click does.

#include "input/Hotkeys.h"
#include "ui/Form.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace kelvane {

struct Hotkey {
    int key = 0;       // virtual-key code; 0: none
    int modifiers = 0; // kModShift, kModCtrl, ... of the hotkey table
};

// A cheat whose state is its LockTimer: on exactly while the timer runs. Each
// tick carries the cheat out (tests its condition, writes its values).
struct LockTimerCheat {
    int control = 0; // its check box or button
    int timer = 0;   // the form timer that serves as its LockTimer
    int periodMs = 1000;
    Hotkey hotkey;
    // A cheat that cannot be on together with this one: while it is on, this
    // one's clicks do nothing, and its box is disabled.
    int excludes = 0;
    std::function<void()> tick;
    // When given, the control's caption tells the state as well.
    std::string offCaption;
    std::string onCaption;
    // When given, runs after each switch with the new state: keys a tick
    // holds down are let go when the cheat stops.
    std::function<void(bool on)> switched;
    // A cheat this one gives way to: while that one is on, this one's clicks
    // do nothing. Unlike `excludes` it goes one way, and no control is
    // disabled.
    int refusedWhileOn = 0;
};

// A cheat whose state is its control's caption: off exactly while the
// caption is the off caption; on, the caption is the on caption, or when
// there is none the off caption with one trailing blank.
struct CaptionCheat {
    int control = 0;
    std::string offCaption;
    Hotkey hotkey;
    std::function<bool()> condition; // when given, a click does nothing while it fails
    // The mechanism (a code patch, a LockTimer), asked to switch on or off;
    // answers the state the cheat is in afterwards, which the caption then
    // shows: a patch that cannot be undone stays on.
    std::function<bool(bool on)> apply;
    std::string onCaption;
};

class HotkeyWindow;

enum class HotkeyGate {
    GameInFront,          // registered while the game's window is in front
    OptionAndGameInFront, // the trainer's own hotkey option must be checked too
};

class CheatToggles {
  public:
    // soundAllowed is the trainer's sound gate; empty: sounds always play.
    explicit CheatToggles(ui::Form& form, std::function<bool()> soundAllowed = {});
    ~CheatToggles();
    CheatToggles(const CheatToggles&) = delete;
    CheatToggles& operator=(const CheatToggles&) = delete;

    void Add(const LockTimerCheat& cheat);
    void Add(const CaptionCheat& cheat);
    // A cheat that keeps its state elsewhere (for example in a game value):
    // the action is the whole click. `isOn`, when given, tells its state, so
    // that it can come back with the game.
    void Add(int control, Hotkey hotkey, std::function<void()> action, std::function<bool()> isOn = {});
    // Such a cheat's action tells that it switched, so that the act reads
    // "<name> 开" and is taken back by a click as the other cheats are.
    void Switched(int control, bool on);
    // A hotkey for a control whose click handler lives elsewhere: the
    // hotkey runs `click`, which must do what the click does.
    void AddHotkey(int control, Hotkey hotkey, std::function<void()> click);

    // What a click on the control does.
    void Click(int control);
    // A cheat that is on switched off as its click does, because its game
    // has gone: it stays kept, to come back with the game.
    void SwitchOffWithItsGame(int control);
    bool IsOn(int control) const;
    // Whether the toggles can tell the cheat's state: only such a cheat comes back.
    bool HasState(int control) const;
    // Shows a caption cheat in the state the game is found in, as its
    // switching would, without asking its mechanism or playing a sound.
    void ShowState(int control, bool on);
    // Which cheats' hotkeys to register, by control; empty: all of them.
    using HotkeyChoice = std::function<bool(int control)>;
    // Registers every chosen hotkey in the order the cheats were added; each firing hands the click
    // to the window's thread, where it is dropped if the window has closed.
    void RegisterHotkeys(const HotkeyChoice& chosen = {});
    // The once-a-second rule for the hotkeys. The table is process-wide, so
    // clearing it also clears other trainers' keys, which they register again
    // at their own next tick while their game is in front.
    void ApplyHotkeyGate(HotkeyGate gate, bool optionChecked, bool gameInFront,
                         const HotkeyChoice& chosen = {});
    void PlaySound(bool on) const;

    // ---- the player's own keys ----
    // After every cheat was added: the keys the player chose for this game
    // replace the built-in ones, and a click on `button` opens the window
    // "热键设置" where the player chooses them.
    // `offered` leaves out cheats this window does not show.
    void OfferKeySettings(int button, const std::string& game, const HotkeyChoice& offered = {});
    struct KeyRow {
        int control = 0;
        std::string name; // the caption without its key
        Hotkey defaultKey;
        Hotkey key;
    };
    // Every cheat with a built-in key, in the order added.
    std::vector<KeyRow> KeyRows() const;
    // Gives the cheat the key, its captions naming it, and keeps the choice.
    // Another cheat of this trainer holding the key already: nothing
    // changes, and that cheat's control is the answer; 0 otherwise.
    int ChooseKey(int control, Hotkey key);
    void RestoreDefaultKeys();
    // The help text `help` holds now, followed, while the player's keys
    // differ from the built-in ones it names, by a list of the player's.
    void ShowKeysInHelp(int help);

    // The caption that names the cheat while it is off, with the player's key.
    std::string OffCaption(int control) const;

    // ---- cheats that come back on ----
    // The box "游戏重开后恢复修改", kept with the game's keys: while it is
    // checked, the cheats a click switches on are kept too (a timer cheat or
    // one whose caption tells its state; one-shot buttons never).
    void OfferRestore(int option, const std::string& game);
    // Once per attachment of a verified game, after the trainer read the state
    // the game's code shows: with the box checked, every kept cheat that is
    // off is switched on as a click of its own would, after the tick that
    // calls this, with one sound for them all.
    void RestoreCheats(std::uint32_t attachment);

  private:
    struct Entry {
        Hotkey hotkey;
        Hotkey defaultKey;
        std::function<void()> action;
        std::function<bool()> isOn; // empty: a state the toggles cannot tell
    };
    void ReplayKeptCheats();
    void KeepSwitch(int control, bool on);
    void SwitchRestore();
    void TakePlayerKeys(const std::map<int, Hotkey>& kept);
    void SetKey(int control, Hotkey key);
    void ShowHelpKeys();
    void ReportUnregistered(int control, const Entry& entry);
    void SwitchLockTimer(const LockTimerCheat& cheat);
    void SwitchByCaption(const CaptionCheat& cheat);
    // Names the act that switched a cheat, for the window's journal.
    void NameSwitch(const std::string& caption, int control, bool on);

    ui::Form& form_;
    std::function<bool()> soundAllowed_;
    std::map<int, Entry> entries_;          // by control
    std::vector<int> order_;                // controls in the order added
    std::map<int, LockTimerCheat> locks_;   // by control
    std::map<int, CaptionCheat> captioned_; // by control
    std::string game_;                      // whose keys the player chooses; empty: the built-in keys only
    HotkeyChoice offered_;                  // empty: every cheat with a key
    int help_ = 0;                          // the help text's box; 0: none
    std::string helpText_;                  // as the trainer wrote it
    std::set<int> reportedUnregistered_;    // told once per key
    std::unique_ptr<HotkeyWindow> keysWindow_;
    std::string restoreGame_; // whose cheats come back; empty: none
    int restoreOption_ = 0;   // its box
    std::set<int> kept_; // the cheats to switch on again, by control
    std::uint32_t restoredAttachment_ = 0;
    bool replaying_ = false; // sounds wait for the end of the set
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    mutable bool soundOwed_ = false;
};

} // namespace kelvane
