#pragma once

// What the DOS trainers share: a trainer window attached to DOSBox, whose
// game values are offsets into the emulated memory.

#include "launcher/TrainerWindow.h"
#include "memory/DosBox.h"

#include <string>

namespace kelvane {

class DosTrainerWindow : public TrainerWindow {
  protected:
    DosTrainerWindow(const ui::WindowSpec& spec, const ui::Form& owner, TrainerHost& host);

    // The attach tick's first half: finds DOSBox and the base. While DOSBox
    // is gone it stops the refresh, says so in the status line and drops
    // every hotkey, and answers false.
    bool AttachToDosBox(const std::string& baseOverride, int statusLabel);
    bool DosBoxInFront() const { return session_.InFront(); }
    bool ShowsReleaseMark(const DosReleaseMark& mark) const;
    const DosBoxSession& memory() const { return session_; }

  private:
    DosBoxSession session_;
    Address pointer_;
};

} // namespace kelvane
