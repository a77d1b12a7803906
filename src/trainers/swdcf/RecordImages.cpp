#include "trainers/swdcf/RecordImages.h"

#include "data/Builtin.h"
#include "launcher/TableText.h"
#include "trainers/RecordTable.h"
#include "trainers/swdcf/CodeRecords.h"

#include <charconv>

namespace kelvane::swdcf {

namespace {

std::optional<std::uint8_t> HexPair(std::string_view pair) {
    unsigned value = 0;
    const char* end = pair.data() + pair.size();
    const auto [stop, error] = std::from_chars(pair.data(), end, value, 16);
    if (pair.size() != 2 || error != std::errc() || stop != end)
        return std::nullopt;
    return static_cast<std::uint8_t>(value);
}

// Nothing unless every pair is a known byte and there are exactly `size`.
std::optional<Bytes> KnownBytes(std::string_view text, std::size_t size) {
    Bytes bytes;
    while (true) {
        text = TrimBlanks(text);
        if (text.empty())
            break;
        const std::size_t blank = text.find_first_of(" \t");
        const std::optional<std::uint8_t> byte = HexPair(text.substr(0, blank));
        if (!byte || bytes.size() == size)
            return std::nullopt;
        bytes.push_back(*byte);
        text = blank == std::string_view::npos ? std::string_view() : text.substr(blank);
    }
    if (bytes.size() != size)
        return std::nullopt;
    return bytes;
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
        image.code = WholeNumberField(fields[0]).value_or(0);
        image.name = fields.size() > 1 ? std::string(TrimBlanks(fields[1])) : std::string();
        if (fields.size() == 3)
            image.bytes = KnownBytes(fields[2], recordSize);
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
