#pragma once

// The start window: one button per trainer, five options, the release
// notes, and the automatic opening of the trainer of whichever supported game
// runs.

#include "launcher/Games.h"
#include "launcher/PlayerSettings.h"
#include "memory/WindowLookup.h"

#include <map>
#include <memory>
#include <vector>

namespace kelvane {

class LauncherWindow final : public TrainerHost {
  public:
    static constexpr int kDetectionTimer = 1;
    static constexpr int kDetectionPeriodMs = 1000;
    // Also when the file is there but unreadable or not a settings file,
    // which Kelvane leaves as it is.
    static constexpr const char* kScriptNotKept =
        "界面文字的选择只在这次运行中有效：无法保存到设置文件 settings.ini。";
    static constexpr const char* kLearningNotKept =
        "“记住游戏里的记录”的选择只在这次运行中有效：无法保存到设置文件 settings.ini。";

    explicit LauncherWindow(TrainerCatalog catalog);
    ~LauncherWindow() override;

    ui::Form& form() { return *form_; }
    bool SoundsEnabled() const override;
    bool NoticesEnabled() const override;
    bool LearningEnabled() const override;

    void ShowLauncher() override;
    void TrainerClosed(const TrainerWindow& trainer) override;

  private:
    void SwitchScript();
    void SwitchLearning();
    void SwitchDetection();
    void ShowNotesOnTheirTab();
    void DetectionTick();
    Game DosGame(WindowHandle dosboxWindow) const;
    void OpenTrainer(Game game, bool fromButton);

    TrainerCatalog catalog_;
    PlayerSettings settings_;
    std::unique_ptr<ui::Form> form_;
    Address dosBoxPointer_;
    std::map<Game, std::unique_ptr<TrainerWindow>> trainers_;
    // Closed trainers, kept until the close handler that closed them has
    // returned.
    std::vector<std::unique_ptr<TrainerWindow>> closing_;
};

} // namespace kelvane
