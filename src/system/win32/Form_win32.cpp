// The native window builder. Every form has one window of one class, whose
// procedure finds the form through GWLP_USERDATA and hands it the message.
// Every control is a direct child of that window with its table id as control
// id, so that another process (the end-to-end driver) finds it with GetDlgItem
// and works it with ordinary messages.

#include "ui/Form.h"

#include "system/System.h"
#include "system/win32/CellEditor_win32.h"
#include "system/win32/FileDialog_win32.h"
#include "system/win32/GbkText_win32.h"
#include "system/win32/ListView_win32.h"
#include "system/win32/NativeControls_win32.h"
#include "system/win32/PostedWork_win32.h"
#include "system/win32/Sound_win32.h"
#include "system/win32/UiFont_win32.h"

#include <windows.h>
// windows.h must come first.
#include <commctrl.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <optional>
#include <utility>

namespace kelvane::win32 {

namespace {

constexpr wchar_t kFormClass[] = L"KelvaneForm";
constexpr DWORD kFormStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
// Above the ids the window tables use, so that it never hides one of them
// from GetDlgItem.
constexpr int kTabControlId = 0xFFF0;
constexpr UINT kOpenCellEditorMessage = WM_APP + 2;
constexpr UINT kCurrentCellMessage = WM_APP + 3;
// IDC_ARROW, whose macro gives the ANSI pointer type in this build.
constexpr ULONG_PTR kArrowCursor = 32512;

std::atomic<ui::FormId> nextFormId{1};

// Every form lives on the one window thread, which alone reads and switches it.
ui::Script activeScript = ui::Script::Simplified;

std::string Shown(std::string_view programText) {
    return ui::ScreenText(programText, activeScript);
}

std::vector<std::string> Shown(const std::vector<std::string>& programTexts) {
    std::vector<std::string> shown;
    for (const std::string& text : programTexts)
        shown.push_back(Shown(text));
    return shown;
}

// The control as the screen shows it: its caption and column captions in
// the interface script.
FileDialogTexts DialogTexts() {
    return {Shown("文本文件"), Shown("所有文件")};
}

ui::ControlSpec Shown(const ui::ControlSpec& spec) {
    ui::ControlSpec shown = spec;
    shown.caption = Shown(spec.caption);
    shown.columns = Shown(spec.columns);
    return shown;
}

struct Control {
    ui::ControlSpec spec;
    HWND window = nullptr;
    ui::Handler onClick, onChange, onSelect, onMouseUp, onFocusLost;
    std::function<void(int row, int column)> onCellEdit, onCurrentCell;
    // The program's own texts, whatever the screen shows: to show them again
    // in another script, and to read back byte for byte what the user did not
    // change. An edit box's is the one the program last set, or what the
    // user had typed in it when the script last switched.
    std::string text;
    std::vector<std::string> items;             // drop-down list
    std::vector<std::string> columns;           // list view, grid
    std::vector<std::vector<std::string>> rows; // list view, grid: cells by column
    std::optional<GridCell> current;            // grid: the cell the handler last heard of
    // Grid: times the program emptied its rows, now and when the last click
    // came: a row number names a row of one filling only.
    int emptied = 0;
    int emptiedAtClick = 0;
    int reportedPosition = 0;                   // slider: the position the change handler last saw
    bool hidden = false;                        // by the program: no page brings it up
    UniqueIcon picture;
    // Colours of the program's choosing: the background's brush, none while
    // the control has the system's colours.
    UniqueBrush background;
    COLORREF backgroundColour = 0;
    COLORREF textColour = 0;
};

struct PendingCellEdit {
    int control = 0;
    GridCell cell;
    int emptied = 0; // the grid's filling the cell belongs to
};
using PendingCurrentCell = PendingCellEdit;

UINT_PTR TimerId(int timer) {
    return static_cast<UINT_PTR>(static_cast<unsigned>(timer));
}
int TimerFromId(WPARAM id) {
    return static_cast<int>(static_cast<unsigned>(id));
}

class Win32Form final : public ui::Form {
  public:
    Win32Form(const ui::WindowSpec& spec, HWND owner);
    ~Win32Form() override { Destroy(); }
    Win32Form(const Win32Form&) = delete;
    Win32Form& operator=(const Win32Form&) = delete;

    HWND window() const { return window_; }
    LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    ui::FormId id() const override { return id_; }

    void Show() override { ShowWindow(window_, SW_SHOW); }
    void Hide() override { ShowWindow(window_, SW_HIDE); }
    bool IsVisible() const override { return window_ != nullptr && IsWindowVisible(window_); }
    void BringToFront() override;
    void Destroy() override;

