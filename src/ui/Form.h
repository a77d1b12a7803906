#pragma once

// Windows described as data, and the one interface through which the program
// works their controls. Two realizations build a form from a WindowSpec: the
// Win32 builder (system/win32) makes native controls, the in-memory form
// (system/sim) lets native tests type, click and read. Trainer code never sees
// a native window handle.
//
// Texts are GBK bytes throughout, in simplified characters; the Win32
// builder shows them in the interface script (ScreenScript.h), converts them
// to UTF-16 with code page 936 for the screen, and converts back what the
// user typed. A text the user did not change reads back as the program set it.
//
// Event order follows Win32: setting an edit box's text (SetText) fires its
// change handler as EN_CHANGE does; selecting programmatically (SetSelection,
// SelectRow, SetChecked) fires nothing; clicks, user selections and mouse
// releases fire only when the user acts.

#include "base/Types.h"
#include "ui/ScreenScript.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kelvane::ui {

enum class ControlKind {
    Button,
    CheckBox, // not automatic: a click fires the handler, which sets the mark
    Radio,
    Edit,
    DropDown, // drop-down list without free text
    ListView, // one-column list with multiple selection
    Grid,     // list with columns whose cells can be edited
    Slider,
    GroupBox,
    Label,
    Picture,
    HotkeyBox, // the system's hotkey control: the user presses a key combination into it
};

// Client-area pixels at 96 DPI.
struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

struct ControlSpec {
    int id = 0;
    ControlKind kind = ControlKind::Label;
    std::string caption;
    Rect rect;
    int tab = -1; // page of the window's tab control, -1 for the window itself
    bool checked = false;
    bool enabled = true;
    bool pushLike = false;            // CheckBox: drawn as a push button, pressed while checked
    bool enterMovesDown = false;      // Grid: Enter ends a cell's edit and opens the cell below
    bool multiline = false;           // Edit: a multi-line box with scroll bars
    bool readOnly = false;            // Edit
    std::vector<std::string> columns; // ListView, Grid: column captions (one column when empty)
    std::vector<int> columnWidths;    // ListView, Grid: pixels a column; none: the width shared evenly
    int rangeMin = 0;                 // Slider
    int rangeMax = 100;               // Slider
};

// A multi-line box of text that the user reads but cannot change: help
// texts, walkthroughs, release notes.
inline ControlSpec ReadOnlyTextBox(int id, Rect rect, int tab) {
    ControlSpec box{id, ControlKind::Edit, "", rect, tab};
    box.multiline = box.readOnly = true;
    return box;
}

struct WindowSpec {
    std::string caption;
    int width = 600; // client area
    int height = 450;
    std::vector<std::string> tabs; // captions of the tab control's pages; none: no tab control
    Rect tabArea;                  // where the tab control sits
    std::vector<ControlSpec> controls;
};

// A key combination as a hotkey box holds it: a virtual-key code (0: none)
// and the modifiers in the hotkey table's mask (Alt 1, Ctrl 2, Shift 4,
// Windows 8).
struct KeyChord {
    int key = 0;
    int modifiers = 0;
    bool operator==(const KeyChord&) const = default;
};

using Handler = std::function<void()>;
using CellHandler = std::function<void(int row, int column)>;
using FormId = std::uint32_t;

// What set a handler going: the player at a control, a hotkey standing in
// for a click, or one of the window's timers.
enum class ActKind { Click, Change, Select, MouseUp, CellEdit, CurrentCell, FocusLost, TabChange, Hotkey, Tick };
struct Act {
    ActKind kind = ActKind::Click;
    int control = 0; // the timer for a tick; 0 for a change of tab
    int row = -1;    // grids
    int column = -1;
};

// Sees every handler of a form run: the window that owns the form makes each
// of the player's acts one operation on the game, and keeps timer ticks out.
class ActObserver {
  public:
    virtual void Around(const Act& act, const Handler& run) = 0;
    // The running handler's own words for what it did; `takeBack`, when
    // given, is how to take it back (a cheat is switched off by its click).
    virtual void Name(const std::string& name, Handler takeBack) = 0;

  protected:
    ~ActObserver() = default;
};

