#include "trainers/swdcf/Items.h"

#include "launcher/ActName.h"
#include "launcher/TableText.h"
#include "memory/ChineseText.h"
#include "trainers/RecordTable.h"
#include "trainers/WritePlan.h"
#include "trainers/swdcf/MagicItems.h"
#include "trainers/swdcf/RecordTabs.h"

#include <set>

namespace kelvane::swdcf {

namespace {

enum Column { kNumber, kName, kCode, kFirstCount, kSecondCount };

constexpr char kDumpFile[] = "云之遥物品.txt";
constexpr char kChanging[] = "游戏的物品数据正在变化或不完整，没有添加，请稍后再试";
constexpr char kOtherBuild[] = "游戏中物品的记录与修改器的数据不同，可能是另一个版本的游戏，没有添加";
constexpr char kNoMemory[] = "不能在游戏中分配内存，没有添加";
constexpr char kNotWritten[] = "游戏的物品数据正在变化或不完整，没有修改，请稍后再试";
constexpr char kSaveAndReload[] = "添加物品完成后存档再读取\r\n不然可能导致未知错误\r\n";
constexpr char kMagicAdded[] = "你添加了没有得到过的法宝\r\n"
                               "已经自动添加了法宝经验数据\r\n"
                               "添加物品完成后存档再读取\r\n"
                               "不然可能导致未知错误\r\n";

// The item codes whose 法宝 have a magic record of their own.
constexpr int kFirstMagicItemCode = 5051;
constexpr int kLastMagicItemCode = 5071;

std::uint32_t OffsetOf(int column) {
    switch (column) {
    case kFirstCount:
        return item::kFirstCount;
    case kSecondCount:
        return item::kSecondCount;
    default:
        return item::kCode;
    }
}

RecordGrid::Row RowOf(std::size_t index, const Bytes& record) {
    const std::string number = std::to_string(index + 1);
    if (record.size() != kItemRecordSize)
        return {number, "", "", "", ""};
    const std::string name =
        ConvertChineseText(TextAt(record, item::kName), ChineseConversion::Big5ToSimplifiedGbk);
    return {number, name, std::to_string(Int32At(record, item::kCode)),
            std::to_string(Int32At(record, item::kFirstCount)),
            std::to_string(Int32At(record, item::kSecondCount))};
}

} // namespace

Items::Items(ui::Form& form, const Session& session, Learning& learning, MagicItems& magic,
             const Prompts& prompts)
    : form_(form), session_(session), learning_(learning), images_(learning.images().items), magic_(magic),
      prompts_(prompts), grid_(form, kItemGrid), gridSearch_(form, kItemGrid, kName),
      listSearch_(form, kItemPickList) {
    const auto withSound = [this](void (Items::*action)()) {
        return [this, action] {
            (this->*action)();
            prompts_.playOnSound();
        };
    };
    form_.OnClick(kItemRefresh, withSound(&Items::Refresh));
    form_.OnClick(kItemDeleteAll, withSound(&Items::DeleteAll));
    form_.OnClick(kItemDump, [this] { Dump(); });
    form_.OnClick(kItemImport, [this] { learning_.Import(); });
    form_.OnClick(kItemExport, [this] { learning_.Export(); });
    form_.OnClick(kFirstCountAll, [this] { SetAll(kFirstCountBox, kFirstCount); });
    form_.OnClick(kSecondCountAll, [this] { SetAll(kSecondCountBox, kSecondCount); });
    form_.OnClick(kItemGridSearch, [this] {
        gridSearch_.Search(form_.Text(kItemSearchText));
        prompts_.playOnSound();
    });
    form_.OnClick(kItemListSearch, [this] {
        listSearch_.Search(form_.Text(kItemSearchText));
        prompts_.playOnSound();
    });
    form_.OnMouseUp(kItemPickList, [this] { AddSelected(); });
    form_.OnCurrentCell(kItemGrid, [this](int row, int column) { CurrentCellMoved(row, column); });
    form_.OnCellEdit(kItemGrid, [this](int row, int column) { EditCell(row, column); });
}

bool Items::Attached() const {
    return session_.game.open() && session_.addresses.itemTable.has_value();
}

// The rows are emptied first: rows of an earlier read (perhaps of an
// earlier game) never outlive a read that fails.
Items::ShownRecords Items::ReadGrid() {
    std::vector<RecordGrid::Row> rows;
    std::vector<ReadRecord> read;
    ShownRecords shown;
    const std::optional<ItemTable> table =
        Attached() ? ReadItemTable(session_.game, Table()) : std::optional<ItemTable>();
    const std::optional<std::vector<Address>> pointers =
        table ? ReadItemPointers(session_.game, *table, ShownItemCount(*table)) : std::nullopt;
    shown.countAgrees = table && IsWhole(*table) && pointers;
    bool whole = shown.countAgrees;
    for (const Address record : pointers.value_or(std::vector<Address>())) {
        const Bytes bytes = session_.game.ReadBytes(record, kItemRecordSize);
        rows.push_back(RowOf(rows.size(), bytes));
        shown.records.push_back(bytes.size() == kItemRecordSize ? record : 0);
        whole = whole && bytes.size() == kItemRecordSize;
        read.push_back({record, bytes});
    }
    grid_.Show(std::move(rows));
    if (Attached())
        learning_.FromGame(RecordKind::Items, session_.game, read, whole);
    return shown;
}

// The game adds and drops items as it runs: a grid that no longer holds as
// many rows as the game has items, or a cell that shows nothing, is read
// again.
void Items::CurrentCellMoved(int row, int column) {
    gridSearch_.StartAfter(row);
    if (!Attached())
        return;
    const std::optional<ItemTable> table = ReadItemTable(session_.game, Table());
    if (!table || static_cast<int>(ShownItemCount(*table)) != grid_.rowCount() ||
        form_.Cell(kItemGrid, row, column).empty())
        Refresh();
}

// A row stands for the item at its place in the table now; when the table
// no longer matches the grid, the grid is read again and the edit dropped,
// since the row may now be another item.
void Items::EditCell(int row, int column) {
    if (!Attached() || !grid_.HasCell(row, column) || column == kNumber) {
        grid_.Restore(row, column);
        return;
    }
    const std::optional<ItemTable> table = ReadItemTable(session_.game, Table());
    if (!table || static_cast<int>(ShownItemCount(*table)) != grid_.rowCount()) {
        Refresh();
        return;
    }
    if (!IsWhole(*table)) {
        grid_.Restore(row, column);
        ShowRefusal(form_, kNotWritten);
        return;
    }
    const auto pointers = ReadItemPointers(session_.game, *table, static_cast<std::uint32_t>(row) + 1);
    if (!pointers || pointers->size() != static_cast<std::size_t>(row) + 1) {
        grid_.Restore(row, column);
        return;
    }
    const Address record = pointers->back();
    const std::string typed = form_.Cell(kItemGrid, row, column);
    std::string shown;
    bool written = false;
    if (column == kName) {
        shown = FittedName(typed, item::kNameBytes);
        written = session_.game.WriteText(record + item::kName,
                                          ConvertChineseText(shown, ChineseConversion::GbkToBig5));
    } else {
        const std::int32_t value = NumberFromText(typed);
        shown = std::to_string(value);
        written = session_.game.WriteInt32(record + OffsetOf(column), value);
    }
    if (written)
        grid_.Set(row, column, shown);
    else
        grid_.Restore(row, column);
}

// Only through the rows this read found, and only while the count agrees
// with the pointer array: a count beyond it would aim at words past its end.
void Items::SetAll(int box, int column) {
    const ShownRecords shown = ReadGrid();
    const std::int32_t value = NumberFromText(form_.Text(box));
    if (!shown.records.empty() && !shown.countAgrees)
        ShowRefusal(form_, kNotWritten);
    for (std::size_t row = 0; shown.countAgrees && row < shown.records.size(); ++row) {
        const Address record = shown.records[row];
        if (record != 0 && session_.game.WriteInt32(record + OffsetOf(column), value))
            grid_.Set(static_cast<int>(row), column, std::to_string(value));
    }
    prompts_.playOnSound();
}

// Each picked item that the game does not hold yet and whose record is
// known; nothing is moved when none is new. The picks are taken by code
// before the read, which may learn a record and move the rows.
void Items::AddSelected() {
    const std::vector<int> picked = PickedCodes(form_, kItemPickList, images_);
    Refresh();
    if (Attached() && !picked.empty()) {
        const NewRecords records = PickNewRecords(grid_, kCode, images_, picked);
        if (!records.unknownNames.empty())
            ShowRefusal(form_, UnknownRecordsText(records.unknownNames));
        if (!records.known.empty() && ConfirmImportedRecords(form_, records.known)) {
            if (const std::optional<std::string> refusal = Grow(records.known)) {
                ShowRefusal(form_, *refusal);
            } else {
                std::vector<std::string> names;
                for (const RecordImage* image : records.known)
                    names.push_back(image->name);
                NameAdded(form_, names);
                Refresh();
                AddMagicOfAddedItems();
            }
        }
    }
    prompts_.playOnSound();
}

// The records go into one new block, then the pointer array, the old
// pointers first, into another; the table is pointed at the new array only
// once both are written whole, and only while it still reads as it did. The
// blocks stay the game's: nothing here frees them.
std::optional<std::string> Items::Grow(const std::vector<const RecordImage*>& images) {
    const GameSession& game = session_.game;
    const std::optional<ItemTable> table = ReadItemTable(game, Table());
    if (!table || !IsWhole(*table))
        return kChanging;
    std::optional<std::vector<Address>> pointers =
        ReadItemPointers(game, *table, static_cast<std::uint32_t>(table->count));
    if (!pointers)
        return kChanging;
    if (std::optional<std::string> refusal = RefusalOfBuild(*pointers, images))
        return refusal;

    const auto count = static_cast<std::uint32_t>(images.size());
    const Address block = game.Allocate(count * static_cast<std::uint32_t>(kItemRecordSize));
    if (block == 0)
        return kNoMemory;
    learning_.Allocated(game, block, count * static_cast<std::uint32_t>(kItemRecordSize));
    const std::size_t oldCount = pointers->size();
    for (std::uint32_t index = 0; index < count; ++index) {
        const Address slot = block + index * static_cast<std::uint32_t>(kItemRecordSize);
        if (game.WriteBytes(slot, *images[index]->bytes))
            pointers->push_back(slot);
    }
    if (pointers->size() == oldCount)
        return kNodeNotWritten;

    const auto size = static_cast<std::uint32_t>(4 * pointers->size());
    const Address array = game.Allocate(size);
    if (array == 0)
        return kNoMemory;
    Bytes arrayBytes;
    for (const Address pointer : *pointers) {
        const Bytes bytes = AddressBytes(pointer);
        arrayBytes.insert(arrayBytes.end(), bytes.begin(), bytes.end());
    }
    if (!game.WriteBytes(array, arrayBytes))
        return kNodeNotWritten;
    if (ReadItemTable(game, Table()) != table)
        return kChanging;
    if (!WriteVectorHeader(game, Table(), array, array + size))
        return kNodeNotWritten;
    // The game keeps the count beside the pointers: a table whose count
    // disagrees with them is put back as it was read.
    if (!game.WriteInt32(Table() + item::kCountField, static_cast<std::int32_t>(pointers->size()))) {
        WriteVectorHeader(game, Table(), table->vector);
        return kNodeNotWritten;
    }
    return std::nullopt;
}

// Every item record starts with a value of the game build's own (0x007615E4
// in the build the images come from): a record built for another build
// would mislead the game. With no item to compare with, the value must at
// least lie in the game's image, where such a value points.
std::optional<std::string> Items::RefusalOfBuild(const std::vector<Address>& records,
                                                 const std::vector<const RecordImage*>& images) const {
    std::set<std::uint32_t> markers;
    for (const Address record : records) {
        const Bytes marker = session_.game.ReadBytes(record + item::kMarker, 4);
        if (marker.size() != 4)
            return kChanging;
        markers.insert(Unsigned32At(marker, 0));
    }
    const std::uint64_t imageEnd = std::uint64_t{session_.moduleBase} + session_.imageSize;
    for (const RecordImage* image : images) {
        const std::uint32_t marker = Unsigned32At(*image->bytes, item::kMarker);
        const bool matches = records.empty() ? marker >= session_.moduleBase && marker < imageEnd
                                             : markers == std::set<std::uint32_t>{marker};
        if (!matches)
            return kOtherBuild;
    }
    return std::nullopt;
}

// A 法宝 item works only with its magic record: the magic tab adds those
// the game lacks for every 法宝 item the table now holds.
void Items::AddMagicOfAddedItems() {
    std::vector<int> codes;
    for (int row = 0; row < grid_.rowCount(); ++row) {
        const std::int32_t code = NumberFromText(grid_.Cell(row, kCode));
        if (code >= kFirstMagicItemCode && code <= kLastMagicItemCode)
            codes.push_back(code);
    }
    if (magic_.AddForItems(codes) == 0)
        ShowAdvice(form_, prompts_, kSaveAndReload);
    else
        AskAdvice(form_, prompts_, kMagicAdded);
}

void Items::DeleteAll() {
    if (!Attached())
        return;
    // The count goes with the end: when it cannot be cleared, the end is
    // put back, so the two never disagree.
    if (const std::optional<ItemTable> table = ReadItemTable(session_.game, Table())) {
        if (session_.game.WriteInt32(Table() + 4, static_cast<std::int32_t>(table->vector.begin)) &&
            !session_.game.WriteInt32(Table() + item::kCountField, 0))
            session_.game.WriteInt32(Table() + 4, static_cast<std::int32_t>(table->vector.end));
    }
    Refresh();
}

void Items::Dump() {
    if (Attached() && !WriteDump(form_, kDumpFile, DumpBytes(), "游戏的物品数据"))
        return;
    prompts_.playOnSound();
}

std::optional<std::string> Items::DumpBytes() const {
    const std::optional<ItemTable> table = ReadItemTable(session_.game, Table());
    if (!table || table->count < 0 || table->count > static_cast<std::int32_t>(kMaxRecords))
        return std::nullopt;
    const auto pointers = ReadItemPointers(session_.game, *table, static_cast<std::uint32_t>(table->count));
    if (!pointers || pointers->size() != static_cast<std::size_t>(table->count))
        return std::nullopt;
    std::string bytes;
    for (const Address record : *pointers) {
        const Bytes data = session_.game.ReadBytes(record, kItemRecordSize);
        if (data.size() != kItemRecordSize)
            return std::nullopt;
        bytes.append(data.begin(), data.end());
    }
    return bytes;
}

} // namespace kelvane::swdcf
