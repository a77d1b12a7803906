#pragma once

// The game's creature pot: a vector of inline 200-byte creature records
// (code, count, name, then the 39 numbers of the creature's line in the
// game's creature table). The trainer lists it, rewrites counts and appends
// records built from its creature table.
//
// Appending writes into the room the game reserved behind the vector's end
// and nowhere else: a record that does not fit is left out, each record
// goes in with one write, and the end moves past them last, so the game
// never sees a half-written record.

#include "base/Types.h"
#include "memory/GameSession.h"
#include "trainers/RecordTable.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kelvane::swd5 {

inline constexpr std::uint32_t kCreatureRecordSize = 200;
inline constexpr std::uint32_t kCreatureCount = 0x04;
inline constexpr std::uint32_t kCreatureName = 0x08;
inline constexpr std::uint32_t kCreatureValues = 0x28;
// The name field, its terminating zero included.
inline constexpr std::uint32_t kCreatureNameBytes = kCreatureValues - kCreatureName;
// More records than the game has creatures: a pot that reads as longer is
// corrupt.
inline constexpr std::uint32_t kMostPotRecords = 1000;

struct PotCreature {
    Address record = 0;
    std::int32_t code = 0;
    std::int32_t count = 0;
    std::string name; // converted to simplified GBK
};

struct CreaturePot {
    Address begin = 0;
    Address end = 0;
    Address reservedEnd = 0;
    std::vector<PotCreature> creatures;
    // Whole records that fit between the end and the reserved end.
    std::uint32_t Room() const { return (reservedEnd - end) / kCreatureRecordSize; }
};

// Nothing when the vector reads as corrupt: an end before the begin or past
// the reserved end, or a length that is no whole number of records.
std::optional<CreaturePot> ReadCreaturePot(const GameSession& game, Address vector);

// The record the game keeps for `count` of a creature: its name (simplified
// GBK, as the table gives it) fitted to the field on a character boundary
// and written in the game's encoding; nothing when its numbers are not known.
std::optional<Bytes> CreatureRecordBytes(const CreatureRecord& creature, std::int32_t count);

enum class PotAddResult { Added, EmptyPot, UnknownValues, NoRoom, Unreadable, NotWritten };

struct PotAddOutcome {
    PotAddResult result = PotAddResult::Added;
    std::size_t added = 0;
    std::string unknownName; // the first creature whose numbers are not known
    Address first = 0;       // where the first added record went
};

// Appends the creatures in order, as many as the reserved room holds. A
// creature whose numbers are not known refuses the whole addition, so that
// nothing is added halfway. The game adds to a pot that holds a creature
// already; an empty pot is left alone.
PotAddOutcome AddToCreaturePot(const GameSession& game, Address vector,
                               const std::vector<const CreatureRecord*>& creatures, std::int32_t count);

// The notice for an outcome that added nothing, empty where there is none.
std::string PotAddNotice(const PotAddOutcome& outcome);

} // namespace kelvane::swd5
