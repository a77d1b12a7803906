#include "trainers/swd5/Skills.h"

#include "launcher/ActName.h"
#include "launcher/ListSearch.h"
#include "trainers/WritePlan.h"
#include "trainers/swd5/ItemsTab.h"

#include <algorithm>

namespace kelvane::swd5 {

Skills::Skills(ui::Form& form, const Session& session, const std::vector<CodeEntry>& characters,
               std::function<void()> playOnSound)
    : form_(form), session_(session), playOnSound_(std::move(playOnSound)),
      skills_(ParseCodeList(session.edition.skillList)) {
    form_.SetItems(kSkillCharacter, CodeListNames(characters));
    form_.SetSelection(kSkillCharacter, 0);
    for (const CodeEntry& skill : skills_)
        form_.AddRow(kAllSkills, {skill.name});
    form_.OnSelect(kSkillCharacter, [this] {
        Refresh();
        playOnSound_();
    });
    form_.OnMouseUp(kAllSkills, [this] { AddSelected(); });
    form_.OnMouseUp(kOwnedSkills, [this] { RemoveSelected(); });
    form_.OnClick(kSkillSearch, [this] {
        lastHit_ = SearchListRows(form_, kAllSkills, form_.Text(kSkillSearchText), lastHit_);
        playOnSound_();
    });
}

void Skills::TabShown() {
    if (form_.RowCount(kOwnedSkills) == 0)
        Refresh();
}

Address Skills::SkillRecord() const {
    return session_.SkillRecord(std::max(form_.Selection(kSkillCharacter), 0));
}

SkillSlots Skills::ReadSlots() const {
    return ReadSkillSlots(session_.game, SkillRecord(), session_.edition.maxSkills);
}

// One row a slot, so that a row always names its slot: a code the built-in
// list does not know shows as such rather than being left out.
void Skills::Refresh() {
    form_.SetEnabled(kOwnedSkills, true);
    form_.SetEnabled(kAllSkills, true);
    ShowOwned(ReadSlots().codes);
}

void Skills::ShowOwned(const std::vector<std::int32_t>& codes) {
    owned_ = codes;
    form_.ClearRows(kOwnedSkills);
    for (std::int32_t code : owned_)
        form_.AddRow(kOwnedSkills, {SkillName(code)});
}

std::string Skills::SkillName(std::int32_t code) const {
    const auto found = std::find_if(skills_.begin(), skills_.end(),
                                    [code](const CodeEntry& skill) { return skill.code == code; });
    return found == skills_.end() ? "未知技能" + std::to_string(code) : found->name;
}

// At the count the game holds, never over a skill it has: the codes go in
// first and the count covers them last. A count outside the slots means the
// record is not what the trainer takes it for, and nothing is added.
void Skills::AddSelected() {
    const std::vector<int> selected = form_.SelectedRows(kAllSkills);
    if (!selected.empty() && session_.game.open()) {
        const int most = session_.edition.maxSkills;
        const SkillSlots slots = ReadSlots();
        if (slots.CountIsSound(most)) {
            const auto added = std::min(selected.size(), static_cast<std::size_t>(most - slots.count));
            Bytes codes;
            std::vector<std::string> names;
            for (std::size_t pick = 0; pick < added; ++pick) {
                const CodeEntry& skill = skills_.at(static_cast<std::size_t>(selected[pick]));
                const Bytes code = Int32Bytes(skill.code);
                codes.insert(codes.end(), code.begin(), code.end());
                names.push_back(skill.name);
            }
            const Address record = SkillRecord();
            if (!codes.empty() && session_.game.WriteBytes(SkillSlot(record, slots.count), codes) &&
                session_.game.WriteInt32(record, slots.count + static_cast<std::int32_t>(added)))
                NameAdded(form_, names);
        }
        ShowOwned(ReadSlots().codes);
    }
    playOnSound_();
}

// From the last selected row to the first, so that each row still names its
// slot; and only while the slots hold exactly what the list showed, so that
// a skill the user did not choose is never removed. The count and the
// slots go in one write, the count first, then the later slots moved down
// (the last receiving the word after the list): at no moment does the count
// cover a word that is not a skill, and a write that fails leaves the list
// as it was rather than without another skill than the chosen one.
void Skills::RemoveSelected() {
    const std::vector<int> selected = form_.SelectedRows(kOwnedSkills);
    if (!selected.empty() && session_.game.open()) {
        const GameSession& game = session_.game;
        const Address record = SkillRecord();
        std::vector<std::int32_t> expected = owned_;
        std::vector<std::string> names;
        for (auto row = selected.rbegin(); row != selected.rend(); ++row) {
            const SkillSlots slots = ReadSlots();
            if (!slots.CountIsSound(session_.edition.maxSkills) || slots.codes != expected)
                break;
            const auto moved = static_cast<std::uint32_t>(slots.count - *row);
            const Bytes later = game.ReadBytes(SkillSlot(record, *row + 1), 4 * moved);
            if (later.size() != 4 * static_cast<std::size_t>(moved))
                break;
            Bytes block = Int32Bytes(slots.count - 1);
            for (int slot = 0; slot < *row; ++slot) {
                const Bytes code = Int32Bytes(slots.codes[static_cast<std::size_t>(slot)]);
                block.insert(block.end(), code.begin(), code.end());
            }
            block.insert(block.end(), later.begin(), later.end());
            if (!game.WriteBytes(record, block))
                break;
            names.insert(names.begin(), SkillName(expected[static_cast<std::size_t>(*row)]));
            expected.erase(expected.begin() + *row);
        }
        NameDeleted(form_, names);
        ShowOwned(ReadSlots().codes);
    }
    playOnSound_();
}

} // namespace kelvane::swd5
