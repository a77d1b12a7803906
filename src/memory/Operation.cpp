#include "memory/Operation.h"

#include "memory/RemoteMemory.h"

#include <exception>
#include <map>

namespace kelvane {

Operation::Operation(const GameSession& game) : game_(game), joined_(game.operation_) {
    if (joined_ == nullptr)
        game_.operation_ = this;
    else
        firstWrite_ = joined_->writes_.size();
}

Operation::~Operation() {
    if (!ended_)
        Finish();
}

void Operation::GiveUp() {
    failed_ = true;
    if (joined_ != nullptr)
        joined_->failed_ = true;
}

bool Operation::Write(Address address, const Bytes& bytes) {
    if (joined_ != nullptr) {
        if (joined_->Write(address, bytes))
            return true;
        failed_ = true;
        return false;
    }
    if (failed_ || !game_.open()) {
        failed_ = true;
        return false;
    }
    if (bytes.empty())
        return ungated::WriteBytes(game_.held_, address, bytes);
    Bytes before = ungated::ReadBytes(game_.held_, address, static_cast<std::uint32_t>(bytes.size()));
    if (before.size() != bytes.size()) {
        failed_ = true;
        return false;
    }
    // Kept before writing: a write that fails may still have changed a part.
    writes_.push_back({address, std::move(before), bytes});
    if (!ungated::WriteBytes(game_.held_, address, bytes)) {
        failed_ = true;
        return false;
    }
    return true;
}

// Only where the game still holds what this operation wrote: a byte that
// the game (or a lock timer) has changed since is the game's now. Nothing
// reaches a process that has taken the game's id.
void Operation::RollBackFrom(std::size_t first) {
    while (writes_.size() > first) {
        const Recorded write = std::move(writes_.back());
        writes_.pop_back();
        if (!game_.open())
            continue;
        const auto size = static_cast<std::uint32_t>(write.after.size());
        const Bytes now = ungated::ReadBytes(game_.held_, write.address, size);
        if (now.size() != size)
            continue;
        Bytes restored = now;
        for (std::size_t i = 0; i < restored.size(); ++i)
            if (now[i] == write.after[i])
                restored[i] = write.before[i];
        if (restored != now)
            ungated::WriteBytes(game_.held_, write.address, restored);
    }
}

bool Operation::Finish() {
    if (ended_)
        return !failed();
    ended_ = true;
    const bool failedNow = failed() || std::uncaught_exceptions() > 0;
    if (joined_ != nullptr) {
        if (failedNow)
            joined_->RollBackFrom(firstWrite_);
        return !failedNow;
    }
    game_.operation_ = nullptr;
    if (failedNow)
        RollBackFrom(0);
    return !failedNow;
}

namespace {

// The net change of a list of writes: each byte's first old and last new
// value, without the bytes that end as they began, in runs of neighbours.
template <typename Write> std::vector<JournalWrite> NetChange(const std::vector<Write>& writes) {
    std::map<Address, std::pair<std::uint8_t, std::uint8_t>> bytes;
    for (const Write& write : writes)
        for (std::size_t i = 0; i < write.after.size(); ++i) {
            const Address at = write.address + static_cast<Address>(i);
            auto [slot, fresh] = bytes.try_emplace(at, write.before[i], write.after[i]);
            if (!fresh)
                slot->second.second = write.after[i];
        }
    std::vector<JournalWrite> runs;
    for (const auto& [at, change] : bytes) {
        if (change.first == change.second)
            continue;
        if (runs.empty() || runs.back().address + static_cast<Address>(runs.back().after.size()) != at)
            runs.push_back({at, {}, {}});
        runs.back().before.push_back(change.first);
        runs.back().after.push_back(change.second);
    }
    return runs;
}

} // namespace

std::vector<JournalWrite> CombinedChange(const std::vector<JournalWrite>& older,
                                         const std::vector<JournalWrite>& newer) {
    std::vector<JournalWrite> both = older;
    both.insert(both.end(), newer.begin(), newer.end());
    return NetChange(both);
}

std::optional<OperationEntry> Operation::Complete() {
    const bool joined = joined_ != nullptr;
    if (!Finish() || joined)
        return std::nullopt;
    OperationEntry entry;
    entry.writes = NetChange(writes_);
    entry.time = std::time(nullptr);
    return entry;
}

OperationPause::OperationPause(const GameSession& game) : game_(game), paused_(game.operation_) {
    game_.operation_ = nullptr;
}

OperationPause::~OperationPause() {
    game_.operation_ = paused_;
}

namespace {

bool StillHolds(const GameSession& game, const std::vector<JournalWrite>& writes, bool& readFailed) {
    for (const JournalWrite& write : writes) {
        const Bytes now = game.ReadBytes(write.address, static_cast<std::uint32_t>(write.after.size()));
        if (now.size() != write.after.size()) {
            readFailed = true;
            return false;
        }
        if (now != write.after)
            return false;
    }
    return true;
}

// The write's old bytes, each only where the game still holds what the
// write put there: a cheat's click has put back its own.
bool PutBackWhereUnchanged(const GameSession& game, const JournalWrite& write) {
    Bytes now = game.ReadBytes(write.address, static_cast<std::uint32_t>(write.after.size()));
    if (now.size() != write.after.size())
        return false;
    bool changes = false;
    for (std::size_t i = 0; i < now.size(); ++i)
        if (now[i] == write.after[i]) {
            now[i] = write.before[i];
            changes = true;
        }
    return !changes || game.WriteBytes(write.address, now);
}

} // namespace

TakeBackOutcome TakeBack(const GameSession& game, const OperationEntry& entry) {
    if (!game.open())
        return TakeBackOutcome::Failed;
    bool readFailed = false;
    if (!StillHolds(game, entry.writes, readFailed))
        return readFailed ? TakeBackOutcome::Failed : TakeBackOutcome::Changed;
    Operation undo(game);
    if (entry.takeBack && !entry.takeBack()) {
        undo.GiveUp();
        return TakeBackOutcome::NotNow;
    }
    for (auto write = entry.writes.rbegin(); write != entry.writes.rend(); ++write)
        if (!PutBackWhereUnchanged(game, *write)) {
            undo.GiveUp();
            break;
        }
    return undo.Complete() ? TakeBackOutcome::Done : TakeBackOutcome::Failed;
}

} // namespace kelvane
