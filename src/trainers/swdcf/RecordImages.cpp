/*
 * Turns the built-in image tables into RecordImage lists, one per line. Each line is split into
 * code, name and hex bytes. The bytes become a full image when every one is known and a partial
 * image when only some are; otherwise the image has no bytes. BuiltinRecordImages runs this parser
 * over the three tables with their record sizes.
 */
#include "trainers/swdcf/RecordImages.h"

#include "data/Builtin.h"
#include "launcher/TableText.h"
#include "trainers/RecordTable.h"
#include "trainers/swdcf/CodeRecords.h"

#include <algorithm>
#include <charconv>

namespace kelvane::swdcf {

namespace {

std::optional<std::uint8_t> HexPair(std::string_view pair) {
    unsigned value = 0;
    const char* end = pair.data() + pair.size();
    const auto [stop, error] = std::from_chars(pair.data(), end, value, 16);
    // The size check rejects "A" and "ABC" even though from_chars reads them. Requiring stop to
    // reach the end rejects "1G" instead of reading it as 1.
    if (pair.size() != 2 || error != std::errc() || stop != end)
        return std::nullopt;
    return static_cast<std::uint8_t>(value);
}

// Exactly `size` pairs, each a byte or "??"; nothing otherwise.
std::optional<PartialImage> ImageBytes(std::string_view text, std::size_t size) {
    PartialImage bytes;
    while (true) {
        text = TrimBlanks(text);
        if (text.empty())
            break;
        const std::size_t blank = text.find_first_of(" \t");
        const std::string_view pair = text.substr(0, blank);
        const std::optional<std::uint8_t> byte = HexPair(pair);
        if ((!byte && pair != "??") || bytes.size() == size)
            return std::nullopt;
        bytes.push_back(byte);
        text = blank == std::string_view::npos ? std::string_view() : text.substr(blank);
    }
    if (bytes.size() != size)
        return std::nullopt;
    return bytes;
}

void SetBytes(RecordImage& image, const PartialImage& bytes) {
    if (std::all_of(bytes.begin(), bytes.end(), [](const auto& byte) { return byte.has_value(); })) {
        image.bytes.emplace();
        for (const std::optional<std::uint8_t>& byte : bytes)
            image.bytes->push_back(*byte);
    } else if (std::any_of(bytes.begin(), bytes.end(), [](const auto& byte) { return byte.has_value(); })) {
        image.partial = bytes;
    }
}

} // namespace

std::vector<RecordImage> ParseRecordImages(std::string_view text, std::size_t recordSize) {
    std::vector<RecordImage> images;
    while (!text.empty()) {
        const auto end = text.find('\n');
        const std::string_view line = TrimBlanks(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (line.empty())
            continue;
        const std::vector<std::string_view> fields = SplitTableFields(line);
        RecordImage image;
        // A first field that is not a whole number gives code 0.
        image.code = WholeNumberField(fields[0]).value_or(0);
        image.name = fields.size() > 1 ? std::string(TrimBlanks(fields[1])) : std::string();
        // Bytes are read only when the line splits into exactly three fields. Otherwise the image
        // keeps only its code and name.
        if (fields.size() == 3) {
            if (const std::optional<PartialImage> bytes = ImageBytes(fields[2], recordSize))
                SetBytes(image, *bytes);
        }
        images.push_back(std::move(image));
    }
    return images;
}

RecordImages BuiltinRecordImages() {
    return {ParseRecordImages(data::swdcf::item_images(), kItemRecordSize),
            ParseRecordImages(data::swdcf::creature_images(), kCreatureRecordSize),
            ParseRecordImages(data::swdcf::magic_images(), kMagicRecordSize)};
}

} // namespace kelvane::swdcf
