/*
 * Follows the game process behind a window and gates every memory access on it. Attach takes the
 * window, finds its process id and start time, and counts a new attachment whenever window, id or
 * start time differ from the last one. Verify then drops the held handle or opens one through
 * HoldProcess. Probe methods need only found() and use the held handle, or a handle for one call,
 * so they work before verification. Read, Write and Allocate need open(), which is verified and
 * still found; otherwise they answer -1, the fallback, empty, 0 or false.
 */
#include "launcher/GameSession.h"

#include "memory/RemoteMemory.h"
#include "memory/WindowLookup.h"
#include "system/System.h"

namespace kelvane {

// WindowProcessId's -1 for a window that closed meanwhile would name the
// program itself in the memory routines: only an id above 0 is a game.
void GameSession::Attach(WindowHandle window) {
    // A handle of 0 or below counts as no window, so the process id becomes -1 and then 0.
    window_ = window > 0 ? window : 0;
    const ProcessId process = window_ != 0 ? WindowProcessId(window_) : -1;
    process_ = process > 0 ? process : 0;
    // A start time that cannot be read becomes 0, the same value as having no process.
    started_ = process_ != 0 ? ungated::ProcessStartTime(process_).value_or(0) : 0;
    // Every Attach clears verification, so reads and writes stay refused until Verify passes
    // again.
    verified_ = false;
    if (process_ == 0)
        held_ = {};
    // The same window, id and start time keep the counter and the held handle. The same id with a
    // new start time, such as a restarted game given that id again, counts as a new attachment and
    // drops the handle.
    if (process_ != 0 &&
        (window_ != attachedWindow_ || process_ != attachedProcess_ || started_ != attachedStarted_)) {
        attachedWindow_ = window_;
        attachedProcess_ = process_;
        attachedStarted_ = started_;
        ++attachment_;
        held_ = {};
    }
}

void GameSession::Verify(bool passed) {
    // A passed check alone is not enough: the window must still belong to the process.
    verified_ = passed && found();
    if (!verified_)
        held_ = {};
    else if (!held_)
        HoldProcess();
}

// The id is opened right after the window was seen to belong to it; the start
// time then tells whether the handle reached the process the tick found or a
// later one given its id in between, which is never read.
void GameSession::HoldProcess() {
    held_ = ungated::ProcessHandle::ForMemory(process_);
    // A start time of 0 skips the comparison, so the handle is kept without this check.
    if (started_ != 0 && ungated::ProcessStartTime(held_).value_or(0) != started_) {
        held_ = {};
        verified_ = false;
    }
}

template <typename Access> auto GameSession::Probing(Access access) const {
    // Without a held handle, each probe opens a handle for that one call.
    return held_ ? access(held_) : access(ungated::ProcessHandle::ForOneCall(process_));
}

// Asked afresh at every access: the game may have exited since the tick,
// and its id passed to another program, before the next tick notices.
bool GameSession::found() const {
    // A window of 0 or a process of 0 is never found.
    return process_ > 0 && WindowProcessId(window_) == process_;
}

bool GameSession::open() const {
    return verified_ && found();
}

std::optional<GameIdentity> GameSession::identity() const {
    if (!found())
        return std::nullopt;
    GameIdentity identity;
    identity.process_ = process_;
    identity.started_ = started_;
    return identity;
}

bool GameSession::InFront() const {
    return found() && WindowProcessId(sys::ForegroundWindow()) == process_;
}

std::int32_t GameSession::ProbeInt32(Address address) const {
    if (!found())
        return -1;
    return Probing([&](const ungated::ProcessHandle& game) { return ungated::ReadInt32(game, address); });
}

std::string GameSession::ProbeText(Address address) const {
    if (!found())
        return {};
    return Probing(
        [&](const ungated::ProcessHandle& game) { return ungated::ReadRegionText(game, address); });
}

Bytes GameSession::ProbeBytes(Address address, std::uint32_t length) const {
    // A zero length answers empty without opening a handle.
    if (!found() || length == 0)
        return {};
    return Probing(
        [&](const ungated::ProcessHandle& game) { return ungated::ReadBytes(game, address, length); });
}

bool GameSession::ProbeInto(Address address, std::span<std::uint8_t> buffer) const {
    return found() && Probing([&](const ungated::ProcessHandle& game) {
               return ungated::ReadInto(game, address, buffer);
           });
}

std::optional<MemoryRegion> GameSession::ProbeRegion(Address address) const {
    if (!found())
        return std::nullopt;
    return Probing([&](const ungated::ProcessHandle& game) { return ungated::QueryRegion(game, address); });
}

std::string GameSession::ProbeExeName() const {
    // These go by process id, not by the held handle.
    return found() ? ExeNameOfProcess(static_cast<std::uint32_t>(process_)) : std::string();
}

std::optional<ModuleImage> GameSession::ProbeModule(std::string_view name) const {
    return found() ? FindModule(static_cast<std::uint32_t>(process_), name) : std::nullopt;
}

std::int32_t GameSession::ReadInt32(Address address, std::int32_t fallback, bool useFallback) const {
    if (!open())
        return useFallback ? fallback : -1;
    return ungated::ReadInt32(held_, address, fallback, useFallback);
}

std::int32_t GameSession::ReadInt16(Address address, std::int32_t fallback, bool useFallback) const {
    if (!open())
        return useFallback ? static_cast<std::int16_t>(fallback) : -1;
    return ungated::ReadInt16(held_, address, fallback, useFallback);
}

std::int32_t GameSession::ReadByte(Address address, std::int32_t fallback) const {
    // Unlike the other reads, a refused byte read always answers the fallback.
    return open() ? ungated::ReadByte(held_, address, fallback) : fallback;
}

float GameSession::ReadFloat(Address address, float fallback, bool useFallback) const {
    if (!open())
        return useFallback ? fallback : -1.0f;
    return ungated::ReadFloat(held_, address, fallback, useFallback);
}

Bytes GameSession::ReadBytes(Address address, std::uint32_t length) const {
    return open() ? ungated::ReadBytes(held_, address, length) : Bytes();
}

std::string GameSession::ReadRegionText(Address address) const {
    return open() ? ungated::ReadRegionText(held_, address) : std::string();
}

Address GameSession::Allocate(std::uint32_t size) const {
    // An address of 0 answers a refused allocation.
    return open() ? ungated::AllocateMemory(held_, size) : 0;
}

bool GameSession::WriteInt32(Address address, std::int32_t value) const {
    // A refused write answers false without touching the game.
    return open() && ungated::WriteInt32(held_, address, value);
}

bool GameSession::WriteInt16(Address address, std::int32_t value) const {
    return open() && ungated::WriteInt16(held_, address, value);
}

bool GameSession::WriteByte(Address address, std::int32_t value) const {
    return open() && ungated::WriteByte(held_, address, value);
}

bool GameSession::WriteFloat(Address address, float value) const {
    return open() && ungated::WriteFloat(held_, address, value);
}

bool GameSession::WriteBytes(Address address, const Bytes& bytes, std::uint32_t length) const {
    return open() && ungated::WriteBytes(held_, address, bytes, length);
}

bool GameSession::WriteText(Address address, const std::string& text) const {
    return open() && ungated::WriteText(held_, address, text);
}

} // namespace kelvane