    void SetText(int control, const std::string& text) override;
    std::string Text(int control) const override;
    void SetChecked(int control, bool checked) override {
        SendMessageW(ControlWindow(control), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    bool Checked(int control) const override {
        return SendMessageW(ControlWindow(control), BM_GETCHECK, 0, 0) == BST_CHECKED;
    }
    void SetEnabled(int control, bool enabled) override { EnableWindow(ControlWindow(control), enabled); }
    bool Enabled(int control) const override {
        HWND window = ControlWindow(control);
        return window != nullptr && IsWindowEnabled(window);
    }
    void SetVisible(int control, bool visible) override;
    bool Visible(int control) const override {
        const Control* found = alive_ ? Find(control) : nullptr;
        return found != nullptr && !found->hidden;
    }
    void SetColours(int control, ui::Colour background, ui::Colour text) override;

    void SetItems(int control, const std::vector<std::string>& items) override;
    int ItemCount(int control) const override {
        return std::max(static_cast<int>(SendMessageW(ControlWindow(control), CB_GETCOUNT, 0, 0)), 0);
    }
    void SetSelection(int control, int index) override;
    int Selection(int control) const override {
        HWND window = ControlWindow(control);
        return window != nullptr ? static_cast<int>(SendMessageW(window, CB_GETCURSEL, 0, 0)) : -1;
    }

    void ClearRows(int control) override;
    void AddRow(int control, const std::vector<std::string>& cells) override;
    void SetCell(int control, int row, int column, const std::string& text) override;
    std::string Cell(int control, int row, int column) const override;
    int RowCount(int control) const override { return ListViewRowCount(ControlWindow(control)); }
    std::vector<int> SelectedRows(int control) const override {
        return ListViewSelectedRows(ControlWindow(control));
    }
    void SelectRow(int control, int row, bool selected) override {
        ListViewSelectRow(ControlWindow(control), row, selected);
    }
    void ScrollToRow(int control, int row) override { ListViewScrollTo(ControlWindow(control), row); }
    void SetColumnCaption(int control, int column, const std::string& caption) override;
    std::string ColumnCaption(int control, int column) const override;

    void SetPosition(int control, int position) override;
    int Position(int control) const override {
        return static_cast<int>(SendMessageW(ControlWindow(control), TBM_GETPOS, 0, 0));
    }

    void SetChord(int control, ui::KeyChord chord) override;
    ui::KeyChord Chord(int control) const override;

    int CurrentTab() const override;
    int FocusedControl() const override;

    void SetTimer(int timer, int periodMs) override;
    int TimerPeriod(int timer) const override {
        auto found = timerPeriods_.find(timer);
        return found == timerPeriods_.end() ? 0 : found->second;
    }

    void ShowMessage(const std::string& text, const std::string& title) override {
        ui::NestedLoop loop;
        MessageBoxW(window_, WideFromGbk(Shown(text)).c_str(), WideFromGbk(Shown(title)).c_str(), MB_OK);
    }
    bool AskOkCancel(const std::string& text, const std::string& title) override {
        ui::NestedLoop loop;
        return MessageBoxW(window_, WideFromGbk(Shown(text)).c_str(), WideFromGbk(Shown(title)).c_str(),
                           MB_OKCANCEL) == IDOK;
    }
    void PlaySound(const Bytes& wave) override { PlayWaveAsync(wave); }
    std::optional<std::string> AskFileToOpen(const std::string& suggestedName) override {
        ui::NestedLoop loop;
        return AskFile(window_, false, suggestedName, DialogTexts());
    }
    std::optional<std::string> AskFileToSave(const std::string& suggestedName) override {
        ui::NestedLoop loop;
        return AskFile(window_, true, suggestedName, DialogTexts());
    }

    void OnClick(int control, ui::Handler handler) override {
        SetHandler(control, &Control::onClick, Acted({ui::ActKind::Click, control}, std::move(handler)));
    }
    void OnChange(int control, ui::Handler handler) override {
        SetHandler(control, &Control::onChange, Acted({ui::ActKind::Change, control}, std::move(handler)));
    }
    void OnFocusLost(int control, ui::Handler handler) override {
        SetHandler(control, &Control::onFocusLost, Acted({ui::ActKind::FocusLost, control}, std::move(handler)));
    }
    void OnSelect(int control, ui::Handler handler) override {
        SetHandler(control, &Control::onSelect, Acted({ui::ActKind::Select, control}, std::move(handler)));
    }
    void OnMouseUp(int control, ui::Handler handler) override {
        SetHandler(control, &Control::onMouseUp, Acted({ui::ActKind::MouseUp, control}, std::move(handler)));
    }
    void OnCellEdit(int control, std::function<void(int row, int column)> handler) override {
        if (Control* found = Find(control))
            found->onCellEdit = ActedCell(ui::ActKind::CellEdit, control, std::move(handler));
    }
    void OnCurrentCell(int control, std::function<void(int row, int column)> handler) override {
        if (Control* found = Find(control))
            found->onCurrentCell = ActedCell(ui::ActKind::CurrentCell, control, std::move(handler));
    }
    void OnTabChange(ui::Handler handler) override {
        onTabChange_ = Acted({ui::ActKind::TabChange, 0}, std::move(handler));
    }
    void OnTimer(int timer, ui::Handler handler) override {
        timerHandlers_[timer] = Acted({ui::ActKind::Tick, timer}, std::move(handler));
    }
    void OnClose(ui::Handler handler) override { onClose_ = std::move(handler); }

    // The two halves of a switch of script: what the user typed is taken in
    // the old one, then every text is shown in the new one.
    void KeepTypedTexts();
    void ShowTextsAgain();

  private:
    Control* Find(int control);
    const Control* Find(int control) const;
    HWND ControlWindow(int control) const;
    void SetHandler(int control, ui::Handler Control::*event, ui::Handler handler);
    void Fire(const ui::Handler& handler);

    void CreateControls();
    DWORD InitialStyle(const ui::ControlSpec& spec, bool followsRadio) const;
    void StackFramesBelow();
    void ApplyLayout(int dpi);
    std::optional<LRESULT> OwnColours(HDC dc, HWND control) const;
    std::optional<LRESULT> TabBodyBackground(HDC dc, HWND control) const;
    void EraseBackground(HDC dc) const;
    void ShowPage(int page);
    bool OnCurrentPage(const ui::ControlSpec& spec) const;
    void MarkGone();

    void Command(int control, UINT code, HWND from);
    void Notify(const NMHDR& header, LPARAM lParam);
    void SliderMoved(HWND slider);
    void TimerTick(int timer);
    void CloseAsked();
    void DpiChanged(int dpi, const RECT& suggested);
    void AskForCellEditor(const Control& grid, const NMITEMACTIVATE& activate);
    void GridClicked(Control& grid, const NMITEMACTIVATE& activate);
    void GridItemChanged(Control& grid, const NMLISTVIEW& change);
    void ReportPendingCurrentCell();
    void MoveCurrentCell(Control& grid, GridCell cell);
    void OpenPendingCellEditor();
    void CellEdited(const PendingCellEdit& edit, const std::optional<std::string>& text, bool byEnter);

    ui::WindowSpec spec_;
    ui::FormId id_;
    HWND window_ = nullptr;
    // False from the moment the window starts going: no handler fires after it.
    bool alive_ = false;
    HWND tabs_ = nullptr;
    UniqueBrush tabBody_;
    UniqueFont font_;
    std::map<int, Control> controls_;
    std::map<int, int> timerPeriods_;
    std::map<int, ui::Handler> timerHandlers_;
    ui::Handler onTabChange_, onClose_;
    std::optional<PendingCellEdit> pendingCellEdit_;
    std::optional<PendingCurrentCell> pendingCurrentCell_;
    // While the texts are shown again: an edit box's new text is no change.
    bool showingTextsAgain_ = false;
};

std::vector<Win32Form*>& LiveForms() {
    static std::vector<Win32Form*> forms;
    return forms;
}

LRESULT CALLBACK FormProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* form = reinterpret_cast<Win32Form*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (message == WM_NCDESTROY)
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    return form != nullptr ? form->HandleMessage(window, message, wParam, lParam)
                           : DefWindowProcW(window, message, wParam, lParam);
}

ATOM RegisterFormClass() {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = FormProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hIcon = LoadProgramIcon(GetSystemMetrics(SM_CXICON), LR_SHARED);
    windowClass.hIconSm = LoadProgramIcon(GetSystemMetrics(SM_CXSMICON), LR_SHARED);
    windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(kArrowCursor));
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
    windowClass.lpszClassName = kFormClass;
    return RegisterClassExW(&windowClass);
}

const wchar_t* FormClass() {
    [[maybe_unused]] static const ATOM registered = RegisterFormClass();
    return kFormClass;
}

// The window is sized so that its client area is the table's, at the
// system's DPI; it stays hidden until shown.
Win32Form::Win32Form(const ui::WindowSpec& spec, HWND owner) : spec_(spec), id_(nextFormId++) {
    const int dpi = SystemDpi();
    RECT frame{0, 0, ScaleToDpi(spec.width, dpi), ScaleToDpi(spec.height, dpi)};
    AdjustWindowRectEx(&frame, kFormStyle, FALSE, 0);
    window_ = CreateWindowExW(0, FormClass(), WideFromGbk(Shown(spec.caption)).c_str(), kFormStyle,
                              CW_USEDEFAULT, CW_USEDEFAULT, frame.right - frame.left,
                              frame.bottom - frame.top, owner, nullptr, GetModuleHandleW(nullptr), this);
    if (window_ == nullptr)
        return;
    alive_ = true;
    LiveForms().push_back(this);
    CreateControls();
    StackFramesBelow();
    ApplyLayout(dpi);
    AcceptPostedWork(id_, window_);
}

void Win32Form::CreateControls() {
    if (!spec_.tabs.empty())
        tabs_ = CreateTabControl(window_, kTabControlId, Shown(spec_.tabs));
    bool followsRadio = false;
    for (const ui::ControlSpec& spec : spec_.controls) {
        Control& control = controls_[spec.id];
        control.spec = spec;
        control.window = CreateNativeControl(window_, Shown(spec), InitialStyle(spec, followsRadio));
        control.text = spec.caption;
        control.columns = spec.columns;
        control.reportedPosition = spec.rangeMin;
        followsRadio = spec.kind == ui::ControlKind::Radio;
    }
}

// The first page shows first. A run of radio buttons in table order makes one
// group, among which the mark moves; any other control ends the run.
DWORD Win32Form::InitialStyle(const ui::ControlSpec& spec, bool followsRadio) const {
    DWORD style = 0;
    if (spec_.tabs.empty() || spec.tab <= 0)
        style |= WS_VISIBLE;
    if (spec.kind != ui::ControlKind::Radio || !followsRadio)
        style |= WS_GROUP;
    return style;
}

// Group boxes and the tab control are drawn behind the controls they hold:
// they go to the bottom of the Z-order, the tab control lowest.
void Win32Form::StackFramesBelow() {
    constexpr UINT kOnlyZOrder = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
    for (const auto& [id, control] : controls_) {
        if (control.spec.kind == ui::ControlKind::GroupBox)
            SetWindowPos(control.window, HWND_BOTTOM, 0, 0, 0, 0, kOnlyZOrder);
    }
    if (tabs_ != nullptr)
        SetWindowPos(tabs_, HWND_BOTTOM, 0, 0, 0, 0, kOnlyZOrder);
}

// Used at creation and again when the window moves to a screen of another
// DPI. The old font goes only once no control uses it.
void Win32Form::ApplyLayout(int dpi) {
    UniqueFont previous = std::exchange(font_, CreateUiFont(dpi));
    if (tabs_ != nullptr) {
        PlaceTabControl(tabs_, spec_.tabArea, dpi, font_.get());
        tabBody_ = TabBodyBrush(tabs_);
    }
    for (auto& [id, control] : controls_) {
        PlaceNativeControl(control.window, control.spec, dpi, font_.get());
        if (control.spec.kind == ui::ControlKind::Picture)
            control.picture = ShowProgramIcon(control.window);
    }
}

// A control asks for its colours as it paints: those the program gave it,
// where it has any.
std::optional<LRESULT> Win32Form::OwnColours(HDC dc, HWND control) const {
    const Control* found = Find(GetDlgCtrlID(control));
    if (found == nullptr || found->window != control || !found->background)
        return std::nullopt;
    SetTextColor(dc, found->textColour);
    SetBkColor(dc, found->backgroundColour);
    SetBkMode(dc, OPAQUE);
    return reinterpret_cast<LRESULT>(found->background.get());
}

// Controls that paint their own background ask for it here; on the tab
// control they get its body's colour. Edit boxes keep their own look.
std::optional<LRESULT> Win32Form::TabBodyBackground(HDC dc, HWND control) const {
    const Control* found = Find(GetDlgCtrlID(control));
    if (!tabBody_ || found == nullptr || found->window != control ||
        found->spec.kind == ui::ControlKind::Edit)
        return std::nullopt;
    RECT placed{};
    GetWindowRect(control, &placed);
    MapWindowPoints(nullptr, window_, reinterpret_cast<POINT*>(&placed), 2);
    const RECT body = TabBodyArea(tabs_);
    const POINT origin{placed.left, placed.top};
    if (!PtInRect(&body, origin))
        return std::nullopt;
    SetBkMode(dc, TRANSPARENT);
    return reinterpret_cast<LRESULT>(tabBody_.get());
}

// A group box paints its frame only and the tab control leaves out what lies
// above it, so inside a group box the window's own background shows: on the
// tab control it must be the tab body's colour.
void Win32Form::EraseBackground(HDC dc) const {
    RECT client{};
    GetClientRect(window_, &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    if (tabBody_) {
        const RECT body = TabBodyArea(tabs_);
        FillRect(dc, &body, tabBody_.get());
    }
}

// The other pages go first and the window repaints before the page comes
// up: a group box paints no interior, so what a hidden page left inside one
// of this page's group boxes would otherwise stay on the screen.
void Win32Form::ShowPage(int page) {
    for (const auto& [id, control] : controls_) {
        if (control.spec.tab >= 0 && control.spec.tab != page)
            ShowWindow(control.window, SW_HIDE);
    }
    UpdateWindow(window_);
    for (const auto& [id, control] : controls_) {
        if (control.spec.tab == page && !control.hidden)
            ShowWindow(control.window, SW_SHOWNA);
    }
}

bool Win32Form::OnCurrentPage(const ui::ControlSpec& spec) const {
    return tabs_ == nullptr || spec.tab < 0 || spec.tab == CurrentTab();
}

// The flag is what ShowPage asks, so that a page coming up leaves hidden
// what the program hid; a control shown off its page waits for its page.
void Win32Form::SetVisible(int control, bool visible) {
    Control* found = alive_ ? Find(control) : nullptr;
    if (found == nullptr)
        return;
    found->hidden = !visible;
    if (!visible)
        ShowWindow(found->window, SW_HIDE);
    else if (OnCurrentPage(found->spec))
        ShowWindow(found->window, SW_SHOWNA);
}

// The brush the control paints with stays the form's until the colours
// change again or the window goes; no paint is under way here, so the old
// one may go at once.
void Win32Form::SetColours(int control, ui::Colour background, ui::Colour text) {
    Control* found = alive_ ? Find(control) : nullptr;
    if (found == nullptr)
        return;
    if (found->background && found->backgroundColour == background && found->textColour == text)
        return; // as shown already: nothing to paint again
    if (!found->background || found->backgroundColour != background)
        found->background = UniqueBrush(CreateSolidBrush(background));
    found->backgroundColour = background;
    found->textColour = text;
    InvalidateRect(found->window, nullptr, TRUE);
}

void Win32Form::BringToFront() {
    if (window_ == nullptr)
        return;
    if (IsIconic(window_))
        ShowWindow(window_, SW_RESTORE);
    SetForegroundWindow(window_);
}

void Win32Form::Destroy() {
    HWND window = window_;
    if (window == nullptr)
        return;
    MarkGone();
    DestroyWindow(window);
}

// Reached by Destroy, and by WM_DESTROY when Windows destroys the window
// itself (with its owner, or on a close nobody handles).
void Win32Form::MarkGone() {
    if (!alive_)
        return;
    alive_ = false;
    window_ = nullptr;
    std::erase(LiveForms(), this);
    RefusePostedWork(id_);
    timerPeriods_.clear();
    pendingCellEdit_.reset();
    pendingCurrentCell_.reset();
    for (auto& [id, control] : controls_)
        control.background.reset();
}

Control* Win32Form::Find(int control) {
    auto found = controls_.find(control);
    return found == controls_.end() ? nullptr : &found->second;
}

const Control* Win32Form::Find(int control) const {
    auto found = controls_.find(control);
    return found == controls_.end() ? nullptr : &found->second;
}

// None once the window is gone: the old handle may name another window by then.
HWND Win32Form::ControlWindow(int control) const {
    const Control* found = alive_ ? Find(control) : nullptr;
    return found != nullptr ? found->window : nullptr;
}

void Win32Form::SetHandler(int control, ui::Handler Control::*event, ui::Handler handler) {
    if (Control* found = Find(control))
        found->*event = std::move(handler);
}

// The handler runs on a copy and last: it may replace itself, or destroy or
// even delete this form, so nothing of the form is touched after it.
void Win32Form::Fire(const ui::Handler& handler) {
    if (!alive_ || !handler)
        return;
    ui::Handler run = handler;
    run();
}

// An edit box raises EN_CHANGE inside WM_SETTEXT, so its change handler runs
// before this returns, as trainers expect. Trainers set their status every second whatever it was: a text
// already shown is left alone rather than painted again. An edit box is always set, since setting its text is
// a change its handler hears of, and the program's text is kept first: the change handler reads it back.
void Win32Form::SetText(int control, const std::string& text) {
    Control* found = alive_ ? Find(control) : nullptr;
    if (found == nullptr)
        return;
    if (found->spec.kind == ui::ControlKind::Edit) {
        found->text = text;
        SetWindowTextGbk(found->window, ScreenLineBreaks(Shown(text)));
    } else if (found->text != text) {
        found->text = text;
        SetWindowTextGbk(found->window, Shown(text));
    }
}

// Only an edit box's text is the user's to change; one that still shows
// what the program set reads back as the program's own bytes.
std::string Win32Form::Text(int control) const {
    const Control* found = alive_ ? Find(control) : nullptr;
    if (found == nullptr)
        return {};
    switch (found->spec.kind) {
    case ui::ControlKind::Edit: {
        const std::string screen = ProgramLineBreaks(WindowTextGbk(found->window));
        return screen == Shown(found->text) ? found->text : ui::ProgramText(screen, activeScript);
    }
    case ui::ControlKind::DropDown: {
        const int selection = Selection(control);
        return selection >= 0 && static_cast<std::size_t>(selection) < found->items.size()
                   ? found->items[static_cast<std::size_t>(selection)]
                   : std::string();
    }
    default:
        return found->text;
    }
}

// An empty grid has no current cell: the next click on any cell is news.
void Win32Form::ClearRows(int control) {
    Control* found = alive_ ? Find(control) : nullptr;
    if (found == nullptr)
        return;
    found->current.reset();
    found->rows.clear();
    ++found->emptied;
    SendMessageW(found->window, LVM_DELETEALLITEMS, 0, 0);
}

void Win32Form::AddRow(int control, const std::vector<std::string>& cells) {
    Control* found = alive_ ? Find(control) : nullptr;
    if (found == nullptr)
        return;
    found->rows.push_back(cells);
    ListViewAddRow(found->window, Shown(cells));
}

void Win32Form::SetCell(int control, int row, int column, const std::string& text) {
    Control* found = alive_ ? Find(control) : nullptr;
    if (found == nullptr || row < 0 || static_cast<std::size_t>(row) >= found->rows.size() || column < 0)
        return;
    auto& cells = found->rows[static_cast<std::size_t>(row)];
    if (cells.size() <= static_cast<std::size_t>(column))
        cells.resize(static_cast<std::size_t>(column) + 1);
    cells[static_cast<std::size_t>(column)] = text;
    ListViewSetCell(found->window, row, column, Shown(text));
}

std::string Win32Form::Cell(int control, int row, int column) const {
    const Control* found = alive_ ? Find(control) : nullptr;
    if (found == nullptr || row < 0 || static_cast<std::size_t>(row) >= found->rows.size() || column < 0)
        return {};
    const auto& cells = found->rows[static_cast<std::size_t>(row)];
    return static_cast<std::size_t>(column) < cells.size() ? cells[static_cast<std::size_t>(column)] : "";
}

// Columns are those of the table: a list without captions has no column to name.
void Win32Form::SetColumnCaption(int control, int column, const std::string& caption) {
    Control* found = alive_ ? Find(control) : nullptr;
    if (found == nullptr || column < 0 || static_cast<std::size_t>(column) >= found->columns.size())
        return;
    found->columns[static_cast<std::size_t>(column)] = caption;
    ListViewSetColumnCaption(found->window, column, Shown(caption));
}

std::string Win32Form::ColumnCaption(int control, int column) const {
    const Control* found = alive_ ? Find(control) : nullptr;
    if (found == nullptr || column < 0 || static_cast<std::size_t>(column) >= found->columns.size())
        return {};
    return found->columns[static_cast<std::size_t>(column)];
}

void Win32Form::SetItems(int control, const std::vector<std::string>& items) {
    Control* found = alive_ ? Find(control) : nullptr;
    if (found == nullptr)
        return;
    found->items = items;
    SendMessageW(found->window, CB_RESETCONTENT, 0, 0);
    for (const std::string& item : items)
        SendMessageW(found->window, CB_ADDSTRING, 0,
                     reinterpret_cast<LPARAM>(WideFromGbk(Shown(item)).c_str()));
}

void Win32Form::KeepTypedTexts() {
    for (auto& [id, control] : controls_) {
        if (control.spec.kind == ui::ControlKind::Edit)
            control.text = Text(id);
    }
}

// Selections, checks and scroll positions stay; a drop-down list is filled
// again and keeps its entry.
void Win32Form::ShowTextsAgain() {
    if (!alive_)
        return;
    SetWindowTextGbk(window_, Shown(spec_.caption));
    for (std::size_t page = 0; tabs_ != nullptr && page < spec_.tabs.size(); ++page)
        SetTabCaption(tabs_, static_cast<int>(page), Shown(spec_.tabs[page]));
    showingTextsAgain_ = true;
    for (auto& [id, control] : controls_) {
        using enum ui::ControlKind;
        switch (control.spec.kind) {
        case Edit:
            SetWindowTextGbk(control.window, ScreenLineBreaks(Shown(control.text)));
            break;
        case DropDown: {
            const int selection = Selection(id);
            SetItems(id, std::vector<std::string>(control.items));
            SetSelection(id, selection);
            break;
        }
        case ListView:
        case Grid:
            for (std::size_t column = 0; column < control.columns.size(); ++column)
                ListViewSetColumnCaption(control.window, static_cast<int>(column),
                                         Shown(control.columns[column]));
            for (std::size_t row = 0; row < control.rows.size(); ++row) {
                const auto& cells = control.rows[row];
                for (std::size_t column = 0; column < cells.size(); ++column)
                    ListViewSetCell(control.window, static_cast<int>(row), static_cast<int>(column),
                                    Shown(cells[column]));
            }
            break;
        case Slider:
        case Picture:
            break;
        default:
            SetWindowTextGbk(control.window, Shown(control.text));
            break;
        }
    }
    showingTextsAgain_ = false;
}

void Win32Form::SetSelection(int control, int index) {
    HWND list = ControlWindow(control);
    const bool valid = index >= 0 && index < ItemCount(control);
    SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(valid ? index : -1), 0);
}

// What is set here is no move of the user's, so the change handler must not
// see it as one.
void Win32Form::SetPosition(int control, int position) {
    Control* found = alive_ ? Find(control) : nullptr;
    if (found == nullptr)
        return;
    SendMessageW(found->window, TBM_SETPOS, TRUE, position);
    found->reportedPosition = Position(control);
}

// The hotkey control keeps Shift 1, Ctrl 2, Alt 4 in the high byte of its
// word; the program keeps the hotkey table's mask. HKM_SETHOTKEY raises no
// EN_CHANGE, so the program's own setting is no press of the user's.
void Win32Form::SetChord(int control, ui::KeyChord chord) {
    Control* found = alive_ ? Find(control) : nullptr;
    if (found == nullptr)
        return;
    SendMessageW(found->window, HKM_SETHOTKEY,
                 MAKEWORD(chord.key & 0xFF, HotkeyFlagsFromMask(chord.modifiers)), 0);
}

ui::KeyChord Win32Form::Chord(int control) const {
    const Control* found = alive_ ? Find(control) : nullptr;
    if (found == nullptr)
        return {};
    const auto word = static_cast<WORD>(SendMessageW(found->window, HKM_GETHOTKEY, 0, 0));
    return {LOBYTE(word), MaskFromHotkeyFlags(HIBYTE(word))};
}

int Win32Form::CurrentTab() const {
    if (!alive_ || tabs_ == nullptr)
        return 0;
    return std::max(static_cast<int>(SendMessageW(tabs_, TCM_GETCURSEL, 0, 0)), 0);
}

// The focus may sit in a window a control made of its own (a grid's cell
// editor, a drop-down's box): the control is the form's child it lies in.
int Win32Form::FocusedControl() const {
    if (!alive_)
        return 0;
    for (HWND focus = GetFocus(); focus != nullptr; focus = GetParent(focus)) {
        if (GetParent(focus) != window_)
            continue;
        const int id = GetDlgCtrlID(focus);
        return Find(id) != nullptr ? id : 0;
    }
    return 0;
}

void Win32Form::SetTimer(int timer, int periodMs) {
    if (!alive_)
        return;
    if (periodMs <= 0) {
        KillTimer(window_, TimerId(timer));
        timerPeriods_.erase(timer);
        return;
    }
    ::SetTimer(window_, TimerId(timer), static_cast<UINT>(periodMs), nullptr);
    timerPeriods_[timer] = periodMs;
}

// Every handler is called last, for it may delete the form: `window` is the
// caller's copy of the handle and stays usable.
LRESULT Win32Form::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        Command(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam));
        return 0;
    case WM_NOTIFY:
        Notify(*reinterpret_cast<const NMHDR*>(lParam), lParam);
        return 0;
    case WM_HSCROLL:
    case WM_VSCROLL:
        // The end of a move repeats its last position.
        if (LOWORD(wParam) != TB_ENDTRACK)
            SliderMoved(reinterpret_cast<HWND>(lParam));
        return 0;
    case WM_ERASEBKGND:
        if (!alive_)
            return DefWindowProcW(window, message, wParam, lParam);
        EraseBackground(reinterpret_cast<HDC>(wParam));
        return 1;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
        if (auto coloured = OwnColours(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam)))
            return *coloured;
        if (message == WM_CTLCOLOREDIT)
            return DefWindowProcW(window, message, wParam, lParam);
        if (auto background =
                TabBodyBackground(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam)))
            return *background;
        return DefWindowProcW(window, message, wParam, lParam);
    case WM_TIMER:
        TimerTick(TimerFromId(wParam));
        return 0;
    case WM_CLOSE:
        CloseAsked();
        return 0;
    case WM_DESTROY:
        MarkGone();
        return 0;
    case WM_DPICHANGED:
        DpiChanged(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
        return 0;
    case kRunPostedWorkMessage:
        RunPostedWork(id_);
        return 0;
    case kOpenCellEditorMessage:
        OpenPendingCellEditor();
        return 0;
    case kCurrentCellMessage:
        ReportPendingCurrentCell();
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

void Win32Form::Command(int control, UINT code, HWND from) {
    const Control* found = Find(control);
    if (found == nullptr || found->window != from)
        return;
    using enum ui::ControlKind;
    switch (found->spec.kind) {
    case Button:
    case CheckBox:
    case Radio:
        if (code == BN_CLICKED)
            Fire(found->onClick);
        break;
    case HotkeyBox:
        if (code == EN_CHANGE)
            Fire(found->onChange);
        break;
    case Edit:
        if (code == EN_CHANGE && !showingTextsAgain_)
            Fire(found->onChange);
        else if (code == EN_KILLFOCUS)
            Fire(found->onFocusLost);
        break;
    case DropDown:
        // Sent for the user's choices only, never for CB_SETCURSEL.
        if (code == CBN_SELCHANGE)
            Fire(found->onSelect);
        break;
    default:
        break;
    }
}

// A list view sends NM_CLICK and NM_RCLICK when the button is released.
void Win32Form::Notify(const NMHDR& header, LPARAM lParam) {
    if (tabs_ != nullptr && header.hwndFrom == tabs_) {
        if (header.code == TCN_SELCHANGE) {
            ShowPage(CurrentTab());
            Fire(onTabChange_);
        }
        return;
    }
    Control* found = Find(static_cast<int>(header.idFrom));
    if (found == nullptr || found->window != header.hwndFrom)
        return;
    const bool grid = found->spec.kind == ui::ControlKind::Grid;
    const bool list = found->spec.kind == ui::ControlKind::ListView || grid;
    if (grid && header.code == LVN_ITEMCHANGED)
        GridItemChanged(*found, *reinterpret_cast<const NMLISTVIEW*>(lParam));
    if (grid && header.code == NM_CLICK)
        GridClicked(*found, *reinterpret_cast<const NMITEMACTIVATE*>(lParam));
    if (list && (header.code == NM_CLICK || header.code == NM_RCLICK))
        Fire(found->onMouseUp);
    else if (found->spec.kind == ui::ControlKind::Grid && header.code == NM_DBLCLK)
        AskForCellEditor(*found, *reinterpret_cast<const NMITEMACTIVATE*>(lParam));
}

// A thumb dragged and released reports its last position twice; the handler
// hears of each position once.
void Win32Form::SliderMoved(HWND slider) {
    Control* found = Find(GetDlgCtrlID(slider));
    if (found == nullptr || found->window != slider || found->spec.kind != ui::ControlKind::Slider)
        return;
    const int position = Position(found->spec.id);
    if (position == found->reportedPosition)
        return;
    found->reportedPosition = position;
    Fire(found->onChange);
}

void Win32Form::TimerTick(int timer) {
    auto found = timerHandlers_.find(timer);
    if (found != timerHandlers_.end())
        Fire(found->second);
}

void Win32Form::CloseAsked() {
    if (onClose_)
        Fire(onClose_);
    else
        Destroy();
}

void Win32Form::DpiChanged(int dpi, const RECT& suggested) {
    ApplyLayout(dpi);
    SetWindowPos(window_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

// The editor opens once the double click is over: the grid takes the focus
// back while it handles the click, which would close an editor opened now.
// The double click's first click may have had the grid filled again (its
// current-cell handler read the game): the row under the mouse then shows
// another thing than the one the player double-clicked, and no editor opens.
void Win32Form::AskForCellEditor(const Control& grid, const NMITEMACTIVATE& activate) {
    std::optional<GridCell> cell = ListViewCellAt(grid.window, activate.ptAction);
    if (!cell)
        return;
    pendingCellEdit_ = PendingCellEdit{grid.spec.id, *cell, grid.emptiedAtClick};
    PostMessageW(window_, kOpenCellEditorMessage, 0, 0);
}

// The click's own handler runs last, so the cell it made current is
// reported once the click is over.
void Win32Form::GridClicked(Control& grid, const NMITEMACTIVATE& activate) {
    grid.emptiedAtClick = grid.emptied;
    std::optional<GridCell> cell = ListViewCellAt(grid.window, activate.ptAction);
    if (!cell || !grid.onCurrentCell)
        return;
    pendingCurrentCell_ = PendingCurrentCell{grid.spec.id, *cell};
    PostMessageW(window_, kCurrentCellMessage, 0, 0);
}

// The keys move the focus row and keep the column. A click moves the focus
// as the button goes down, and its cell comes with the click itself.
void Win32Form::GridItemChanged(Control& grid, const NMLISTVIEW& change) {
    const bool focused = (change.uChanged & LVIF_STATE) != 0 && (change.uNewState & LVIS_FOCUSED) != 0 &&
                         (change.uOldState & LVIS_FOCUSED) == 0;
    const bool byMouse = GetKeyState(VK_LBUTTON) < 0 || GetKeyState(VK_RBUTTON) < 0;
    if (!focused || byMouse || change.iItem < 0)
        return;
    MoveCurrentCell(grid, GridCell{change.iItem, grid.current ? grid.current->column : 0});
}

void Win32Form::ReportPendingCurrentCell() {
    if (!alive_ || !pendingCurrentCell_)
        return;
    const PendingCurrentCell pending = *std::exchange(pendingCurrentCell_, std::nullopt);
    if (Control* grid = Find(pending.control);
        grid != nullptr && pending.cell.row < ListViewRowCount(grid->window))
        MoveCurrentCell(*grid, pending.cell);
}

void Win32Form::MoveCurrentCell(Control& grid, GridCell cell) {
    if (grid.current && grid.current->row == cell.row && grid.current->column == cell.column)
        return;
    grid.current = cell;
    if (!grid.onCurrentCell)
        return;
    std::function<void(int, int)> run = grid.onCurrentCell;
    run(cell.row, cell.column);
}

void Win32Form::OpenPendingCellEditor() {
    if (!alive_ || !pendingCellEdit_)
        return;
    const PendingCellEdit edit = *std::exchange(pendingCellEdit_, std::nullopt);
    const Control* found = Find(edit.control);
    if (found == nullptr || found->emptied != edit.emptied)
        return;
    HWND grid = found->window;
    if (edit.cell.row >= ListViewRowCount(grid))
        return;
    // The row of the open editor is the one selected, as after a double click.
    for (int row : ListViewSelectedRows(grid))
        ListViewSelectRow(grid, row, false);
    ListViewSelectRow(grid, edit.cell.row, true);
    ListViewScrollTo(grid, edit.cell.row);
    std::optional<RECT> area = ListViewCellRect(grid, edit.cell);
    if (!area)
        return;
    const std::string shown = Shown(Cell(edit.control, edit.cell.row, edit.cell.column));
    OpenCellEditor(grid, *area, shown, font_.get(),
                   [this, edit, shown](std::optional<std::string> text, bool byEnter) {
                       // Left as it was shown: nothing was edited, and taking the shown
                       // text back as the program's could change a name the player never
                       // touched (a traditional character of two simplified readings).
                       if (text == shown)
                           text.reset();
                       CellEdited(edit, text, byEnter);
                   });
}

// The editor lives inside the window, so this form still exists when it
// reports, though it may be going. In a grid whose Enter moves down, the
// editor of the cell below opens once the handler has dealt with this cell;
// it is asked for first because the handler runs last.
void Win32Form::CellEdited(const PendingCellEdit& edit, const std::optional<std::string>& text,
                           bool byEnter) {
    const Control* grid = alive_ ? Find(edit.control) : nullptr;
    if (grid == nullptr)
        return;
    if (text)
        SetCell(edit.control, edit.cell.row, edit.cell.column, ui::ProgramText(*text, activeScript));
    if (byEnter && grid->spec.enterMovesDown) {
        pendingCellEdit_ =
            PendingCellEdit{edit.control, GridCell{edit.cell.row + 1, edit.cell.column}, grid->emptied};
        PostMessageW(window_, kOpenCellEditorMessage, 0, 0);
    }
    if (!text || !grid->onCellEdit)
        return;
    std::function<void(int, int)> run = grid->onCellEdit;
    run(edit.cell.row, edit.cell.column);
}

} // namespace

} // namespace kelvane::win32

namespace kelvane::ui {

std::unique_ptr<Form> CreateForm(const WindowSpec& spec, const Form* owner) {
    HWND ownerWindow = owner != nullptr ? static_cast<const win32::Win32Form*>(owner)->window() : nullptr;
    return std::make_unique<win32::Win32Form>(spec, ownerWindow);
}

void QuitApplication() {
    PostQuitMessage(0);
}

// A handler may open or close forms; none does while the texts change.
void SwitchScript(Script script) {
    if (script == win32::activeScript)
        return;
    const std::vector<win32::Win32Form*> forms = win32::LiveForms();
    for (win32::Win32Form* form : forms)
        form->KeepTypedTexts();
    win32::activeScript = script;
    for (win32::Win32Form* form : forms)
        form->ShowTextsAgain();
}

Script CurrentScript() {
    return win32::activeScript;
}

} // namespace kelvane::ui

namespace kelvane::sys {

// A mutex of the user's session ("Local\"), held by the process until it
// ends: the system lets it go with the process however it ends.
bool ClaimOnlyInstance(const std::string& name) {
    const std::wstring wide = L"Local\\" + win32::WideFromGbk(name);
    const HANDLE mutex = CreateMutexW(nullptr, FALSE, wide.c_str());
    if (mutex == nullptr)
        return true; // not knowing is no reason to refuse the player a start
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        ::CloseHandle(mutex);
        return false;
    }
    return true;
}

// The Launcher is the one form no other window owns; while it is hidden
// behind an open trainer, that trainer comes to the front instead. The
// process just started by the player may set the foreground window.
bool BringOtherInstanceToFront() {
    HWND launcher = nullptr;
    HWND anyForm = nullptr;
    for (HWND window = FindWindowExW(nullptr, nullptr, win32::FormClass(), nullptr); window != nullptr;
         window = FindWindowExW(nullptr, window, win32::FormClass(), nullptr)) {
        if (!::IsWindowVisible(window))
            continue;
        if (anyForm == nullptr)
            anyForm = window;
        if (GetWindow(window, GW_OWNER) == nullptr && launcher == nullptr)
            launcher = window;
    }
    const HWND shown = launcher != nullptr ? launcher : anyForm;
    if (shown == nullptr)
        return false;
    if (IsIconic(shown))
        ShowWindow(shown, SW_RESTORE);
    SetForegroundWindow(shown);
    return true;
}

} // namespace kelvane::sys
