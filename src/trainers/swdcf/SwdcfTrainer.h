#pragma once

// The trainer of 轩辕剑伍外传：云之遥 in its simplified-Chinese release. It
// knows no address of the game in advance: once for each game it sees it
// finds them in the game's code (AddressSearch.h), then works on them. It
// has no hotkeys; its sounds and notices heed the Launcher's options.

#include "launcher/TrainerWindow.h"
#include "trainers/swdcf/CodeRecords.h"
#include "trainers/swdcf/CodeTexts.h"
#include "trainers/swdcf/FieldCheats.h"
#include "trainers/swdcf/LauncherOptions.h"
#include "trainers/swdcf/Money.h"
#include "trainers/swdcf/RecordPages.h"
#include "trainers/swdcf/Session.h"

#include <cstdint>
#include <vector>

namespace kelvane {

class SwdcfTrainer final : public TrainerWindow {
  public:
    SwdcfTrainer(const ui::Form& owner, TrainerHost& host);

  private:
    void AttachTick() override;
    // Nothing is shown by the second: the grids and the money box are
    // read when the player asks.
    void RefreshTick() override {}
    void Search();

    enum class State { Detached, Searching, Attached };

    swdcf::LauncherOptions options_;
    swdcf::Session session_;
    std::vector<swdcf::CodeRecord> codes_;
    swdcf::FieldCheats cheats_;
    swdcf::Money money_;
    swdcf::CodeTexts codeTexts_;
    swdcf::RecordPages records_;
    State state_ = State::Detached;
    std::uint32_t attachment_ = 0; // the game attachment searched, or to be searched
    bool moduleFound_ = false;
};

} // namespace kelvane
