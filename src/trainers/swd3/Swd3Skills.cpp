#include "trainers/swd3/Swd3Skills.h"

#include "launcher/PromptSound.h"
#include "memory/ChineseText.h"
#include "memory/RemoteMemory.h"
#include "trainers/swd3/GameList.h"
#include "trainers/swd3/ListNodes.h"
#include "trainers/swd3/Swd3Window.h"

namespace kelvane::swd3 {

Skills::Skills(ui::Form& form, const Session& session, const std::vector<GameRecord>& skills)
    : form_(form), session_(session), pickList_(form, kSkillPickList, skills) {
    pickList_.Fill();
    form_.OnSelect(kSkillCharacter, [this] {
        pickList_.ClearMarks();
        Read();
    });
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
    return static_cast<Address>(ReadInt32(session_.process, session_.addresses.skillLists +
                                                                4 * static_cast<std::uint32_t>(character)));
}

void Skills::ShowCharacterSkills() {
    form_.ClearRows(kCharacterSkills);
    for (const Listed& skill : listed_)
        form_.AddRow(kCharacterSkills, {skill.name});
}

void Skills::Read() {
    form_.SetEnabled(kCharacterSkills, true);
    form_.SetEnabled(kSkillPickList, true);
    listed_.clear();
    if (session_.supported) {
        const ProcessId process = session_.process;
        const ListWalk walk = WalkListFrom(process, ListObject(Character()), kMaxSkillRows);
        for (Address node : walk.nodes) {
            const std::int32_t code = ReadInt32(process, node + kNodeCode);
            const int pickRow = pickList_.Lookup(code);
            if (pickRow < 0) {
                listed_.push_back({code, "其它技能"});
                continue;
            }
            listed_.push_back({code, pickList_.RecordAt(pickRow).name});
            pickList_.Mark(pickRow);
        }
    }
    ShowCharacterSkills();
    PlayPromptSound(form_, PromptSound::On);
}

// From the last selected row to the first, so that each row still names its
// node's position. A row whose node no longer holds the skill shown (the game
// changed the list since it was read) is left alone rather than unlinking a
// skill the user did not choose.
void Skills::DeleteSelected() {
    if (session_.process <= 0) {
        form_.ShowMessage("游戏没有运行", "注意");
        return;
    }
    if (!session_.supported)
        return;
    const ProcessId process = session_.process;
    const std::vector<int> rows = form_.SelectedRows(kCharacterSkills);
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        const auto position = static_cast<std::size_t>(*row);
        const Address object = ListObject(Character());
        if (!IsNodeAddress(static_cast<std::int32_t>(object)) || position >= listed_.size())
            continue;
        const ListWalk walk = WalkListFrom(process, object, position + 1);
        if (walk.nodes.size() != position + 1)
            continue;
        const Address victim = walk.nodes[position];
        if (ReadInt32(process, victim + kNodeCode) != listed_[position].code)
            continue;
        const Address previous = position == 0 ? object : walk.nodes[position - 1];
        WriteInt32(process, previous, ReadInt32(process, victim));
        WriteInt32(process, victim, 0);
        WriteInt32(process, victim + kNodeCode, 0);
        listed_.erase(listed_.begin() + static_cast<std::ptrdiff_t>(position));
    }
    ShowCharacterSkills();
    PlayPromptSound(form_, PromptSound::On);
}

void Skills::AddSelected() {
    if (session_.process <= 0) {
        form_.ShowMessage("游戏没有运行", "注意");
        PlayPromptSound(form_, PromptSound::On);
        return;
    }
    if (!session_.supported || session_.skillSlotBase == 0 || session_.itemSlotBase == 0)
        return;
    const int character = Character();
    const std::optional<int> nodes = CountNodes(session_.process, ListObject(character), kMaxListNodes);
    if (nodes != static_cast<int>(listed_.size()))
        Read();
    for (int row : form_.SelectedRows(kSkillPickList)) {
        if (AddOne(row) == Added::Stop)
            break;
    }
    PlayPromptSound(form_, PromptSound::On);
}

// The node goes in first, the link from the last node last, so the game
// never walks into a half-built node.
Skills::Added Skills::AddOne(int pickRow) {
    const GameRecord& record = pickList_.RecordAt(pickRow);
    for (std::size_t row = 0; row < listed_.size(); ++row) {
        if (listed_[row].code == record.code) {
            form_.SelectRow(kCharacterSkills, static_cast<int>(row), true);
            form_.ScrollToRow(kCharacterSkills, static_cast<int>(row));
            return Added::Skipped;
        }
    }
    if (!record.values) {
        form_.ShowMessage(record.name + "的记录数值未知，不能添加", "注意");
        return Added::Skipped;
    }
    const ProcessId process = session_.process;
    const Address object = ListObject(Character());
    const std::int32_t first =
        listed_.empty() ? static_cast<std::int32_t>(object) : ReadInt32(process, object);
    if (first < kListEnd) {
        form_.ShowMessage("查看技能时不能添加技能，退出技能查看再添加", "注意");
        return Added::Stop;
    }
    const ListWalk list = WalkListFrom(process, object, kMaxListNodes);
    if (!list.complete) {
        form_.ShowMessage("游戏的技能列表正在变化，没有添加，请稍后再试", "注意");
        return Added::Stop;
    }
    const Address previous = list.nodes.empty() ? object : list.nodes.back();
    if (nextSkillSlot_ == 0) {
        std::vector<Address> taken;
        for (int character = 0; character < kCharacters; ++character) {
            const Address other = ListObject(character);
            if (!IsNodeAddress(static_cast<std::int32_t>(other)))
                continue;
            taken.push_back(other);
            const ListWalk walk = WalkListFrom(process, other, kMaxListNodes);
            taken.insert(taken.end(), walk.nodes.begin(), walk.nodes.end());
        }
        nextSkillSlot_ = NextFreeSlot(session_.skillSlotBase - kSkillSlotStride, kSkillSlotStride, taken);
    }
    const Address slot = nextSkillSlot_;
    if (slot + kSkillSlotStride > session_.itemSlotBase)
        return Added::Stop;

    const std::string name = FittedName(record.name, kNodeNameBytes);
    NodeContents node;
    node.code = record.code;
    node.big5Name = ConvertChineseText(name, ChineseConversion::GbkToBig5);
    node.values = *record.values;
    node.namePointerOffset = kNodeTextPointer;
    node.namePointer = slot + kNodeName;
    WritePlan plan = NodeWrites(slot, node);
    plan.push_back({previous, Int32Bytes(static_cast<std::int32_t>(slot))});
    if (!ApplyWrites(process, plan))
        return Added::Stop; // the slot area or the list cannot be written: nothing was linked

    pickList_.Mark(pickRow);
    listed_.push_back({record.code, name});
    form_.AddRow(kCharacterSkills, {name});
    nextSkillSlot_ = slot + kSkillSlotStride;
    return Added::Yes;
}

void Skills::EmptyAll() {
    if (session_.supported) {
        for (int character = 0; character < kCharacters; ++character) {
            const Address object = ListObject(character);
            if (IsNodeAddress(static_cast<std::int32_t>(object)))
                WriteInt32(session_.process, object, 0);
        }
    }
    PlayPromptSound(form_, PromptSound::On);
}

} // namespace kelvane::swd3
