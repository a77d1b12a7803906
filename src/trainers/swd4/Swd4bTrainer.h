#pragma once

// The combined trainer of both SWD4-engine games, 轩辕剑肆：黑龙舞兮云飞扬
// and 轩辕剑肆外传：苍之涛, each in its simplified and its traditional
// release 1.04C: one small window that attaches to whichever of the two
// runs (SWD4 when both do) at fixed addresses, with no release check, and
// shows which in a coloured status box.

#include "launcher/TrainerWindow.h"
#include "trainers/swd4/Swd4bAttributes.h"
#include "trainers/swd4/Swd4bCheats.h"
#include "trainers/swd4/Swd4bSession.h"

namespace kelvane {

class Swd4bTrainer final : public TrainerWindow {
  public:
    static constexpr int kRefreshPeriodMs = 2000;

    Swd4bTrainer(const ui::Form& owner, TrainerHost& host);

  private:
    void AttachTick() override;
    void RefreshTick() override;
    void Attach(swd4b::Game game, WindowHandle window);
    void ShowStatus(const char* text, ui::Colour background, ui::Colour textColour);

    swd4b::Session session_;
    swd4b::Attributes attributes_;
    swd4b::Cheats cheats_;
};

} // namespace kelvane
