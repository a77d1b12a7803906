#include "trainers/swd3/Swd3Skills.h"

#include "launcher/ActName.h"
#include "launcher/PromptSound.h"
#include "text/ChineseText.h"
#include "trainers/GameList.h"
#include "trainers/MayBuild.h"
#include "trainers/swd3/ListNodes.h"
#include "trainers/swd3/Swd3Window.h"

namespace kelvane::swd3 {

Skills::Skills(ui::Form& form, const Session& session, const std::vector<Swd3Record>& skills,
               WalkLearner learn)
    : form_(form), session_(session), learn_(std::move(learn)), pickList_(form, kSkillPickList, skills) {
    pickList_.Fill();
    form_.OnSelect(kSkillCharacter, [this] { ChooseCharacter(); });
    form_.OnClick(kReadSkills, [this] { Read(); });
    form_.OnMouseUp(kCharacterSkills, [this] { DeleteSelected(); });
    form_.OnClick(kEmptySkills, [this] { EmptyAll(); });
    form_.OnClick(kSkillsButton, [this] { pickList_.ClearMarks(); });
    form_.OnMouseUp(kSkillPickList, [this] { AddSelected(); });
    form_.OnClick(kSkillSearch, [this] {
        pickList_.Search(form_.Text(kSkillSearchText));
        PlayPromptSound(form_, PromptSound::On);
    });
}

int Skills::Character() const {
    const int selected = form_.Selection(kSkillCharacter);
    return selected < 0 ? 0 : selected;
}

// A character's skill list is one step further away than the item lists:
// the slot holds a list object whose first word is the first node.
Address Skills::ListObject(int character) const {
    return static_cast<Address>(session_.game.ReadInt32(session_.addresses.skillLists +
                                                                4 * static_cast<std::uint32_t>(character)));
}

void Skills::ChooseCharacter() {
    if (session_.edition.choosingClearsMarks)
        pickList_.ClearMarks();
    Read();
    if (!session_.edition.readingPlaysSound)
        PlayPromptSound(form_, PromptSound::On);
}

void Skills::ShowCharacterSkills() {
    form_.ClearRows(kCharacterSkills);
    for (const Listed& skill : listed_)
        form_.AddRow(kCharacterSkills, {skill.name});
}

// Where the edition clears the marks first, the pick list marks exactly the
// skills of the character read.
void Skills::Read() {
    const Edition& edition = session_.edition;
    form_.SetEnabled(kCharacterSkills, true);
    form_.SetEnabled(kSkillPickList, true);
    listed_.clear();
    if (edition.readingClearsMarks)
        pickList_.ClearMarks();
    if (session_.game.open()) {
        const GameSession& game = session_.game;
        const ListWalk walk = WalkListFrom(game, ListObject(Character()), edition.maxSkillsRead);
        if (learn_ && learn_(game, walk))
            pickList_.Refill();
        for (Address node : walk.nodes) {
            const std::int32_t code = game.ReadInt32(node + kNodeCode);
            if (edition.readingStopsAtForeignCode && !edition.skillCodes.Holds(code))
                break;
            const int pickRow = pickList_.Lookup(code);
            if (pickRow < 0) {
                if (!edition.readingStopsAtForeignCode)
                    listed_.push_back({code, "其它技能"});
                continue;
            }
            listed_.push_back({code, ShownName(pickList_.RecordAt(pickRow))});
            pickList_.Mark(pickRow);
        }
    }
    ShowCharacterSkills();
    if (edition.readingPlaysSound)
        PlayPromptSound(form_, PromptSound::On);
}

// From the last selected row to the first, so that each row still names its
// node's position. A row whose node no longer holds the skill shown (the game
// changed the list since it was read) is left alone rather than unlinking a
// skill the user did not choose.
void Skills::DeleteSelected() {
    if (!session_.game.found()) {
        form_.ShowMessage("游戏没有运行", "注意");
        return;
    }
    if (!session_.game.open())
        return;
    const GameSession& game = session_.game;
    const std::vector<int> rows = form_.SelectedRows(kCharacterSkills);
    std::vector<std::string> deleted;
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        const auto position = static_cast<std::size_t>(*row);
        const Address object = ListObject(Character());
        if (!IsNodeAddress(static_cast<std::int32_t>(object)) || position >= listed_.size())
            continue;
        const ListWalk walk = WalkListFrom(game, object, position + 1);
        if (walk.nodes.size() != position + 1)
            continue;
        const Address victim = walk.nodes[position];
        if (game.ReadInt32(victim + kNodeCode) != listed_[position].code)
            continue;
        // The victim's next pointer must be known, or the unlink would cut
        // off the nodes after it; and the victim is cleared only once it is
        // unlinked, so the game never walks a linked node with its code gone.
        const Bytes next = game.ReadBytes(victim, 4);
        if (next.size() != 4)
            continue;
        const Address previous = position == 0 ? object : walk.nodes[position - 1];
        if (!game.WriteBytes(previous, next))
            continue;
        game.WriteInt32(victim, 0);
        game.WriteInt32(victim + kNodeCode, 0);
        deleted.insert(deleted.begin(), listed_[position].name);
        listed_.erase(listed_.begin() + static_cast<std::ptrdiff_t>(position));
    }
    NameDeleted(form_, deleted);
    ShowCharacterSkills();
    PlayPromptSound(form_, PromptSound::On);
}