// A message loop that runs inside a handler (a message box, a file dialog,
// a wait that keeps the window answering): what it hands to a form's
// handlers arrived from outside the handler that opened it, a player's act
// of its own, not something that handler set off. Each realization marks
// its loops with one of these while they run.
inline int& NestedLoopDepth() {
    static int depth = 0;
    return depth;
}
class NestedLoop {
  public:
    NestedLoop() { ++NestedLoopDepth(); }
    ~NestedLoop() { --NestedLoopDepth(); }
    NestedLoop(const NestedLoop&) = delete;
    NestedLoop& operator=(const NestedLoop&) = delete;
};

// A colour as Win32 keeps it (COLORREF): 0x00BBGGRR.
using Colour = std::uint32_t;

class Form {
  public:
    virtual ~Form() = default;

    virtual FormId id() const = 0;

    // ---- the window ----
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual bool IsVisible() const = 0;
    virtual void BringToFront() = 0;
    // Destroys the window and its timers; no handler fires afterwards.
    virtual void Destroy() = 0;

    // ---- controls ----
    // Caption of a button, check box, label or group; text of an edit box
    // (setting it fires its change handler); a drop-down list reads as its
    // selected entry.
    virtual void SetText(int control, const std::string& text) = 0;
    virtual std::string Text(int control) const = 0;
    virtual void SetChecked(int control, bool checked) = 0;
    virtual bool Checked(int control) const = 0;
    virtual void SetEnabled(int control, bool enabled) = 0;
    virtual bool Enabled(int control) const = 0;
    // Every control starts visible. One the program hides stays hidden, also
    // when its tab page comes up again, and the user cannot reach it; a
    // visible control shows while its page is the current one. Visible tells
    // the program's choice, whichever page is current.
    virtual void SetVisible(int control, bool visible) = 0;
    virtual bool Visible(int control) const = 0;
    // A label or an edit box painted in colours of the program's choosing
    // instead of the system's: a status that shows at a glance.
    virtual void SetColours(int control, Colour background, Colour text) = 0;

    // Drop-down lists: entries and selection (-1: none).
    virtual void SetItems(int control, const std::vector<std::string>& items) = 0;
    virtual int ItemCount(int control) const = 0;
    virtual void SetSelection(int control, int index) = 0;
    virtual int Selection(int control) const = 0;

    // List views and grids: rows (cells by column for grids).
    virtual void ClearRows(int control) = 0;
    virtual void AddRow(int control, const std::vector<std::string>& cells) = 0;
    virtual void SetCell(int control, int row, int column, const std::string& text) = 0;
    virtual std::string Cell(int control, int row, int column) const = 0;
    virtual int RowCount(int control) const = 0;
    virtual std::vector<int> SelectedRows(int control) const = 0; // ascending
    virtual void SelectRow(int control, int row, bool selected) = 0;
    virtual void ScrollToRow(int control, int row) = 0;
    // Grids and list views with columns: a column's caption.
    virtual void SetColumnCaption(int control, int column, const std::string& caption) = 0;
    virtual std::string ColumnCaption(int control, int column) const = 0;

    // Sliders.
    virtual void SetPosition(int control, int position) = 0;
    virtual int Position(int control) const = 0;

    // Hotkey boxes; setting one fires nothing, the user's key fires its
    // change handler.
    virtual void SetChord(int control, KeyChord chord) = 0;
    virtual KeyChord Chord(int control) const = 0;

    // The tab control's page.
    virtual int CurrentTab() const = 0;

    // The control that has the keyboard focus, 0 when none of the form's
    // controls has it (another window, the tab control).
    virtual int FocusedControl() const = 0;

    // ---- timers: a period of 0 stops the timer; the period is readable ----
    virtual void SetTimer(int timer, int periodMs) = 0;
    virtual int TimerPeriod(int timer) const = 0;

