#pragma once

// The byte images the SWDCF trainer builds new game records from, one record
// a line: the code, the name the pick list shows, and the record's bytes as
// hexadecimal pairs separated by blanks, each field followed by "|"
// ("5051|激将符|BB 13 ... 00|"). A byte that is not known is "??", and a line
// whose bytes are not known at all has a single "?" in their place
// ("6001|草药|?|"). Every line is listed; only a record whose every byte is
// known can be built into the game.

#include "system/Types.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvane::swdcf {

inline constexpr std::size_t kItemRecordSize = 160;
inline constexpr std::size_t kCreatureRecordSize = 200;
inline constexpr std::size_t kMagicRecordSize = 48;

struct RecordImage {
    int code = 0;
    std::string name;           // GBK, blanks trimmed
    std::optional<Bytes> bytes; // none: not every byte is known

    bool operator==(const RecordImage&) const = default;
};

// Blank lines are skipped; lines may end in LF or CR LF. A line whose bytes
// are not exactly `recordSize` known pairs has no bytes.
std::vector<RecordImage> ParseRecordImages(std::string_view text, std::size_t recordSize);

struct RecordImages {
    std::vector<RecordImage> items;
    std::vector<RecordImage> creatures;
    std::vector<RecordImage> magicItems;
};

// The tables built into the program (data/swdcf).
RecordImages BuiltinRecordImages();

} // namespace kelvane::swdcf
