#pragma once

// The trainer of 轩辕剑叁：云和山的彼端, the traditional-Chinese DVD release:
// the characters' attributes and equipment, the party's items, weapons,
// magic items and skills kept as the game's own linked lists (read, edited
// and extended with new nodes), and twelve cheats.

#include "launcher/TableText.h"
#include "launcher/TrainerWindow.h"
#include "trainers/swd3/RecordTable.h"
#include "trainers/swd3/Swd3Attributes.h"
#include "trainers/swd3/Swd3Cheats.h"
#include "trainers/swd3/Swd3Inventory.h"
#include "trainers/swd3/Swd3Session.h"
#include "trainers/swd3/Swd3Skills.h"

#include <vector>

namespace kelvane {

class Swd3Trainer final : public TrainerWindow {
  public:
    Swd3Trainer(const ui::Form& owner, TrainerHost& host);

  private:
    void AttachTick() override;
    void RefreshTick() override;
    void CheckRelease();
    void CheckSlots();
    void TabChanged();

    swd3::Session session_;
    std::vector<CodeEntry> itemNames_;
    std::vector<CodeEntry> skillNames_;
    std::vector<GameRecord> itemRecords_;
    std::vector<GameRecord> skillRecords_;
    swd3::Attributes attributes_;
    swd3::Inventory inventory_;
    swd3::Skills skills_;
    swd3::Cheats cheats_;
    bool releaseNoticeShown_ = false;
};

} // namespace kelvane
