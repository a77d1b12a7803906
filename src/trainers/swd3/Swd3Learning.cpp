#include "trainers/swd3/Swd3Learning.h"

#include "text/ChineseText.h"
#include "trainers/swd3/ListNodes.h"

#include <algorithm>

namespace kelvane::swd3 {

namespace {

constexpr std::size_t kItemTable = 0;
constexpr std::size_t kSkillTable = 1;
constexpr std::uint32_t kNodeBytes = kNodeRecordValues + 4 * kSwd3RecordValues;

std::vector<Swd3Record> BuiltinSkillPicks(const Edition& edition) {
    std::vector<Swd3Record> records = ParseRecordTable<kSwd3RecordValues>(edition.skillRecords);
    if (!edition.skillPicksFromNames)
        return records;
    std::vector<Swd3Record> picks;
    for (const CodeEntry& skill : ParseCodeList(edition.skillNames)) {
        Swd3Record pick{skill.code, skill.name, std::nullopt};
        if (const Swd3Record* record = FindRecord(records, skill.code))
            pick.values = record->values;
        picks.push_back(std::move(pick));
    }
    return picks;
}

LearnedTableShape ItemShape(const std::vector<CodeEntry>& names) {
    const auto [first, last] = std::minmax_element(
        names.begin(), names.end(), [](const CodeEntry& a, const CodeEntry& b) { return a.code < b.code; });
    return WordTableShape<kSwd3RecordValues>("items", first->code, last->code, kNodeNameBytes);
}

std::int32_t Word(const Bytes& node, std::uint32_t offset, std::uint32_t bytes) {
    std::uint32_t value = 0;
    for (std::uint32_t byte = 0; byte < bytes; ++byte)
        value |= static_cast<std::uint32_t>(node[offset + byte]) << (8 * byte);
    return bytes == 2 ? static_cast<std::int16_t>(value) : static_cast<std::int32_t>(value);
}

// The name as the game wrote it, in GBK keeping its characters' form, so
// that a node built from it carries the game's bytes again; nothing when
// the field has no end or the text does not convert back to itself.
std::string NodeName(const Bytes& node) {
    const auto first = node.begin() + kNodeName;
    const auto last = node.begin() + kNodeRecordValues;
    const auto end = std::find(first, last, std::uint8_t{0});
    if (end == last)
        return {};
    const std::string big5(first, end);
    std::string gbk = ConvertChineseText(big5, ChineseConversion::Big5ToGbk);
    if (ConvertChineseText(gbk, ChineseConversion::GbkToBig5) != big5)
        return {};
    return gbk;
}

} // namespace

Learning::Learning(ui::Form& form, const Edition& edition, const TrainerHost& host)
    : form_(form), edition_(edition), host_(host),
      store_(
          edition.learnedGame, edition.learnedFile,
          {ItemShape(ParseCodeList(edition.itemNames)),
           WordTableShape<kSwd3RecordValues>("skills", edition.skillCodes.first, edition.skillCodes.last,
                                            kNodeNameBytes)}),
      files_(form, store_, edition.gameName, edition.recordsFile, [this] { return host_.LearningEnabled(); }),
      builtinItems_(ParseRecordTable<kSwd3RecordValues>(edition.itemRecords)),
      builtinSkills_(BuiltinSkillPicks(edition)), builtinItemNames_(ParseCodeList(edition.itemNames)),
      builtinSkillNames_(ParseCodeList(edition.skillNames)) {
    files_.Load();
    Merge();
}

void Learning::Merge() {
    const LearnedTable items = store_.Merged(kItemTable);
    const LearnedTable skills = store_.Merged(kSkillTable);
    items_ = WithLearned(builtinItems_, items);
    skills_ = WithLearned(builtinSkills_, skills);
    itemNames_ = WithLearnedNames(builtinItemNames_, items);
    skillNames_ = WithLearnedNames(builtinSkillNames_, skills);
}

// The slot areas with the block headers below their first slot; for skills,
// every character's area where each has one.
std::vector<AddressRange> Learning::TrainerBuilt(LearnedList list) const {
    if (list == LearnedList::Items) {
        const SlotRule& rule = edition_.itemSlots;
        return {
            {edition_.itemSlotBase - rule.floorBelow, edition_.itemSlotBase + rule.lastSlot + rule.stride}};
    }
    const SlotRule& rule = edition_.skillSlots;
    const Address areas = edition_.skillAreaStride * (kCharacters - 1);
    return {{edition_.skillSlotBase - rule.floorBelow,
             edition_.skillSlotBase + areas + rule.lastSlot + rule.stride}};
}

// Each node is read whole in one piece; a node that cannot be read makes
// the walk unsound, as a list the game is rewriting would.
bool Learning::FromWalk(LearnedList list, const GameSession& game, const ListWalk& walk) {
    if (!host_.LearningEnabled())
        return false;
    LearnedWalk learned{{}, walk.ReachedRealEnd(), TrainerBuilt(list)};
    const std::uint32_t codeBytes = list == LearnedList::Items ? 2 : 4;
    for (Address address : walk.nodes) {
        const Bytes node = game.ReadBytes(address, kNodeBytes);
        if (node.size() != kNodeBytes) {
            learned.sound = false;
            break;
        }
        learned.nodes.push_back({address, Word(node, kNodeCode, codeBytes), NodeName(node),
                                 Bytes(node.begin() + kNodeRecordValues, node.end())});
    }
    const std::size_t table = list == LearnedList::Items ? kItemTable : kSkillTable;
    const bool changed = store_.Learn(table, learned);
    store_.Save(); // also what an earlier failed write still owes
    if (changed)
        Merge();
    return changed;
}

bool Learning::Import() {
    if (!files_.Import())
        return false;
    Merge();
    return true;
}

} // namespace kelvane::swd3
