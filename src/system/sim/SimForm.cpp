/*
 * Builds simulated forms for the native tests, together with the actions a test performs on them
 * as the user. Each SimForm keeps its controls' state in a map by control id, lists itself in a
 * process-wide registry while alive, and runs its timers on the SimClock. The user functions check
 * that a control is reachable, move the focus, change the state, fire the handler and then run
 * posted work, as a message loop would. Texts are stored as program texts: the Shown functions
 * render them in the current interface script, and ProgramText turns typed text back. Notices,
 * sounds and file dialogs are recorded for the test and answered from values it set beforehand.
 */
#include "system/sim/SimForm.h"

#include "system/sim/SimClock.h"

#include <algorithm>
#include <deque>
#include <map>
#include <optional>
#include <stdexcept>

namespace kelvane::sim {

namespace {

struct Control {
    ui::ControlSpec spec;
    std::string text;
    bool checked = false;
    bool enabled = true;
    bool visible = true;
    // The user can see it and act on it.
    bool reachable() const { return enabled && visible; }
    std::vector<std::string> items;
    // -1 means no entry is selected; SetItems and out-of-range selections return it to -1.
    int selection = -1;
    std::vector<std::vector<std::string>> rows;
    // Kept the same length as rows, because AddRow and ClearRows change both together.
    std::vector<bool> selectedRows;
    // -1 until the program scrolls; the value is only recorded, for ScrolledToRow.
    int scrolledTo = -1;
    std::vector<std::string> columns;
    std::optional<CellPosition> editing; // the cell whose editor is open
    std::optional<CellPosition> current;
    int emptied = 0; // times the program emptied its rows: a row number names a row of one filling
    int position = 0;
    ui::KeyChord chord;
    std::optional<ControlColours> colours; // none: the system's
    ui::Handler onClick, onChange, onSelect, onMouseUp, onFocusLost;
    std::function<void(int, int)> onCellEdit, onCurrentCell;
};

struct TimerState {
    int period = 0;
    // 0 while no clock timer runs, since SimClock never hands out key 0.
    ClockTimer clock = 0;
    ui::Handler handler;
};

std::vector<Notice>& TheNotices() {
    static std::vector<Notice> notices;
    return notices;
}

std::vector<PlayedSound>& TheSounds() {
    static std::vector<PlayedSound> sounds;
    return sounds;
}

ui::Script& InterfaceScript() {
    static ui::Script script = ui::Script::Simplified;
    return script;
}

std::string Shown(const std::string& programText) {
    return ui::ScreenText(programText, InterfaceScript());
}

// Work the test wants run while the next notice is open; empty otherwise.
std::function<void()>& WorkDuringNotice() {
    static std::function<void()> work;
    return work;
}

// A message box runs a message loop of its own until it is answered: what
// reaches the program meanwhile runs inside it.
void WhileNoticeOpen() {
    // The work is taken and cleared before it runs, so it runs once and a notice it opens itself
    // does not run it again.
    std::function<void()> work = std::move(WorkDuringNotice());
    WorkDuringNotice() = nullptr;
    if (!work)
        return;
    ui::NestedLoop loop;
    work();
}

// Stays as set for every later question until the test changes it or ResetForms sets it back to
// true.
bool& OkCancelAnswer() {
    static bool ok = true;
    return ok;
}

std::vector<sim::FileDialog>& TheFileDialogs() {
    static std::vector<sim::FileDialog> dialogs;
    return dialogs;
}

std::deque<std::optional<std::string>>& FileDialogAnswers() {
    static std::deque<std::optional<std::string>> answers;
    return answers;
}

// Every dialog is recorded, and each one takes the oldest queued answer; with none left the answer
// is nullopt.
std::optional<std::string> AskFile(ui::FormId form, bool save, const std::string& suggestedName) {
    TheFileDialogs().push_back({form, save, suggestedName});
    if (FileDialogAnswers().empty())
        return std::nullopt;
    std::optional<std::string> answer = std::move(FileDialogAnswers().front());
    FileDialogAnswers().pop_front();
    return answer;
}

class SimForm;
// Raw pointers to live forms in creation order; Destroy removes a form, so no destroyed form stays
// listed.
std::vector<SimForm*>& Registry() {
    static std::vector<SimForm*> forms;
    return forms;
}

// ResetForms does not reset this counter, so ids are never reused within a run and a stale id
// reaches no later form.
ui::FormId& NextFormId() {
    static ui::FormId next = 1;
    return next;
}

class SimForm final : public ui::Form {
  public:
    SimForm(const ui::WindowSpec& spec, const ui::Form* owner)
        : spec_(spec), owner_(owner), id_(NextFormId()++) {
        // A duplicate id in the spec overwrites the earlier control's state.
        for (const ui::ControlSpec& controlSpec : spec.controls) {
            Control& control = controls_[controlSpec.id];
            control.spec = controlSpec;
            control.text = controlSpec.caption;
            control.checked = controlSpec.checked;
            control.enabled = controlSpec.enabled;
            // A slider starts at the bottom of its range.
            control.position = controlSpec.rangeMin;
            control.columns = controlSpec.columns;
        }
        Registry().push_back(this);
    }
    ~SimForm() override { Destroy(); }

