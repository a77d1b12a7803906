#include "trainers/swd5/Swd5Party.h"

#include "memory/Operation.h"

#include "text/ChineseText.h"
#include "trainers/RecordTable.h"
#include "trainers/swd5/Swd5Window.h"

#include <algorithm>

namespace kelvane::swd5 {

namespace {

// The character's number lies just before its record.
constexpr std::uint32_t kNumberBefore = 4;
constexpr std::uint32_t kSlotBytes = 8;

} // namespace

Party::Party(ui::Form& form, const Session& session, const std::vector<CodeEntry>& characters,
             std::function<void()> playOnSound)
    : form_(form), session_(session), characters_(characters), withEmptySlot_(characters),
      playOnSound_(std::move(playOnSound)) {
    withEmptySlot_.push_back({0, session_.edition.emptySlotName});
    for (int slot = 1; slot <= session_.edition.partySlots; ++slot) {
        form_.SetItems(kFirstPartySlot + slot - 1, CodeListNames(Entries(slot)));
        form_.OnSelect(kFirstPartySlot + slot - 1, [this, slot] { SlotChosen(slot); });
    }
    form_.OnClick(kReadParty, [this] { ReadParty(); });
}

// The slot's character code; the slot's number follows it.
Address Party::SlotAddress(int slot) const {
    return session_.addresses.partyTable + kSlotBytes * static_cast<std::uint32_t>(slot - 1) + 4;
}

// SWD5's first slot is never empty.
const std::vector<CodeEntry>& Party::Entries(int slot) const {
    return slot == 1 && !session_.edition.firstSlotMayBeEmpty ? characters_ : withEmptySlot_;
}

void Party::ReadParty() {
    ReadSlots();
    playOnSound_();
}

void Party::ReadIfUnread() {
    if (form_.Selection(kFirstPartySlot) < 0)
        ReadSlots();
}

// What the boxes would show of a game that cannot be read is not the party:
// nothing happens until the release is known.
void Party::ReadSlots() {
    const GameSession& game = session_.game;
    if (!game.open())
        return;
    for (int slot = 1; slot <= session_.edition.partySlots; ++slot) {
        const int box = kFirstPartySlot + slot - 1;
        form_.SetEnabled(box, true);
        const std::int32_t code = game.ReadInt32(SlotAddress(slot));
        const std::vector<CodeEntry>& entries = Entries(slot);
        const bool character = code >= 1 && code <= session_.edition.characters;
        const auto row = std::find_if(entries.begin(), entries.end(), [&](const CodeEntry& entry) {
            return character ? entry.code == code : entry.code == 0;
        });
        form_.SetSelection(box, row == entries.end() ? -1 : static_cast<int>(row - entries.begin()));
    }
    RepairRecords();
}

// Every character the edition repairs gets its number and, where the game
// needs one, a ready field it can act with; a name is written only where the
// list knows it, cut to the name field where a character ends. All of it or
// none: the refresh repairs as well, and a tick that fails halfway must not
// leave the table half numbered.
void Party::RepairRecords() const {
    const GameSession& game = session_.game;
    const Edition& edition = session_.edition;
    Operation repair(game);
    for (auto index = static_cast<std::size_t>(edition.firstRepaired); index < characters_.size(); ++index) {
        const CodeEntry& character = characters_[index];
        const Address record = session_.CharacterRecord(static_cast<int>(index));
        game.WriteInt32(record - kNumberBefore, edition.firstNumber + static_cast<std::int32_t>(index));
        if (edition.readyField != 0 && game.ReadInt16(record + edition.readyField) == 0)
            game.WriteInt16(record + edition.readyField, edition.readyValue);
        if (character.name.empty() || character.name.starts_with(edition.unknownNamePrefix))
            continue;
        const std::string name = FittedName(character.name, edition.nameBytes - 1);
        game.WriteText(record, ConvertChineseText(name, ChineseConversion::GbkToBig5));
    }
}

void Party::SlotChosen(int slot) {
    const int row = form_.Selection(kFirstPartySlot + slot - 1);
    const std::vector<CodeEntry>& entries = Entries(slot);
    if (row >= 0 && static_cast<std::size_t>(row) < entries.size()) {
        session_.game.WriteInt32(SlotAddress(slot), entries[static_cast<std::size_t>(row)].code);
        session_.game.WriteInt32(SlotAddress(slot) + 4, slot);
    }
    playOnSound_();
}

} // namespace kelvane::swd5
