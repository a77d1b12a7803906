#pragma once

// The Launcher as a trainer sees it in the tests: it counts what the trainer
// asks of it, and its options are what the test sets.

#include "launcher/TrainerWindow.h"

namespace kelvane::testing {

class TestHost : public TrainerHost {
  public:
    void ShowLauncher() override { ++launcherShown; }
    void TrainerClosed(const TrainerWindow&) override { ++closed; }
    bool SoundsEnabled() const override { return sounds; }
    bool NoticesEnabled() const override { return notices; }
    bool LearningEnabled() const override { return learning; }
    int launcherShown = 0;
    int closed = 0;
    bool sounds = true;   // "播放提示音乐"
    bool notices = true;  // "弹出提示窗口"
    bool learning = true; // "记住游戏里的记录"
};

} // namespace kelvane::testing
