#pragma once

// The "符鬼" tab of the side story's trainer: the talisman ghost's kind, its
// seven values and its three skills, read with the attributes and written
// on every change.

#include "launcher/TableText.h"
#include "trainers/swd3/Swd3Session.h"

#include <vector>

namespace kelvane::swd3 {

class TalismanGhost {
  public:
    TalismanGhost(ui::Form& form, const Session& session, const std::vector<CodeEntry>& skills);

    void Read();

  private:
    void FillSkillLists();
    Address KindAddress() const;
    void WriteKind();
    void WriteValue(int value);
    void WriteSkill(int skill);

    ui::Form& form_;
    const Session& session_;
    const std::vector<CodeEntry>& skills_;
    std::vector<std::int32_t> skillCodes_; // by entry of the skill lists: the last is "无", code 0
    bool showing_ = false;                 // boxes being filled from the game: nothing to write back
};

} // namespace kelvane::swd3
