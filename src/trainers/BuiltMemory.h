#pragma once

// Where the trainer built records in a game: memory it allocated there, pot
// records it added. What lies there is the trainer's own making, so it must
// never teach, not in the window that built it, nor in a later window or a
// later run of Kelvane while that game runs. The ranges are kept per game
// process (its id and start time, GameIdentity) in a file of Kelvane's
// profile folder, and dropped once that process is gone.
//
// The file: a first line "Kelvane built memory|1", then one line a range,
// "process:started|first|end|" with the addresses in hexadecimal. A file that
// is not one is taken as empty and written afresh: it holds nothing a player
// made, and a range lost there only means records that may teach.

#include "memory/GameSession.h"
#include "trainers/LearnedRecords.h"

#include <string>
#include <vector>

namespace kelvane {

class BuiltMemory {
  public:
    // fileName: the profile file ("built-swdcf.txt"); read once, here,
    // dropping the ranges of games no longer running.
    explicit BuiltMemory(std::string fileName);

    std::vector<AddressRange> RangesOf(const GameIdentity& game) const;
    // Kept at once, with what other writers put in the file meanwhile; a
    // failed write keeps the range for this window only.
    void Add(const GameIdentity& game, AddressRange range);

  private:
    struct Kept {
        GameIdentity game;
        AddressRange range;
    };
    std::vector<Kept> ReadFile(bool& dropped) const;
    void Write();

    std::string fileName_;
    std::vector<Kept> kept_;
};

} // namespace kelvane
