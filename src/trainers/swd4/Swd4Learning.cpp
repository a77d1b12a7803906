#include "trainers/swd4/Swd4Learning.h"

#include "memory/ChineseText.h"
#include "system/System.h"
#include "trainers/swd4/ItemLists.h"

#include <algorithm>
#include <array>

namespace kelvane::swd4 {

namespace {

// The store's sections, in the order of TableKind.
constexpr std::array<TableKind, 3> kKinds = {TableKind::Item, TableKind::Magic, TableKind::Living};
constexpr std::uint32_t kNodeBytes = kNodeRecordValues + 4 * kSwd4RecordValues;
const char* const kNotice = "注意";
const std::string kUtf8Mark = "\xEF\xBB\xBF";

// The codes each of the game's tables holds (data/swd4/README.md): the
// items' range spans the magic codes, which belong to the magic table.
constexpr int kFirstItem = 3001, kLastItem = 9929;
constexpr int kFirstMagic = 5001, kLastMagic = 5992;
constexpr int kFirstLiving = 0, kLastLiving = 1165;

std::size_t IndexOf(TableKind kind) {
    return static_cast<std::size_t>(std::find(kKinds.begin(), kKinds.end(), kind) - kKinds.begin());
}

std::vector<LearnedTableShape> Shapes() {
    return {WordTableShape<kSwd4RecordValues>("items", kFirstItem, kLastItem),
            WordTableShape<kSwd4RecordValues>("magic", kFirstMagic, kLastMagic),
            WordTableShape<kSwd4RecordValues>("living", kFirstLiving, kLastLiving)};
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
      builtin_{ParseRecordTable<kSwd4RecordValues>(edition.itemTable),
               ParseRecordTable<kSwd4RecordValues>(edition.magicTable),
               ParseRecordTable<kSwd4RecordValues>(edition.livingTable)} {
    if (store_.Load() == LearnedStore::State::Refused)
        form_.ShowMessage(store_.RefusalNotice(), kNotice);
    Merge();
}

void Learning::Merge() {
    tables_.item = WithLearned(builtin_.item, store_.table(IndexOf(TableKind::Item)));
    tables_.magic = WithLearned(builtin_.magic, store_.table(IndexOf(TableKind::Magic)));
    tables_.living = WithLearned(builtin_.living, store_.table(IndexOf(TableKind::Living)));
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

// The dump's rows through the same rules as a walk's nodes; a text with a
// line the dump would not have written is refused whole.
LearnedStore::Imported Learning::ImportDump(const std::string& text) {
    std::array<std::vector<LearnedRow>, kKinds.size()> rows;
    const std::vector<std::string> lines = Lines(text);
    if (lines.empty())
        return LearnedStore::Imported::Refused;
    for (const std::string& line : lines) {
        const std::optional<Swd4Record> record = DumpLine(line);
        if (!record)
            return LearnedStore::Imported::Refused;
        if (const std::optional<TableKind> kind = TableOfCode(record->code))
            rows[IndexOf(*kind)].push_back(
                {record->code, record->name, ImageFromValues<kSwd4RecordValues>(*record->values)});
    }
    bool changed = false;
    for (std::size_t table = 0; table < rows.size(); ++table)
        changed = store_.LearnRows(table, rows[table]) || changed;
    return changed ? LearnedStore::Imported::Merged : LearnedStore::Imported::NothingNew;
}

// A store export is UTF-8; a "读取物品" text saved from the dump box may be
// GBK or UTF-8, and is read as UTF-8 only where it is valid as such.
bool Learning::Import() {
    const std::string& file = edition_.recordsFile;
    const sys::FileContent content = sys::ReadFileContent(file);
    if (content.state != sys::FileState::Read) {
        form_.ShowMessage("没有找到可以读取的" + file, kNotice);
        return false;
    }
    LearnedStore::Imported imported = store_.Import(content.bytes);
    if (imported == LearnedStore::Imported::Refused) {
        std::string text = content.bytes;
        if (text.starts_with(kUtf8Mark))
            text.erase(0, kUtf8Mark.size());
        imported = ImportDump(sys::GbkFromUtf8(text).value_or(text));
    }
    switch (imported) {
    case LearnedStore::Imported::Refused:
        form_.ShowMessage(file + "不是" + edition_.gameName + "的记录文件，没有导入", kNotice);
        return false;
    case LearnedStore::Imported::NothingNew:
        form_.ShowMessage(file + "里没有新的记录", kNotice);
        return false;
    case LearnedStore::Imported::Merged:
        break;
    }
    if (host_.LearningEnabled())
        store_.Save();
    Merge();
    form_.ShowMessage("已导入" + file, kNotice);
    return true;
}

void Learning::Export() {
    const std::optional<std::string> text = store_.FileText();
    if (!text || !sys::ReplaceFileContent(edition_.recordsFile, *text)) {
        form_.ShowMessage(edition_.recordsFile + "没有写成", kNotice);
        return;
    }
    form_.ShowMessage("已导出到" + edition_.recordsFile, kNotice);
}

} // namespace kelvane::swd4
