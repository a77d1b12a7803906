#pragma once

// The "人物●装备" tab: the chosen character's record, the money block and
// the six equipment slots with their selectors. What is typed is written at
// once; the refresh only shows.

#include "launcher/TableText.h"
#include "trainers/swd4/Swd4Session.h"
#include "ui/Form.h"

#include <vector>

namespace kelvane::swd4 {

class Attributes {
  public:
    // items: the selectors' entries, names with their codes, in table order.
    Attributes(ui::Form& form, const Session& session, const std::vector<CodeEntry>& items);

    void Refresh();

  private:
    Address FieldAddress(std::size_t field) const;
    Address EquipmentAddress(int slot) const;
    void WriteField(std::size_t field);
    void WriteMoney(int money);
    void WriteEquipmentCode(int slot);
    void EquipmentChosen(int slot);
    void CharacterChosen();
    void ShowEquipment();

    ui::Form& form_;
    const Session& session_;
    const std::vector<CodeEntry>& items_;
    bool showing_ = false;   // boxes being filled from the game: nothing to write back
    int shownCharacter_ = 0; // whose values the boxes show: every write goes to that record
};

} // namespace kelvane::swd4
