/*
 * Shows the game's magic list in a grid, writes the player's cell edits and "set all" values into
 * the records, dumps the records to a file and adds magic records by linking new nodes onto the
 * list. ReadGrid is the read path: it walks the list, shows one row per node, records for each row
 * the links that identify it, and hands whole reads to Learning. Edits go through only while
 * AimStillHolds finds those links unchanged. AddRecords refreshes, picks codes the list lacks and
 * calls Link, which allocates one block, tells Learning about it, then writes and links one node
 * at a time, keeping the game's count in step. images_ refers to Learning's magic images, which
 * Merge refills in place.
 */
#include "trainers/swdcf/MagicItems.h"

#include "launcher/ActName.h"
#include "launcher/TableText.h"
#include "trainers/LearnedRecords.h"
#include "trainers/WritePlan.h"
#include "trainers/swdcf/RecordTabs.h"

#include <algorithm>

namespace kelvane::swdcf {

namespace {

// The grid's column order; ReadGrid fills each row in this order.
enum Column { kNumber, kName, kCode, kDegree, kLevel, kExperience };

constexpr char kDumpFile[] = "云之遥法宝.txt";
constexpr char kUnknownName[] = "未知物品";
constexpr char kChanging[] = "游戏的法宝列表正在变化或不完整，没有添加，请稍后再试";
constexpr char kEmptyList[] = "游戏的法宝列表中还没有法宝，不能添加";
constexpr char kNoMemory[] = "不能在游戏中分配内存，没有添加";
constexpr char kSaveAndReload[] = "添加法宝完成后存档再读取\r\n不然可能导致未知错误\r\n";
// Only 法宝 carry experience: codes above this one.
constexpr int kLastCodeWithoutExperience = 5050;

// The code and the recognition degree are 16-bit fields; level and experience are 32-bit.
bool IsInt16Column(int column) {
    return column == kCode || column == kDegree;
}

// EditCell turns away the number and name columns, so the default only serves kCode.
std::uint32_t OffsetOf(int column) {
    switch (column) {
    case kDegree:
        return magic::kDegree;
    case kLevel:
        return magic::kLevel;
    case kExperience:
        return magic::kExperience;
    default:
        return magic::kCode;
    }
}

// A 16-bit column is shown as its low 16 bits, as the field keeps it: 70000 shows as 4464.
std::string ShownValue(int column, std::int32_t value) {
    return std::to_string(IsInt16Column(column) ? static_cast<std::int16_t>(value) : value);
}

} // namespace

MagicItems::MagicItems(ui::Form& form, const Session& session, const std::vector<CodeRecord>& codes,
                       Learning& learning, const Prompts& prompts)
    : form_(form), session_(session), codes_(codes), learning_(learning),
      images_(learning.images().magicItems), prompts_(prompts), grid_(form, kMagicGrid),
      gridSearch_(form, kMagicGrid, kName) {
    form_.OnClick(kMagicRefresh, [this] {
        Refresh();
        prompts_.playOnSound();
    });
    form_.OnClick(kMagicDump, [this] { Dump(); });
    form_.OnClick(kMagicImport, [this] { learning_.Import(); });
    form_.OnClick(kMagicExport, [this] { learning_.Export(); });
    form_.OnClick(kExperienceAll, [this] { SetAll(kExperienceBox, kExperience); });
    form_.OnClick(kDegreeAll, [this] { SetAll(kDegreeBox, kDegree); });
    form_.OnClick(kMagicGridSearch, [this] {
        gridSearch_.Search(form_.Text(kMagicSearchText));
        prompts_.playOnSound();
    });
    // Releasing the mouse on the pick list adds every row picked in it.
    form_.OnMouseUp(kMagicPickList, [this] { AddSelected(); });
    form_.OnCurrentCell(kMagicGrid, [this](int row, int column) { CurrentCellMoved(row, column); });
    form_.OnCellEdit(kMagicGrid, [this](int row, int column) { EditCell(row, column); });
}

// Both an open game and a known list address are needed before any read or write.
bool MagicItems::Attached() const {
    return session_.game.open() && session_.addresses.magicItemList.has_value();
}

// The rows are emptied first: rows of an earlier read (perhaps of an
// earlier game) never outlive a read that fails.
std::vector<Address> MagicItems::ReadGrid() {
    const GameSession& game = session_.game;
    std::vector<RecordGrid::Row> rows;
    std::vector<RecordGrid::Shown> shown;
    std::vector<ReadRecord> read;
    std::vector<Address> records;
    // Without a game nothing is read, and the grid is emptied below.
    const std::optional<MagicList> list = Attached() ? ReadMagicList(game, List()) : std::optional<MagicList>();
    // Only a list closed properly with its count of entries teaches.
    bool whole = list && WholeMagicNodes(game, *list);
    if (list) {
        // The count comes from game memory: a negative or huge value is clamped to 0..kMaxRecords
        // before it bounds the walk.
        const auto count =
            static_cast<std::uint32_t>(std::clamp(list->count, 0, static_cast<std::int32_t>(kMaxRecords)));
        Address previous = list->head;
        for (const Address node : WalkMagicNodes(game, list->head, count)) {
            // The node holds a pointer to its record at magic::kRecord; a failed read or a null
            // pointer leaves the row blank.
            const Bytes pointer = game.ReadBytes(node + magic::kRecord, 4);
            const Address record = pointer.size() == 4 ? Unsigned32At(pointer, 0) : 0;
            const Bytes bytes = record != 0 ? game.ReadBytes(record, kMagicRecordSize) : Bytes();
            const std::string number = std::to_string(rows.size() + 1);
            // Unreadable rows get address 0, so records[i] stays the address of grid row i for
            // SetAll.
            records.push_back(bytes.size() == kMagicRecordSize ? record : 0);
            whole = whole && bytes.size() == kMagicRecordSize;
            // The node this one was linked from: the head for the first node, then each previous
            // node.
            const Address linkedFrom = previous;
            previous = node;
            if (bytes.size() != kMagicRecordSize) {
                // A blank row keeps the numbering in step with the list.
                rows.push_back({number, "", "", "", "", ""});
                shown.push_back({});
                continue;
            }
            // The entry is the node the list links at this place, its record
            // the one the node points at, with the code shown.
            shown.push_back({record,
                             {{linkedFrom + magic::kNext, AddressBytes(node)},
                              {node + magic::kRecord, pointer},
                              PartOf(record, bytes, magic::kCode, 2)}});
            read.push_back({record, bytes});
            const std::int16_t code = Int16At(bytes, magic::kCode);
            rows.push_back({number, ShownName(code), std::to_string(code),
                            std::to_string(Int16At(bytes, magic::kDegree)),
                            std::to_string(Int32At(bytes, magic::kLevel)),
                            std::to_string(Int32At(bytes, magic::kExperience))});
        }
    }
    grid_.Show(std::move(rows), std::move(shown));
    // Learning sees only records read fully; whole is false if any was missing.
    if (Attached())
        learning_.FromGame(RecordKind::MagicItems, session_.game, read, whole);
    return records;
}

// The code table's name; else one learned from the player's game, marked.
std::string MagicItems::ShownName(int code) const {
    // The code table's name comes before any learned one.
    if (const CodeRecord* named = FindCode(codes_, code))
        return named->name;
    const auto image = std::find_if(images_.begin(), images_.end(),
                                    [code](const RecordImage& candidate) { return candidate.code == code; });
    if (image != images_.end() && image->learned && !IsUnknownName(image->name))
        return image->name + (image->imported ? kImportedMark : kLearnedMark);
    return kUnknownName;
}

void MagicItems::CurrentCellMoved(int row, int column) {
    // A search goes on from the row the player moved to.
    gridSearch_.StartAfter(row);
    if (!Attached())
        return;
    const std::optional<MagicList> list = ReadMagicList(session_.game, List());
    // A changed count or an empty cell means the grid no longer matches the game, so it is read
    // again.
    if (!list || list->count != grid_.rowCount() || form_.Cell(kMagicGrid, row, column).empty())
        Refresh();
}

// A row stands for the entry it showed: the write goes to its record only
// while the list still links that node at the row's place and the node
// still points at the record with the code shown. Otherwise nothing is
// written, the grid is read again and the player told.
void MagicItems::EditCell(int row, int column) {
    // Number and name cells are not written; the cell gets its shown text back.
    if (!Attached() || !grid_.HasCell(row, column) || column == kNumber || column == kName) {
        grid_.Restore(row, column);
        return;
    }
    const std::optional<MagicList> list = ReadMagicList(session_.game, List());
    // A list whose count differs from the grid's rows has changed since the read.
    if (!list || list->count != grid_.rowCount()) {
        ShowListChanged(form_, [this] { Refresh(); });
        return;
    }
    const RecordGrid::Shown shown = grid_.ShownAt(row);
    // Checks the links saved with the row by ReadGrid; when they no longer hold, the grid is
    // refreshed and nothing is written.
    if (!AimStillHolds(session_.game, form_, shown.identity, [this] { Refresh(); }))
        return;
    const std::int32_t value = NumberFromText(form_.Cell(kMagicGrid, row, column));
    // The grid shows the new value only after the write succeeded; otherwise the cell is restored.
    if (WriteCell(shown.record, column, value)) {
        grid_.Set(row, column, ShownValue(column, value));
        grid_.Wrote(session_.game, row);
    } else {
        grid_.Restore(row, column);
    }
}

bool MagicItems::WriteCell(Address record, int column, std::int32_t value) const {
    // The column chooses both the offset in the record and a 16- or 32-bit write.
    const Address at = record + OffsetOf(column);
    return IsInt16Column(column) ? session_.game.WriteInt16(at, value) : session_.game.WriteInt32(at, value);
}

// Only through the rows this read found.
void MagicItems::SetAll(int box, int column) {
    // Reading again makes records line up with the rows now shown.
    const std::vector<Address> records = ReadGrid();
    const std::int32_t value = NumberFromText(form_.Text(box));
    for (std::size_t row = 0; row < records.size(); ++row) {
        const int gridRow = static_cast<int>(row);
        // The code is taken from the grid's text for the row, which this read has just filled.
        if (records[row] == 0 || (column == kExperience &&
                                   NumberFromText(grid_.Cell(gridRow, kCode)) <= kLastCodeWithoutExperience))
            continue;
        if (WriteCell(records[row], column, value))
            grid_.Set(gridRow, column, ShownValue(column, value));
    }
    prompts_.playOnSound();
}

int MagicItems::AddForItems(const std::vector<int>& codes) {
    for (const int code : codes) {
        const auto image = std::find_if(images_.begin(), images_.end(),
                                        [&](const RecordImage& candidate) { return candidate.code == code; });
        // Pick list rows are in images_ order, since the list was filled from that vector, so the
        // image's position is its row.
        if (image != images_.end())
            form_.SelectRow(kMagicPickList, static_cast<int>(image - images_.begin()), true);
    }
    const std::vector<int> picked = PickedCodes(form_, kMagicPickList, images_);
    // The number of records linked; 0 when none was picked.
    return picked.empty() ? 0 : static_cast<int>(AddRecords(picked).size());
}

// The picks are taken by code before the read, which may learn a record
// and move the rows.
void MagicItems::AddSelected() {
    const std::vector<std::string> added = AddRecords(PickedCodes(form_, kMagicPickList, images_));
    NameAdded(form_, added);
    if (!added.empty())
        ShowAdvice(form_, prompts_, kSaveAndReload);
    prompts_.playOnSound();
}

// Each picked magic item that the game's list does not hold yet and whose
// record is known, onto a list that holds at least one.
std::vector<std::string> MagicItems::AddRecords(const std::vector<int>& picked) {
    // Reads first, so the grid shows the list as it is now and PickNewRecords skips codes it
    // already holds.
    Refresh();
    if (!Attached() || picked.empty())
        return {};
    const std::optional<MagicList> list = ReadMagicList(session_.game, List());
    // New nodes are linked after the head, so the list must hold at least one entry.
    if (!list || list->count < 1) {
        ShowRefusal(form_, kEmptyList);
        return {};
    }
    const NewRecords records = PickNewRecords(grid_, kCode, images_, picked);
    // Unknown records are named to the player, but the known ones are still added.
    if (!records.unknownNames.empty())
        ShowRefusal(form_, UnknownRecordsText(records.unknownNames));
    if (records.known.empty() || !ConfirmImportedRecords(form_, records.known))
        return {};
    const int linked = Link(*list, records.known);
    Refresh();
    std::vector<std::string> added;
    // Link adds the known records in order and stops at the first failure, so the first linked of
    // them are the ones added.
    for (int image = 0; image < linked; ++image)
        added.push_back(records.known[static_cast<std::size_t>(image)]->name);
    return added;
}

// Each node is written whole into the new block before anything links to
// it, and is linked in only while the list is still closed as it was read:
// the last node's next and the head's previous are what the game walks.
int MagicItems::Link(const MagicList& list, const std::vector<const RecordImage*>& images) {
    const GameSession& game = session_.game;
    // Refused unless the list can be walked whole and closed as read.
    const std::optional<std::vector<Address>> nodes = WholeMagicNodes(game, list);
    if (!nodes) {
        ShowRefusal(form_, kChanging);
        return 0;
    }
    const auto nodeSize = magic::kNodeSize;
    // One block holds every new node, node i at block + i * nodeSize.
    const Address block = game.Allocate(static_cast<std::uint32_t>(images.size()) * nodeSize);
    if (block == 0) {
        ShowRefusal(form_, kNoMemory);
        return 0;
    }
    // Learning is told before any node is written, so a later read never learns from these
    // records.
    learning_.Allocated(game, block, static_cast<std::uint32_t>(images.size()) * nodeSize);
    // The tail the first new node is linked after; when the walk gives no nodes, the head stands
    // in.
    Address last = nodes->empty() ? list.head : nodes->back();
    int added = 0;
    for (const RecordImage* image : images) {
        const Address node = block + static_cast<std::uint32_t>(added) * nodeSize;
        if (!game.WriteBytes(node, MagicNodeImage(node, list.head, last, *image->bytes))) {
            ShowRefusal(form_, kNodeNotWritten);
            break;
        }
        // Before each link the list must still close as read: the tail's next is the head and the
        // head's previous is the tail.
        const Bytes lastLinks = game.ReadBytes(last, 4);
        const Bytes headLinks = game.ReadBytes(list.head, 8);
        if (lastLinks.size() != 4 || headLinks.size() != 8 ||
            Unsigned32At(lastLinks, magic::kNext) != list.head ||
            Unsigned32At(headLinks, magic::kPrevious) != last) {
            ShowRefusal(form_, kChanging);
            break;
        }
        // The tail's next is written before the head's previous; if the second write fails, the
        // first is undone.
        if (!game.WriteInt32(last + magic::kNext, static_cast<std::int32_t>(node))) {
            ShowRefusal(form_, kNodeNotWritten);
            break;
        }
        if (!game.WriteInt32(list.head + magic::kPrevious, static_cast<std::int32_t>(node))) {
            game.WriteInt32(last + magic::kNext, static_cast<std::int32_t>(list.head));
            ShowRefusal(form_, kNodeNotWritten);
            break;
        }
        // The count the game keeps must match the links: a node it cannot
        // count is unlinked again.
        if (!game.WriteInt32(List() + 4, list.count + added + 1)) {
            game.WriteInt32(list.head + magic::kPrevious, static_cast<std::int32_t>(last));
            game.WriteInt32(last + magic::kNext, static_cast<std::int32_t>(list.head));
            ShowRefusal(form_, kNodeNotWritten);
            break;
        }
        ++added;
        // The new node is the tail the next one is linked after.
        last = node;
    }
    return added;
}

void MagicItems::Dump() {
    Refresh();
    // A dump is only written from a game with rows; a failed write returns without the sound.
    if (Attached() && grid_.rowCount() > 0 && !WriteDump(form_, kDumpFile, DumpBytes(), "游戏的法宝数据"))
        return;
    prompts_.playOnSound();
}

std::optional<std::string> MagicItems::DumpBytes() const {
    const std::optional<MagicList> list = ReadMagicList(session_.game, List());
    // Unlike ReadGrid, a count out of range refuses the dump instead of being clamped.
    if (!list || list->count < 0 || list->count > static_cast<std::int32_t>(kMaxRecords))
        return std::nullopt;
    const auto count = static_cast<std::uint32_t>(list->count);
    const std::vector<Address> nodes = WalkMagicNodes(session_.game, list->head, count);
    // All or nothing: a walk shorter than the count, or any unreadable record below, gives no
    // dump.
    if (nodes.size() != count)
        return std::nullopt;
    std::string bytes;
    for (const Address node : nodes) {
        const Bytes pointer = session_.game.ReadBytes(node + magic::kRecord, 4);
        const Bytes record = pointer.size() == 4
                                 ? session_.game.ReadBytes(Unsigned32At(pointer, 0), kMagicRecordSize)
                                 : Bytes();
        if (record.size() != kMagicRecordSize)
            return std::nullopt;
        // Whole records back to back, kMagicRecordSize bytes each; the dump's file name holds the
        // magic kind's word, so ImportDump takes such a file as magic records.
        bytes.append(record.begin(), record.end());
    }
    return bytes;
}

} // namespace kelvane::swdcf
