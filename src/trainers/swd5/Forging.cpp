/*
 * Handles the forging screen's values and the forged-item vector. Box texts are parsed
 * all-or-nothing into forging values, which are written in one block only while the game mode
 * reads as the forging mirror, and can be read back. Each listed forged item keeps the vector's
 * begin word and a snapshot of its own record's bytes. ForgedRecordCurrent compares both with
 * memory before a caller edits that record. Attributes are read as 12-byte entries of a code and
 * two floats, and names are converted from GBK to Big5 when written.
 */
#include "trainers/swd5/Forging.h"

#include "launcher/TableText.h"
#include "text/ChineseText.h"
#include "trainers/RecordTable.h"
#include "trainers/WritePlan.h"

#include <charconv>
#include <cstring>

namespace kelvane::swd5 {

namespace {

std::uint32_t WordAt(const Bytes& bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

float FloatAt(const Bytes& bytes, std::size_t at) {
    const std::uint32_t word = WordAt(bytes, at);
    float value = 0.0f;
    std::memcpy(&value, &word, sizeof value);
    return value;
}

// Trims blanks and accepts one leading '+'; from_chars must consume all that remains. " +12 "
// gives 12, "-5" gives -5, while "12a", "+" and out-of-range numbers give nothing.
std::optional<std::int32_t> WholeNumber(std::string_view text) {
    text = TrimBlanks(text);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    std::int32_t value = 0;
    const char* last = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), last, value);
    if (text.empty() || error != std::errc() || stop != last)
        return std::nullopt;
    return value;
}

} // namespace

std::optional<ForgingValues> ForgingValuesFromTexts(const std::vector<std::string>& texts) {
    // A wrong count of boxes or any box that is not a whole number rejects the whole set.
    if (texts.size() != kForgingValueCount)
        return std::nullopt;
    ForgingValues values{};
    for (std::size_t box = 0; box < values.size(); ++box) {
        const std::optional<std::int32_t> value = WholeNumber(texts[box]);
        if (!value)
            return std::nullopt;
        values[box] = *value;
    }
    return values;
}

bool InForgingMirror(const GameSession& game, const SwdhcItemAddresses& at) {
    // A failed read yields -1 here and is compared like any other mode value.
    return game.ReadInt32(at.gameMode, -1, true) == kForgingMirrorMode;
}

ForgingWrite WriteForgingValues(const GameSession& game, const SwdhcItemAddresses& at,
                                const std::vector<std::string>& texts) {
    // Texts are checked before the mode, so bad input reports NotNumbers even outside the mirror.
    const std::optional<ForgingValues> values = ForgingValuesFromTexts(texts);
    if (!values)
        return ForgingWrite::NotNumbers;
    if (!InForgingMirror(game, at))
        return ForgingWrite::NotInMirror;
    // The values go in box order as little-endian words, in a single write.
    Bytes bytes;
    for (std::int32_t value : *values) {
        const Bytes le = Int32Bytes(value);
        bytes.insert(bytes.end(), le.begin(), le.end());
    }
    return game.WriteBytes(at.forgingValues, bytes) ? ForgingWrite::Written : ForgingWrite::NotWritten;
}

std::optional<ForgingValues> ReadForgingValues(const GameSession& game, const SwdhcItemAddresses& at) {
    const Bytes bytes = game.ReadBytes(at.forgingValues, 4 * kForgingValueCount);
    if (bytes.size() != 4 * kForgingValueCount)
        return std::nullopt;
    ForgingValues values{};
    for (std::size_t box = 0; box < values.size(); ++box)
        values[box] = static_cast<std::int32_t>(WordAt(bytes, 4 * box));
    return values;
}

