#pragma once

// Where a release of an SWD5-engine game that the edition does not know
// keeps its data, found by their content (FoundLayout.h). The anchor is the
// hero's record: the hero's name as a whole text with every character record
// at its stride in range. Its delta from the edition's first release moves
// every data role, and each is then checked by its own shape. Code does not
// move with the data, so no code entry is ever given.

#include "memory/GameSession.h"
#include "trainers/FoundLayout.h"
#include "trainers/swd5/Edition.h"

#include <string>
#include <vector>

namespace kelvane::swd5 {

// The roles, as layout files and diagnostics name them.
inline constexpr const char* kCharactersRole = "characters";
inline constexpr const char* kPartyRole = "party";
inline constexpr const char* kInventoryRole = "inventory";
inline constexpr const char* kMoneyRole = "money";
inline constexpr const char* kGameModeRole = "game-mode";
inline constexpr const char* kBattleRole = "battle";
inline constexpr const char* kFieldWalkRole = "field-walk";
inline constexpr const char* kMinimapRole = "minimap";
inline constexpr const char* kSpoilsRole = "spoils";
inline constexpr const char* kEncounterRole = "encounter";
inline constexpr const char* kSaveMenuRole = "save-menu";
inline constexpr const char* kMagicItemsRole = "magic-items";
inline constexpr const char* kCreaturePotRole = "creature-pot";
inline constexpr const char* kForgingRole = "forging";
inline constexpr const char* kForgedItemsRole = "forged-items";
inline constexpr const char* kActionThresholdRole = "action-threshold";

// Every place of the image where the hero's record holds, each with what
// its delta confirms, and the one chosen.
LayoutSearch SearchLayout(const GameSession& game, const Edition& edition, ModuleImage image);

// Every role of the edition checked at the delta, as the search checks a
// candidate: for a layout remembered from an earlier start.
LayoutCandidate CheckLayout(const GameSession& game, const Edition& edition, std::int64_t delta);

// The edition's first release's addresses, the confirmed roles' entries
// moved by the layout's delta; every other entry, code entries included,
// 0, so that nothing reaches them.
AddressSet MovedAddresses(const Edition& edition, const LayoutCandidate& layout);

} // namespace kelvane::swd5
