#pragma once

// The byte images the SWDCF trainer builds new game records from, one record
// a line: the code, the name the pick list shows, and the record's bytes as
// hexadecimal pairs separated by blanks, each field followed by "|"
// ("5051|激将符|BB 13 ... 00|"). A byte that is not known is "??", and a line
// whose bytes are not known at all has a single "?" in their place
// ("6001|草药|?|"). Every line is listed; only a record whose every byte is
// known can be built into the game. A line with some bytes known keeps them
// as its partial image, which a record the player's game taught may
// complete (Learning.h).

#include "base/Types.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvane::swdcf {

inline constexpr std::size_t kItemRecordSize = 160;
inline constexpr std::size_t kCreatureRecordSize = 200;
inline constexpr std::size_t kMagicRecordSize = 48;

// A record's bytes as far as they are known: nullopt for each "??".
using PartialImage = std::vector<std::optional<std::uint8_t>>;

struct RecordImage {
    int code = 0;
    std::string name;           // GBK, blanks trimmed
    std::optional<Bytes> bytes; // none: not every byte is known
    // Of a line whose bytes are known in part only (some "??"); empty otherwise.
    PartialImage partial;
    // The name or the bytes came from the player's game, not the built-in
    // table; the pick list marks the name.
    bool learned = false;
    // What was learned came only from an imported file: marked apart, and
    // adding it asks the player first.
    bool imported = false;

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