std::vector<ForgedItem> ReadForgedItems(const GameSession& game, const SwdhcItemAddresses& at) {
    // Only the begin and end words are read; nothing bounds the records by a reserved end here.
    const Bytes ends = game.ReadBytes(at.forgedItems, 8);
    if (ends.size() != 8)
        return {};
    const Address begin = WordAt(ends, 0);
    const Address end = WordAt(ends, 4);
    if (end < begin)
        return {};
    // An over-long vector is clamped rather than refused, and a partial trailing record is dropped
    // by the division.
    const std::uint32_t count = std::min((end - begin) / kForgedRecordSize, kMostForgedItems);
    std::vector<ForgedItem> items;
    // Every item of one listing shares the vector's address and begin word as the identity of the
    // list it came from.
    const RowIdentity listedFrom{at.forgedItems, Bytes(ends.begin(), ends.begin() + 4)};
    for (std::uint32_t index = 0; index < count; ++index) {
        const Address record = begin + kForgedRecordSize * index;
        items.push_back({record,
                         ConvertChineseText(game.ReadRegionText(record + kForgedName),
                                            ChineseConversion::Big5ToSimplifiedGbk),
                         {listedFrom, {record, ReadForgedRecord(game, record)}}});
    }
    return items;
}

Bytes ReadForgedRecord(const GameSession& game, Address record) {
    // A short read returns empty bytes, which ForgedRecordCurrent never accepts as a match.
    Bytes bytes = game.ReadBytes(record, kForgedRecordSize);
    if (bytes.size() != kForgedRecordSize)
        bytes.clear();
    return bytes;
}

bool ForgedRecordCurrent(const GameSession& game, const SwdhcItemAddresses& at, Address record,
                         const Bytes& seen) {
    const Bytes ends = game.ReadBytes(at.forgedItems, 8);
    if (ends.size() != 8)
        return false;
    const Address begin = WordAt(ends, 0);
    const Address end = WordAt(ends, 4);
    // The record must lie on a record boundary from begin, with a whole record before end; testing
    // end >= kForgedRecordSize first keeps end - kForgedRecordSize from wrapping. Example: with
    // end = begin + 3 records, begin + 2 records passes and end itself fails.
    const bool inVector = record >= begin && end >= kForgedRecordSize && record <= end - kForgedRecordSize &&
                          (record - begin) % kForgedRecordSize == 0;
    // A record that moved, changed or could not be snapshotted is not current, so edits go only to
    // what was listed.
    return inVector && !seen.empty() && ReadForgedRecord(game, record) == seen;
}

std::array<ForgedAttribute, kForgedAttributes> ReadForgedAttributes(const GameSession& game, Address record) {
    std::array<ForgedAttribute, kForgedAttributes> attributes{};
    // All attributes come from one contiguous read of 12-byte entries; a short read leaves every
    // entry zero-initialised.
    const Bytes bytes = game.ReadBytes(AttributeCodeAt(record, 0), 12 * kForgedAttributes);
    if (bytes.size() != 12 * kForgedAttributes)
        return attributes;
    for (std::size_t k = 0; k < attributes.size(); ++k) {
        attributes[k] = {static_cast<std::int32_t>(WordAt(bytes, 12 * k)), FloatAt(bytes, 12 * k + 4),
                         FloatAt(bytes, 12 * k + 8)};
    }
    return attributes;
}

std::string ForgedName(std::string_view typed) {
    // Blanks are trimmed before fitting, so padding never uses up the field.
    return FittedName(TrimBlanks(typed), kForgedNameBytes);
}

bool WriteForgedName(const GameSession& game, Address record, std::string_view typed) {
    const std::string name = ConvertChineseText(ForgedName(typed), ChineseConversion::GbkToBig5);
    Bytes bytes(name.begin(), name.end());
    // The converted name is followed by two zero bytes.
    bytes.insert(bytes.end(), {0, 0});
    return game.WriteBytes(record + kForgedName, bytes);
}

float AttributeValueFromText(std::string_view text) {
    // The text's number is narrowed to float, the type the attribute values are read as.
    return static_cast<float>(NumberFromText(text));
}

} // namespace kelvane::swd5
