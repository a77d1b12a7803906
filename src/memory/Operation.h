#pragma once

// A player's act on the game as one whole: every write it makes first reads
// the bytes it replaces, so that an act that fails halfway puts the game back
// as it found it, and an act that completes can be taken back later.

#include "base/Types.h"
#include "memory/GameSession.h"

#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kelvane {

// A run of bytes an operation changed: what the game held, what it got.
struct JournalWrite {
    Address address = 0;
    Bytes before;
    Bytes after;
};

// A completed operation, as the journal keeps it.
struct OperationEntry {
    std::string name;
    std::vector<JournalWrite> writes; // the net change, each byte once, in address order
    std::time_t time = 0;
    // Set for a cheat switched: taking back is switching it again, as a
    // click does, so that caption, timer and sound follow; false when the
    // click did not switch it (a cheat that waits for a game condition).
    std::function<bool()> takeBack;
};

// While one lives, every write through its session is journaled; a write
// that fails, or GiveUp, makes it fail, and later writes are refused. Ended
// without Complete, or failed, it puts back what it wrote in reverse order,
// byte by byte where the game still holds what it wrote. Memory it allocated
// stays with the game: the game may already hold a pointer to it.
// An operation begun on a session that has one joins it: a failure fails
// both, and the inner one puts back its own writes as it ends, so that what
// the game holds then (a code patch's state) is known.
class Operation {
  public:
    explicit Operation(const GameSession& game);
    ~Operation();
    Operation(const Operation&) = delete;
    Operation& operator=(const Operation&) = delete;

    void GiveUp();
    bool failed() const { return failed_ || (joined_ != nullptr && joined_->failed_); }
    // Ends the operation; false when it failed and was rolled back.
    bool Finish();
    // Ends it as Finish does and gives its net change, with no name and the
    // time now (no writes when nothing changed); nullopt when it failed, and
    // for a joined operation, whose outer one keeps its writes.
    std::optional<OperationEntry> Complete();

  private:
    friend class GameSession;
    struct Recorded {
        Address address;
        Bytes before;
        Bytes after;
    };
    // The session's journaled write: reads what is there, keeps it, writes.
    bool Write(Address address, const Bytes& bytes);
    void RollBackFrom(std::size_t first);

    const GameSession& game_;
    Operation* joined_ = nullptr; // the session's operation this one joined
    std::size_t firstWrite_ = 0;  // the joined operation's first write made by this one
    bool ended_ = false;
    bool failed_ = false;
    std::vector<Recorded> writes_;
};

// Keeps a session's writes out of the operation open on it (a timer tick
// that runs while a message box of an act waits), and lets them through
// unjournaled as before.
class OperationPause {
  public:
    explicit OperationPause(const GameSession& game);
    ~OperationPause();
    OperationPause(const OperationPause&) = delete;
    OperationPause& operator=(const OperationPause&) = delete;

  private:
    const GameSession& game_;
    Operation* paused_;
};

// Two entries' writes as one: each byte's old value from the first, its new
// value from the second (typing 999 into a box is one change, not three).
std::vector<JournalWrite> CombinedChange(const std::vector<JournalWrite>& older,
                                         const std::vector<JournalWrite>& newer);

enum class TakeBackOutcome {
    Done,
    Changed, // the game no longer holds every byte the operation wrote: nothing written
    Failed,  // the game could not be read or written: nothing left changed
    NotNow,  // the cheat's click did not switch it: nothing written
};

// Puts back every byte of the entry, whole or not at all. A cheat's entry
// is taken back by its click, made as one operation; what the click leaves
// as the act wrote it (a number written beside a code patch) goes back
// byte by byte in the same operation.
TakeBackOutcome TakeBack(const GameSession& game, const OperationEntry& entry);

} // namespace kelvane