    // ---- notices and sounds ----
    // A modal message box with an OK button.
    virtual void ShowMessage(const std::string& text, const std::string& title) = 0;
    // A modal message box with OK and Cancel; true when the user chose OK.
    virtual bool AskOkCancel(const std::string& text, const std::string& title) = 0;
    // Plays an in-memory RIFF WAVE without waiting for it.
    virtual void PlaySound(const Bytes& wave) = 0;
    // The system's modal Open and Save dialogs for a text file the player
    // chooses: they start in the player's Documents folder with the name
    // given (GBK) and offer "*.txt" first and every file second. The chosen
    // file's full path in GBK, or nothing when the player cancelled or the
    // path has a character GBK cannot hold (no file of it could be named).
    virtual std::optional<std::string> AskFileToOpen(const std::string& suggestedName) = 0;
    virtual std::optional<std::string> AskFileToSave(const std::string& suggestedName) = 0;

    // ---- events ----
    virtual void OnClick(int control, Handler handler) = 0;   // button, check box, radio
    virtual void OnChange(int control, Handler handler) = 0;  // edit text, slider position, hotkey box
    virtual void OnSelect(int control, Handler handler) = 0;  // drop-down list, by the user
    virtual void OnMouseUp(int control, Handler handler) = 0; // list view, mouse released in it
    virtual void OnCellEdit(int control, std::function<void(int row, int column)> handler) = 0; // grid
    // Grid: the user made another cell current, by clicking it or by moving
    // the focus to another row with the keys. Emptying the grid leaves no
    // cell current; the program's own selections make none current.
    virtual void OnCurrentCell(int control, std::function<void(int row, int column)> handler) = 0;
    virtual void OnTabChange(Handler handler) = 0;
    virtual void OnTimer(int timer, Handler handler) = 0;
    // An edit box: the keyboard focus left it (the user clicked elsewhere or
    // tabbed on), whether or not its text changed.
    virtual void OnFocusLost(int control, Handler handler) = 0;
    // The user asks to close the window; the handler decides what happens.
    virtual void OnClose(Handler handler) = 0;

    // ---- acts: every handler above but OnClose runs through the observer ----
    void Observe(ActObserver* observer) { observer_ = observer; }
    void RunAct(const Act& act, const Handler& run) const {
        if (observer_ != nullptr)
            observer_->Around(act, run);
        else
            run();
    }
    void NameAct(const std::string& name, Handler takeBack = {}) const {
        if (observer_ != nullptr)
            observer_->Name(name, std::move(takeBack));
    }

  protected:
    // What a realization keeps in place of a handler it is given: the
    // observer is asked when the handler fires, so it may come later.
    Handler Acted(Act act, Handler handler) const {
        if (!handler)
            return handler;
        return [this, act, handler = std::move(handler)] { RunAct(act, handler); };
    }
    CellHandler ActedCell(ActKind kind, int control, CellHandler handler) const {
        if (!handler)
            return handler;
        // The observer may keep the act for later: it holds its own copy of
        // the cell, not a reference to this call's.
        return [this, kind, control, handler = std::move(handler)](int row, int column) {
            RunAct({kind, control, row, column}, [handler, row, column] { handler(row, column); });
        };
    }

  private:
    ActObserver* observer_ = nullptr;
};

// What a refresh shows in a box: set only when it differs, so that a
// refresh that finds nothing new costs the window nothing; and never into
// the box the player is typing in, whose text is the player's until the
// focus leaves it: replaced mid-edit, the next keystroke would write a
// number made of both.
inline void ShowIfChanged(Form& form, int control, const std::string& text) {
    if (form.FocusedControl() != control && form.Text(control) != text)
        form.SetText(control, text);
}

// The same for the row a list shows.
inline void SelectIfChanged(Form& form, int control, int row) {
    if (form.Selection(control) != row)
        form.SetSelection(control, row);
}

// A new top-level window, hidden until shown; with an owner it stays above
// that window and is not listed on its own.
std::unique_ptr<Form> CreateForm(const WindowSpec& spec, const Form* owner);

// Hands work from any thread to the thread of the form's window. Work for a
// form that no longer exists when it arrives is dropped.
void PostToForm(FormId form, std::function<void()> work);

// Ends the program's message loop once the current handler returns.
void QuitApplication();

// The script every form shows its texts in, simplified until switched.
// Switching shows the texts of every open form again at once, message boxes
// from then on, and what the user has typed but not yet finished stays; no
// handler fires.
void SwitchScript(Script script);
Script CurrentScript();

} // namespace kelvane::ui