    ui::FormId id() const override { return id_; }
    const ui::WindowSpec& spec() const { return spec_; }
    const ui::Form* owner() const { return owner_; }
    bool alive() const { return alive_; }

    // Show only sets a flag and BringToFront does nothing, because the simulation draws nothing.
    void Show() override { visible_ = true; }
    void Hide() override { visible_ = false; }
    // A destroyed form never reads as visible, whatever Show did before.
    bool IsVisible() const override { return visible_ && alive_; }
    void BringToFront() override {}
    // Runs once: a second call, such as from the destructor after an explicit Destroy, returns at
    // once. Stopping the clock timers keeps a tick from reaching a form that is gone.
    void Destroy() override {
        if (!alive_)
            return;
        alive_ = false;
        visible_ = false;
        for (auto& [timer, state] : timers_)
            StopClockTimer(state.clock);
        timers_.clear();
        std::erase(Registry(), this);
    }

    void SetText(int control, const std::string& text) override {
        Control& c = At(control);
        c.text = text;
        // The program's own SetText fires an edit's change handler too, not only the user's
        // typing.
        if (c.spec.kind == ui::ControlKind::Edit)
            Fire(c.onChange);
    }
    // A drop-down list without free text reads as its selected entry, as in Win32.
    std::string Text(int control) const override {
        const Control& c = At(control);
        if (c.spec.kind == ui::ControlKind::DropDown)
            return c.selection < 0 ? std::string() : c.items[static_cast<std::size_t>(c.selection)];
        return c.text;
    }
    void SetChecked(int control, bool checked) override { At(control).checked = checked; }
    bool Checked(int control) const override { return At(control).checked; }
    void SetEnabled(int control, bool enabled) override { At(control).enabled = enabled; }
    bool Enabled(int control) const override { return At(control).enabled; }
    void SetVisible(int control, bool visible) override { At(control).visible = visible; }
    bool Visible(int control) const override { return At(control).visible; }
    void SetColours(int control, ui::Colour background, ui::Colour text) override {
        At(control).colours = ControlColours{background, text};
    }

    void SetItems(int control, const std::vector<std::string>& items) override {
        Control& c = At(control);
        c.items = items;
        // New items drop the selection, because the old index may name another entry.
        c.selection = -1;
    }
    int ItemCount(int control) const override { return static_cast<int>(At(control).items.size()); }
    void SetSelection(int control, int index) override {
        Control& c = At(control);
        // An index out of range clears the selection: with three items, 3 and -5 both give -1.
        c.selection = index >= 0 && index < static_cast<int>(c.items.size()) ? index : -1;
    }
    int Selection(int control) const override { return At(control).selection; }

