#pragma once

// The skill half of the "物品●技能" tab: the chosen character's skill slots
// as the game holds them, skills added at the end of the slots from the
// built-in skill list, and skills removed by moving the later slots down.

#include "launcher/TableText.h"
#include "trainers/swd5/ItemsMemory.h"
#include "trainers/swd5/Session.h"
#include "ui/Form.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kelvane::swd5 {

class Skills {
  public:
    Skills(ui::Form& form, const Session& session, const std::vector<CodeEntry>& characters,
           std::function<void()> playOnSound);

    // The tab came up: an empty skill list is read again.
    void TabShown();

  private:
    Address SkillRecord() const;
    SkillSlots ReadSlots() const;
    void Refresh();
    void ShowOwned(const std::vector<std::int32_t>& codes);
    std::string SkillName(std::int32_t code) const;
    void AddSelected();
    void RemoveSelected();

    ui::Form& form_;
    const Session& session_;
    std::function<void()> playOnSound_;
    std::vector<CodeEntry> skills_;
    // The codes of the slots the owned list shows, one row a slot.
    std::vector<std::int32_t> owned_;
    int lastHit_ = 0;
};

} // namespace kelvane::swd5
