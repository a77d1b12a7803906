#pragma once

// The trainer of the SWD5-engine games, one window for either edition.
// 轩辕剑伍：一剑凌云山海情 comes in four releases, 1.04 and 1.04a, each
// simplified and traditional: the trainer tells them apart by where the
// hero's name lies and by the version text, and uses that release's
// addresses. 轩辕剑外传：汉之云 has one release. A release the edition does
// not know is served from its data found by their content, read-only until
// the player agrees (UnseenRelease.h); nothing is read or written where
// nothing trustworthy was found.

#include "launcher/TableText.h"
#include "launcher/TrainerWindow.h"
#include "trainers/swd5/Edition.h"
#include "trainers/swd5/ForgingPages.h"
#include "trainers/swd5/ItemGrid.h"
#include "trainers/swd5/ItemsPage.h"
#include "trainers/swd5/Session.h"
#include "trainers/swd5/Swd5Attributes.h"
#include "trainers/swd5/Swd5Cheats.h"
#include "trainers/swd5/Swd5Minimap.h"
#include "trainers/swd5/Swd5Party.h"
#include "trainers/swd5/UnseenRelease.h"

#include <optional>
#include <vector>

namespace kelvane {

class Swd5Trainer final : public TrainerWindow {
  public:
    Swd5Trainer(const swd5::Edition& edition, const ui::Form& owner, TrainerHost& host);

  private:
    void AttachTick() override;
    void RefreshTick() override;
    void CheckRelease(WindowHandle window);
    void PlayOnSound();

    const swd5::Edition& edition_;
    swd5::Session session_;
    std::vector<CodeEntry> characters_;
    std::vector<CodeEntry> personalities_;
    swd5::Attributes attributes_;
    swd5::Party party_;
    swd5::Cheats cheats_;
    swd5::Minimap minimap_;
    // SWD5's items tab holds the skills; SWDHC's skills sit beside the
    // attributes, and its items tab is built by its own unit.
    std::optional<swd5::ItemsPage> items_;
    std::optional<swd5::Skills> skills_;
    std::optional<swd5::ItemGrid> itemGrid_;
    std::optional<swd5::ForgingValuesPage> forging_;
    std::optional<swd5::ForgedItemsPage> forgedItems_;
    swd5::UnseenRelease unseen_;
    bool warnedOnce_ = false;
    std::uint32_t patchStatesRead_ = 0; // the game attachment whose patches the boxes show
};

} // namespace kelvane
