#include "trainers/swd5/ItemsLearning.h"

#include "text/ChineseText.h"
#include "trainers/swd5/ItemsMemory.h"

#include <algorithm>
#include <set>

namespace kelvane::swd5 {

namespace {

constexpr std::size_t kItemTable = 0;
constexpr std::size_t kPotTable = 1;
constexpr std::uint32_t kItemHead = kItemName; // count and code before the name
// The longest item name learned: an item object's name is read as text of
// its memory region, whose field size is not known; no item of the game
// has a name near this long.
constexpr std::size_t kItemNameBytes = 64;

std::vector<LearnedTableShape> Shapes(const Edition& edition, const ItemsVariant& variant) {
    std::vector<LearnedTableShape> shapes = {
        {"items", edition.firstItemCode, edition.lastItemCode, ValueForm::Words, 0, kItemNameBytes, {}}};
    if (variant.creaturePot != 0)
        shapes.push_back(WordTableShape<kCreatureRecordValues>("pot", variant.firstPotCode, variant.lastPotCode,
                                                               kCreatureNameBytes - 1));
    return shapes;
}

std::int32_t WordAt(const Bytes& bytes, std::size_t at) {
    return static_cast<std::int32_t>(
        static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
        static_cast<std::uint32_t>(bytes[at + 2]) << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24);
}

// The pot record's name as the game wrote it, in the GBK the trainer shows,
// only when a record built from it carries the game's bytes again; nothing
// when the field has no end.
std::string PotName(const Bytes& record) {
    const auto first = record.begin() + kCreatureName;
    const auto last = record.begin() + kCreatureValues;
    const auto end = std::find(first, last, std::uint8_t{0});
    if (end == last)
        return {};
    const std::string big5(first, end);
    std::string gbk = ConvertChineseText(big5, ChineseConversion::Big5ToSimplifiedGbk);
    if (ConvertChineseText(gbk, ChineseConversion::GbkToBig5) != big5)
        return {};
    return gbk;
}

// The built-in CodeList with the learned names: an unknown name takes the
// learned one, and a code the list lacks follows its rows in code order.
std::vector<CodeEntry> WithLearnedCodes(const std::vector<CodeEntry>& builtin, const LearnedTable& learned) {
    std::vector<CodeEntry> entries = WithLearnedNames(builtin, learned);
    std::set<int> codes;
    for (const CodeEntry& entry : builtin)
        codes.insert(entry.code);
    for (const auto& [code, row] : learned.rows) {
        if (!codes.contains(code))
            entries.push_back({code, row.name + MarkOf(row)});
    }
    return entries;
}

} // namespace

ItemsLearning::ItemsLearning(ui::Form& form, const Edition& edition, const ItemsVariant& variant,
                             const TrainerHost& host)
    : form_(form), edition_(edition), host_(host), hasPot_(variant.creaturePot != 0),
      store_(edition.learnedGame, edition.learnedFile, Shapes(edition, variant)),
      files_(form, store_, edition.gameName, edition.recordsFile, [this] { return host_.LearningEnabled(); }),
      builtinItems_(ParseCodeList(edition.itemList)),
      builtinPot_(ParseRecordTable<kCreatureRecordValues>(variant.creatureRecords)),
      potFilled_("built-" + edition.learnedGame + ".txt") {
    files_.Load();
    Merge();
}

void ItemsLearning::Merge() {
    items_ = WithLearnedCodes(builtinItems_, store_.Merged(kItemTable));
    potRecords_ = hasPot_ ? WithLearned(builtinPot_, store_.Merged(kPotTable)) : builtinPot_;
}

bool ItemsLearning::ImportedOnly(int code) const {
    const bool builtIn = std::any_of(builtinItems_.begin(), builtinItems_.end(),
                                     [code](const CodeEntry& entry) { return entry.code == code; });
    return !builtIn && !store_.table(kItemTable).Find(code) && store_.imported(kItemTable).Find(code);
}

bool ItemsLearning::Learn(std::size_t table, const LearnedWalk& walk) {
    const bool changed = store_.Learn(table, walk);
    store_.Save(); // also what an earlier failed write still owes
    if (changed)
        Merge();
    return changed;
}

// The inventory's vector was read whole (InventoryObjects gives nothing for
// one that reads as corrupt); an object that cannot be read makes the
// reading unsound, as a vector the game is rewriting would.
bool ItemsLearning::FromInventory(const GameSession& game, const std::vector<Address>& objects) {
    if (!host_.LearningEnabled())
        return false;
    LearnedWalk walk{{}, true, {}};
    for (Address object : objects) {
        const Bytes head = game.ReadBytes(object, kItemHead);
        if (head.size() != kItemHead) {
            walk.sound = false;
            break;
        }
        walk.nodes.push_back({object, WordAt(head, kItemCode),
                              ConvertChineseText(game.ReadRegionText(object + kItemName),
                                                 ChineseConversion::Big5ToSimplifiedGbk),
                              std::nullopt});
    }
    return Learn(kItemTable, walk);
}

bool ItemsLearning::FromPot(const GameSession& game, const CreaturePot& pot) {
    const std::optional<GameIdentity> identity = game.identity();
    if (!hasPot_ || !host_.LearningEnabled() || !identity)
        return false;
    LearnedWalk walk{{}, true, potFilled_.RangesOf(*identity)};
    for (const PotCreature& creature : pot.creatures) {
        const Bytes record = game.ReadBytes(creature.record, kCreatureRecordSize);
        if (record.size() != kCreatureRecordSize) {
            walk.sound = false;
            break;
        }
        const auto values = record.begin() + kCreatureValues;
        walk.nodes.push_back(
            {creature.record, WordAt(record, 0), PotName(record),
             Bytes(values, values + static_cast<std::ptrdiff_t>(4 * kCreatureRecordValues))});
    }
    return Learn(kPotTable, walk);
}

void ItemsLearning::PotFilled(const GameSession& game, Address first, std::size_t records) {
    const std::optional<GameIdentity> identity = game.identity();
    if (records > 0 && identity)
        potFilled_.Add(*identity, {first, first + kCreatureRecordSize * static_cast<Address>(records)});
}

bool ItemsLearning::Import() {
    if (!files_.Import())
        return false;
    Merge();
    return true;
}

} // namespace kelvane::swd5
