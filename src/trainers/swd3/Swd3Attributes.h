#pragma once

// The "人物属性" tab: the selected character's two records, the party's money
// and the three equipped things with the list nodes that hold their training
// counters. Every box writes what is typed at once, into the character whose
// values the boxes show; the refresh refills them, and choosing another
// character refreshes them at once.

#include "launcher/TableText.h"
#include "trainers/swd3/Swd3Session.h"
#include "trainers/swd3/Swd3Window.h"

#include <array>
#include <vector>

namespace kelvane::swd3 {

class Attributes {
  public:
    Attributes(ui::Form& form, const Session& session, const std::vector<CodeEntry>& items,
               const std::vector<CodeEntry>& skills);

    void Refresh();

  private:
    Address RecordA() const;
    Address FieldAddress(const AttributeField& field) const;
    void WriteField(std::size_t field);
    void ShowEquipped(int thing);
    void WriteEquipmentCounter(int thing, std::uint32_t offset, int control);
    void ShowElement();
    void WriteElement();
    void AddAmount();
    void Show(int control, std::int32_t value);
    // The character chosen in the list; the boxes show it once refreshed.
    int Character() const;
    std::string ItemName(std::int32_t code) const;
    std::string SkillName(std::int32_t code) const;

    ui::Form& form_;
    const Session& session_;
    const std::vector<CodeEntry>& items_;
    const std::vector<CodeEntry>& skills_;
    // The list node of each equipped thing as the last refresh found it (0:
    // none).
    std::array<Address, kEquippedThings> matches_{};
    // The character whose values the last refresh put in the boxes: what is
    // typed into them is meant for that one, whatever the list says by now.
    int shownCharacter_ = 0;
    bool showing_ = false; // boxes being filled from the game: nothing to write back
};

} // namespace kelvane::swd3