    void ClearRows(int control) override {
        Control& c = At(control);
        c.rows.clear();
        c.selectedRows.clear();
        c.editing.reset();
        c.current.reset();
        // Counted so that UserEditCell can tell the rows were refilled while it was clicking.
        ++c.emptied;
    }
    void AddRow(int control, const std::vector<std::string>& cells) override {
        Control& c = At(control);
        c.rows.push_back(cells);
        c.selectedRows.push_back(false);
    }
    void SetCell(int control, int row, int column, const std::string& text) override {
        Control& c = At(control);
        if (!ValidRow(c, row) || column < 0)
            return;
        auto& cells = c.rows[static_cast<std::size_t>(row)];
        // A cell beyond the row's end grows the row with empty cells: setting column 3 of a
        // two-cell row adds columns 2 and 3.
        if (cells.size() <= static_cast<std::size_t>(column))
            cells.resize(static_cast<std::size_t>(column) + 1);
        cells[static_cast<std::size_t>(column)] = text;
    }
    std::string Cell(int control, int row, int column) const override {
        const Control& c = At(control);
        if (!ValidRow(c, row) || column < 0)
            return {};
        const auto& cells = c.rows[static_cast<std::size_t>(row)];
        return static_cast<std::size_t>(column) < cells.size() ? cells[static_cast<std::size_t>(column)] : "";
    }
    int RowCount(int control) const override { return static_cast<int>(At(control).rows.size()); }
    // Row numbers come back in ascending order, and the list is empty when no row is selected.
    std::vector<int> SelectedRows(int control) const override {
        const Control& c = At(control);
        std::vector<int> rows;
        for (std::size_t row = 0; row < c.selectedRows.size(); ++row) {
            if (c.selectedRows[row])
                rows.push_back(static_cast<int>(row));
        }
        return rows;
    }
    void SelectRow(int control, int row, bool selected) override {
        Control& c = At(control);
        if (ValidRow(c, row))
            c.selectedRows[static_cast<std::size_t>(row)] = selected;
    }
    void ScrollToRow(int control, int row) override { At(control).scrolledTo = row; }
    void SetColumnCaption(int control, int column, const std::string& caption) override {
        Control& c = At(control);
        if (column >= 0 && static_cast<std::size_t>(column) < c.columns.size())
            c.columns[static_cast<std::size_t>(column)] = caption;
    }
    std::string ColumnCaption(int control, int column) const override {
        const Control& c = At(control);
        if (column < 0 || static_cast<std::size_t>(column) >= c.columns.size())
            return {};
        return c.columns[static_cast<std::size_t>(column)];
    }

    void SetPosition(int control, int position) override {
        Control& c = At(control);
        // Worked example: with a range of 0 to 100, 150 gives 100 and -5 gives 0.
        c.position = std::clamp(position, c.spec.rangeMin, c.spec.rangeMax);
    }
    int Position(int control) const override { return At(control).position; }

    void SetChord(int control, ui::KeyChord chord) override { At(control).chord = chord; }
    ui::KeyChord Chord(int control) const override { return At(control).chord; }

    int CurrentTab() const override { return tab_; }
    int FocusedControl() const override { return focused_; }
    // The user's click or keys put the focus on a control (0: off the controls).
    void Focus(int control) { focused_ = control; }

    void SetTimer(int timer, int periodMs) override {
        if (!alive_)
            return;
        TimerState& state = timers_[timer];
        // A period of 0 or less stops the timer but keeps its handler, so a later SetTimer resumes
        // with that handler.
        if (periodMs <= 0) {
            StopClockTimer(state.clock);
            state.clock = 0;
            state.period = 0;
            return;
        }
        state.period = periodMs;
        // An existing timer keeps its clock key; only its due time counts again from now.
        if (state.clock != 0) {
            RestartClockTimer(state.clock, periodMs);
            return;
        }
        // The tick looks the handler up each time it fires, so an OnTimer that comes after
        // SetTimer is still heard.
        state.clock = StartClockTimer(periodMs, [this, timer] {
            auto found = timers_.find(timer);
            if (found != timers_.end())
                Fire(found->second.handler);
        });
    }
    int TimerPeriod(int timer) const override {
        auto found = timers_.find(timer);
        return found == timers_.end() ? 0 : found->second.period;
    }

