#pragma once

// The game's forging: the 21 working values of a forging in progress, which
// the game holds while its forging mirror is open (game mode 400), and the
// items already forged, inline 160-byte records with a name and six added
// attributes (a function code, −1 for an empty slot, and two float values).

#include "base/Types.h"
#include "memory/GameSession.h"
#include "trainers/RowIdentity.h"
#include "trainers/swd5/SwdhcItemAddresses.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvane::swd5 {

inline constexpr int kForgingValueCount = 21;
inline constexpr std::int32_t kForgingMirrorMode = 400;

using ForgingValues = std::array<std::int32_t, kForgingValueCount>;

// The boxes' texts as values, each a whole number in 32 bits; nothing when
// any box holds something else, an empty box included, so that a box being
// typed into never writes 0 over the forging.
std::optional<ForgingValues> ForgingValuesFromTexts(const std::vector<std::string>& texts);

bool InForgingMirror(const GameSession& game, const SwdhcItemAddresses& at);

enum class ForgingWrite { Written, NotInMirror, NotNumbers, NotWritten };

// The values in one write, only while the forging mirror is open.
ForgingWrite WriteForgingValues(const GameSession& game, const SwdhcItemAddresses& at,
                                const std::vector<std::string>& texts);

// What the forging values read as, nothing when they cannot be read.
std::optional<ForgingValues> ReadForgingValues(const GameSession& game, const SwdhcItemAddresses& at);

inline constexpr std::uint32_t kForgedRecordSize = 160;
inline constexpr std::uint32_t kForgedName = 0x08;
inline constexpr std::uint32_t kForgedNameBytes = 24;
inline constexpr int kForgedAttributes = 6;
inline constexpr std::int32_t kNoAttribute = -1;
inline constexpr std::uint32_t kMostForgedItems = 1000;

inline Address AttributeCodeAt(Address record, int attribute) {
    return record + 0x38 + 12 * static_cast<Address>(attribute);
}
// `second` false: the first value, true: the second.
inline Address AttributeValueAt(Address record, int attribute, bool second) {
    return AttributeCodeAt(record, attribute) + (second ? 8u : 4u);
}

// The codes whose attribute uses its second value too.
inline bool TakesTwoValues(std::int32_t code) {
    return code >= 302 && code <= 304;
}

struct ForgedItem {
    Address record = 0;
    std::string name; // converted to simplified GBK
    // What says this is the item listed: the vector's begin as read, and
    // the record's bytes (nothing when they could not be read).
    std::vector<RowIdentity> identity;
};

// The forged items in order; none when the vector reads as corrupt.
std::vector<ForgedItem> ReadForgedItems(const GameSession& game, const SwdhcItemAddresses& at);

// The record's 160 bytes, empty when they cannot be read.
Bytes ReadForgedRecord(const GameSession& game, Address record);

// The record still lies in the vector, on a record's start, and still holds
// what the trainer last saw there (code, name and attributes): the game
// moves its forged items when it forges or drops one, and a place listed
// before then may hold another item now.
bool ForgedRecordCurrent(const GameSession& game, const SwdhcItemAddresses& at, Address record,
                         const Bytes& seen);

struct ForgedAttribute {
    std::int32_t code = kNoAttribute;
    float first = 0.0f;
    float second = 0.0f;
};

std::array<ForgedAttribute, kForgedAttributes> ReadForgedAttributes(const GameSession& game, Address record);

// The name's first 24 bytes, cut on a character boundary and trimmed: what
// is written and shown.
std::string ForgedName(std::string_view typed);

// Writes the fitted name in the game's encoding with two zeros after it.
bool WriteForgedName(const GameSession& game, Address record, std::string_view typed);

// A value box's number, truncated to a whole number, as the game's float:
// "12.7" writes 12.0.
float AttributeValueFromText(std::string_view text);

} // namespace kelvane::swd5
