#pragma once

// What the end-to-end tests of the two SWD4-engine trainers share: the
// settings file both trainers keep in Kelvane's current directory, the start
// that leaves no kept choice behind, and what each game's stand-in holds for
// the add mode's node.

#include "TrainerE2e.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace kelvane::e2e {

inline const wchar_t* const kSettingsFile = L"\u8F694.ini"; // 轩4.ini

// The settings file's bytes; empty while there is none.
std::string SettingsFileContent();
void RemoveSettingsFile();

// A game of the SWD4 engine as its stand-in lays it out: its one owned item
// (草药, 3001) at `gameNode`, outside the free area a new node goes into.
struct Swd4EngineGame {
    const char* name;
    const char* picture; // the start of its pictures' names
    TrainerUnderTest trainer;
    const wchar_t* keysFile; // the player's keys, kept in the profile
    const char* runningStatus;
    std::string (*scenario)();
    Address ownedItems; // the list's head
    Address gameNode;
    Address freeArea;
    std::uint32_t nodeSize;
    std::uint32_t nodeNext;
    // The bytes of 没有's node that differ between the games, past its two
    // counts and its name, which both write alike.
    std::vector<std::pair<std::uint32_t, std::uint8_t>> nodeBytes;
};

Swd4EngineGame Swd4Game();
Swd4EngineGame Swd4wGame();

class Swd4EngineE2e : public TrainerE2e {
  protected:
    // The game started with the scenario, the trainer open, neither
    // trainer's settings nor the game's keys kept.
    void Start(const Swd4EngineGame& chosen, const std::string& scenario);
    void TearDown() override;

    Swd4EngineGame engineGame{};
};

} // namespace kelvane::e2e
