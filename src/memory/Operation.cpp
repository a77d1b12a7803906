/*
 * Journals a player's act on the game so that it can be undone as one whole. An Operation
 * registers itself on the session when built, or, when one is already registered, becomes a
 * savepoint of it that remembers where its part of the outer journal starts. Write keeps the old
 * bytes before writing and Saw collects reads, both on the root. Finish, or the destructor, rolls
 * back from the savepoint's recorded positions when it failed. Complete turns a finished root into
 * an OperationEntry, MergeTyping joins successive entries, and TakeBack later checks an entry
 * against the game and puts it back through a new Operation.
 */
#include "memory/Operation.h"

#include "memory/RemoteMemory.h"
#include "system/System.h"

#include <exception>
#include <map>

namespace kelvane {

Operation::Operation(const GameSession& game)
    : game_(game), joined_(game.operation_), attachment_(game.attachment()) {
    if (joined_ == nullptr) {
        game_.operation_ = this;
    } else {
        // Indexes into the outer's vectors: the savepoint's rollback covers exactly what was
        // appended while it lived, and its own writes_ stays empty.
        firstWrite_ = joined_->writes_.size();
        firstUndo_ = joined_->undos_.size();
        // A savepoint belongs to the outer's attachment, even if a tick changed it between the
        // two.
        attachment_ = joined_->attachment_;
    }
}

Operation::~Operation() {
    // Scope exit goes through Finish, so a failure or an exception in flight rolls the journal
    // back.
    if (!ended_)
        Finish();
}

void Operation::GiveUp() {
    failed_ = true;
    // Giving up a savepoint fails the outer too, so the whole act is rolled back.
    if (joined_ != nullptr)
        joined_->failed_ = true;
}

bool Operation::OnItsAttachment() const {
    // Example: begun at attachment 3, a tick that finds the restarted game makes it 4, and every
    // later journaled read and write fails.
    return game_.attachment() == attachment_;
}

void Operation::OnRollBack(std::function<void()> undo) {
    // Kept on the root, so the undos form one ordered list that a savepoint rolls back only past
    // firstUndo_.
    Root().undos_.push_back(std::move(undo));
}

void Operation::Saw(Address address, const Bytes& bytes) {
    if (!bytes.empty())
        Root().reads_.push_back({address, bytes});
}

bool Operation::Write(Address address, const Bytes& bytes) {
    if (joined_ != nullptr) {
        // A refusal by the outer marks this savepoint failed as well.
        if (joined_->Write(address, bytes))
            return true;
        failed_ = true;
        return false;
    }
    // Once failed, every later write is refused, so a half-done act does not grow.
    if (failed_ || !game_.writable() || !OnItsAttachment()) {
        failed_ = true;
        return false;
    }
    if (bytes.empty())
        return ungated::WriteBytes(game_.held_, address, bytes);
    Bytes before = ungated::ReadBytes(game_.held_, address, static_cast<std::uint32_t>(bytes.size()));
    // A short read of the old bytes fails before anything is written.
    if (before.size() != bytes.size()) {
        failed_ = true;
        return false;
    }
    // Kept before writing: a write that fails may still have changed a part.
    writes_.push_back({address, std::move(before), bytes});
    // Counts the reads that preceded this write; Complete keeps only those. Reads R1, W1, R2, W2,
    // R3 keep two.
    readsBeforeLastWrite_ = reads_.size();
    if (!ungated::WriteBytes(game_.held_, address, bytes)) {
        failed_ = true;
        return false;
    }
    return true;
}

// Only where the game still holds what this operation wrote: a byte that
// the game (or a lock timer) has changed since is the game's now. Nothing
// reaches a process that has taken the game's id, nor another game the
// session found meanwhile; what could not be put back is remembered.
void Operation::RollBackFrom(std::size_t firstWrite, std::size_t firstUndo) {
    while (writes_.size() > firstWrite) {
        // Newest first: one byte written 00→11 then 11→22 returns to 11, then to 00.
        const JournalWrite write = std::move(writes_.back());
        writes_.pop_back();
        if (write.before == write.after)
            continue;
        // A closed session or another game gets nothing; the write is dropped and the rollback
        // marked incomplete.
        if (!game_.open() || !OnItsAttachment()) {
            rollbackIncomplete_ = true;
            continue;
        }
        const auto size = static_cast<std::uint32_t>(write.after.size());
        const Bytes now = ungated::ReadBytes(game_.held_, write.address, size);
        if (now.size() != size) {
            rollbackIncomplete_ = true;
            continue;
        }
        // Byte by byte: before 00 01, after 05 06, game now 05 09 gives 00 09, keeping the game's
        // 09.
        Bytes restored = now;
        for (std::size_t i = 0; i < restored.size(); ++i)
            if (now[i] == write.after[i])
                restored[i] = write.before[i];
        if (restored != now && !ungated::WriteBytes(game_.held_, write.address, restored))
            rollbackIncomplete_ = true;
    }
    readsBeforeLastWrite_ = std::min(readsBeforeLastWrite_, reads_.size());
    while (undos_.size() > firstUndo) {
        const std::function<void()> undo = std::move(undos_.back());
        undos_.pop_back();
        // Undos run after all game writes are put back, newest first.
        undo();
    }
}

bool Operation::Finish() {
    if (ended_)
        return !failed();
    ended_ = true;
    // An operation ended during stack unwinding counts as failed even without GiveUp.
    const bool failedNow = failed() || std::uncaught_exceptions() > 0;
    if (joined_ != nullptr) {
        // A savepoint puts back only its own slice of the outer journal, and the outer stays
        // registered on the session.
        if (failedNow)
            joined_->RollBackFrom(firstWrite_, firstUndo_);
        return !failedNow;
    }
    // Unregistered first, so writes made by the undo callbacks reach the session unjournaled.
    game_.operation_ = nullptr;
    if (failedNow)
        RollBackFrom(0, 0);
    return !failedNow;
}

std::vector<JournalWrite> NetChange(const std::vector<JournalWrite>& writes) {
    std::map<Address, std::pair<std::uint8_t, std::uint8_t>> bytes;
    for (const JournalWrite& write : writes)
        for (std::size_t i = 0; i < write.after.size(); ++i) {
            const Address at = write.address + static_cast<Address>(i);
            // The map keeps each byte's first old value and overwrites its new one. Example: 01→02
            // at 100, then 02 03→01 04 at 100..101: byte 100 ends as it began and drops, leaving
            // one run at 101 of 03→04.
            auto [slot, fresh] = bytes.try_emplace(at, write.before[i], write.after[i]);
            if (!fresh)
                slot->second.second = write.after[i];
        }
    std::vector<JournalWrite> runs;
    for (const auto& [at, change] : bytes) {
        if (change.first == change.second)
            continue;
        // A gap in addresses starts a new run.
        if (runs.empty() || runs.back().address + static_cast<Address>(runs.back().after.size()) != at)
            runs.push_back({at, {}, {}});
        runs.back().before.push_back(change.first);
        runs.back().after.push_back(change.second);
    }
    return runs;
}

std::optional<OperationEntry> Operation::Complete() {
    const bool joined = joined_ != nullptr;
    // A savepoint gives nullopt even when it succeeded; its writes stay in the outer.
    if (!Finish() || joined)
        return std::nullopt;
    OperationEntry entry;
    entry.writes = writes_;
    // Reads after the last write aimed no write and are left out.
    entry.reads.assign(reads_.begin(), reads_.begin() + static_cast<std::ptrdiff_t>(readsBeforeLastWrite_));
    entry.attachment = attachment_;
    entry.time = std::time(nullptr);
    entry.madeAtMs = sys::MonotonicMs();
    return entry;
}

OperationPause::OperationPause(const GameSession& game) : game_(game), paused_(game.operation_) {
    // Pauses must end in reverse order of their start, since each destructor restores the pointer
    // it saw.
    game_.operation_ = nullptr;
}

OperationPause::~OperationPause() {
    game_.operation_ = paused_;
}

namespace {

// Each byte the entry left, as it left it: first what its reads saw, then
// what its writes put there over them, the last write of a byte winning.
std::map<Address, std::uint8_t> LeftBytes(const OperationEntry& entry) {
    std::map<Address, std::uint8_t> left;
    // Reads first, so a byte both read and written is left as written.
    for (const JournalRead& read : entry.reads)
        for (std::size_t i = 0; i < read.seen.size(); ++i)
            left[read.address + static_cast<Address>(i)] = read.seen[i];
    for (const JournalWrite& write : entry.writes)
        for (std::size_t i = 0; i < write.after.size(); ++i)
            left[write.address + static_cast<Address>(i)] = write.after[i];
    return left;
}

// The same bytes in runs of neighbours, to be read back in few calls.
std::vector<JournalRead> Runs(const std::map<Address, std::uint8_t>& bytes) {
    std::vector<JournalRead> runs;
    for (const auto& [at, byte] : bytes) {
        if (runs.empty() || runs.back().address + static_cast<Address>(runs.back().seen.size()) != at)
            runs.push_back({at, {}});
        runs.back().seen.push_back(byte);
    }
    return runs;
}

bool StillHolds(const GameSession& game, const OperationEntry& entry, bool& readFailed) {
    for (const JournalRead& run : Runs(LeftBytes(entry))) {
        // Read through the session: a closed session gives an empty result, which counts as a read
        // failure.
        const Bytes now = game.ReadBytes(run.address, static_cast<std::uint32_t>(run.seen.size()));
        if (now.size() != run.seen.size()) {
            readFailed = true;
            return false;
        }
        if (now != run.seen)
            return false;
    }
    return true;
}

// The write's old bytes, each only where the game still holds what the
// write put there: a cheat's click has put back its own.
bool PutBackWhereUnchanged(const GameSession& game, const JournalWrite& write) {
    if (write.before == write.after)
        return true;
    const Bytes now = game.ReadBytes(write.address, static_cast<std::uint32_t>(write.after.size()));
    if (now.size() != write.after.size())
        return false;
    Bytes restored = now;
    for (std::size_t i = 0; i < now.size(); ++i)
        if (now[i] == write.after[i])
            restored[i] = write.before[i];
    // When nothing differs the write is skipped and counts as done.
    return restored == now || game.WriteBytes(write.address, restored);
}

} // namespace

bool MergeTyping(OperationEntry& older, const OperationEntry& newer) {
    // Example: older made at 10000 ms merges with newer made at 14500 ms but not with one at 15001
    // ms.
    if (newer.attachment != older.attachment || newer.madeAtMs - older.madeAtMs > kTypingMergeMs)
        return false;
    const std::map<Address, std::uint8_t> left = LeftBytes(older);
    for (const JournalWrite& write : newer.writes)
        for (std::size_t i = 0; i < write.before.size(); ++i) {
            const auto found = left.find(write.address + static_cast<Address>(i));
            // Only bytes the older entry touched are checked; bytes it never saw do not block the
            // merge.
            if (found != left.end() && found->second != write.before[i])
                return false;
        }
    // Appended in order, so TakeBack's reverse walk undoes the newer writes first.
    older.writes.insert(older.writes.end(), newer.writes.begin(), newer.writes.end());
    older.reads.insert(older.reads.end(), newer.reads.begin(), newer.reads.end());
    older.time = newer.time;
    older.madeAtMs = newer.madeAtMs;
    return true;
}

TakeBackOutcome TakeBack(const GameSession& game, const OperationEntry& entry) {
    if (!game.open())
        return TakeBackOutcome::Failed;
    // A changed attachment is answered before any read, so another game is never read for this
    // entry.
    if (entry.attachment != game.attachment())
        return TakeBackOutcome::Changed;
    bool readFailed = false;
    if (!StillHolds(game, entry, readFailed))
        return readFailed ? TakeBackOutcome::Failed : TakeBackOutcome::Changed;
    // The taking back is itself an operation, so if one put-back fails the writes it made are
    // rolled back.
    Operation undo(game);
    if (entry.takeBack && !entry.takeBack()) {
        undo.GiveUp();
        undo.Finish();
        // The click failed; NotNow only when its rollback left the game as before.
        return undo.rollbackIncomplete() ? TakeBackOutcome::Partial : TakeBackOutcome::NotNow;
    }
    for (auto write = entry.writes.rbegin(); write != entry.writes.rend(); ++write)
        if (!PutBackWhereUnchanged(game, *write)) {
            undo.GiveUp();
            break;
        }
    // The entry Complete returns is not kept; success alone decides Done.
    if (undo.Complete())
        return TakeBackOutcome::Done;
    return undo.rollbackIncomplete() ? TakeBackOutcome::Partial : TakeBackOutcome::Failed;
}

} // namespace kelvane
