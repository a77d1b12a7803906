#pragma once

// The pattern every trainer window follows: a window opened from the
// Launcher, an attach timer that looks for the game once a second, a refresh
// timer that keeps the shown values current while the game is attached, and
// a status line at the foot.

#include "memory/Operation.h"
#include "ui/Form.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace kelvane {

// What a trainer asks of the Launcher that opened it.
class TrainerHost {
  public:
    virtual ~TrainerHost() = default;
    virtual void ShowLauncher() = 0;
    // The trainer's window is gone; the Launcher may now delete the trainer.
    virtual void TrainerClosed(const class TrainerWindow& trainer) = 0;
    // The Launcher's options "播放提示音乐" and "弹出提示窗口", for the
    // trainers that heed them. A host without options lets both through,
    // as the Launcher does at start.
    virtual bool SoundsEnabled() const { return true; }
    virtual bool NoticesEnabled() const { return true; }
    // The Launcher's option "记住游戏里的记录": while it is off, trainers
    // learn nothing from the game and write nothing to their learned
    // records' file; what they learned before is still used.
    virtual bool LearningEnabled() const { return true; }
};

enum class CloseBehaviour { ShowLauncher, LeaveLauncher };

// Every act of the player at the window (a click, a typed value, a
// selection, a hotkey) is one operation on the game (Operation.h): whole or
// not at all. Acts run one at a time: one that arrives while another act
// or a tick runs (through the message loop of its message box, or of a wait
// that presses keys) waits until that one has ended, and then runs as an
// operation of its own, in the order they came. What a handler sets off
// itself (a box it fills fires its change) belongs to that handler.
// Completed operations are kept, newest first, beside a "撤销" button below
// the tabs, which takes back the newest. Timer ticks are no operations. The
// journal belongs to one attachment of the game.
class TrainerWindow : private ui::ActObserver {
  public:
    static constexpr int kAttachTimer = 1;
    static constexpr int kRefreshTimer = 2;
    static constexpr int kAttachPeriodMs = 1000;
    static constexpr int kRefreshPeriodMs = 1000;
    static constexpr int kUndoButton = 60001;
    static constexpr int kJournalList = 60002;
    static constexpr int kJournalRowHeight = 30;
    // Entries the journal keeps; older ones are let go.
    static constexpr std::size_t kJournalLength = 50;

    TrainerWindow(const ui::WindowSpec& spec, const ui::Form& owner, TrainerHost& host, CloseBehaviour close);
    virtual ~TrainerWindow();
    TrainerWindow(const TrainerWindow&) = delete;
    TrainerWindow& operator=(const TrainerWindow&) = delete;

    ui::Form& form() { return *form_; }
    const ui::Form& form() const { return *form_; }

    // The operations that can be taken back, newest first.
    const std::deque<OperationEntry>& journal() const { return journal_; }

  protected:
    // The game the window's acts are operations on; set before Open().
    void KeepOperationsOn(const GameSession& game) { game_ = &game; }
    // Derived trainers install their handlers, then call Open().
    void Open();
    const TrainerHost& host() const { return host_; }
    virtual void AttachTick() = 0;
    virtual void RefreshTick() = 0;
    // Starts the refresh timer if it is stopped; most trainers refresh once a second.
    void StartRefresh(int periodMs = kRefreshPeriodMs);
    void StopRefresh();
    // After "撤销" wrote: every view shows what the game now holds. By
    // default a refresh, while the refresh runs; a trainer whose refresh
    // keeps a list it thinks current reloads it here.
    virtual void ShowGameAfterUndo();
    // The game behind the same attachment is another (the DOS game inside
    // one DOSBox changed): nothing in the journal can be taken back.
    void DropJournal();

  private:
    struct Acting {
        ui::Act act;
        std::string name;
        std::function<bool()> takeBack;
        std::size_t level = 0; // its place among the running handlers: only it names itself
    };
    struct Waiting {
        ui::Act act;
        ui::Handler run;
    };
    // Marks a handler running, with the depth of nested message loops it
    // began at: what arrives deeper came through a loop of its own.
    class Running {
      public:
        explicit Running(TrainerWindow& window);
        ~Running();
        Running(const Running&) = delete;
        Running& operator=(const Running&) = delete;

      private:
        TrainerWindow& window_;
    };

    void Close();
    void Around(const ui::Act& act, const ui::Handler& run) override;
    void Name(const std::string& name, ui::Handler takeBack) override;
    void RunOperation(const ui::Act& act, const ui::Handler& run);
    std::string DefaultName(const ui::Act& act, const std::string& textBefore) const;
    std::string LabelOf(int control) const;
    void RunWaitingActs();
    void Undo();
    void ShowJournal();

    std::unique_ptr<ui::Form> form_;
    std::vector<ui::ControlSpec> controls_; // as the window was built, to name what an act touched
    TrainerHost& host_;
    CloseBehaviour close_;
    const GameSession* game_ = nullptr;
    std::optional<Acting> acting_;
    int ticking_ = 0;
    std::vector<int> runningAt_;  // the nested-loop depth each running handler began at, innermost last
    std::deque<Waiting> waiting_; // acts that arrived while one ran, in arrival order
    bool runningWaiting_ = false;
    std::map<int, std::string> shownText_; // each edit box's text as its last change left it
    std::deque<OperationEntry> journal_;   // newest first
    std::uint32_t journalAttachment_ = 0;
    // The box the player is typing into, while the journal's newest entry
    // is the typing so far, and the box's text before the typing began.
    std::optional<std::pair<int, std::string>> typing_;
};

} // namespace kelvane
