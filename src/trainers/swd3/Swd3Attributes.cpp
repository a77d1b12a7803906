/*
 * Binds the character attribute tab's boxes to game memory. The constructor wires each field box,
 * the equipment counter boxes, the amount button, the character list and the element list to their
 * handlers. Refresh reads every value for the chosen character and records that character in
 * shownCharacter_ and each equipped thing's list node in matches_. While it fills the boxes it
 * holds showing_, so the change handlers it sets off write nothing back. Later writes go to the
 * addresses of shownCharacter_, and counter writes go only to a node the last refresh found.
 */
#include "trainers/swd3/Swd3Attributes.h"

#include "launcher/PromptSound.h"
#include "trainers/GameList.h"
#include "trainers/swd3/ListNodes.h"

#include <algorithm>
#include <string>

namespace kelvane::swd3 {

namespace {

const char* const kWaiting = "等待中";

// One equipped slot: the offset of its item pointer in the character's equipment block, which list
// of GameAddresses to search for its node, and the count handed to the list walk.
struct EquippedThing {
    std::uint32_t slotOffset;
    Address GameAddresses::*list;
    std::size_t matchNodes;
};
// Indexed by thing: the weapon, then two magic items that are searched in the same list.
const EquippedThing kThings[kEquippedThings] = {
    {kEquippedWeapon, &GameAddresses::weaponList, kWeaponMatchNodes},
    {kEquippedMagicItem1, &GameAddresses::magicItemList, kMagicItemMatchNodes},
    {kEquippedMagicItem2, &GameAddresses::magicItemList, kMagicItemMatchNodes},
};

// A CodeList row's name by its code, or "等待中" outside the codes shown.
std::string NameByCode(const std::vector<CodeEntry>& list, std::int32_t code, CodeRange shown) {
    // A code outside the edition's shown range gets no name even when the list holds a row for it.
    if (!shown.Holds(code))
        return kWaiting;
    const auto entry =
        std::find_if(list.begin(), list.end(), [code](const CodeEntry& row) { return row.code == code; });
    return entry != list.end() ? entry->name : kWaiting;
}

// The 属性 list's entries are the values 0 to 3; the game's byte may hold
// up to 5, and 4 and 5 select no entry.
constexpr std::int32_t kLastElement = 5;

} // namespace

Attributes::Attributes(ui::Form& form, const Session& session, const std::vector<CodeEntry>& items,
                       const std::vector<CodeEntry>& skills)
    : form_(form), session_(session), items_(items), skills_(skills) {
    const auto& fields = session_.edition.fields;
    for (std::size_t field = 0; field < fields.size(); ++field)
        form_.OnChange(kFirstField + static_cast<int>(field), [this, field] { WriteField(field); });
    for (int thing = 0; thing < kEquippedThings; ++thing) {
        form_.OnChange(kFirstEquipmentCount + thing, [this, thing] {
            // Count boxes write the node's first value and percent boxes its first count, the same
            // offsets ShowEquipped reads them from, so a typed number goes back where it was read.
            WriteEquipmentCounter(thing, kNodeFirstValue, kFirstEquipmentCount + thing);
        });
        form_.OnChange(kFirstEquipmentPercent + thing, [this, thing] {
            WriteEquipmentCounter(thing, kNodeFirstCount, kFirstEquipmentPercent + thing);
        });
    }
    form_.OnChange(kAmountBox, [this] { form_.SetText(kAddAmount, "＋" + form_.Text(kAmountBox)); });
    form_.OnClick(kAddAmount, [this] { AddAmount(); });
    form_.OnSelect(kCharacterList, [this] { Refresh(); });
    // A negative elementRow leaves the element list unfilled and unbound, and Refresh skips it
    // too.
    if (session_.edition.elementRow >= 0) {
        form_.SetItems(kElementList, {"金", "木", "水", "火"});
        form_.OnSelect(kElementList, [this] { WriteElement(); });
    }
}

int Attributes::Character() const {
    const int selected = form_.Selection(kCharacterList);
    // With nothing selected, the first character is used.
    return selected < 0 ? 0 : selected;
}

Address Attributes::FieldAddress(const AttributeField& field) const {
    // The shown character, not the list selection, so typing after the list changed still writes
    // to the character in the boxes.
    const auto character = static_cast<std::uint32_t>(shownCharacter_);
    switch (field.record) {
    case Record::A:
        return RecordA() + field.offset;
    case Record::B:
        return session_.addresses.recordB + kRecordBStride * character + field.offset;
    case Record::Money:
        return session_.addresses.money;
    case Record::Affection:
        // The affection table's base is read from the game each time, then offset by character:
        // for character 2 it is base + kAffectionField + 2 × kAffectionStride.
        return static_cast<Address>(session_.game.ReadInt32(session_.addresses.affection)) + kAffectionField +
               kAffectionStride * character;
    }
    // Reached only for a value outside the four Record cases.
    return 0;
}

Address Attributes::RecordA() const {
    return session_.addresses.recordA +
           session_.edition.recordAStride * static_cast<std::uint32_t>(shownCharacter_);
}

// A box whose value has not changed is left alone, so that the caret of a
// box the user is typing in stays where it is.
void Attributes::Show(int control, std::int32_t value) {
    ui::ShowIfChanged(form_, control, std::to_string(value));
}

// The values read are only shown: writing each back unchanged, as the edit
// handlers otherwise would, gains nothing and risks writing over a value the
// game changes at that moment.
void Attributes::Refresh() {
    // With no game open the boxes keep whatever they last showed.
    if (!session_.game.open())
        return;
    const GameSession& game = session_.game;
    // Set before any box changes, because each box's change handler checks it and would otherwise
    // write the shown value back.
    showing_ = true;
    // Updated before any address is computed, since FieldAddress and RecordA both read it.
    shownCharacter_ = Character();
    const auto& fields = session_.edition.fields;
    for (std::size_t field = 0; field < fields.size(); ++field) {
        const Address address = FieldAddress(fields[field]);
        Show(kFirstField + static_cast<int>(field), ReadNumber(game, address, fields[field].width));
    }
    const Address recordB =
        session_.addresses.recordB + kRecordBStride * static_cast<std::uint32_t>(shownCharacter_);
    // The special skill's code sits at 0x0C in record B.
    ui::ShowIfChanged(form_, kSpecialSkillName, SkillName(game.ReadInt16(recordB + 0x0C)));
    for (int thing = 0; thing < kEquippedThings; ++thing)
        ShowEquipped(thing);
    if (session_.edition.elementRow >= 0)
        ShowElement();
    showing_ = false;
}

void Attributes::ShowElement() {
    const std::int32_t element = session_.game.ReadByte(RecordA() + kElementField);
    if (element > kLastElement)
        return;
    // With four items, 0 to 3 select their entry, while 4 or 5 give -1 and clear the selection.
    form_.SetSelection(kElementList, element < form_.ItemCount(kElementList) ? element : -1);
}

void Attributes::WriteElement() {
    const int element = form_.Selection(kElementList);
    // -1 after a cleared selection, so nothing is written.
    if (!session_.game.open() || element < 0)
        return;
    session_.game.WriteByte(RecordA() + kElementField, element);
    PlayPromptSound(form_, PromptSound::On);
}

std::string Attributes::ItemName(std::int32_t code) const {
    return NameByCode(items_, code, session_.edition.equipmentCodes);
}

std::string Attributes::SkillName(std::int32_t code) const {
    return NameByCode(skills_, code, session_.edition.skillCodes);
}

// The equipped thing's code, then its node in the weapon or magic-item
// list, which holds the counters the game trains.
void Attributes::ShowEquipped(int thing) {
    const EquippedThing& kind = kThings[thing];
    const GameSession& game = session_.game;
    const Address slot =
        session_.addresses.equipment + kEquipmentStride * static_cast<std::uint32_t>(shownCharacter_);
    // The slot holds a pointer to the equipped item, whose code is read at offset 4.
    const auto equipped = static_cast<Address>(game.ReadInt32(slot + kind.slotOffset));
    const std::int32_t code = game.ReadInt32(equipped + 4);
    // Name boxes come in pairs per thing: 2 × thing shows the equipped item, 2 × thing + 1 the
    // node found for it.
    ui::ShowIfChanged(form_, kFirstEquipmentName + 2 * thing, ItemName(code));

    // Only a node found on this walk: the one found before may belong to
    // another character's equipment by now, or be freed.
    const ListWalk walk = WalkListFrom(game, session_.addresses.*kind.list, kind.matchNodes);
    const auto found = std::find_if(walk.nodes.begin(), walk.nodes.end(),
                                    [&](Address node) { return game.ReadInt16(node + kNodeCode) == code; });
    // 0 stands for no node, and stored in matches_ it makes WriteEquipmentCounter refuse to write.
    const Address match = found != walk.nodes.end() ? *found : 0;
    matches_[static_cast<std::size_t>(thing)] = match;
    const std::int32_t matchCode = match != 0 ? game.ReadInt16(match + kNodeCode) : 0;
    // A node whose code is out of range only shows the waiting text; its counter boxes are cleared
    // only when there is no node at all.
    if (match == 0 || !session_.edition.equipmentCodes.Holds(matchCode)) {
        ui::ShowIfChanged(form_, kFirstEquipmentName + 2 * thing + 1, kWaiting);
        if (match == 0) {
            ui::ShowIfChanged(form_, kFirstEquipmentCount + thing, "");
            ui::ShowIfChanged(form_, kFirstEquipmentPercent + thing, "");
        }
        return;
    }
    ui::ShowIfChanged(form_, kFirstEquipmentName + 2 * thing + 1, ItemName(matchCode));
    Show(kFirstEquipmentCount + thing, game.ReadInt16(match + kNodeFirstValue));
    Show(kFirstEquipmentPercent + thing, game.ReadInt16(match + kNodeFirstCount));
}

void Attributes::WriteField(std::size_t field) {
    // Skipped while Refresh fills the boxes, and when no game is open.
    if (showing_ || !session_.game.open())
        return;
    const AttributeField& bound = session_.edition.fields[field];
    const std::int32_t value = NumberFromText(form_.Text(kFirstField + static_cast<int>(field)));
    WriteNumber(session_.game, FieldAddress(bound), bound.width, value);
}

void Attributes::WriteEquipmentCounter(int thing, std::uint32_t offset, int control) {
    const Address match = matches_[static_cast<std::size_t>(thing)];
    // Without a node found by the last refresh there is nowhere to write.
    if (showing_ || match == 0)
        return;
    session_.game.WriteInt16(match + offset, NumberFromText(form_.Text(control)));
}

void Attributes::AddAmount() {
    const std::int32_t amount = NumberFromText(form_.Text(kAmountBox));
    const auto raise = [&](int control) {
        // Summed in 64 bits, so 2147483647 + 10 shows as 2147483657 rather than wrapping. The
        // box's change handler then writes the new text, since showing_ is false here.
        const std::int64_t sum = std::int64_t{NumberFromText(form_.Text(control))} + amount;
        form_.SetText(control, std::to_string(sum));
    };
    const auto& fields = session_.edition.fields;
    for (std::size_t field = 0; field < fields.size(); ++field) {
        if (fields[field].addsAmount)
            raise(kFirstField + static_cast<int>(field));
    }
    // Only the count boxes are raised; the percent boxes are left as they are.
    for (int thing = 0; thing < kEquippedThings; ++thing)
        raise(kFirstEquipmentCount + thing);
    PlayPromptSound(form_, PromptSound::On);
}

} // namespace kelvane::swd3
