#pragma once

// The battle party of the "人物●属性" tab: "人物判断" reads the eight slots
// and repairs the character records the game needs, and each slot box
// writes the character chosen for it.

#include "launcher/TableText.h"
#include "trainers/swd5/Session.h"
#include "ui/Form.h"

#include <functional>
#include <vector>

namespace kelvane::swd5 {

class Party {
  public:
    Party(ui::Form& form, const Session& session, const std::vector<CodeEntry>& characters,
          std::function<void()> playOnSound);

  private:
    Address SlotAddress(int slot) const; // slot 1 to the edition's count
    const std::vector<CodeEntry>& Entries(int slot) const;
    void ReadParty();
    void RepairRecords() const;
    void SlotChosen(int slot);

    ui::Form& form_;
    const Session& session_;
    const std::vector<CodeEntry>& characters_;
    std::vector<CodeEntry> withEmptySlot_; // the characters and the empty slot, code 0
    std::function<void()> playOnSound_;
};

} // namespace kelvane::swd5
