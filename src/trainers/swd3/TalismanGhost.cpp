/*
 * Binds the 符鬼 tab's boxes to the game's talisman-ghost data. The constructor fills the kind and
 * skill lists and wires each box's events to a write into the game. Read copies the kind, values
 * and skills from the game back into the boxes. The kind sits at an address that the game itself
 * keeps at addresses.ghostKind, while the values and skills lie at fixed offsets from ghostRecord.
 * skillCodes_ is rebuilt together with the skill lists, so a list entry's index finds its code.
 */
#include "trainers/swd3/TalismanGhost.h"

#include "launcher/PromptSound.h"
#include "trainers/swd3/Swd3Window.h"

#include <algorithm>
#include <string>

namespace kelvane::swd3 {

namespace {

// From the ghost record, in the order of the boxes.
constexpr std::uint32_t kValueOffsets[kGhostValues] = {0x10, 0xF0, 0xF4, 0xF8, 0xFC, 0x100, 0x110};
// Skill codes are 32-bit words, 4 bytes apart.
constexpr std::uint32_t kSkillOffsets[kGhostSkills] = {0x118, 0x11C, 0x120};

// This entry is appended last with code 0. On Read, a slot holding 0 shows it, unless some skill
// in skills_ also has code 0; find takes the first match.
const char* const kNoSkill = "无";

} // namespace

TalismanGhost::TalismanGhost(ui::Form& form, const Session& session, const std::vector<CodeEntry>& skills)
    : form_(form), session_(session), skills_(skills) {
    // The entry's index is the value WriteKind writes: 无 is 0, 金符鬼 1, 木符鬼 2 and 水符鬼 3.
    form_.SetItems(kGhostKind, {"无", "金符鬼", "木符鬼", "水符鬼"});
    FillSkillLists();
    form_.OnSelect(kGhostKind, [this] { WriteKind(); });
    for (int value = 0; value < kGhostValues; ++value)
        form_.OnChange(kFirstGhostValue + value, [this, value] { WriteValue(value); });
    for (int skill = 0; skill < kGhostSkills; ++skill)
        form_.OnSelect(kFirstGhostSkill + skill, [this, skill] { WriteSkill(skill); });
    form_.OnClick(kGhostRead, [this] { Read(); });
    // skills_ is held by reference, so pressing this button rebuilds the lists from whatever that
    // vector holds now.
    form_.OnClick(kGhostSkillsButton, [this] { FillSkillLists(); });
}

// Every skill in code order, then "无" for a slot without a skill.
void TalismanGhost::FillSkillLists() {
    std::vector<std::string> names;
    // skillCodes_ is cleared before the rebuild, so names[i] and skillCodes_[i] always describe
    // the same entry.
    skillCodes_.clear();
    for (const CodeEntry& skill : skills_) {
        names.push_back(skill.name);
        skillCodes_.push_back(skill.code);
    }
    names.push_back(kNoSkill);
    skillCodes_.push_back(0);
    for (int skill = 0; skill < kGhostSkills; ++skill)
        form_.SetItems(kFirstGhostSkill + skill, names);
}

// The game keeps the kind where a word of its code says.
Address TalismanGhost::KindAddress() const {
    // The word at ghostKind is read anew on every call and taken as an address, so the kind
    // follows wherever the game points at that moment.
    return static_cast<Address>(session_.game.ReadInt32(session_.addresses.ghostKind));
}

// A value outside the lists' entries selects none: the box shows nothing
// rather than a kind or skill the ghost does not have.
void TalismanGhost::Read() {
    if (!session_.game.open())
        return;
    const GameSession& game = session_.game;
    const Address ghost = session_.addresses.ghostRecord;
    // showing_ is set before any text changes, so the change events that SetText raises reach
    // WriteValue and return without writing back.
    showing_ = true;
    const std::int32_t kind = game.ReadInt32(KindAddress());
    // For example, a kind of 5 with four entries gives -1, which leaves the box without a
    // selection.
    form_.SetSelection(kGhostKind, kind >= 0 && kind < form_.ItemCount(kGhostKind) ? kind : -1);
    for (int value = 0; value < kGhostValues; ++value) {
        const std::string text = std::to_string(game.ReadInt32(ghost + kValueOffsets[value]));
        // A box whose text already matches is not touched.
        if (form_.Text(kFirstGhostValue + value) != text)
            form_.SetText(kFirstGhostValue + value, text);
    }
    for (int skill = 0; skill < kGhostSkills; ++skill) {
        const std::int32_t code = game.ReadInt32(ghost + kSkillOffsets[skill]);
        // A code that no entry holds gives -1, which leaves that slot's box empty.
        const auto entry = std::find(skillCodes_.begin(), skillCodes_.end(), code);
        form_.SetSelection(kFirstGhostSkill + skill,
                           entry == skillCodes_.end() ? -1 : static_cast<int>(entry - skillCodes_.begin()));
    }
    showing_ = false;
}

void TalismanGhost::WriteKind() {
    const int kind = form_.Selection(kGhostKind);
    // With no selection (-1), nothing is written.
    if (!session_.game.open() || kind < 0)
        return;
    session_.game.WriteInt32(KindAddress(), kind);
    PlayPromptSound(form_, PromptSound::On);
}

void TalismanGhost::WriteValue(int value) {
    if (showing_ || !session_.game.open())
        return;
    session_.game.WriteInt32(session_.addresses.ghostRecord + kValueOffsets[value],
               NumberFromText(form_.Text(kFirstGhostValue + value)));
}

void TalismanGhost::WriteSkill(int skill) {
    const int entry = form_.Selection(kFirstGhostSkill + skill);
    // The bounds check keeps the index inside skillCodes_. The last entry writes 0 for 无.
    if (!session_.game.open() || entry < 0 || static_cast<std::size_t>(entry) >= skillCodes_.size())
        return;
    session_.game.WriteInt32(session_.addresses.ghostRecord + kSkillOffsets[skill],
               skillCodes_[static_cast<std::size_t>(entry)]);
    PlayPromptSound(form_, PromptSound::On);
}

} // namespace kelvane::swd3
