#pragma once

// The trainer of the SWD3-engine games, 轩辕剑叁：云和山的彼端 and its side
// story 轩辕剑叁外传：天之痕, each in its traditional-Chinese DVD release: the
// characters' attributes and equipment, the party's items, weapons, magic
// items and skills kept as the game's own linked lists (read, edited and
// extended with new nodes), twelve cheats, and for the side story the
// talisman ghost and the cheats' hotkeys.

#include "launcher/TrainerWindow.h"
#include "trainers/RecordTable.h"
#include "trainers/swd3/Edition.h"
#include "trainers/swd3/Swd3Attributes.h"
#include "trainers/swd3/Swd3Cheats.h"
#include "trainers/swd3/Swd3Inventory.h"
#include "trainers/swd3/Swd3Learning.h"
#include "trainers/swd3/Swd3Session.h"
#include "trainers/swd3/Swd3Skills.h"
#include "trainers/swd3/TalismanGhost.h"

#include <optional>
#include <vector>

namespace kelvane {

class Swd3Trainer final : public TrainerWindow {
  public:
    Swd3Trainer(const swd3::Edition& edition, const ui::Form& owner, TrainerHost& host);

  private:
    void AttachTick() override;
    void RefreshTick() override;
    void ShowGameAfterUndo() override;
    void CheckRelease();
    void CheckSlots();
    void TabChanged();
    void ImportRecords();

    const swd3::Edition& edition_;
    swd3::Session session_;
    swd3::Learning learning_;
    swd3::Attributes attributes_;
    swd3::Inventory inventory_;
    swd3::Skills skills_;
    swd3::Cheats cheats_;
    std::optional<swd3::TalismanGhost> ghost_;
    bool releaseNoticeShown_ = false;
    std::uint32_t patchStatesRead_ = 0; // the game attachment whose patches the boxes show
};

} // namespace kelvane
