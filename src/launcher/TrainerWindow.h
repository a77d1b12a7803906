#pragma once

// The pattern every trainer window follows: a window opened from the
// Launcher, an attach timer that looks for the game once a second, a refresh
// timer that keeps the shown values current while the game is attached, and
// a status line at the foot.

#include "ui/Form.h"

#include <memory>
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

class TrainerWindow {
  public:
    static constexpr int kAttachTimer = 1;
    static constexpr int kRefreshTimer = 2;
    static constexpr int kAttachPeriodMs = 1000;
    static constexpr int kRefreshPeriodMs = 1000;

    TrainerWindow(const ui::WindowSpec& spec, const ui::Form& owner, TrainerHost& host, CloseBehaviour close);
    virtual ~TrainerWindow();
    TrainerWindow(const TrainerWindow&) = delete;
    TrainerWindow& operator=(const TrainerWindow&) = delete;

    ui::Form& form() { return *form_; }
    const ui::Form& form() const { return *form_; }

  protected:
    // Derived trainers install their handlers, then call Open().
    void Open();
    const TrainerHost& host() const { return host_; }
    virtual void AttachTick() = 0;
    virtual void RefreshTick() = 0;
    // Starts the refresh timer if it is stopped; most trainers refresh once a second.
    void StartRefresh(int periodMs = kRefreshPeriodMs);
    void StopRefresh();

  private:
    void Close();

    std::unique_ptr<ui::Form> form_;
    TrainerHost& host_;
    CloseBehaviour close_;
};

} // namespace kelvane
