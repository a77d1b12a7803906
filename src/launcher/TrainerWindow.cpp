/*
 * Runs each player act at a trainer window as one operation on the game, queues acts that arrive
 * through a nested message loop, and keeps the journal of completed operations that the undo
 * button takes back. Form events reach Around through the observer set in the constructor: ticks
 * run outside any operation, top-level acts run inside RunOperation, and Name lets the running
 * handler label its entry and give a take-back click. runningAt_ stacks the loop depth at which
 * each handler began, which is how Around tells an act arriving through a message box from one the
 * handler set off itself.
 */
#include "launcher/TrainerWindow.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>

namespace kelvane {

namespace {

// The journal's row goes below everything the trainer laid out, on every tab.
ui::WindowSpec WithJournalRow(ui::WindowSpec spec) {
    // The row sits just below the trainer's layout, and the height grows afterwards so it fits;
    // the drop-down never gets narrower than 120 even in a narrow window.
    const int y = spec.height + 3;
    spec.controls.push_back(
        {TrainerWindow::kUndoButton, ui::ControlKind::Button, "撤销", {8, y, 64, 24}, -1, false, false});
    spec.controls.push_back({TrainerWindow::kJournalList,
                             ui::ControlKind::DropDown,
                             "",
                             {80, y, std::max(spec.width - 88, 120), 24},
                             -1,
                             false,
                             false});
    spec.height += TrainerWindow::kJournalRowHeight;
    return spec;
}

// Trailing spaces are ignored but leading ones are not; "99 " and "-5" pass, while "-" alone, ""
// and "F2" fail.
bool IsWholeNumber(std::string text) {
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    const std::size_t digits = !text.empty() && text[0] == '-' ? 1 : 0;
    return text.size() > digits &&
           std::all_of(text.begin() + static_cast<std::ptrdiff_t>(digits), text.end(),
                       [](char c) { return c >= '0' && c <= '9'; });
}

// A cheat's caption names it before its key ("金钱不减＝F2"); a button that
// sets a number says the number after the sign ("拥有＝99") and keeps it.
std::string CutAtKey(std::string caption) {
    // Each sign is tried in turn; "金钱不减＝F2" becomes "金钱不减", while "拥有＝99" is kept whole because a
    // number follows the sign.
    for (const std::string equals : {"＝", "="})
        if (auto at = caption.find(equals);
            at != std::string::npos && !IsWholeNumber(caption.substr(at + equals.size())))
            caption.erase(at);
    while (!caption.empty() && caption.back() == ' ')
        caption.pop_back();
    return caption;
}

std::string ClockText(std::time_t time) {
    char text[16] = "";
    // When localtime gives nothing, the time shows as an empty string.
    if (const std::tm* local = std::localtime(&time))
        std::strftime(text, sizeof text, "%H:%M:%S", local);
    return text;
}

// The group box a control sits in, the smallest on its page that holds it.
const ui::ControlSpec* GroupOf(const std::vector<ui::ControlSpec>& controls, const ui::ControlSpec& control) {
    // Only group boxes on the same tab that contain the whole rectangle count; among them the
    // smallest area wins, and on equal areas the first found is kept. Nothing is returned when no
    // box holds the control.
    const ui::ControlSpec* group = nullptr;
    for (const ui::ControlSpec& spec : controls) {
        const ui::Rect& g = spec.rect;
        const ui::Rect& c = control.rect;
        if (spec.kind != ui::ControlKind::GroupBox || spec.tab != control.tab || c.x < g.x || c.y < g.y ||
            c.x + c.width > g.x + g.width || c.y + c.height > g.y + g.height)
            continue;
        if (group == nullptr || g.width * g.height < group->rect.width * group->rect.height)
            group = &spec;
    }
    return group;
}

// The rows a list's act took, by their first cells: "赛特、天书".
std::string SelectedRows(const ui::Form& form, int control) {
    std::string rows;
    int shown = 0;
    // At most three rows are named; a fourth appends "等" and stops. No selected rows give an empty
    // string.
    for (int row : form.SelectedRows(control)) {
        if (++shown > 3)
            return rows + "等";
        rows += (rows.empty() ? "" : "、") + form.Cell(control, row, 0);
    }
    return rows;
}

bool IsJournalControl(int control) {
    return control == TrainerWindow::kUndoButton || control == TrainerWindow::kJournalList;
}

} // namespace

// controls_ keeps the spec without the journal row, while the form is built with it; ShowJournal
// disables the empty journal's controls from the start.
TrainerWindow::TrainerWindow(const ui::WindowSpec& spec, const ui::Form& owner, TrainerHost& host,
                             CloseBehaviour close)
    : form_(ui::CreateForm(WithJournalRow(spec), &owner)), controls_(spec.controls), host_(host),
      close_(close) {
    form_->Observe(this);
    form_->OnClick(kUndoButton, [this] { Undo(); });
    ShowJournal();
}

TrainerWindow::~TrainerWindow() {
    // The form must not hand acts to a window that is going away.
    form_->Observe(nullptr);
}

void TrainerWindow::Open() {
    form_->OnTimer(kAttachTimer, [this] { AttachTick(); });
    form_->OnTimer(kRefreshTimer, [this] { RefreshTick(); });
    form_->OnClose([this] { Close(); });
    // Only the attach timer starts here; the refresh timer waits for StartRefresh.
    form_->SetTimer(kAttachTimer, kAttachPeriodMs);
    form_->Show();
}

void TrainerWindow::StartRefresh(int periodMs) {
    // A refresh timer that already runs keeps its period and is not restarted.
    if (form_->TimerPeriod(kRefreshTimer) == 0)
        form_->SetTimer(kRefreshTimer, periodMs);
}

void TrainerWindow::StopRefresh() {
    if (form_->TimerPeriod(kRefreshTimer) != 0)
        form_->SetTimer(kRefreshTimer, 0);
}

// The window and its timers end here; toggles that were on are simply gone,
// and code already written into the game stays as it is.
void TrainerWindow::Close() {
    if (close_ == CloseBehaviour::ShowLauncher)
        host_.ShowLauncher();
    form_->Destroy();
    // Called last, because the host may delete this trainer once told, so no member may be touched
    // after it.
    host_.TrainerClosed(*this);
}

TrainerWindow::Running::Running(TrainerWindow& window) : window_(window) {
    window_.runningAt_.push_back(ui::NestedLoopDepth());
}

TrainerWindow::Running::~Running() {
    window_.runningAt_.pop_back();
}

// A tick writes outside any operation, also one that fires while an act
// waits in a message box. What a tick or an act sets off in turn (a filled
// box's change) belongs to it; what the player does meanwhile waits.
void TrainerWindow::Around(const ui::Act& act, const ui::Handler& run) {
    // The tick runs under Running, so an act arriving through a message box the tick opens is
    // queued instead of running inside it.
    if (act.kind == ui::ActKind::Tick) {
        {
            Running running(*this);
            ++ticking_;
            if (game_ != nullptr) {
                OperationPause pause(*game_);
                run();
            } else {
                run();
            }
            --ticking_;
        }
        // Checked after the tick ran, so the attach tick's own result counts: the journal is
        // dropped when the game is lost or now belongs to another attachment than the one it was
        // recorded against.
        if (act.control == kAttachTimer && game_ != nullptr && !journal_.empty() &&
            (!game_->found() || game_->attachment() != journalAttachment_))
            DropJournal();
        RunWaitingActs();
        return;
    }
    // An act arriving at a deeper loop than the innermost handler began at came through that
    // handler's message loop and waits; one at the same depth was set off by the handler itself
    // and runs inside it below.
    if (!runningAt_.empty() && ui::NestedLoopDepth() > runningAt_.back()) {
        waiting_.push_back({act, run});
        return;
    }
    // Acts without a game, acts set off by a running handler, and the journal's own controls run
    // directly and make no journal entry.
    if (game_ == nullptr || !runningAt_.empty() || IsJournalControl(act.control)) {
        {
            Running running(*this);
            run();
        }
        if (act.kind == ui::ActKind::Change)
            shownText_[act.control] = form_->Text(act.control);
        RunWaitingActs();
        return;
    }
    RunOperation(act, run);
    RunWaitingActs();
}

// Each as it would have run had it come when the window was idle; one that
// opens a loop of its own makes those arriving meanwhile wait in turn.
void TrainerWindow::RunWaitingActs() {
    // Only one drain runs at a time, and only once no handler runs; a waiting act's Around calls
    // back here, and the flag keeps that inner call from running later entries ahead of earlier
    // ones.
    if (runningWaiting_ || !runningAt_.empty())
        return;
    runningWaiting_ = true;
    while (!waiting_.empty() && runningAt_.empty()) {
        // Taken out before it runs, so acts queued by its Around land behind the rest.
        const Waiting next = std::move(waiting_.front());
        waiting_.pop_front();
        Around(next.act, next.run);
    }
    runningWaiting_ = false;
}

void TrainerWindow::Name(const std::string& name, ui::Handler takeBack) {
    // Only the operation's own handler may name it: its level is one above the depth before
    // RunOperation pushed Running, so calls from nested handlers, or from outside any operation,
    // are ignored.
    if (!acting_ || runningAt_.size() != acting_->level)
        return;
    acting_->name = name;
    if (!takeBack) {
        acting_->takeBack = {};
        return;
    }
    const int control = acting_->act.control;
    // The take-back clicks the control and reports whether its text or check state changed, so a
    // click that did nothing counts as not taken back.
    acting_->takeBack = [this, control, click = std::move(takeBack)] {
        const auto shown = [&] { return std::pair{form_->Text(control), form_->Checked(control)}; };
        const auto before = shown();
        click();
        return shown() != before;
    };
}

void TrainerWindow::RunOperation(const ui::Act& act, const ui::Handler& run) {
    const bool typed = act.kind == ui::ActKind::Change;
    // By the time a change fires, the box already shows its new text, so the text before comes
    // from what the last change left; a box never seen starts empty.
    const std::string textBefore = typed ? shownText_[act.control] : std::string();
    // One above the current depth, because Running below pushes that level.
    acting_ = Acting{act, {}, {}, runningAt_.size() + 1};
    std::optional<OperationEntry> entry;
    bool partlyLeft = false;
    {
        Running running(*this);
        Operation operation(*game_);
        run();
        entry = operation.Complete();
        // Read while the operation still exists, before it leaves scope.
        partlyLeft = operation.rollbackIncomplete();
    }
    Acting done = std::move(*acting_);
    // Cleared here, so a Name after the handler has ended is ignored.
    acting_.reset();
    if (typed)
        shownText_[act.control] = form_->Text(act.control);
    if (partlyLeft) {
        const std::string name = done.name.empty() ? DefaultName(act, textBefore) : done.name;
        form_->ShowMessage(name + "没有完成，也没能把已经写入游戏的部分全部恢复：游戏中可能还留有它的一部分",
                           "注意");
    }
    // Typing continues while the same box changes again and the journal still holds entries.
    const bool typingOn = typed && typing_ && typing_->first == act.control && !journal_.empty();
    if (!typingOn)
        typing_.reset();
    // An operation with no net writes and no take-back leaves no entry.
    if (!entry || (NetChange(entry->writes).empty() && !done.takeBack))
        return;
    // A new attachment makes the old entries meaningless, so they go before this one is added.
    if (game_->attachment() != journalAttachment_) {
        journal_.clear();
        journalAttachment_ = game_->attachment();
    }
    // The new writes fold into the typing entry, renamed from the text before typing began, for
    // example "金钱 100→15" after "金钱 100→1"; typing back to the start leaves no net change and
    // drops the entry.
    if (typingOn && MergeTyping(journal_.front(), *entry)) {
        OperationEntry& sofar = journal_.front();
        sofar.name = DefaultName(act, typing_->second);
        if (NetChange(sofar.writes).empty())
            journal_.pop_front();
    } else {
        entry->name = done.name.empty() ? DefaultName(act, textBefore) : done.name;
        entry->takeBack = std::move(done.takeBack);
        journal_.push_front(std::move(*entry));
        // Beyond kJournalLength entries the oldest is dropped.
        if (journal_.size() > kJournalLength)
            journal_.pop_back();
        if (typed)
            typing_.emplace(act.control, textBefore);
        else
            typing_.reset();
    }
    ShowJournal();
}

// Change names "label old→new", Select names the label and the choice, and a cell edit names its
// row's first cell, the column caption and the new value; other acts are named from the control's
// kind.
std::string TrainerWindow::DefaultName(const ui::Act& act, const std::string& textBefore) const {
    const std::string label = LabelOf(act.control);
    switch (act.kind) {
    case ui::ActKind::Change:
        return (label.empty() ? "数值" : label) + " " + textBefore + "→" + form_->Text(act.control);
    case ui::ActKind::Select:
        return (label.empty() ? "选择" : label) + " " + form_->Text(act.control);
    case ui::ActKind::CellEdit:
    case ui::ActKind::CurrentCell:
        return form_->Cell(act.control, act.row, 0) + " " + form_->ColumnCaption(act.control, act.column) +
               " " + form_->Cell(act.control, act.row, act.column);
    default:
        break;
    }
    for (const ui::ControlSpec& control : controls_) {
        if (control.id != act.control)
            continue;
        if (control.kind == ui::ControlKind::Button || control.kind == ui::ControlKind::CheckBox ||
            control.kind == ui::ControlKind::Radio)
            return CutAtKey(form_->Text(act.control));
        // A list or grid is named by the group box around it, else by its label, followed by the
        // rows it touched.
        if (control.kind == ui::ControlKind::ListView || control.kind == ui::ControlKind::Grid) {
            const ui::ControlSpec* group = GroupOf(controls_, control);
            const std::string what = group != nullptr ? CutAtKey(form_->Text(group->id)) : label;
            return (what.empty() ? "修改" : what) + " " + SelectedRows(*form_, act.control);
        }
    }
    return label.empty() ? "修改" : label;
}

// The label the player reads a box by: the nearest one to its left, on the
// same line and the same page.
std::string TrainerWindow::LabelOf(int control) const {
    // The last control with this id wins; labels count when they lie left of the box on the same
    // tab and their middle is within 12 pixels of the box's, the rightmost being nearest.
    const ui::ControlSpec* box = nullptr;
    for (const ui::ControlSpec& spec : controls_)
        if (spec.id == control)
            box = &spec;
    if (box == nullptr)
        return {};
    const int middle = box->rect.y + box->rect.height / 2;
    const ui::ControlSpec* nearest = nullptr;
    for (const ui::ControlSpec& spec : controls_) {
        if (spec.kind != ui::ControlKind::Label || spec.tab != box->tab || spec.rect.x >= box->rect.x ||
            std::abs(spec.rect.y + spec.rect.height / 2 - middle) > 12)
            continue;
        if (nearest == nullptr || spec.rect.x > nearest->rect.x)
            nearest = &spec;
    }
    return nearest != nullptr ? CutAtKey(form_->Text(nearest->id)) : std::string();
}

void TrainerWindow::Undo() {
    if (journal_.empty() || game_ == nullptr)
        return;
    // The next typing must start a new entry instead of merging into one that undo may remove.
    typing_.reset();
    // A copy, because the entry may be popped before its name is shown.
    const OperationEntry entry = journal_.front();
    bool wrote = false;
    // Done, Changed and Partial drop the entry; NotNow and Failed keep it, so undo can be tried
    // again.
    switch (TakeBack(*game_, entry)) {
    case TakeBackOutcome::Done:
        journal_.pop_front();
        wrote = true;
        break;
    case TakeBackOutcome::NotNow:
        form_->ShowMessage("现在不能撤销" + entry.name, "注意");
        break;
    case TakeBackOutcome::Changed:
        journal_.pop_front();
        form_->ShowMessage("游戏已经改变了" + entry.name + "所写的内容，不能撤销", "注意");
        break;
    case TakeBackOutcome::Failed:
        form_->ShowMessage("读写游戏失败，没能撤销" + entry.name + "，游戏中没有改变什么", "注意");
        break;
    case TakeBackOutcome::Partial:
        journal_.pop_front();
        wrote = true;
        form_->ShowMessage("没能撤销" + entry.name +
                               "，也没能把撤销已经写入游戏的部分全部恢复：游戏中可能还留有其中一部分",
                           "注意");
        break;
    }
    ShowJournal();
    // Views are brought up to date only when undo wrote to the game, and outside any operation as
    // in a tick.
    if (wrote) {
        OperationPause pause(*game_);
        ShowGameAfterUndo();
    }
}

void TrainerWindow::ShowGameAfterUndo() {
    // Nothing happens while the refresh timer is stopped.
    if (form_->TimerPeriod(kRefreshTimer) != 0)
        RefreshTick();
}

void TrainerWindow::DropJournal() {
    journal_.clear();
    typing_.reset();
    ShowJournal();
}

void TrainerWindow::ShowJournal() {
    std::vector<std::string> lines;
    for (const OperationEntry& entry : journal_)
        lines.push_back(ClockText(entry.time) + " " + entry.name);
    form_->SetItems(kJournalList, lines);
    // The newest entry is shown selected; an empty journal shows no selection and disables both
    // controls.
    form_->SetSelection(kJournalList, lines.empty() ? -1 : 0);
    form_->SetEnabled(kUndoButton, !journal_.empty());
    form_->SetEnabled(kJournalList, !journal_.empty());
}

} // namespace kelvane
