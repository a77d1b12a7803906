/*
 * Reads the game's creature pot, a vector given by begin, end and reserved-end words, and checks
 * it before listing each record's code, count and name, converted from Big5 to simplified GBK. It
 * also builds 200-byte records from creature-table entries and appends them into the room reserved
 * behind the end. AddToCreaturePot builds every record first, then reads the pot, writes the
 * records and moves the end word last. PotAddNotice turns the resulting outcome into the user's
 * message.
 */
#include "trainers/swd5/CreaturePot.h"

#include "text/ChineseText.h"
#include "trainers/WritePlan.h"

#include <algorithm>

namespace kelvane::swd5 {

namespace {

// Assembles a little-endian unsigned word; the caller must keep at + 3 inside bytes.
std::uint32_t WordAt(const Bytes& bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

// Overwrites four bytes in place, so bytes must already reach at + 4; a record is sized to 200
// zeros before any word goes in.
void PutWord(Bytes& bytes, std::size_t at, std::int32_t word) {
    const Bytes le = Int32Bytes(word);
    std::copy(le.begin(), le.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
}

} // namespace

std::optional<CreaturePot> ReadCreaturePot(const GameSession& game, Address vector) {
    const Bytes words = game.ReadBytes(vector, 12);
    if (words.size() != 12)
        return std::nullopt;
    CreaturePot pot;
    pot.begin = WordAt(words, 0);
    pot.end = WordAt(words, 4);
    pot.reservedEnd = WordAt(words, 8);
    // Example: begin 0x1000 and end 0x1190 give 400 bytes, two whole records; an end of 0x1100
    // leaves 256 bytes, not a multiple of 200, and the pot is refused.
    if (pot.end < pot.begin || pot.reservedEnd < pot.end || (pot.end - pot.begin) % kCreatureRecordSize != 0)
        return std::nullopt;
    const std::uint32_t count = (pot.end - pot.begin) / kCreatureRecordSize;
    // The bound stops a vector read as corrupt from driving a very long series of reads.
    if (count > kMostPotRecords)
        return std::nullopt;
    for (std::uint32_t index = 0; index < count; ++index) {
        const Address record = pot.begin + kCreatureRecordSize * index;
        // Only the code and count words before the name are read as bytes; the name is read
        // separately as region text.
        const Bytes head = game.ReadBytes(record, kCreatureName);
        if (head.size() != kCreatureName)
            return std::nullopt;
        pot.creatures.push_back({record, static_cast<std::int32_t>(WordAt(head, 0)),
                                 static_cast<std::int32_t>(WordAt(head, 4)),
                                 ConvertChineseText(game.ReadRegionText(record + kCreatureName),
                                                    ChineseConversion::Big5ToSimplifiedGbk)});
    }
    return pot;
}

std::optional<Bytes> CreatureRecordBytes(const CreatureRecord& creature, std::int32_t count) {
    if (!creature.values)
        return std::nullopt;
    // Starting from zeros leaves the name's unused bytes, including its terminator, and any value
    // field not written, at 0.
    Bytes record(kCreatureRecordSize, 0);
    PutWord(record, 0, creature.code);
    PutWord(record, kCreatureCount, count);
    const std::string name =
        ConvertChineseText(FittedName(creature.name, kCreatureNameBytes - 1), ChineseConversion::GbkToBig5);
    // The copy is clipped again after conversion, so byte 0x27, the name's last byte, always stays
    // 0.
    std::copy_n(name.begin(), std::min<std::size_t>(name.size(), kCreatureNameBytes - 1),
                record.begin() + kCreatureName);
    for (std::size_t field = 0; field < creature.values->size(); ++field)
        PutWord(record, kCreatureValues + 4 * field, (*creature.values)[field]);
    return record;
}

PotAddOutcome AddToCreaturePot(const GameSession& game, Address vector,
                               const std::vector<const CreatureRecord*>& creatures, std::int32_t count) {
    // Every record is built before the pot is read, so one creature with unknown numbers stops the
    // addition before anything is written.
    std::vector<Bytes> records;
    for (const CreatureRecord* creature : creatures) {
        std::optional<Bytes> record = CreatureRecordBytes(*creature, count);
        if (!record)
            return {PotAddResult::UnknownValues, 0, creature->name};
        records.push_back(std::move(*record));
    }
    const std::optional<CreaturePot> pot = ReadCreaturePot(game, vector);
    if (!pot)
        return {PotAddResult::Unreadable, 0, {}};
    if (pot->creatures.empty())
        return {PotAddResult::EmptyPot, 0, {}};
    // Example: five records and 600 bytes between end and reserved end give Room() 3, so three are
    // written and the result is NoRoom with added 3.
    const std::size_t fitting = std::min<std::size_t>(records.size(), pot->Room());
    for (std::size_t index = 0; index < fitting; ++index) {
        const Address at = pot->end + kCreatureRecordSize * static_cast<Address>(index);
        if (!game.WriteBytes(at, records[index]))
            return {PotAddResult::NotWritten, 0, {}};
    }
    if (fitting > 0) {
        const auto end =
            static_cast<std::int32_t>(pot->end + kCreatureRecordSize * static_cast<Address>(fitting));
        // The end word is written only after all records are in. If this write fails, the records
        // lie past the end, where the pot's count does not reach them.
        if (!game.WriteInt32(vector + 4, end))
            return {PotAddResult::NotWritten, 0, {}};
    }
    // first reports the old end, which is where the first new record went.
    return {fitting < records.size() ? PotAddResult::NoRoom : PotAddResult::Added, fitting, {}, pot->end};
}

// Added and EmptyPot fall through to an empty notice; the other results each have their own
// message.
std::string PotAddNotice(const PotAddOutcome& outcome) {
    switch (outcome.result) {
    case PotAddResult::UnknownValues:
        return outcome.unknownName + "的记录数值未知，不能添加";
    case PotAddResult::NoRoom:
        return "活物壶中预留的空间不足，只添加了" + std::to_string(outcome.added) + "个";
    case PotAddResult::Unreadable:
        return "活物壶的数据读取失败，没有添加";
    case PotAddResult::NotWritten:
        return "活物写入失败";
    case PotAddResult::Added:
    case PotAddResult::EmptyPot:
        break;
    }
    return {};
}

} // namespace kelvane::swd5
