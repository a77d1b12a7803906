/*
 * Keeps the record images the trainer knows for items, creatures and magic records, learned from
 * the player's game and from imported files, laid over the built-in images. The constructor
 * registers one import check per table, loads the store's file and merges once. FromGame drops
 * records lying in memory the trainer allocated, Teach turns the rest into rows with built-in
 * counts and flags those that disagree with a built-in image known in part, and the store learns
 * and saves them. ImportDump works out which kind a dump holds and hands it to ImportRecords,
 * which runs the same Teach. Merge is the only step that rebuilds images_ and refills the three
 * pick lists.
 */
#include "trainers/swdcf/Learning.h"

#include "system/System.h"
#include "text/ChineseText.h"
#include "trainers/WritePlan.h"
#include "trainers/swdcf/GameRecords.h"
#include "trainers/swdcf/RecordTabs.h"
#include "trainers/swdcf/TabTools.h"

#include <algorithm>
#include <set>
#include <utility>

namespace kelvane::swdcf {

namespace {

constexpr char kStoreFile[] = "云之遥记录.txt";
const std::string kGameName = "云之遥";
constexpr char kUnknownName[] = "未知物品";

// The codes a sane record carries: four digits for items and creatures
// (6001 草药), the 法宝 5051 to 5071 for magic records.
// A name's room: an item's field before its zero; a creature's, the rest
// of its record (the field's end is not known, and the game writes names
// longer than an item's); a magic record carries none, and is named as
// its item.
struct Kind {
    RecordKind kind;
    const char* section;
    int firstCode;
    int lastCode;
    std::size_t recordSize;
    std::size_t nameAt;
    // Bytes a name may fill before its zero; CheckedImportImage looks for that zero in nameBytes +
    // 1 bytes, so for a creature the search ends exactly at the record's end (nameAt + (size -
    // nameAt - 1) + 1 = size).
    std::size_t nameBytes;
    const char* dumpWord; // in the name of the kind's dump file ("云之遥物品.txt")
};
// The order must be that of RecordKind (Items 0, Creatures 1, MagicItems 2): KindOf and TableOf
// index by the enum's value.
constexpr Kind kKinds[] = {
    {RecordKind::Items, "items", 1, 9999, kItemRecordSize, item::kName, item::kNameBytes, "物品"},
    {RecordKind::Creatures, "creatures", 1, 9999, kCreatureRecordSize, creature::kName,
     kCreatureRecordSize - creature::kName - 1, "活物"},
    {RecordKind::MagicItems, "magic", 5051, 5071, kMagicRecordSize, 0, item::kNameBytes, "法宝"},
};

const Kind& KindOf(RecordKind kind) {
    return kKinds[static_cast<std::size_t>(kind)];
}

int PickListOf(RecordKind kind) {
    switch (kind) {
    case RecordKind::Items:
        return kItemPickList;
    case RecordKind::Creatures:
        return kCreaturePickList;
    default:
        return kMagicPickList;
    }
}

// The store's table number is the enum's value, which is also the table's place in Shapes(), built
// from kKinds in the same order.
std::size_t TableOf(RecordKind kind) {
    return static_cast<std::size_t>(kind);
}

// One table shape per kKinds entry, in kKinds order, so the store's table i has the layout of
// kKinds[i].
std::vector<LearnedTableShape> Shapes() {
    std::vector<LearnedTableShape> shapes;
    for (const Kind& kind : kKinds)
        shapes.push_back(
            {kind.section, kind.firstCode, kind.lastCode, ValueForm::HexBytes, kind.recordSize, kind.nameBytes, {}});
    return shapes;
}

// RecordImages or const RecordImages.
template <typename Images> auto& ImagesOf(Images& images, RecordKind kind) {
    switch (kind) {
    case RecordKind::Items:
        return images.items;
    case RecordKind::Creatures:
        return images.creatures;
    default:
        return images.magicItems;
    }
}

// Overwrites value.size() bytes from at with no bounds check; callers keep at + value.size()
// within the record, having checked its size first.
void Put(Bytes& bytes, std::size_t at, const Bytes& value) {
    std::copy(value.begin(), value.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
}

// Items and creatures keep a 32-bit code, magic records a 16-bit one, each at its own offset.
int CodeOf(RecordKind kind, const Bytes& record) {
    switch (kind) {
    case RecordKind::Items:
        return Int32At(record, item::kCode);
    case RecordKind::Creatures:
        return Int32At(record, creature::kCode);
    default:
        return Int16At(record, magic::kCode);
    }
}

// The zero-ended text at at, converted from Big5 to simplified GBK; the store's row names are
// compared with this form.
std::string GameName(const Bytes& record, std::size_t at) {
    return ConvertChineseText(TextAt(record, at), ChineseConversion::Big5ToSimplifiedGbk);
}

// Linear search; the first image with the code, or null when none has it.
const RecordImage* FindImage(const std::vector<RecordImage>& images, int code) {
    const auto found = std::find_if(images.begin(), images.end(),
                                    [code](const RecordImage& image) { return image.code == code; });
    return found == images.end() ? nullptr : &*found;
}

} // namespace

// Only the count fields are overwritten; every other byte is the record's own. Callers check the
// record size before calling.
Bytes LearnedImage(RecordKind kind, const Bytes& record) {
    Bytes image = record;
    switch (kind) {
    case RecordKind::Items:
        Put(image, item::kFirstCount, Int32Bytes(1));
        Put(image, item::kSecondCount, Int32Bytes(0));
        break;
    case RecordKind::Creatures:
        Put(image, creature::kCount, Int32Bytes(1));
        break;
    case RecordKind::MagicItems:
        Put(image, magic::kDegree, Int16Bytes(100));
        Put(image, magic::kLevel, Int32Bytes(1));
        Put(image, magic::kExperience, Int32Bytes(0));
        break;
    }
    return image;
}

std::optional<Bytes> CheckedImportImage(RecordKind kind, int code, const Bytes& image) {
    // A wrong size or a code inside the image other than the row's refuses the image before any
    // offset is read.
    if (image.size() != KindOf(kind).recordSize || CodeOf(kind, image) != code)
        return std::nullopt;
    const Kind& shape = KindOf(kind);
    // Magic records carry no name, so they skip the zero check.
    if (kind != RecordKind::MagicItems) {
        const auto field = image.begin() + static_cast<std::ptrdiff_t>(shape.nameAt);
        const auto end = field + static_cast<std::ptrdiff_t>(shape.nameBytes + 1);
        if (std::find(field, end, std::uint8_t{0}) == end)
            return std::nullopt;
    }
    // Counts are reset, so an imported image with changed counts is still taken, with the built-in
    // counts.
    return LearnedImage(kind, image);
}

// Positions the partial image leaves empty match any byte: {0x12, unknown, 0x34} agrees with
// {0x12, 0xFF, 0x34} but not with {0x12, 0xFF, 0x35}.
bool AgreesWith(const PartialImage& partial, const Bytes& image) {
    if (partial.size() != image.size())
        return false;
    for (std::size_t at = 0; at < partial.size(); ++at) {
        if (partial[at] && *partial[at] != image[at])
            return false;
    }
    return true;
}

Learning::Learning(ui::Form& form, RecordImages builtIn, const std::vector<CodeRecord>& codes,
                   std::function<bool()> learningEnabled)
    : form_(form), builtIn_(std::move(builtIn)), codes_(codes), learningEnabled_(std::move(learningEnabled)),
      store_("SWDCF", "learned-swdcf.txt", Shapes()),
      files_(
          form, store_, kGameName, kStoreFile, [this] { return learningEnabled_(); },
          [this](const std::string& path, const std::string& bytes) { return ImportDump(path, bytes); }),
      allocated_("built-swdcf.txt") {
    for (const Kind& kind : kKinds)
        store_.CheckImportsWith(TableOf(kind.kind), [&kind](const LearnedRow& row) -> std::optional<Bytes> {
            // An item or creature row is refused when its name is not the one its own image
            // carries; magic rows take their names from elsewhere.
            if (kind.kind != RecordKind::MagicItems && GameName(*row.image, kind.nameAt) != row.name)
                return std::nullopt;
            return CheckedImportImage(kind.kind, row.code, *row.image);
        });
    files_.Load();
    // Fills images_ and the pick lists before any read of the game.
    Merge();
}

// Magic records carry no name: each is named as the magic grid names it,
// and where the code table does not know it, by the built-in image.
Learning::Taught Learning::Teach(RecordKind kind, const std::vector<ReadRecord>& records) const {
    const Kind& shape = KindOf(kind);
    const std::vector<RecordImage>& builtIn = ImagesOf(builtIn_, kind);
    Taught taught;
    for (const ReadRecord& record : records) {
        // Records of the wrong size are dropped: neither a node nor a conflict. ImportRecords
        // counts them as refused by difference.
        if (record.bytes.size() != shape.recordSize)
            continue;
        const int code = CodeOf(kind, record.bytes);
        std::string name;
        if (kind == RecordKind::Items)
            name = GameName(record.bytes, item::kName);
        else if (kind == RecordKind::Creatures)
            name = GameName(record.bytes, creature::kName);
        else if (const CodeRecord* named = FindCode(codes_, code))
            name = named->name;
        else if (const RecordImage* image = FindImage(builtIn, code))
            name = image->name;
        else
            name = kUnknownName + std::to_string(code);
        Bytes image = LearnedImage(kind, record.bytes);
        const RecordImage* known = FindImage(builtIn, code);
        // Only built-in images known in part are compared; a wholly known one has an empty partial
        // and is kept by Merge instead.
        if (known && !known->partial.empty() && !AgreesWith(known->partial, image)) {
            taught.conflicts.push_back(code);
            continue;
        }
        taught.nodes.push_back({record.address, code, std::move(name), std::move(image)});
    }
    return taught;
}

bool Learning::Conflicts(RecordKind kind, const std::vector<int>& codes) {
    bool changed = false;
    for (const int code : codes)
        changed = store_.MarkConflict(TableOf(kind), code) || changed;
    return changed;
}

void Learning::FromGame(RecordKind kind, const GameSession& game, const std::vector<ReadRecord>& records,
                        bool whole) {
    const std::optional<GameIdentity> identity = game.identity();
    // Nothing is learned while the option is off, from a read that was not whole, or without a
    // game identity, which the allocated ranges are keyed by.
    if (!learningEnabled_() || !whole || !identity)
        return;
    const std::vector<AddressRange> allocated = allocated_.RangesOf(*identity);
    std::vector<ReadRecord> gameBuilt;
    for (const ReadRecord& record : records) {
        // A record whose address lies in any range the trainer allocated in this game is one the
        // trainer linked itself, and is left out.
        if (std::none_of(allocated.begin(), allocated.end(),
                         [&](const AddressRange& range) { return range.Holds(record.address); }))
            gameBuilt.push_back(record);
    }
    Taught taught = Teach(kind, gameBuilt);
    bool changed = Conflicts(kind, taught.conflicts);
    changed = store_.Learn(TableOf(kind), {std::move(taught.nodes), true, allocated}) || changed;
    store_.Save(); // also what an earlier failed write still owes
    // images_ and the pick lists are rebuilt only when the store changed.
    if (changed)
        Merge();
}

void Learning::Allocated(const GameSession& game, Address block, std::uint32_t size) {
    if (const std::optional<GameIdentity> identity = game.identity())
        allocated_.Add(*identity, {block, block + size});
}

// A built-in image wholly known stays as it is; one known in part or not at
// all takes the learned bytes (those that disagree were never learned); an
// unknown name takes the learned one, for a magic item the name its item
// taught when it taught none itself. The pick lists show the result.
void Learning::Merge() {
    for (const Kind& kind : kKinds) {
        const LearnedTable table = store_.Merged(TableOf(kind.kind));
        const LearnedTable items = store_.Merged(TableOf(RecordKind::Items));
        // A learned name that is not an unknown one wins; for a magic code the item row with the
        // same code supplies the name otherwise; empty when neither does.
        const auto learnedName = [&](int code) -> std::string {
            const LearnedRow* row = table.Find(code);
            const LearnedRow* itemRow = kind.kind == RecordKind::MagicItems ? items.Find(code) : nullptr;
            if (row && !IsUnknownName(row->name))
                return row->name;
            return itemRow ? itemRow->name : std::string();
        };
        // A copy of the built-in images, so built-in entries keep their places.
        std::vector<RecordImage> merged = ImagesOf(builtIn_, kind.kind);
        std::set<int> builtInCodes;
        for (RecordImage& image : merged) {
            builtInCodes.insert(image.code);
            const LearnedRow* row = table.Find(image.code);
            // A name is only filled in where the built-in one is unknown.
            if (const std::string name = learnedName(image.code);
                !name.empty() && IsUnknownName(image.name)) {
                image.name = name;
                image.learned = true;
            }
            // Bytes are only taken where the built-in image has none, and then only when its known
            // bytes agree.
            if (row && row->image && !image.bytes &&
                (image.partial.empty() || AgreesWith(image.partial, *row->image))) {
                image.bytes = row->image;
                image.learned = true;
            }
            image.imported = image.learned && row && row->imported;
        }
        // Learned codes with no built-in image follow the built-in ones.
        for (const auto& [code, row] : table.rows) {
            if (builtInCodes.contains(code))
                continue;
            const std::string name = learnedName(code);
            merged.push_back({code, name.empty() ? row.name : name, row.image, {}, true, row.imported});
        }
        // The pick list is filled while images_ still holds the previous images and merged the new
        // ones.
        FillPickList(form_, PickListOf(kind.kind), ImagesOf(images_, kind.kind), merged);
        // Assigning into the existing member keeps the same vector object, which MagicItems holds
        // by reference.
        ImagesOf(images_, kind.kind) = std::move(merged);
    }
}

// Each record through the same checks as a store's row; a record a
// built-in image known in part disagrees with is refused, not made a
// conflict: an import never makes one of the player's rows a conflict.
ImportCount Learning::ImportRecords(RecordKind kind, const std::string& bytes) {
    const std::size_t size = KindOf(kind).recordSize;
    std::vector<ReadRecord> records;
    // bytes.size() must be a multiple of size, otherwise the last slice runs past the end;
    // ImportDump only calls with a multiple.
    for (std::size_t at = 0; at < bytes.size(); at += size)
        records.push_back({0, Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                                    bytes.begin() + static_cast<std::ptrdiff_t>(at + size))});
    Taught taught = Teach(kind, records);
    std::vector<LearnedRow> rows;
    for (WalkedNode& node : taught.nodes)
        rows.push_back({node.code, std::move(node.name), std::move(node.image)});
    ImportCount count = store_.ImportRows(TableOf(kind), rows);
    // Conflicts plus records dropped for size: 5 records giving 3 nodes and 1 conflict add 1 + 1 =
    // 2 to what the store refused.
    count.refused +=
        taught.conflicts.size() + (records.size() - taught.nodes.size() - taught.conflicts.size());
    return count;
}

std::optional<ImportCount> Learning::ImportDump(const std::string& path, const std::string& bytes) {
    // The file name is the part after the last slash or backslash.
    const std::string name =
        path.substr(path.find_last_of("\\/") == std::string::npos ? 0 : path.find_last_of("\\/") + 1);
    std::vector<RecordKind> fitting;
    for (const Kind& kind : kKinds) {
        // A kind fits only a non-empty file made of whole records of its size.
        if (bytes.empty() || bytes.size() % kind.recordSize != 0)
            continue;
        // A file name with the kind's word decides at once, in kKinds order, without the content
        // checks below.
        if (name.find(kind.dumpWord) != std::string::npos)
            return ImportRecords(kind.kind, bytes);
        bool allPass = true;
        for (std::size_t at = 0; allPass && at < bytes.size(); at += kind.recordSize) {
            const Bytes record(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                               bytes.begin() + static_cast<std::ptrdiff_t>(at + kind.recordSize));
            const int code = CodeOf(kind.kind, record);
            // Every record needs a code in the kind's range and must pass CheckedImportImage.
            allPass = code >= kind.firstCode && code <= kind.lastCode &&
                      CheckedImportImage(kind.kind, code, record).has_value();
        }
        if (allPass)
            fitting.push_back(kind.kind);
    }
    // None or more than one kind fitting is refused: 480 bytes are 3 item records or 10 magic
    // records, so a file passing both is not imported.
    if (fitting.size() != 1)
        return std::nullopt;
    return ImportRecords(fitting.front(), bytes);
}

void Learning::Import() {
    // Merged only when the files report an import.
    if (files_.Import())
        Merge();
}

} // namespace kelvane::swdcf
