#pragma once

// The trainer of the SWD4-engine games, 轩辕剑肆：黑龙舞兮云飞扬 and its
// side story 轩辕剑肆外传：苍之涛, each in its simplified-Chinese release
// V1.04C. The game is recognised by its hero's name; when its data lies
// elsewhere than the trainer expects, the name is searched for nearby and
// every address moves with it.

#include "launcher/TableText.h"
#include "launcher/TrainerWindow.h"
#include "trainers/swd4/Edition.h"
#include "trainers/swd4/Swd4Attributes.h"
#include "trainers/swd4/Swd4Cheats.h"
#include "trainers/swd4/Swd4Inventory.h"
#include "trainers/swd4/Swd4Learning.h"
#include "trainers/swd4/Swd4Session.h"
#include "trainers/swd4/Swd4Tables.h"
#include "trainers/swd4/Swd4Town.h"

#include <optional>
#include <string>
#include <vector>

namespace kelvane {

class Swd4Trainer final : public TrainerWindow {
  public:
    Swd4Trainer(const swd4::Edition& edition, const ui::Form& owner, TrainerHost& host);

  private:
    void AttachTick() override;
    void RefreshTick() override;
    void Locate();
    void LoadSettings();
    void SaveSettings();
    void NameUnchangedClicked();
    void TabChanged();
    std::string ExpectedName() const;
    void ImportRecords();

    const swd4::Edition& edition_;
    swd4::Session session_;
    swd4::Learning learning_;
    // The town tab's lists and the equipment selectors stand for records by
    // their rows: they keep the tables as the window opened, with what was
    // learned before, while the items tab follows every change.
    swd4::RecordTables openingTables_;
    std::vector<CodeEntry> items_; // the equipment selectors' entries
    swd4::Attributes attributes_;
    swd4::Cheats cheats_;
    swd4::Inventory inventory_;
    swd4::Town town_;
    bool warnedOnce_ = false;
    bool loadingSettings_ = false;
    bool saveFailureShown_ = false;
    std::uint32_t patchStateRead_ = 0;       // the game attachment whose patch the box shows
    std::optional<GameIdentity> layoutGame_; // the game whose data the in-use addresses were found in
};

} // namespace kelvane