    void ShowMessage(const std::string& text, const std::string& title) override {
        // Recorded with both the program texts and the texts as the screen shows them in the
        // current script.
        TheNotices().push_back({id_, text, title, false, Shown(text), Shown(title)});
        WhileNoticeOpen();
    }
    bool AskOkCancel(const std::string& text, const std::string& title) override {
        TheNotices().push_back({id_, text, title, true, Shown(text), Shown(title)});
        WhileNoticeOpen();
        return OkCancelAnswer();
    }
    void PlaySound(const Bytes& wave) override { TheSounds().push_back({id_, wave}); }
    std::optional<std::string> AskFileToOpen(const std::string& suggestedName) override {
        return AskFile(id_, false, suggestedName);
    }
    std::optional<std::string> AskFileToSave(const std::string& suggestedName) override {
        return AskFile(id_, true, suggestedName);
    }

    void OnClick(int control, ui::Handler handler) override {
        At(control).onClick = Acted({ui::ActKind::Click, control}, std::move(handler));
    }
    void OnChange(int control, ui::Handler handler) override {
        At(control).onChange = Acted({ui::ActKind::Change, control}, std::move(handler));
    }
    void OnFocusLost(int control, ui::Handler handler) override {
        At(control).onFocusLost = Acted({ui::ActKind::FocusLost, control}, std::move(handler));
    }
    void OnSelect(int control, ui::Handler handler) override {
        At(control).onSelect = Acted({ui::ActKind::Select, control}, std::move(handler));
    }
    void OnMouseUp(int control, ui::Handler handler) override {
        At(control).onMouseUp = Acted({ui::ActKind::MouseUp, control}, std::move(handler));
    }
    void OnCellEdit(int control, std::function<void(int, int)> handler) override {
        At(control).onCellEdit = ActedCell(ui::ActKind::CellEdit, control, std::move(handler));
    }
    void OnCurrentCell(int control, std::function<void(int, int)> handler) override {
        At(control).onCurrentCell = ActedCell(ui::ActKind::CurrentCell, control, std::move(handler));
    }
    void OnTabChange(ui::Handler handler) override {
        onTabChange_ = Acted({ui::ActKind::TabChange, 0}, std::move(handler));
    }
    void OnTimer(int timer, ui::Handler handler) override {
        timers_[timer].handler = Acted({ui::ActKind::Tick, timer}, std::move(handler));
    }
    void OnClose(ui::Handler handler) override { onClose_ = std::move(handler); }

    // ---- the user's side ----
    Control& At(int control) {
        auto found = controls_.find(control);
        // An unknown control id is a mistake in the test or the program, and it throws with the
        // form's caption in the message.
        if (found == controls_.end())
            throw std::logic_error("no control " + std::to_string(control) + " in " + spec_.caption);
        return found->second;
    }
    // The non-const lookup changes nothing, so the const one reuses it.
    const Control& At(int control) const { return const_cast<SimForm*>(this)->At(control); }

    // Nothing runs once the form is destroyed or when no handler was set.
    void Fire(const ui::Handler& handler) {
        if (alive_ && handler) {
            ui::Handler copy = handler; // the handler may replace itself or destroy the form
            copy();
        }
    }
    // A click on a cell: its row alone is selected, and the handler hears of
    // the cell when it differs from the current one.
    void ClickCell(int control, int row, int column) {
        Control& c = At(control);
        if (!ValidRow(c, row))
            return;
        std::fill(c.selectedRows.begin(), c.selectedRows.end(), false);
        SelectRow(control, row, true);
        const CellPosition cell{row, column};
        // Worked example: with the current cell at row 2, column 1, a click there again only
        // reselects the row; a click on row 2, column 0 calls the handler with 2 and 0.
        if (c.current == cell)
            return;
        c.current = cell;
        if (alive_ && c.onCurrentCell) {
            std::function<void(int, int)> copy = c.onCurrentCell;
            copy(row, column);
        }
    }
    void SelectTab(int tab) {
        tab_ = tab;
        Fire(onTabChange_);
    }
    // A run of consecutive radio buttons in the table is one group, as the
    // Win32 builder makes it: checking one clears the others.
    void CheckRadio(int control) {
        const auto& controls = spec_.controls;
        auto at = std::find_if(controls.begin(), controls.end(),
                               [&](const ui::ControlSpec& c) { return c.id == control; });
        auto first = at;
        // Walks back to the first radio button of the run, then forward to its end. With Label,
        // Radio 5, Radio 6, Radio 7, Edit, checking 6 checks it and clears 5 and 7.
        while (first != controls.begin() && std::prev(first)->kind == ui::ControlKind::Radio)
            --first;
        for (auto it = first; it != controls.end() && it->kind == ui::ControlKind::Radio; ++it)
            At(it->id).checked = it->id == control;
    }
    void AskToClose() {
        // A close handler decides alone, and the form stays unless that handler destroys it;
        // without one the form is destroyed.
        if (onClose_)
            Fire(onClose_);
        else
            Destroy();
    }

