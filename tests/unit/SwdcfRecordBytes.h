#pragma once

// Records of the SWDCF game as the tests build them in its memory: each field
// the trainer reads where the game keeps it, and bytes no field gives a
// meaning to, different in every record, so that a record copied whole
// shows it.

#include "base/Types.h"
#include "text/ChineseText.h"
#include "trainers/WritePlan.h"
#include "trainers/swdcf/RecordImages.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

namespace kelvane::testing {

// The value every item record of the build the images come from starts with.
inline constexpr std::uint32_t kItemMarker = 0x007615E4;

inline void Put(Bytes& bytes, std::size_t at, const Bytes& value) {
    std::copy(value.begin(), value.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
}

inline Bytes Filled(std::size_t size, int seed) {
    Bytes bytes(size);
    for (std::size_t at = 0; at < size; ++at)
        bytes[at] = static_cast<std::uint8_t>(seed * 7 + static_cast<int>(at));
    return bytes;
}

// The name as the game keeps it: BIG5, ended by a zero.
inline Bytes NameBytes(const std::string& gbk) {
    const std::string big5 = ConvertChineseText(gbk, ChineseConversion::GbkToBig5);
    Bytes bytes(big5.begin(), big5.end());
    bytes.push_back(0);
    return bytes;
}

inline Bytes ItemRecord(int code, const std::string& name, int first = 1, int second = 0,
                        std::uint32_t marker = kItemMarker) {
    Bytes record = Filled(swdcf::kItemRecordSize, code);
    Put(record, 0x00, Int32Bytes(static_cast<std::int32_t>(marker)));
    Put(record, 0x04, Int32Bytes(first));
    Put(record, 0x08, Int32Bytes(second));
    Put(record, 0x0C, Int32Bytes(code));
    Put(record, 0x10, NameBytes(name));
    return record;
}

inline Bytes CreatureRecord(int code, const std::string& name, int count = 1) {
    Bytes record = Filled(swdcf::kCreatureRecordSize, code);
    Put(record, 0x00, Int32Bytes(code));
    Put(record, 0x04, Int32Bytes(count));
    Put(record, 0x08, NameBytes(name));
    return record;
}

inline Bytes MagicRecord(int code, int degree = 100, int level = 1, int experience = 0) {
    Bytes record = Filled(swdcf::kMagicRecordSize, code);
    Put(record, 0x00, Int16Bytes(code));
    Put(record, 0x06, Int16Bytes(degree));
    Put(record, 0x08, Int32Bytes(level));
    Put(record, 0x0C, Int32Bytes(experience));
    return record;
}

} // namespace kelvane::testing
