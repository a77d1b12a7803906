#include "trainers/swdcf/Creatures.h"

#include "launcher/ActName.h"
#include "launcher/TableText.h"
#include "memory/ChineseText.h"
#include "trainers/RecordTable.h"
#include "trainers/WritePlan.h"
#include "trainers/swdcf/RecordTabs.h"

namespace kelvane::swdcf {

namespace {

enum Column { kNumber, kName, kCode, kCount };

constexpr char kDumpFile[] = "云之遥活物.txt";
constexpr char kChanging[] = "游戏的活物数据正在变化或不完整，没有添加，请稍后再试";
constexpr char kNoMemory[] = "不能在游戏中分配内存，没有添加";
constexpr char kSaveAndReload[] = "添加活物完成后存档再读取\r\n不然可能导致未知错误\r\n";
constexpr std::uint32_t kRecordSize = kCreatureRecordSize;
constexpr std::uint32_t kNameBytes = 16; // what the trainer writes, before the zero

RecordGrid::Row RowOf(std::size_t index, const Bytes& record) {
    const std::string number = std::to_string(index + 1);
    if (record.size() != kRecordSize)
        return {number, "", "", ""};
    const std::string name =
        ConvertChineseText(TextAt(record, creature::kName), ChineseConversion::Big5ToSimplifiedGbk);
    return {number, name, std::to_string(Int32At(record, creature::kCode)),
            std::to_string(Int32At(record, creature::kCount))};
}

} // namespace

Creatures::Creatures(ui::Form& form, const Session& session, Learning& learning, const Prompts& prompts)
    : form_(form), session_(session), learning_(learning), images_(learning.images().creatures),
      prompts_(prompts), grid_(form, kCreatureGrid), gridSearch_(form, kCreatureGrid, kName),
      listSearch_(form, kCreaturePickList) {
    form_.OnClick(kCreatureRefresh, [this] {
        Refresh();
        prompts_.playOnSound();
    });
    form_.OnClick(kCreatureDeleteAll, [this] {
        DeleteAll();
        prompts_.playOnSound();
    });
    form_.OnClick(kCreatureDump, [this] { Dump(); });
    form_.OnClick(kCreatureImport, [this] { learning_.Import(); });
    form_.OnClick(kCreatureExport, [this] { learning_.Export(); });
    form_.OnClick(kCreatureCountAll, [this] { SetAll(); });
    form_.OnClick(kCreatureGridSearch, [this] {
        gridSearch_.Search(form_.Text(kCreatureSearchText));
        prompts_.playOnSound();
    });
    form_.OnClick(kCreatureListSearch, [this] {
        listSearch_.Search(form_.Text(kCreatureSearchText));
        prompts_.playOnSound();
    });
    form_.OnMouseUp(kCreaturePickList, [this] { AddSelected(); });
    form_.OnCurrentCell(kCreatureGrid, [this](int row, int column) { CurrentCellMoved(row, column); });
    form_.OnCellEdit(kCreatureGrid, [this](int row, int column) { EditCell(row, column); });
}

bool Creatures::Attached() const {
    return session_.game.open() && session_.addresses.creatureVector.has_value();
}

// The rows are emptied first: rows of an earlier read (perhaps of an
// earlier game) never outlive a read that fails.
std::vector<Address> Creatures::ReadGrid() {
    std::vector<RecordGrid::Row> rows;
    std::vector<ReadRecord> read;
    std::vector<Address> records;
    const std::optional<VectorHeader> vector =
        Attached() ? ReadVectorHeader(session_.game, Vector()) : std::optional<VectorHeader>();
    bool whole = vector && IsWholeCreatureVector(*vector);
    if (vector) {
        const std::uint32_t count = ShownCreatureCount(*vector);
        for (std::uint32_t index = 0; index < count; ++index) {
            const Address record = vector->begin + index * kRecordSize;
            const Bytes bytes = session_.game.ReadBytes(record, kRecordSize);
            rows.push_back(RowOf(index, bytes));
            records.push_back(bytes.size() == kRecordSize ? record : 0);
            whole = whole && bytes.size() == kRecordSize;
            read.push_back({record, bytes});
        }
    }
    grid_.Show(std::move(rows));
    if (Attached())
        learning_.FromGame(RecordKind::Creatures, session_.game, read, whole);
    return records;
}

void Creatures::CurrentCellMoved(int row, int column) {
    gridSearch_.StartAfter(row);
    if (!Attached())
        return;
    const std::optional<VectorHeader> vector = ReadVectorHeader(session_.game, Vector());
    if (!vector || static_cast<int>(ShownCreatureCount(*vector)) != grid_.rowCount() ||
        form_.Cell(kCreatureGrid, row, column).empty())
        Refresh();
}

// A row stands for the record at its place in the vector now; when the
// vector no longer matches the grid, the grid is read again and the edit
// dropped.
void Creatures::EditCell(int row, int column) {
    if (!Attached() || !grid_.HasCell(row, column) || column == kNumber) {
        grid_.Restore(row, column);
        return;
    }
    const std::optional<VectorHeader> vector = ReadVectorHeader(session_.game, Vector());
    if (!vector || static_cast<int>(ShownCreatureCount(*vector)) != grid_.rowCount()) {
        Refresh();
        return;
    }
    const Address record = vector->begin + static_cast<std::uint32_t>(row) * kRecordSize;
    const std::string typed = form_.Cell(kCreatureGrid, row, column);
    std::string shown;
    bool written = false;
    if (column == kName) {
        shown = FittedName(typed, kNameBytes);
        written = session_.game.WriteText(record + creature::kName,
                                          ConvertChineseText(shown, ChineseConversion::GbkToBig5));
    } else {
        const std::int32_t value = NumberFromText(typed);
        shown = std::to_string(value);
        written =
            session_.game.WriteInt32(record + (column == kCode ? creature::kCode : creature::kCount), value);
    }
    if (written)
        grid_.Set(row, column, shown);
    else
        grid_.Restore(row, column);
}

// Only through the rows this read found.
void Creatures::SetAll() {
    const std::vector<Address> records = ReadGrid();
    const std::int32_t value = NumberFromText(form_.Text(kCreatureCountBox));
    for (std::size_t row = 0; row < records.size(); ++row) {
        if (records[row] != 0 && session_.game.WriteInt32(records[row] + creature::kCount, value))
            grid_.Set(static_cast<int>(row), kCount, std::to_string(value));
    }
    prompts_.playOnSound();
}

// The picks are taken by code before the read, which may learn a record
// and move the rows.
void Creatures::AddSelected() {
    const std::vector<int> picked = PickedCodes(form_, kCreaturePickList, images_);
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
                ShowAdvice(form_, prompts_, kSaveAndReload);
            }
        }
    }
    prompts_.playOnSound();
}

