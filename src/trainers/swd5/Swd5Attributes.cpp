/*
 * Links the attributes controls to the chosen character's record in game memory. Refresh copies
 * each of the edition's fields, the money and the personality into the controls, and the change,
 * select and click handlers write the controls back. The showing_ flag, set only during Refresh,
 * keeps the write handlers from sending back values Refresh itself just put in. Field i of
 * session_.edition.fields is always edit control kFirstField + i.
 */
#include "trainers/swd5/Swd5Attributes.h"

#include "trainers/swd5/Swd5Window.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace kelvane::swd5 {

namespace {

// Clamps to T's range before narrowing: Held<std::int16_t>(40000) gives 32767, and an overflow
// below the range gives the minimum.
template <typename T> std::int32_t Held(std::int64_t value) {
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(value, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
}

std::int32_t HeldToWidth(std::int64_t value, Width width) {
    return width == Width::Int16 ? Held<std::int16_t>(value) : Held<std::int32_t>(value);
}

} // namespace

Attributes::Attributes(ui::Form& form, const Session& session, const std::vector<CodeEntry>& characters,
                       const std::vector<CodeEntry>& personalities, std::function<void()> playOnSound)
    : form_(form), session_(session), personalities_(personalities), playOnSound_(std::move(playOnSound)) {
    form_.SetItems(kCharacterList, CodeListNames(characters));
    form_.SetSelection(kCharacterList, 0);
    form_.OnSelect(kCharacterList, [this] { CharacterChosen(); });
    form_.SetItems(kPersonalityList, CodeListNames(personalities_));
    form_.OnSelect(kPersonalityList, [this] { PersonalityChosen(); });
    for (std::size_t field = 0; field < session_.edition.fields.size(); ++field)
        form_.OnChange(kFirstField + static_cast<int>(field), [this, field] { WriteField(field); });
    form_.OnChange(kMoney, [this] { WriteMoney(); });
    form_.OnClick(kAddTen, [this] { Change(false); });
    form_.OnClick(kTimesTen, [this] { Change(true); });
}

int Attributes::Character() const {
    // With no selection (-1), the first character is used.
    return std::max(form_.Selection(kCharacterList), 0);
}

Address Attributes::FieldAddress(std::size_t field) const {
    return session_.CharacterRecord(Character()) + session_.edition.fields[field].offset;
}

void Attributes::Refresh() {
    const GameSession& game = session_.game;
    // With no game, the controls keep what they showed.
    if (!game.open())
        return;
    showing_ = true;
    const auto& fields = session_.edition.fields;
    for (std::size_t field = 0; field < fields.size(); ++field) {
        ui::ShowIfChanged(form_, kFirstField + static_cast<int>(field),
             std::to_string(ReadNumber(game, FieldAddress(field), fields[field].width)));
    }
    ui::ShowIfChanged(form_, kMoney, std::to_string(game.ReadInt32(session_.addresses.money)));
    const std::int32_t personality =
        game.ReadInt16(session_.CharacterRecord(Character()) + session_.edition.personality);
    const auto row =
        std::find_if(personalities_.begin(), personalities_.end(),
                     [personality](const CodeEntry& entry) { return entry.code == personality; });
    // -1 when the record holds a code the personality list lacks.
    const int index = row == personalities_.end() ? -1 : static_cast<int>(row - personalities_.begin());
    ui::SelectIfChanged(form_, kPersonalityList, index);
    showing_ = false;
}

void Attributes::WriteField(std::size_t field) {
    if (showing_)
        return;
    const std::int32_t value = NumberFromText(form_.Text(kFirstField + static_cast<int>(field)));
    WriteNumber(session_.game, FieldAddress(field), session_.edition.fields[field].width, value);
}

void Attributes::WriteMoney() {
    if (!showing_)
        session_.game.WriteInt32(session_.addresses.money, NumberFromText(form_.Text(kMoney)));
}

void Attributes::PersonalityChosen() {
    const int row = form_.Selection(kPersonalityList);
    // The selection is bounds-checked; the sound plays whether or not anything was written.
    if (row >= 0 && static_cast<std::size_t>(row) < personalities_.size())
        session_.game.WriteInt16(session_.CharacterRecord(Character()) + session_.edition.personality,
                                 personalities_[static_cast<std::size_t>(row)].code);
    playOnSound_();
}

// The new character's values show at once, not a second later over the
// previous one's.
void Attributes::CharacterChosen() {
    Refresh();
    playOnSound_();
}

// Wrapped to the field's width, ten times a large value would turn negative.
void Attributes::Change(bool timesTen) {
    // Computed in 64 bits, so an Int16 field at 5000 times ten gives 50000, which is held at
    // 32767.
    const auto changed = [timesTen](std::int64_t value) { return timesTen ? value * 10 : value + 10; };
    const auto& fields = session_.edition.fields;
    for (std::size_t field = 0; field < fields.size(); ++field) {
        // Each field's own flag chooses which of the two buttons changes it.
        if (!(timesTen ? fields[field].timesTen : fields[field].addTen))
            continue;
        const int control = kFirstField + static_cast<int>(field);
        form_.SetText(control, std::to_string(HeldToWidth(changed(NumberFromText(form_.Text(control))),
                                                          fields[field].width)));
    }
    // Money takes every change, whatever the field flags, held to 32 bits.
    form_.SetText(kMoney,
                  std::to_string(HeldToWidth(changed(NumberFromText(form_.Text(kMoney))), Width::Int32)));
    playOnSound_();
}

} // namespace kelvane::swd5
