#pragma once

// Where the combined trainer finds what it shows and changes in either
// SWD4-engine game: one fixed set of addresses a game, the same for its
// simplified and its traditional release, taken whole for the game attached.

#include "base/Types.h"

#include <array>
#include <cstdint>

namespace kelvane::swd4b {

enum class Game { None, Swd4, Swd4w };

enum Role {
    kCharacterBase, // record of character 0
    kRecordStride,
    kStatShift,  // the side story keeps 攻击 to 仙防 this much nearer the record's start
    kLevelShift, // and its 等级 this much further on again
    kMoney,      // 金钱, 木材, 金属, 煤炭, 芸点: 32-bit each
    kGauges,     // battle unit 0's action gauge; units 0 to 4 are the party, 5 to 9 the enemies
    kUnitStride,
    kEnemyLife, // enemy 0's life: battle unit 5's
    kEncounterSteps,
    kMinimap,            // two 32-bit words
    kBattleExperienceA,  // three 32-bit entries
    kBattleExperienceB,  // six 32-bit entries
    kMagicExperience,    // the first 仙术法宝 pair: two 32-bit entries
    kPracticeExperience, // the second pair: two 32-bit entries over the 仙术道场's 16-bit words
    // Used by one game only; 0 in the other's set.
    kEscortRecords,    // SWD4: the first escort's battle record
    kEscortPointers,   // SWD4W: the pointer to the first escort's record
    kEscortStride,     // from one escort's record, or pointer, to the next
    kCompanionPointer, // SWD4: pointer to 屈娴's battle record
    kMachinePointer,   // SWD4: pointer to 机关屋's battle record
    kBattleCount,      // the byte "战斗次数" sets to 254
    kBattleCountClear, // SWD4W: the byte it sets to 0 beside it
    kRoles,
};
using AddressSet = std::array<std::uint32_t, kRoles>;

// The game's set, converted from the built-in hexadecimal texts afresh at
// each call; all 0 for no game.
AddressSet AddressesOf(Game game);

// The character record, from the record's start; S is the stat shift, U the
// level shift of the game attached.
namespace record {
inline constexpr std::uint32_t kExperience = 0x00;
inline constexpr std::uint32_t kNextLevel = 0x04; // the experience box below 经验
inline constexpr std::uint32_t kRage = 0x08;
inline constexpr std::uint32_t kLife = 0x1C;
inline constexpr std::uint32_t kLifeLimit = 0x20;
inline constexpr std::uint32_t kSpirit = 0x28; // 16-bit from here on
inline constexpr std::uint32_t kSpiritLimit = 0x2A;
inline constexpr std::uint32_t kStamina = 0x2C;
inline constexpr std::uint32_t kStaminaLimit = 0x2E;
inline constexpr std::uint32_t kAttack = 0x88; // - S
inline constexpr std::uint32_t kDefence = 0x8A;
inline constexpr std::uint32_t kSpeed = 0x8E;
inline constexpr std::uint32_t kMagicAttack = 0x90;
inline constexpr std::uint32_t kMagicDefence = 0x92;
inline constexpr std::uint32_t kLevel = 0x96; // - S + U, a byte
} // namespace record

inline constexpr int kCharacters = 3;
inline constexpr int kMoneyFields = 5;

} // namespace kelvane::swd4b
