#pragma once

// The skill half of the "技能●战斗" tab: a character's skill list read from
// the game, skills deleted by unlinking their nodes, and new skill nodes
// built from the skill RecordTable (with what was learned) into the slot
// area. Every read of a character's skill list teaches.

#include "trainers/RecordTable.h"
#include "trainers/swd3/PickList.h"
#include "trainers/swd3/Swd3Learning.h"
#include "trainers/swd3/Swd3Session.h"

#include <vector>

namespace kelvane::swd3 {

class Skills {
  public:
    // Each walk of the game's skill lists is handed to `learn`.
    Skills(ui::Form& form, const Session& session, const std::vector<Swd3Record>& skills,
           WalkLearner learn = {});

    void Read();
    void EmptyAll();
    // The skill table changed (an import): the pick list shows it afresh.
    void RecordsChanged() { pickList_.Refill(); }

  private:
    void ChooseCharacter();
    Address SkillArea() const;
    std::vector<Address> TakenSkillSlots() const;
    int Character() const;
    Address ListObject(int character) const;
    void ShowCharacterSkills();
    void DeleteSelected();
    void AddSelected();
    using Added = PickList::Added;
    Added AddOne(const Swd3Record& record, ImportedWriteConsent& consent);

    ui::Form& form_;
    const Session& session_;
    WalkLearner learn_;
    PickList pickList_;
    struct Listed {
        std::int32_t code;
        std::string name;
    };
    std::vector<Listed> listed_; // the character skill list's rows
    Address nextSkillSlot_ = 0;  // 0: not computed yet
};

} // namespace kelvane::swd3
