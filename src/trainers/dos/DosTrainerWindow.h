#pragma once

// What the DOS trainers share: a trainer window attached to DOSBox, whose
// game values are offsets into the emulated memory.

#include "launcher/TrainerWindow.h"
#include "memory/DosBox.h"

#include <cstdint>
#include <string>

namespace kelvane {

// Which DOS game the emulated memory shows, as far as a trainer can tell.
enum class DosGameSigns {
    Unknown, // nothing can be told now (a battle writes over SWD2's texts)
    Swd1,
    Swd2,
    Swd2w,
    Other,
};

class DosTrainerWindow : public TrainerWindow {
  protected:
    DosTrainerWindow(const ui::WindowSpec& spec, const ui::Form& owner, TrainerHost& host);

    // The attach tick's first half: finds DOSBox and the base. While DOSBox
    // is gone it stops the refresh, says so in the status line and drops
    // every hotkey, and answers false.
    bool AttachToDosBox(const std::string& baseOverride, int statusLabel);
    bool DosBoxInFront() const { return session_.InFront(); }
    bool ShowsReleaseMark(const DosReleaseMark& mark) const;
    // SWD2 or SWD2W by their release marks; Other when neither shows.
    DosGameSigns MarkedGame() const;
    // The attach tick, with DOSBox found, tells what the game in it shows
    // now. The player may end one DOS game and start another in the same
    // DOSBox: nothing done in the one before can be taken back in the next,
    // so the journal is dropped once the signs name another game. Answers
    // the number of the game DOSBox runs, new for each game and each DOSBox,
    // by which kept cheats come back once for each game.
    std::uint32_t FollowDosGame(DosGameSigns shown);
    const DosBoxSession& memory() const { return session_; }

  private:
    DosBoxSession session_;
    Address pointer_;
    std::uint32_t gameAttachment_ = 0; // the DOSBox the signs were seen in
    DosGameSigns gameSigns_ = DosGameSigns::Unknown;
    std::uint32_t gameNumber_ = 0;
};

} // namespace kelvane
