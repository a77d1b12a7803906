#include "trainers/swd4/Swd4bAttributes.h"

#include "launcher/TableText.h"
#include "trainers/swd4/Swd4bWindow.h"

#include <cstdint>

namespace kelvane::swd4b {

Attributes::Attributes(ui::Form& form, const Session& session) : form_(form), session_(session) {
    for (const char* row : kCharacterRows)
        form_.AddRow(kCharacterList, {row});
    form_.SelectRow(kCharacterList, 0, true);
    form_.OnMouseUp(kCharacterList, [this] { CharacterChosen(); });
    for (int field = 0; field < kRecordFieldCount; ++field)
        form_.OnChange(kFirstRecordBox + field, [this, field] { WriteField(field); });
    for (int money = 0; money < kMoneyFields; ++money)
        form_.OnChange(kFirstMoneyBox + money, [this, money] { WriteMoney(money); });
    form_.OnClick(kTimesTen, [this] { TimesTen(); });
}

// The record is that of the game attached now: the two games' records
// differ in size, so an offset kept from the other game would miss.
Address Attributes::FieldAddress(int field) const {
    const RecordField& place = kRecordFields[field];
    Address address = session_.Record(character_) + place.offset;
    if (place.statShifted)
        address -= session_[kStatShift];
    if (place.levelShifted)
        address += session_[kLevelShift];
    return address;
}

Address Attributes::MoneyAddress(int money) const {
    return session_[kMoney] + 4 * static_cast<std::uint32_t>(money);
}

// Refreshed, the locked box would hand the lock whatever the game made of
// its money meanwhile, and the lock would keep that instead.
void Attributes::Refresh() {
    Fill(!form_.Checked(kMoneyLock));
}

void Attributes::ShowNewGame() {
    Fill(true);
}

void Attributes::Fill(bool withMoney) {
    const GameSession& game = session_.game;
    showing_ = true;
    for (int field = 0; field < kRecordFieldCount; ++field) {
        ui::ShowIfChanged(form_, kFirstRecordBox + field,
             std::to_string(ReadNumber(game, FieldAddress(field), kRecordFields[field].width)));
    }
    for (int box = withMoney ? 0 : 1; box < kMoneyFields; ++box)
        ui::ShowIfChanged(form_, kFirstMoneyBox + box, std::to_string(game.ReadInt32(MoneyAddress(box))));
    showing_ = false;
}

void Attributes::WriteField(int field) {
    if (showing_)
        return;
    const std::int32_t value = NumberFromText(form_.Text(kFirstRecordBox + field));
    WriteNumber(session_.game, FieldAddress(field), kRecordFields[field].width, value);
}

void Attributes::WriteMoney(int money) {
    if (!showing_)
        session_.game.WriteInt32(MoneyAddress(money), NumberFromText(form_.Text(kFirstMoneyBox + money)));
}

// Each box's new text writes itself. A box the player cannot change (芸点
// while SWD4 runs, which has none) is left as it is.
void Attributes::TimesTen() {
    const auto multiply = [this](int box) {
        if (form_.Enabled(box))
            form_.SetText(box, std::to_string(std::int64_t{NumberFromText(form_.Text(box))} * 10));
    };
    for (int field = 0; field < kRecordFieldCount; ++field) {
        if (kRecordFields[field].timesTen)
            multiply(kFirstRecordBox + field);
    }
    for (int money = 0; money < kMoneyFields; ++money)
        multiply(kFirstMoneyBox + money);
}

// The row under the released mouse is the one selected; a click beside the
// rows keeps the character chosen before. The new character shows at once:
// a box still showing the one before would be written into this one.
void Attributes::CharacterChosen() {
    const std::vector<int> rows = form_.SelectedRows(kCharacterList);
    if (!rows.empty())
        character_ = rows.front();
    for (int row : rows)
        form_.SelectRow(kCharacterList, row, row == character_);
    form_.SelectRow(kCharacterList, character_, true);
    Refresh();
}

} // namespace kelvane::swd4b
