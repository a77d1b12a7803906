/*
 * Supplies the creature tab's ContainerTab hooks over the game's creature vector. Each hook reads
 * the vector's header at Vector(), which dereferences creatureVector and so relies on Attached
 * having held. Rows lie from the header's begin at kRecordSize steps, ShownCreatureCount of them.
 * Grow copies the old records and the new images into one block allocated in the game and only
 * then repoints the header. DeleteAll and DumpBytes act on the same header.
 */
#include "trainers/swdcf/Creatures.h"

#include "text/ChineseText.h"
#include "trainers/WritePlan.h"
#include "trainers/swdcf/GameRecords.h"
#include "trainers/swdcf/RecordTabs.h"

namespace kelvane::swdcf {

namespace {

enum Column { kNumber, kName, kCode, kCount };

constexpr char kChanging[] = "游戏的活物数据正在变化或不完整，没有添加，请稍后再试";
constexpr char kNoMemory[] = "不能在游戏中分配内存，没有添加";
constexpr char kSaveAndReload[] = "添加活物完成后存档再读取\r\n不然可能导致未知错误\r\n";
constexpr std::uint32_t kRecordSize = kCreatureRecordSize;

// Fields follow ContainerTabSetup's order; 16 is nameBytes, and notSettable is null because every
// read here is marked settable.
ContainerTabSetup Setup() {
    return {RecordKind::Creatures,
            kCreatureGrid,
            kCreaturePickList,
            kCreatureRefresh,
            kCreatureDump,
            kCreatureDeleteAll,
            kCreatureSearchText,
            kCreatureGridSearch,
            kCreatureListSearch,
            kCreatureImport,
            kCreatureExport,
            kName,
            kCode,
            kRecordSize,
            creature::kName,
            16,
            "云之遥活物.txt",
            "游戏的活物数据",
            nullptr};
}

} // namespace

Creatures::Creatures(ui::Form& form, const Session& session, Learning& learning, const Prompts& prompts)
    : ContainerTab(form, session, learning, learning.images().creatures, prompts, Setup()) {
    form_.OnClick(kCreatureCountAll, [this] { SetAll(kCreatureCountBox, kCount); });
}

bool Creatures::Attached() const {
    return session_.game.open() && session_.addresses.creatureVector.has_value();
}

// A vector whose used room is not a whole number of records still shows
// the records it holds, and a count may be set through them.
std::optional<ContainerTab::Container> Creatures::ReadContainer() const {
    const std::optional<VectorHeader> vector = ReadVectorHeader(session_.game, Vector());
    if (!vector)
        return std::nullopt;
    // sound follows IsWholeCreatureVector, while settable is always true.
    Container container{{}, {}, IsWholeCreatureVector(*vector), true};
    // Every row is reached through the same begin word, so an edit is refused once the game moves
    // the vector elsewhere.
    const RowIdentity begin{Vector(), AddressBytes(vector->begin)};
    const std::uint32_t count = ShownCreatureCount(*vector);
    for (std::uint32_t index = 0; index < count; ++index) {
        container.records.push_back(vector->begin + index * kRecordSize);
        container.reachedBy.push_back({begin});
    }
    return container;
}

std::optional<std::uint32_t> Creatures::RowsInGame() const {
    const std::optional<VectorHeader> vector = ReadVectorHeader(session_.game, Vector());
    return vector ? std::optional(ShownCreatureCount(*vector)) : std::nullopt;
}

ContainerTab::Writable Creatures::WritableNow() const {
    const std::optional<VectorHeader> vector = ReadVectorHeader(session_.game, Vector());
    // Any change in the count makes the grid stale, so no cell is written until it is read again.
    if (!vector || static_cast<int>(ShownCreatureCount(*vector)) != grid_.rowCount())
        return Writable::GridStale;
    return Writable::Yes;
}

RecordGrid::Row Creatures::RowOf(std::size_t index, const Bytes& record) const {
    const std::string number = std::to_string(index + 1);
    // A short read keeps the row's number but blanks its fields.
    if (record.size() != kRecordSize)
        return {number, "", "", ""};
    const std::string name =
        ConvertChineseText(TextAt(record, creature::kName), ChineseConversion::Big5ToSimplifiedGbk);
    return {number, name, std::to_string(Int32At(record, creature::kCode)),
            std::to_string(Int32At(record, creature::kCount))};
}

std::uint32_t Creatures::NumberOffset(int column) const {
    // Any column other than kCode maps to the count field.
    return column == kCode ? creature::kCode : creature::kCount;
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
    // The block is reported before anything is written, so it is reported even when a later step
    // fails.
    learning_.Allocated(game, block, size);
    if (!game.WriteBytes(block, records))
        return kNodeNotWritten;
    // The whole header is compared with the first read; if the game changed it meanwhile, the
    // block is left unused and nothing is repointed.
    if (ReadVectorHeader(game, Vector()) != vector)
        return kChanging;
    if (!WriteVectorHeader(game, Vector(), block, block + size))
        return kNodeNotWritten;
    return std::nullopt;
}

void Creatures::Added() {
    ShowAdvice(form_, prompts_, kSaveAndReload);
}

void Creatures::DeleteAll() {
    if (const std::optional<VectorHeader> vector = ReadVectorHeader(session_.game, Vector()))
        session_.game.WriteInt32(Vector() + 4, static_cast<std::int32_t>(vector->begin));
}

// The bytes from the vector's begin to its end, whatever their number.
std::optional<std::string> Creatures::DumpBytes() const {
    const std::optional<VectorHeader> vector = ReadVectorHeader(session_.game, Vector());
    // end < begin is refused first, so the unsigned difference cannot wrap, and the cap keeps the
    // read to kMaxRecords records.
    if (!vector || vector->end < vector->begin || vector->end - vector->begin > kMaxRecords * kRecordSize)
        return std::nullopt;
    const std::uint32_t used = vector->end - vector->begin;
    const Bytes bytes = used > 0 ? session_.game.ReadBytes(vector->begin, used) : Bytes();
    if (bytes.size() != used)
        return std::nullopt;
    return std::string(bytes.begin(), bytes.end());
}

} // namespace kelvane::swdcf
