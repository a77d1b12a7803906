#include "trainers/swd4/Swd4Learning.h"

#include "system/System.h"
#include "text/ChineseText.h"
#include "trainers/swd4/ItemLists.h"

#include <algorithm>
#include <array>

namespace kelvane::swd4 {

namespace {

// The store's sections, in the order of TableKind.
constexpr std::array<TableKind, 3> kKinds = {TableKind::Item, TableKind::Magic, TableKind::Living};
constexpr std::uint32_t kNodeBytes = kNodeRecordValues + 4 * kSwd4RecordValues;
const std::string kUtf8Mark = "\xEF\xBB\xBF";

// The codes each of the game's tables holds (data/swd4/README.md): the
// items' range spans the magic codes, which belong to the magic table.
constexpr int kFirstItem = 3001, kLastItem = 9929;
constexpr int kFirstMagic = 5001, kLastMagic = 5992;
constexpr int kFirstLiving = 0, kLastLiving = 1165;
// A node's name field, from its start to the record words, holds the name
// and its zero.
constexpr std::size_t kNameBytes = kNodeRecordValues - kNodeName - 1;

std::size_t IndexOf(TableKind kind) {
    return static_cast<std::size_t>(std::find(kKinds.begin(), kKinds.end(), kind) - kKinds.begin());
}

std::vector<LearnedTableShape> Shapes() {
    LearnedTableShape items = WordTableShape<kSwd4RecordValues>("items", kFirstItem, kLastItem, kNameBytes);
    items.othersCodes = {{kFirstMagic, kLastMagic}};
    return {items, WordTableShape<kSwd4RecordValues>("magic", kFirstMagic, kLastMagic, kNameBytes),
            WordTableShape<kSwd4RecordValues>("living", kFirstLiving, kLastLiving, kNameBytes)};
}

// The name as the game wrote it, in the GBK the trainer shows, only when a
// node built from it carries the game's bytes again; nothing when the field
// has no end.
std::string NodeName(const Bytes& node) {
    const auto first = node.begin() + kNodeName;
    const auto last = node.begin() + kNodeRecordValues;
    const auto end = std::find(first, last, std::uint8_t{0});
    if (end == last)
        return {};
    const std::string big5(first, end);
    std::string gbk = ConvertChineseText(big5, ChineseConversion::Big5ToSimplifiedGbk);
    if (ConvertChineseText(gbk, ChineseConversion::GbkToBig5) != big5)
        return {};
    return gbk;
}

std::int32_t NodeCode(const Bytes& node) {
    return static_cast<std::int16_t>(node[0] | node[1] << 8);
}

// The lines of a text, without their line ends, blank ones left out.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty())
            lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

// A "读取物品" line read back: only a line exactly as the dump writes it,
// the code, the name and all 54 numbers.
std::optional<Swd4Record> DumpLine(const std::string& line) {
    const std::vector<Swd4Record> records = ParseRecordTable<kSwd4RecordValues>(line);
    if (records.size() != 1 || !records[0].values || FormatRecordLine(records[0]) != line)
        return std::nullopt;
    return records[0];
}

} // namespace

std::optional<TableKind> TableOfCode(int code) {
    if (code >= kFirstMagic && code <= kLastMagic)
        return TableKind::Magic;
    if (code >= kFirstItem && code <= kLastItem)
        return TableKind::Item;
    if (code >= kFirstLiving && code <= kLastLiving)
        return TableKind::Living;
    return std::nullopt;
}

Learning::Learning(ui::Form& form, const Edition& edition, const TrainerHost& host)
    : form_(form), edition_(edition), host_(host), store_(edition.learnedGame, edition.learnedFile, Shapes()),
      files_(
          form, store_, edition.gameName, edition.recordsFile, [this] { return host_.LearningEnabled(); },
          [this](const std::string&, const std::string& bytes) { return ImportDump(bytes); }),
      builtin_{ParseRecordTable<kSwd4RecordValues>(edition.itemTable),
               ParseRecordTable<kSwd4RecordValues>(edition.magicTable),
               ParseRecordTable<kSwd4RecordValues>(edition.livingTable)} {
    files_.Load();
    Merge();
}

void Learning::Merge() {
    tables_.item = WithLearned(builtin_.item, store_.Merged(IndexOf(TableKind::Item)));
    tables_.magic = WithLearned(builtin_.magic, store_.Merged(IndexOf(TableKind::Magic)));
    tables_.living = WithLearned(builtin_.living, store_.Merged(IndexOf(TableKind::Living)));
}

// Each node is read whole in one piece; a node that cannot be read makes the
// walk unsound, as a list the game is rewriting would. Nodes go to the table
// of their code; a code in none teaches nothing.
bool Learning::FromWalk(const GameSession& game, const ListWalk& walk) {
    if (!host_.LearningEnabled())
        return false;
    std::vector<AddressRange> built = {{edition_.freeArea, edition_.freeArea + edition_.freeAreaSize}};
    if (edition_.creatureAreaSize != 0)
        built.push_back({edition_.creatureArea, edition_.creatureArea + edition_.creatureAreaSize});
    std::array<LearnedWalk, kKinds.size()> walks;
    walks.fill({{}, walk.ReachedRealEnd(), built});
    for (Address address : walk.nodes) {
        const Bytes node = game.ReadBytes(address, kNodeBytes);
        if (node.size() != kNodeBytes) {
            for (LearnedWalk& learned : walks)
                learned.sound = false;
            break;
        }
        if (const std::optional<TableKind> kind = TableOfCode(NodeCode(node)))
            walks[IndexOf(*kind)].nodes.push_back({address, NodeCode(node), NodeName(node),
                                                   Bytes(node.begin() + kNodeRecordValues, node.end())});
    }
    bool changed = false;
    for (std::size_t table = 0; table < walks.size(); ++table)
        changed = store_.Learn(table, walks[table]) || changed;
    store_.Save(); // also what an earlier failed write still owes
    if (changed)
        Merge();
    return changed;
}

// The dump's rows through the same rules as a store's; a text with a line
// the dump would not have written is no dump. Saved from the dump box it may
// be GBK or UTF-8: a text that is UTF-8 throughout is read as UTF-8, each
// line on its own, and a line with a character GBK lacks is refused (read as
// GBK its name would be garbage); any other text is read as GBK.
std::optional<ImportCount> Learning::ImportDump(const std::string& bytes) {
    std::string_view text = bytes;
    if (text.starts_with(kUtf8Mark))
        text.remove_prefix(kUtf8Mark.size());
    const bool utf8 = IsWellFormedUtf8(text);
    std::array<std::vector<LearnedRow>, kKinds.size()> rows;
    std::size_t outside = 0; // codes of no table, and UTF-8 lines GBK cannot hold
    const std::vector<std::string> lines = Lines(std::string(text));
    if (lines.empty())
        return std::nullopt;
    for (const std::string& each : lines) {
        const std::optional<std::string> line = utf8 ? sys::GbkFromUtf8(each) : std::optional(each);
        if (!line) {
            ++outside;
            continue;
        }
        const std::optional<Swd4Record> record = DumpLine(*line);
        if (!record)
            return std::nullopt;
        if (const std::optional<TableKind> kind = TableOfCode(record->code))
            rows[IndexOf(*kind)].push_back(
                {record->code, record->name, ImageFromValues<kSwd4RecordValues>(*record->values)});
        else
            ++outside;
    }
    ImportCount count{0, outside, false};
    for (std::size_t table = 0; table < rows.size(); ++table) {
        const ImportCount taken = store_.ImportRows(table, rows[table]);
        count.taken += taken.taken;
        count.refused += taken.refused;
        count.changed = count.changed || taken.changed;
    }
    return count;
}

bool Learning::Import() {
    if (!files_.Import())
        return false;
    Merge();
    return true;
}

} // namespace kelvane::swd4
