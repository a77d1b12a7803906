#include "trainers/swd4/Swd4Attributes.h"

#include "trainers/swd4/Sound.h"
#include "trainers/swd4/Swd4Window.h"

#include <algorithm>

namespace kelvane::swd4 {

Attributes::Attributes(ui::Form& form, const Session& session, const std::vector<CodeEntry>& items)
    : form_(form), session_(session), items_(items) {
    const std::vector<std::string> names = CodeListNames(items_);
    for (int slot = 0; slot < kEquipmentSlots; ++slot) {
        form_.SetItems(kFirstEquipmentList + slot, names);
        form_.OnSelect(kFirstEquipmentList + slot, [this, slot] { EquipmentChosen(slot); });
        form_.OnChange(kFirstEquipmentCode + slot, [this, slot] { WriteEquipmentCode(slot); });
    }
    const auto& fields = session_.edition.fields;
    for (std::size_t field = 0; field < fields.size(); ++field)
        form_.OnChange(kFirstField + static_cast<int>(field), [this, field] { WriteField(field); });
    for (int money = 0; money < kMoneyFields; ++money)
        form_.OnChange(kFirstMoney + money, [this, money] { WriteMoney(money); });
    const std::vector<std::string> characters(session_.edition.characters.begin(),
                                              session_.edition.characters.end());
    form_.SetItems(kCharacterList, characters);
    form_.SetSelection(kCharacterList, 0);
    form_.OnSelect(kCharacterList, [this] { CharacterChosen(); });
}

Address Attributes::FieldAddress(std::size_t field) const {
    return session_.CharacterRecord(shownCharacter_) + session_.edition.fields[field].offset;
}

Address Attributes::EquipmentAddress(int slot) const {
    return session_.CharacterRecord(shownCharacter_) + session_.edition.equipmentCodes +
           2 * static_cast<std::uint32_t>(slot);
}

// The values read are only shown: written back, every float would lose its
// fraction each second, and the float that overlaps two 16-bit fields would
// zero them.
void Attributes::Refresh() {
    const GameSession& game = session_.game;
    if (!game.open())
        return;
    shownCharacter_ = std::max(form_.Selection(kCharacterList), 0);
    showing_ = true;
    const auto& fields = session_.edition.fields;
    for (std::size_t field = 0; field < fields.size(); ++field) {
        const Address address = FieldAddress(field);
        ui::ShowIfChanged(form_, kFirstField + static_cast<int>(field),
                          std::to_string(ReadNumber(game, address, fields[field].width)));
    }
    if (session_.edition.overlappingFloat != 0)
        ui::ShowIfChanged(
            form_, kOverlappingFloat,
            std::to_string(ReadNumber(
                game, session_.CharacterRecord(shownCharacter_) + session_.edition.overlappingFloat,
                Width::Float)));
    for (int money = 0; money < kMoneyFields; ++money)
        ui::ShowIfChanged(form_, kFirstMoney + money,
                          std::to_string(game.ReadInt32(session_.addresses[kMoney] +
                                                        4 * static_cast<std::uint32_t>(money))));
    ShowEquipment();
    showing_ = false;
}

// Each slot's code in its narrow box, and its selector on the table row of
// that code (none when the table has no such row).
void Attributes::ShowEquipment() {
    for (int slot = 0; slot < kEquipmentSlots; ++slot) {
        const std::int32_t code = session_.game.ReadInt16(EquipmentAddress(slot));
        ui::ShowIfChanged(form_, kFirstEquipmentCode + slot, std::to_string(code));
        const auto row = std::find_if(items_.begin(), items_.end(),
                                      [code](const CodeEntry& item) { return item.code == code; });
        const int index = row == items_.end() ? -1 : static_cast<int>(row - items_.begin());
        ui::SelectIfChanged(form_, kFirstEquipmentList + slot, index);
    }
}

void Attributes::WriteField(std::size_t field) {
    if (showing_)
        return;
    const std::int32_t value = NumberFromText(form_.Text(kFirstField + static_cast<int>(field)));
    WriteNumber(session_.game, FieldAddress(field), session_.edition.fields[field].width, value);
}

void Attributes::WriteMoney(int money) {
    if (showing_)
        return;
    session_.game.WriteInt32(session_.addresses[kMoney] + 4 * static_cast<std::uint32_t>(money),
                             NumberFromText(form_.Text(kFirstMoney + money)));
}

void Attributes::WriteEquipmentCode(int slot) {
    if (showing_)
        return;
    session_.game.WriteInt16(EquipmentAddress(slot), NumberFromText(form_.Text(kFirstEquipmentCode + slot)));
}

// The chosen row's code goes into the slot's narrow box, whose handler
// writes it.
void Attributes::EquipmentChosen(int slot) {
    const int row = form_.Selection(kFirstEquipmentList + slot);
    if (row >= 0 && static_cast<std::size_t>(row) < items_.size())
        form_.SetText(kFirstEquipmentCode + slot, std::to_string(items_[static_cast<std::size_t>(row)].code));
    PlaySound(form_, PromptSound::On);
}

// The boxes follow the new character at once, so that an edit made before
// the next refresh lands in the record the player now sees.
void Attributes::CharacterChosen() {
    Refresh();
    PlaySound(form_, PromptSound::On);
}

} // namespace kelvane::swd4
