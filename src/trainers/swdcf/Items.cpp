#include "trainers/swdcf/Items.h"

#include "launcher/TableText.h"
#include "text/ChineseText.h"
#include "trainers/RecordTable.h"
#include "trainers/WritePlan.h"
#include "trainers/swdcf/MagicItems.h"
#include "trainers/swdcf/RecordTabs.h"

#include <set>

namespace kelvane::swdcf {

namespace {

enum Column { kNumber, kName, kCode, kFirstCount, kSecondCount };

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

ContainerTabSetup Setup() {
    return {RecordKind::Items,
            kItemGrid,
            kItemPickList,
            kItemRefresh,
            kItemDump,
            kItemDeleteAll,
            kItemSearchText,
            kItemGridSearch,
            kItemListSearch,
            kItemImport,
            kItemExport,
            kName,
            kCode,
            kItemRecordSize,
            item::kName,
            item::kNameBytes,
            "云之遥物品.txt",
            "游戏的物品数据",
            kNotWritten};
}

} // namespace

Items::Items(ui::Form& form, const Session& session, Learning& learning, MagicItems& magic,
             const Prompts& prompts)
    : ContainerTab(form, session, learning, learning.images().items, prompts, Setup()), magic_(magic) {
    form_.OnClick(kFirstCountAll, [this] { SetAll(kFirstCountBox, kFirstCount); });
    form_.OnClick(kSecondCountAll, [this] { SetAll(kSecondCountBox, kSecondCount); });
}

bool Items::Attached() const {
    return session_.game.open() && session_.addresses.itemTable.has_value();
}

// A count is set through the rows only while the table's count agrees with
// its pointer array: a count beyond it would aim at words past its end.
std::optional<ContainerTab::Container> Items::ReadContainer() const {
    const std::optional<ItemTable> table = ReadItemTable(session_.game, Table());
    if (!table)
        return std::nullopt;
    const std::optional<std::vector<Address>> pointers =
        ReadItemPointers(session_.game, *table, ShownItemCount(*table));
    const bool agrees = IsWhole(*table) && pointers.has_value();
    Container container{pointers.value_or(std::vector<Address>()), {}, agrees, agrees};
    const RowIdentity begin{Table(), AddressBytes(table->vector.begin)};
    for (std::size_t index = 0; index < container.records.size(); ++index) {
        const Address slot = table->vector.begin + 4 * static_cast<std::uint32_t>(index);
        container.reachedBy.push_back({begin, {slot, AddressBytes(container.records[index])}});
    }
    return container;
}

std::optional<std::uint32_t> Items::RowsInGame() const {
    const std::optional<ItemTable> table = ReadItemTable(session_.game, Table());
    return table ? std::optional(ShownItemCount(*table)) : std::nullopt;
}

ContainerTab::Writable Items::WritableNow() const {
    const std::optional<ItemTable> table = ReadItemTable(session_.game, Table());
    if (!table || static_cast<int>(ShownItemCount(*table)) != grid_.rowCount())
        return Writable::GridStale;
    if (!IsWhole(*table)) {
        ShowRefusal(form_, kNotWritten);
        return Writable::Refused;
    }
    return Writable::Yes;
}

RecordGrid::Row Items::RowOf(std::size_t index, const Bytes& record) const {
    const std::string number = std::to_string(index + 1);
    if (record.size() != kItemRecordSize)
        return {number, "", "", "", ""};
    const std::string name =
        ConvertChineseText(TextAt(record, item::kName), ChineseConversion::Big5ToSimplifiedGbk);
    return {number, name, std::to_string(Int32At(record, item::kCode)),
            std::to_string(Int32At(record, item::kFirstCount)),
            std::to_string(Int32At(record, item::kSecondCount))};
}

std::uint32_t Items::NumberOffset(int column) const {
    switch (column) {
    case kFirstCount:
        return item::kFirstCount;
    case kSecondCount:
        return item::kSecondCount;
    default:
        return item::kCode;
    }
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

// The magic tab adds the magic records the game lacks for every 法宝 item
// the table now holds.
void Items::Added() {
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
    // The count goes with the end: when it cannot be cleared, the end is
    // put back, so the two never disagree.
    if (const std::optional<ItemTable> table = ReadItemTable(session_.game, Table())) {
        if (session_.game.WriteInt32(Table() + 4, static_cast<std::int32_t>(table->vector.begin)) &&
            !session_.game.WriteInt32(Table() + item::kCountField, 0))
            session_.game.WriteInt32(Table() + 4, static_cast<std::int32_t>(table->vector.end));
    }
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
