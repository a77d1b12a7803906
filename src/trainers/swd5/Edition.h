#pragma once

// The SWD5 engine runs 轩辕剑伍：一剑凌云山海情 and its side story
// 轩辕剑外传：汉之云. One trainer window serves both; an edition holds what
// sets one game's trainer apart: the releases it knows and their addresses,
// the character record's shape, its texts and tables.

#include "system/Types.h"

#include <cstdint>
#include <string_view>

namespace kelvane::swd5 {

enum class Release { Simplified104a, Simplified104, Traditional104a, Traditional104 };

inline bool IsSimplified(Release release) {
    return release == Release::Simplified104a || release == Release::Simplified104;
}

// One release's addresses. Data entries of a traditional release lie 0x40
// below the simplified ones; code entries are the release's own.
struct AddressSet {
    Address nameTableBase = 0; // character record 0
    Address partyTable = 0;
    Address inventoryVector = 0;
    Address money = 0;
    Address minimapBlock = 0;
    Address buttonLabelHolder = 0;
    Address fieldWalkBlock = 0;
    Address spoilsArea = 0;
    Address spoilsVector = 0;
    Address gameMode = 0;
    Address battlePointer = 0;
    Address saveMenuFlag = 0;
    Address encounterByte = 0;

    Address moneyPatchByte = 0;
    Address oneHitPatchByte = 0;
    Address bothSidesOneHitPatchWord = 0;
    Address freeSaveCodeByte1 = 0;
    // A second candidate for the byte above where the release's tables
    // disagree on it; 0 where they do not.
    Address freeSaveCodeByte1Alternative = 0;
    Address freeSaveCodeByte2 = 0;
    Address noEncounterPatchBase = 0; // the byte patched is the one after it
};

AddressSet Swd5Addresses(Release release);

// The value at the game-mode address while a battle runs.
inline constexpr std::int32_t kBattleMode = 7;

// What the engine's parts need to know of a game's character records.
struct Edition {
    int characters;               // playable characters, codes 1 to characters
    std::uint32_t recordStride;   // bytes from one character record to the next
    std::uint32_t skillRecord;    // offset of the skill count; codes follow it
    int maxSkills;

    // The "物品●技能" tab: the CodeLists of its pick lists (code, blanks up
    // to the ninth character, name) and how many spoils entries the
    // trainer's spoils area holds.
    std::string_view itemList;
    std::string_view creatureList;
    std::string_view skillList;
    int spoilsCapacity;
};

const Edition& Swd5Edition();

} // namespace kelvane::swd5
