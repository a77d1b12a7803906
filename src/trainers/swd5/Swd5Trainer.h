#pragma once

// The trainer of the SWD5-engine games. 轩辕剑伍：一剑凌云山海情 comes in four
// releases, 1.04 and 1.04a, each simplified and traditional: the trainer
// tells them apart by where the hero's name lies and by the version text,
// and uses that release's addresses. Nothing is read or written while the
// game found is not one of them.

#include "launcher/TableText.h"
#include "launcher/TrainerWindow.h"
#include "trainers/swd5/Edition.h"
#include "trainers/swd5/ItemsPage.h"
#include "trainers/swd5/Session.h"
#include "trainers/swd5/Swd5Attributes.h"
#include "trainers/swd5/Swd5Cheats.h"
#include "trainers/swd5/Swd5Minimap.h"
#include "trainers/swd5/Swd5Party.h"

#include <vector>

namespace kelvane {

class Swd5Trainer final : public TrainerWindow {
  public:
    Swd5Trainer(const swd5::Edition& edition, const ui::Form& owner, TrainerHost& host);

  private:
    void AttachTick() override;
    void RefreshTick() override;
    void CheckRelease();
    void PlayOnSound();

    const swd5::Edition& edition_;
    swd5::Session session_;
    std::vector<CodeEntry> characters_;
    std::vector<CodeEntry> personalities_;
    swd5::Attributes attributes_;
    swd5::Party party_;
    swd5::Cheats cheats_;
    swd5::Minimap minimap_;
    swd5::ItemsPage items_;
    bool warnedOnce_ = false;
    std::uint32_t patchStatesRead_ = 0; // the game attachment whose patches the boxes show
};

} // namespace kelvane