void Skills::AddSelected() {
    if (!session_.game.found()) {
        form_.ShowMessage("游戏没有运行", "注意");
        PlayPromptSound(form_, PromptSound::On);
        return;
    }
    if (!session_.game.open() || session_.skillSlotBase == 0 || session_.itemSlotBase == 0)
        return;
    // Taken by code before the read, which may learn a skill, after which
    // a row stands for another one.
    const std::vector<int> picked = pickList_.PickedCodes();
    const int character = Character();
    const std::optional<int> nodes = CountNodes(session_.game, ListObject(character), kMaxListNodes);
    if (nodes != static_cast<int>(listed_.size()))
        Read();
    const int most = session_.edition.maxSkillRows;
    if (most > 0 && static_cast<int>(picked.size()) > most) {
        form_.ShowMessage(session_.edition.tooManySkills, "注意");
    } else {
        ImportedWriteConsent consent(form_);
        pickList_.AddPicked(picked, [this, &consent](const Swd3Record& record) { return AddOne(record, consent); });
    }
    PlayPromptSound(form_, PromptSound::On);
}

// The node goes in first, the link from the last node last, so the game
// never walks into a half-built node; a node that could not be written
// whole is not linked.
Skills::Added Skills::AddOne(const Swd3Record& record, ImportedWriteConsent& consent) {
    for (std::size_t row = 0; row < listed_.size(); ++row) {
        if (listed_[row].code == record.code) {
            form_.SelectRow(kCharacterSkills, static_cast<int>(row), true);
            form_.ScrollToRow(kCharacterSkills, static_cast<int>(row));
            return Added::Skipped;
        }
    }
    if (!MayBuild(form_, record, consent))
        return Added::Skipped;
    const GameSession& game = session_.game;
    const Address object = ListObject(Character());
    const std::int32_t first = listed_.empty() ? static_cast<std::int32_t>(object) : game.ReadInt32(object);
    const Edition& edition = session_.edition;
    if (first < kListEnd) {
        form_.ShowMessage(edition.skillScreenOpen, "注意");
        return Added::Stop;
    }
    // A walk that ended at a pointer it could not read may have stopped in
    // the middle: linking there would cut off the nodes after it.
    const ListWalk list = WalkListFrom(game, object, kMaxListNodes);
    if (!list.ReachedRealEnd()) {
        form_.ShowMessage("游戏的技能列表正在变化，没有添加，请稍后再试", "注意");
        return Added::Stop;
    }
    const Address previous = list.nodes.empty() ? object : list.nodes.back();
    const bool remembered = edition.skillSlots.remembered && nextSkillSlot_ != 0;
    const std::optional<Address> free =
        SlotInArea(edition.skillSlots, SkillArea(), remembered ? std::vector<Address>() : TakenSkillSlots(),
                   nextSkillSlot_);
    if (!free) {
        if (edition.skillSlots.fullMessage.empty())
            return Added::Stop;
        form_.ShowMessage(edition.skillSlots.fullMessage, "注意");
        return Added::Skipped;
    }
    const Address slot = *free;

    const std::string name = FittedName(record.name, kNodeNameBytes);
    NodeContents node;
    node.code = record.code;
    node.big5Name = ConvertChineseText(name, ChineseConversion::GbkToBig5);
    node.values = *record.values;
    node.namePointerOffset = edition.textPointer;
    node.namePointer = slot + kNodeName;
    if (!ApplyWrites(game, NodeWrites(slot, node))) {
        form_.ShowMessage(kNodeNotWritten, "注意");
        return Added::Stop;
    }
    if (!game.WriteInt32(previous, static_cast<std::int32_t>(slot))) {
        form_.ShowMessage(kNodeNotWritten, "注意");
        return Added::Stop;
    }

    pickList_.Mark(pickList_.Lookup(record.code));
    listed_.push_back({record.code, ShownName(record)});
    form_.AddRow(kCharacterSkills, {ShownName(record)});
    if (edition.skillSlots.remembered)
        nextSkillSlot_ = slot + edition.skillSlots.stride;
    return Added::Yes;
}

// The area of the chosen character's skills, where each character has one;
// else the one area all share.
Address Skills::SkillArea() const {
    return session_.skillSlotBase +
           session_.edition.skillAreaStride * static_cast<std::uint32_t>(Character());
}

// The list objects and nodes that may lie in the skill area: the chosen
// character's where each has an area of its own, else all characters'.
std::vector<Address> Skills::TakenSkillSlots() const {
    const bool own = session_.edition.skillAreaStride != 0;
    std::vector<Address> taken;
    for (int character = 0; character < kCharacters; ++character) {
        if (own && character != Character())
            continue;
        const Address object = ListObject(character);
        if (!IsNodeAddress(static_cast<std::int32_t>(object)))
            continue;
        taken.push_back(object);
        const ListWalk walk = WalkListFrom(session_.game, object, kMaxListNodes);
        taken.insert(taken.end(), walk.nodes.begin(), walk.nodes.end());
    }
    return taken;
}

void Skills::EmptyAll() {
    if (session_.game.open()) {
        for (int character = 0; character < kCharacters; ++character) {
            const Address object = ListObject(character);
            if (IsNodeAddress(static_cast<std::int32_t>(object)))
                session_.game.WriteInt32(object, 0);
        }
    }
    PlayPromptSound(form_, PromptSound::On);
}

} // namespace kelvane::swd3