  private:
    static bool ValidRow(const Control& c, int row) {
        return row >= 0 && row < static_cast<int>(c.rows.size());
    }

    ui::WindowSpec spec_;
    const ui::Form* owner_;
    ui::FormId id_;
    bool alive_ = true;
    bool visible_ = false;
    int tab_ = 0;
    int focused_ = 0;
    std::map<int, Control> controls_;
    std::map<int, TimerState> timers_;
    ui::Handler onTabChange_, onClose_;
};

// Every Form this file creates is a SimForm, so the downcast holds for forms that came from
// CreateForm.
SimForm& Sim(ui::Form& form) {
    return static_cast<SimForm&>(form);
}
const SimForm& Sim(const ui::Form& form) {
    return static_cast<const SimForm&>(form);
}

} // namespace

// Set by QuitApplication, read by QuitRequested and cleared by ResetForms.
bool& QuitFlag() {
    static bool quit = false;
    return quit;
}

void ResetForms() {
    QuitFlag() = false;
    // Iterates a copy because Destroy erases each form from the registry. The forms are destroyed,
    // not deleted, so whoever holds them still owns them.
    for (SimForm* form : std::vector<SimForm*>(Registry()))
        form->Destroy();
    TheNotices().clear();
    TheSounds().clear();
    OkCancelAnswer() = true;
    WorkDuringNotice() = nullptr;
    TheFileDialogs().clear();
    FileDialogAnswers().clear();
    InterfaceScript() = ui::Script::Simplified;
}

std::vector<ui::Form*> OpenForms() {
    return {Registry().begin(), Registry().end()};
}

ui::Form* FindForm(std::string_view captionFragment) {
    auto& forms = Registry();
    // Searched from the newest form back, so when two forms' captions both hold the fragment, the
    // later one is found.
    auto found = std::find_if(forms.rbegin(), forms.rend(), [&](const SimForm* form) {
        return form->spec().caption.find(captionFragment) != std::string::npos;
    });
    return found == forms.rend() ? nullptr : *found;
}

std::string Caption(const ui::Form& form) {
    return Sim(form).spec().caption;
}
const ui::Form* Owner(const ui::Form& form) {
    return Sim(form).owner();
}

void UserClick(ui::Form& form, int control) {
    SimForm& sim = Sim(form);
    Control& c = sim.At(control);
    // An unreachable control takes nothing: the focus does not move, no handler fires and posted
    // work stays queued.
    if (!c.reachable())
        return;
    sim.Focus(control);
    // A radio button's group is updated before its click handler runs, so the handler sees the new
    // check.
    if (c.spec.kind == ui::ControlKind::Radio)
        sim.CheckRadio(control);
    sim.Fire(c.onClick);
    RunPostedWork();
}

void UserType(ui::Form& form, int control, const std::string& text) {
    SimForm& sim = Sim(form);
    if (sim.At(control).reachable()) {
        sim.Focus(control);
        // The test types the text as the screen shows it. ProgramText turns it into the program's
        // script, and SetText then fires an edit's change handler.
        sim.SetText(control, ui::ProgramText(text, InterfaceScript()));
    }
    RunPostedWork();
}

// Only a control the user can reach can have had the focus.
void UserLeave(ui::Form& form, int control) {
    SimForm& sim = Sim(form);
    Control& c = sim.At(control);
    if (c.reachable()) {
        // The focus is taken off only when it was on this control; the handler fires either way.
        if (sim.FocusedControl() == control)
            sim.Focus(0);
        sim.Fire(c.onFocusLost);
    }
    RunPostedWork();
}

void UserSelect(ui::Form& form, int control, int index) {
    SimForm& sim = Sim(form);
    Control& c = sim.At(control);
    if (!c.reachable())
        return;
    sim.Focus(control);
    // An out-of-range index clears the selection, and the handler still fires.
    sim.SetSelection(control, index);
    sim.Fire(c.onSelect);
    RunPostedWork();
}

void UserSelectRows(ui::Form& form, int control, const std::vector<int>& rows) {
    SimForm& sim = Sim(form);
    Control& c = sim.At(control);
    if (!c.reachable())
        return;
    sim.Focus(control);
    // Rows not listed are deselected, and listed rows out of range are skipped.
    std::fill(c.selectedRows.begin(), c.selectedRows.end(), false);
    for (int row : rows)
        sim.SelectRow(control, row, true);
    sim.Fire(c.onMouseUp);
    RunPostedWork();
}

void UserClickCell(ui::Form& form, int control, int row, int column) {
    SimForm& sim = Sim(form);
    // When the control cannot be reached the click does nothing, but posted work still runs.
    if (sim.At(control).reachable()) {
        sim.Focus(control);
        sim.ClickCell(control, row, column);
    }
    RunPostedWork();
}

// The click that opens a cell's editor selects its row, as a list view's
// full-row selection does.
void UserEditCell(ui::Form& form, int control, int row, int column, const std::string& text) {
    SimForm& sim = Sim(form);
    Control& c = sim.At(control);
    if (!c.reachable())
        return;
    sim.Focus(control);
    const int emptied = c.emptied;
    sim.ClickCell(control, row, column);
    // The click's handler filled the grid again: the row under the mouse may
    // show another thing by now, and no editor opens on it.
    if (!sim.alive() || c.emptied != emptied || row < 0 || row >= sim.RowCount(control))
        return;
    // The editor closes after this edit; only Enter on a grid that moves down opens another one.
    c.editing.reset();
    // Left as shown: the editor closes without an edit.
    if (text == Shown(sim.Cell(control, row, column))) {
        RunPostedWork();
        return;
    }
    sim.SetCell(control, row, column, ui::ProgramText(text, InterfaceScript()));
    // The edit handler is called directly with the cell, after the cell already holds the new
    // text.
    if (c.onCellEdit && sim.alive())
        c.onCellEdit(row, column);
    RunPostedWork();
}

void UserEditCellAndPressEnter(ui::Form& form, int control, int row, int column, const std::string& text) {
    SimForm& sim = Sim(form);
    Control& c = sim.At(control);
    if (!c.reachable())
        return;
    UserEditCell(form, control, row, column, text);
    // Nothing more happens when the edit destroyed the form, when the grid does not move down on
    // Enter, or when the edited row is the last.
    if (!sim.alive() || !c.spec.enterMovesDown || row + 1 >= sim.RowCount(control))
        return;
    std::fill(c.selectedRows.begin(), c.selectedRows.end(), false);
    sim.SelectRow(control, row + 1, true);
    // The next row alone is selected and its editor opens in the same column, as OpenCellEditor
    // then reports.
    c.editing = CellPosition{row + 1, column};
}

// The cell whose editor is open, or nullopt; only UserEditCellAndPressEnter opens one.
std::optional<CellPosition> OpenCellEditor(const ui::Form& form, int control) {
    return Sim(form).At(control).editing;
}

void UserMoveSlider(ui::Form& form, int control, int position) {
    SimForm& sim = Sim(form);
    Control& c = sim.At(control);
    if (!c.reachable())
        return;
    sim.Focus(control);
    // The position is clamped to the range, and the change handler fires even when the clamped
    // value did not change.
    sim.SetPosition(control, position);
    sim.Fire(c.onChange);
    RunPostedWork();
}

void UserPressChord(ui::Form& form, int control, ui::KeyChord chord) {
    SimForm& sim = Sim(form);
    Control& c = sim.At(control);
    if (!c.reachable())
        return;
    sim.Focus(control);
    // The chord is stored directly, without SetChord, and then the change handler fires.
    c.chord = chord;
    sim.Fire(c.onChange);
    RunPostedWork();
}

void UserSelectTab(ui::Form& form, int tab) {
    // The focus leaves the controls before the tab changes; the tab number is not checked against
    // the spec's tabs.
    Sim(form).Focus(0);
    Sim(form).SelectTab(tab);
    RunPostedWork();
}

void UserClose(ui::Form& form) {
    Sim(form).AskToClose();
    RunPostedWork();
}

std::string ShownCaption(const ui::Form& form) {
    return Shown(Caption(form));
}
std::string ShownTab(const ui::Form& form, int tab) {
    // A tab outside the spec's list shows as empty text.
    const auto& tabs = Sim(form).spec().tabs;
    return tab >= 0 && static_cast<std::size_t>(tab) < tabs.size()
               ? Shown(tabs[static_cast<std::size_t>(tab)])
               : std::string();
}
// form.Text reads a drop-down as its selected entry, so that entry is what gets rendered.
std::string ShownText(const ui::Form& form, int control) {
    return Shown(form.Text(control));
}
std::vector<std::string> ShownItems(const ui::Form& form, int control) {
    std::vector<std::string> items;
    for (const std::string& item : Sim(form).At(control).items)
        items.push_back(Shown(item));
    return items;
}
std::string ShownCell(const ui::Form& form, int control, int row, int column) {
    return Shown(form.Cell(control, row, column));
}
std::string ShownColumnCaption(const ui::Form& form, int control, int column) {
    return Shown(form.ColumnCaption(control, column));
}

const std::vector<Notice>& Notices() {
    return TheNotices();
}
const std::vector<FileDialog>& FileDialogs() {
    return TheFileDialogs();
}

// Answers queue up, one for each following file dialog in order; a nullopt answer gives that
// dialog no file.
void AnswerFileDialog(std::optional<std::string> path) {
    FileDialogAnswers().push_back(std::move(path));
}

void AnswerOkCancel(bool ok) {
    OkCancelAnswer() = ok;
}

// Only the next notice runs the work, and a second call before then replaces the first.
void DuringNextNotice(std::function<void()> work) {
    WorkDuringNotice() = std::move(work);
}
const std::vector<PlayedSound>& SoundsPlayed() {
    return TheSounds();
}
std::optional<ControlColours> Colours(const ui::Form& form, int control) {
    return Sim(form).At(control).colours;
}
int ScrolledToRow(const ui::Form& form, int control) {
    return Sim(form).At(control).scrolledTo;
}
bool QuitRequested() {
    return QuitFlag();
}

} // namespace kelvane::sim

namespace kelvane::ui {

std::unique_ptr<Form> CreateForm(const WindowSpec& spec, const Form* owner) {
    // The owner is only recorded, for Owner to report.
    return std::make_unique<sim::SimForm>(spec, owner);
}

void QuitApplication() {
    sim::QuitFlag() = true;
}

// The screen is read through the Shown accessors, which render the program's
// texts in the script of the moment: every open form has switched at once.
void SwitchScript(Script script) {
    sim::InterfaceScript() = script;
}

Script CurrentScript() {
    return sim::InterfaceScript();
}

// The form is looked up by id when the work runs, at the next pump. Work for a form destroyed in
// the meantime is dropped, and since ids are not reused it never reaches a later form.
void PostToForm(FormId form, std::function<void()> work) {
    sim::PostWork([form, work = std::move(work)] {
        auto& forms = sim::Registry();
        if (std::any_of(forms.begin(), forms.end(), [&](const sim::SimForm* f) { return f->id() == form; }))
            work();
    });
}

} // namespace kelvane::ui
