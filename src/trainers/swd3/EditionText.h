#pragma once

// What the editions write alike: addresses as the hexadecimal texts the
// games' tables use, patches as off and on values of one width, and the
// character column both games lay out the same.

#include "launcher/CodePatch.h"
#include "memory/HexText.h"
#include "trainers/swd3/Edition.h"
#include "trainers/swd3/ListNodes.h"

#include <cstdint>
#include <vector>

namespace kelvane::swd3 {

inline Address At(const char* hexText) {
    return static_cast<Address>(HexToInt(hexText));
}

// A 32-bit pattern as the signed value the memory routines take.
inline std::int32_t Bits(std::uint32_t value) {
    return static_cast<std::int32_t>(value);
}

inline PatchSite BytePatch(const char* address, std::uint8_t off, std::uint8_t on) {
    return {At(address), {off}, {on}};
}

inline PatchSite WordPatch(const char* address, std::int32_t off, std::int32_t on) {
    return {At(address), Int16Bytes(off), Int16Bytes(on)};
}

// The left column, 等级 to 敏捷: record A's fields, which both games keep at
// the same offsets; two boxes in a row where a value has two.
inline std::vector<AttributeField> CharacterColumnFields() {
    return {
        {"等级", Record::A, 0x2C, Width::Byte, false, 0, 0, 0},
        {"经验", Record::A, 0x00, Width::Int32, true, 0, 1, 0},
        {"", Record::A, 0x00, Width::Int32, true, 0, 1, 1},
        {"生命", Record::A, 0x04, Width::Int16, true, 0, 2, 0},
        {"", Record::A, 0x0A, Width::Int16, true, 0, 2, 1},
        {"灵力", Record::A, 0x06, Width::Int16, true, 0, 3, 0},
        {"", Record::A, 0x0C, Width::Int16, true, 0, 3, 1},
        {"体力", Record::A, 0x08, Width::Int16, true, 0, 4, 0},
        {"", Record::A, 0x0E, Width::Int16, true, 0, 4, 1},
        {"力量", Record::A, 0x10, Width::Int16, true, 0, 5, 0},
        {"耐力", Record::A, 0x12, Width::Int16, true, 0, 6, 0},
        {"智慧", Record::A, 0x14, Width::Int16, true, 0, 7, 0},
        {"敏捷", Record::A, 0x16, Width::Int16, true, 0, 8, 0},
    };
}

} // namespace kelvane::swd3
