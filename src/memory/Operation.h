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

// One write of an operation: what the game held there, what it got.
struct JournalWrite {
    Address address = 0;
    Bytes before;
    Bytes after;
};

// Bytes an operation read before its last write: what it aimed by (a list's
// links, a record's code and name, a site's bytes).
struct JournalRead {
    Address address = 0;
    Bytes seen;
};

// A completed operation, as the journal keeps it.
struct OperationEntry {
    std::string name;
    // Every write in the order made, each byte it wrote whether it changed
    // or not: taking back checks that the game holds them all still, and
    // puts them back in the reverse order.
    std::vector<JournalWrite> writes;
    // Its read set: taking back checks that the game still holds what the
    // operation saw where it aimed, as an optimistic database validates.
    std::vector<JournalRead> reads;
    std::uint32_t attachment = 0; // the session's attachment it was made on
    std::time_t time = 0;         // for the player
    std::int64_t madeAtMs = 0;    // sys::MonotonicMs when it ended
    // Set for a cheat switched: taking back is switching it again, as a
    // click does, so that caption, timer and sound follow; false when the
    // click did not switch it (a cheat that waits for a game condition).
    std::function<bool()> takeBack;
};

// The net change of a list of writes: each byte's first old and last new
// value, without the bytes that end as they began, in runs of neighbours
// in address order.
std::vector<JournalWrite> NetChange(const std::vector<JournalWrite>& writes);

// While one lives, every write through its session is journaled and every
// read joins its read set; a write that fails, a read that fails, or
// GiveUp makes it fail, and later writes are refused. It belongs to the
// attachment it began on: once the session has found another game (a tick
// inside the act found the game started again), it fails, and the other
// game gets nothing. Ended without Complete, or failed, it puts back what
// it wrote in reverse order, byte by byte where the game still holds what
// it wrote; a rollback that cannot finish is told by rollbackIncomplete().
// Memory it allocated stays with the game: the game may already hold a
// pointer to it.
// An operation begun on a session that has one is a savepoint of it: a
// failure fails both, and the inner one puts back its own writes as it
// ends, so that what the game holds then (a code patch's state) is known.
class Operation {
  public:
    explicit Operation(const GameSession& game);
    ~Operation();
    Operation(const Operation&) = delete;
    Operation& operator=(const Operation&) = delete;

    void GiveUp();
    bool failed() const { return failed_ || (joined_ != nullptr && joined_->failed_); }
    // A rollback of this operation (or of a savepoint inside it) could not
    // put back everything: the game may hold part of the act.
    bool rollbackIncomplete() const { return Root().rollbackIncomplete_; }
    // Ends the operation; false when it failed and was rolled back.
    bool Finish();
    // Ends it as Finish does and gives what it did, with no name and the
    // time now (no writes when it wrote nothing); nullopt when it failed,
    // and for a savepoint, whose outer operation keeps its writes.
    std::optional<OperationEntry> Complete();
    // Runs if the operation rolls back, after its game writes are put back:
    // what the act changed outside the game (a file) follows the game.
    void OnRollBack(std::function<void()> undo);

  private:
    friend class GameSession;
    const Operation& Root() const { return joined_ != nullptr ? *joined_ : *this; }
    Operation& Root() { return joined_ != nullptr ? *joined_ : *this; }
    bool OnItsAttachment() const;
    // The session's journaled write: reads what is there, keeps it, writes.
    bool Write(Address address, const Bytes& bytes);
    // The session's read inside the operation, for the read set.
    void Saw(Address address, const Bytes& bytes);
    void RollBackFrom(std::size_t firstWrite, std::size_t firstUndo);

    const GameSession& game_;
    Operation* joined_ = nullptr; // the session's operation this one is a savepoint of
    std::size_t firstWrite_ = 0;  // the outer operation's first write made by this one
    std::size_t firstUndo_ = 0;   // and its first rollback step of this one
    std::uint32_t attachment_ = 0;
    bool ended_ = false;
    bool failed_ = false;
    bool rollbackIncomplete_ = false;
    std::vector<JournalWrite> writes_;
    std::vector<JournalRead> reads_;
    std::size_t readsBeforeLastWrite_ = 0;
    std::vector<std::function<void()>> undos_;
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

// Typing into one box is one change, not one a keystroke: the newer
// entry joins the older when it follows within kTypingMergeMs and began
// from exactly the bytes the older one left (the game changed nothing
// between them). False, and the older entry unchanged, otherwise.
inline constexpr std::int64_t kTypingMergeMs = 5000;
bool MergeTyping(OperationEntry& older, const OperationEntry& newer);

enum class TakeBackOutcome {
    Done,
    Changed, // the game no longer holds every byte the operation wrote or aimed by: nothing written
    Failed,  // the game could not be read or written: nothing left changed
    Partial, // a write of the taking back failed, and its rollback could not finish
    NotNow,  // the cheat's click did not switch it: nothing written
};

// Puts back every byte of the entry, whole or not at all, in the reverse of
// the order written, once the game is seen to hold every byte the entry
// wrote and every byte of its read set as the operation saw it. A cheat's entry
// is taken back by its click, made as one operation; what the click leaves
// as the act wrote it (a number written beside a code patch) goes back
// byte by byte in the same operation.
TakeBackOutcome TakeBack(const GameSession& game, const OperationEntry& entry);

} // namespace kelvane