// The old records and the new ones go whole into one new block; the vector
// is pointed at it only then, and only while it still reads as it did. The
// block stays the game's: nothing here frees it.
std::optional<std::string> Creatures::Grow(const std::vector<const RecordImage*>& images) {
    const GameSession& game = session_.game;
    const std::optional<VectorHeader> vector = ReadVectorHeader(game, Vector());
    if (!vector || !IsWholeCreatureVector(*vector))
        return kChanging;
    const std::uint32_t used = vector->end - vector->begin;
    Bytes records = used > 0 ? game.ReadBytes(vector->begin, used) : Bytes();
    if (records.size() != used)
        return kChanging;
    for (const RecordImage* image : images)
        records.insert(records.end(), image->bytes->begin(), image->bytes->end());
    const auto size = static_cast<std::uint32_t>(records.size());
    const Address block = game.Allocate(size);
    if (block == 0)
        return kNoMemory;
    learning_.Allocated(game, block, size);
    if (!game.WriteBytes(block, records))
        return kNodeNotWritten;
    if (ReadVectorHeader(game, Vector()) != vector)
        return kChanging;
    if (!WriteVectorHeader(game, Vector(), block, block + size))
        return kNodeNotWritten;
    return std::nullopt;
}

void Creatures::DeleteAll() {
    if (!Attached())
        return;
    if (const std::optional<VectorHeader> vector = ReadVectorHeader(session_.game, Vector()))
        session_.game.WriteInt32(Vector() + 4, static_cast<std::int32_t>(vector->begin));
    Refresh();
}

void Creatures::Dump() {
    if (Attached() && !WriteDump(form_, kDumpFile, DumpBytes(), "游戏的活物数据"))
        return;
    prompts_.playOnSound();
}

// The bytes from the vector's begin to its end, whatever their number.
std::optional<std::string> Creatures::DumpBytes() const {
    const std::optional<VectorHeader> vector = ReadVectorHeader(session_.game, Vector());
    if (!vector || vector->end < vector->begin || vector->end - vector->begin > kMaxRecords * kRecordSize)
        return std::nullopt;
    const std::uint32_t used = vector->end - vector->begin;
    const Bytes bytes = used > 0 ? session_.game.ReadBytes(vector->begin, used) : Bytes();
    if (bytes.size() != used)
        return std::nullopt;
    return std::string(bytes.begin(), bytes.end());
}

} // namespace kelvane::swdcf
