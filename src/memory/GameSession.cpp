/*
 * Gates every access to a game's memory on the window and process that the last attach tick found.
 * Attach records the window, its process and that process's start time, and bumps an attachment
 * counter when any of the three differs from the last attachment. Verify then opens access and
 * holds one process handle for it. Probe methods answer as soon as the process is found, through
 * the held handle or one opened per call, while the Read and Write methods answer only when the
 * session is open. While an Operation is registered in operation_, reads join its read set and
 * writes go through its journal instead of straight to the handle.
 */
#include "memory/GameSession.h"

#include "memory/Operation.h"

#include "memory/RemoteMemory.h"
#include "memory/WindowLookup.h"
#include "system/System.h"

#include <charconv>
#include <cstddef>
#include <cstring>
#include <utility>

namespace kelvane {

// WindowProcessId's -1 for a window that closed meanwhile would name the
// program itself in the memory routines: only an id above 0 is a game.
void GameSession::Attach(WindowHandle window) {
    // Any handle not above 0 becomes 0, so process_ stays 0 and found() reports no game.
    window_ = window > 0 ? window : 0;
    const ProcessId process = window_ != 0 ? WindowProcessId(window_) : -1;
    process_ = process > 0 ? process : 0;
    // A start time that cannot be asked becomes 0, and HoldProcess then skips its comparison.
    started_ = process_ != 0 ? ungated::ProcessStartTime(process_).value_or(0) : 0;
    // Every tick clears verified_, so Verify must follow each Attach before reads and writes
    // answer again.
    verified_ = false;
    if (process_ == 0)
        held_ = {};
    // Example: the same window and id but a start time of 250 instead of 100 is a game restarted
    // under a reused id, so attachment_ is bumped and operations and entries made on the earlier
    // attachment stop matching. A tick that finds nothing leaves the attached triple alone, so the
    // same game found again after a gap keeps its number.
    if (process_ != 0 &&
        (window_ != attachedWindow_ || process_ != attachedProcess_ || started_ != attachedStarted_)) {
        attachedWindow_ = window_;
        attachedProcess_ = process_;
        attachedStarted_ = started_;
        ++attachment_;
        // The handle reached the previous game; dropping it makes the next passing Verify open a
        // new one.
        held_ = {};
    }
}

void GameSession::Verify(bool passed, bool writable) {
    // found() is asked again here, so a check that passed for a window closed since still leaves
    // the session closed.
    verified_ = passed && found();
    writable_ = writable;
    // Once verified, the handle is opened only when none is held, so the passing ticks of one
    // attachment reuse a single handle.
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
    // Clearing verified_ as well keeps open() false, so no read or write goes through the emptied
    // handle for the rest of the tick.
    if (started_ != 0 && ungated::ProcessStartTime(held_).value_or(0) != started_) {
        held_ = {};
        verified_ = false;
    }
}

template <typename Access> auto GameSession::Probing(Access access) const {
    // Probes run before Verify, while held_ is still empty, so each such call opens and drops its
    // own handle for one access.
    return held_ ? access(held_) : access(ungated::ProcessHandle::ForOneCall(process_));
}

// Asked afresh at every access: the game may have exited since the tick,
// and its id passed to another program, before the next tick notices.
bool GameSession::found() const {
    // Comparing the window's current owner with process_, not only whether the window exists,
    // rejects a window handle that now belongs to another process.
    return process_ > 0 && WindowProcessId(window_) == process_;
}

bool GameSession::open() const {
    return verified_ && found();
}

std::string GameIdentity::Text() const {
    // Decimal id and start time joined by a colon: process 4120 started at 133500 gives
    // "4120:133500", which FromText reads back.
    return std::to_string(process_) + ":" + std::to_string(started_);
}

std::optional<GameIdentity> GameIdentity::FromText(std::string_view text) {
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos)
        return std::nullopt;
    GameIdentity identity;
    const std::string_view process = text.substr(0, colon);
    const std::string_view started = text.substr(colon + 1);
    const auto [processEnd, processError] =
        std::from_chars(process.data(), process.data() + process.size(), identity.process_);
    const auto [startedEnd, startedError] =
        std::from_chars(started.data(), started.data() + started.size(), identity.started_);
    // Both fields must be non-empty, parse cleanly to their ends, and the id must be above 0:
    // "4120:133500x" fails on the trailing x, "-3:5" on the id.
    if (process.empty() || started.empty() || processError != std::errc() || startedError != std::errc() ||
        processEnd != process.data() + process.size() || startedEnd != started.data() + started.size() ||
        identity.process_ <= 0)
        return std::nullopt;
    return identity;
}

bool GameIdentity::StillRunning() const {
    // An optional start time that cannot be asked never equals started_, so a process that is gone
    // counts as not running.
    return process_ > 0 && ungated::ProcessStartTime(process_) == started_;
}

std::optional<GameIdentity> GameSession::identity() const {
    // While found, process_ and started_ are the attached values, since Attach copies them into
    // the attached fields whenever they differ.
    if (!found())
        return std::nullopt;
    GameIdentity identity;
    identity.process_ = process_;
    identity.started_ = started_;
    return identity;
}

bool GameSession::InFront() const {
    // Any window of the game's process in front counts, not only window_.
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
    if (!found() || length == 0)
        return {};
    return Probing(
        [&](const ungated::ProcessHandle& game) { return ungated::ReadBytes(game, address, length); });
}

bool GameSession::ProbeInto(Address address, std::span<std::uint8_t> buffer) const {
    // Short-circuits, so no handle is opened for a game that is not found.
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
    // Asked by process id from a snapshot, not through the handle; a found process_ is above 0, so
    // the cast keeps its value.
    return found() ? ExeNameOfProcess(static_cast<std::uint32_t>(process_)) : std::string();
}

std::optional<ModuleImage> GameSession::ProbeModule(std::string_view name) const {
    return found() ? FindModule(static_cast<std::uint32_t>(process_), name) : std::nullopt;
}

// Inside an operation a read that fails fails the operation: what an act
// would decide on a value it could not read is not what the player asked
// for, and the operation's end puts back what it wrote before. A read that
// succeeds joins the operation's read set.
template <typename T> std::optional<T> GameSession::ReadInOperation(Address address) const {
    // Reads held_ directly; callers reach this only after ReadableNow returned true. Example: a
    // float needs 4 bytes, and a read that returns 2 at a region's end fails the operation.
    const Bytes bytes = ungated::ReadBytes(held_, address, sizeof(T));
    if (bytes.size() != sizeof(T)) {
        operation_->GiveUp();
        return std::nullopt;
    }
    // The raw bytes are recorded, not the converted value, so TakeBack can compare them byte by
    // byte.
    operation_->Saw(address, bytes);
    T value;
    // memcpy rebuilds the value from bytes in host order, as LittleEndian below does for writes.
    std::memcpy(&value, bytes.data(), sizeof(T));
    return value;
}

// An operation reads only the game it began on: once the session has found
// another, the operation fails and reads nothing more.
bool GameSession::ReadableNow() const {
    // GiveUp is called on every such check, so the operation stays failed even if a later tick
    // reopens the session; with no operation this is just open().
    if (operation_ != nullptr && (!open() || !operation_->OnItsAttachment())) {
        operation_->GiveUp();
        return false;
    }
    return open();
}

std::int32_t GameSession::ReadInt32(Address address, std::int32_t fallback, bool useFallback) const {
    if (!ReadableNow())
        return useFallback ? fallback : -1;
    if (operation_ != nullptr)
        return ReadInOperation<std::int32_t>(address)
            .value_or(useFallback ? fallback : -1);
    return ungated::ReadInt32(held_, address, fallback, useFallback);
}

std::int32_t GameSession::ReadInt16(Address address, std::int32_t fallback, bool useFallback) const {
    // The fallback is narrowed to 16 bits: 70000 comes back as 4464.
    if (!ReadableNow())
        return useFallback ? static_cast<std::int16_t>(fallback) : -1;
    if (operation_ != nullptr) {
        const std::optional<std::int16_t> value =
            ReadInOperation<std::int16_t>(address);
        if (!value)
            return useFallback ? static_cast<std::int16_t>(fallback) : -1;
        // The 16-bit value is sign-extended into the int32 result, so bytes FF FF give -1.
        return *value;
    }
    return ungated::ReadInt16(held_, address, fallback, useFallback);
}

std::int32_t GameSession::ReadByte(Address address, std::int32_t fallback) const {
    if (!ReadableNow())
        return fallback;
    if (operation_ != nullptr) {
        const std::optional<std::uint8_t> value =
            ReadInOperation<std::uint8_t>(address);
        // The byte widens unsigned, giving 0 to 255.
        return value ? *value : fallback;
    }
    return ungated::ReadByte(held_, address, fallback);
}

float GameSession::ReadFloat(Address address, float fallback, bool useFallback) const {
    if (!ReadableNow())
        return useFallback ? fallback : -1.0f;
    if (operation_ != nullptr)
        return ReadInOperation<float>(address)
            .value_or(useFallback ? fallback : -1.0f);
    return ungated::ReadFloat(held_, address, fallback, useFallback);
}

Bytes GameSession::ReadBytes(Address address, std::uint32_t length) const {
    if (!ReadableNow())
        return Bytes();
    Bytes bytes = ungated::ReadBytes(held_, address, length);
    if (operation_ != nullptr) {
        // An empty result always fails the operation; a short result fails it only when a length
        // was asked, so length 0 accepts whatever comes back.
        if (bytes.empty() || (length != 0 && bytes.size() != length))
            operation_->GiveUp();
        else
            operation_->Saw(address, bytes);
    }
    return bytes;
}

std::string GameSession::ReadRegionText(Address address) const {
    if (!ReadableNow())
        return std::string();
    std::string text = ungated::ReadRegionText(held_, address);
    if (operation_ != nullptr) {
        // Without its end: a text that ends at its region's end has none.
        operation_->Saw(address, Bytes(text.begin(), text.end()));
    }
    return text;
}

bool GameSession::OnRollBack(std::function<void()> undo) const {
    // With no operation the callback is not stored, and the caller must undo by itself.
    if (operation_ == nullptr)
        return false;
    operation_->OnRollBack(std::move(undo));
    return true;
}

Address GameSession::Allocate(std::uint32_t size) const {
    // Gated on writable(), so a game that passed as read-only gets 0 too. No journal entry is made
    // even inside an operation.
    return writable() ? ungated::AllocateMemory(held_, size) : 0;
}

namespace {

// Little-endian, as the game keeps its values.
template <typename T> Bytes LittleEndian(T value) {
    // The value's in-memory bytes: 0x12345678 on a little-endian host gives 78 56 34 12.
    Bytes bytes(sizeof(T));
    std::memcpy(bytes.data(), &value, sizeof(T));
    return bytes;
}

} // namespace

bool GameSession::WriteInt32(Address address, std::int32_t value) const {
    // Inside an operation the writable check moves into Operation::Write, which also checks the
    // attachment and keeps the old bytes.
    if (operation_ != nullptr)
        return WriteJournaled(address, LittleEndian(value));
    return writable() && ungated::WriteInt32(held_, address, value);
}

bool GameSession::WriteInt16(Address address, std::int32_t value) const {
    if (operation_ != nullptr)
        return WriteJournaled(address, LittleEndian(static_cast<std::int16_t>(value)));
    return writable() && ungated::WriteInt16(held_, address, value);
}

bool GameSession::WriteByte(Address address, std::int32_t value) const {
    if (operation_ != nullptr)
        return WriteJournaled(address, LittleEndian(static_cast<std::uint8_t>(value)));
    return writable() && ungated::WriteByte(held_, address, value);
}

bool GameSession::WriteFloat(Address address, float value) const {
    if (operation_ != nullptr)
        return WriteJournaled(address, LittleEndian(value));
    return writable() && ungated::WriteFloat(held_, address, value);
}

bool GameSession::WriteBytes(Address address, const Bytes& bytes, std::uint32_t length) const {
    if (operation_ != nullptr) {
        if (length > bytes.size()) // refused unjournaled as well: nothing is written
            return false;
        // Length 0 means the whole vector; length 3 of 5 bytes journals the first three.
        return WriteJournaled(address, length == 0 ? bytes : Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length)));
    }
    return writable() && ungated::WriteBytes(held_, address, bytes, length);
}

bool GameSession::WriteText(Address address, const std::string& text) const {
    if (operation_ != nullptr) {
        Bytes bytes(text.begin(), text.end());
        // A terminating zero is appended, so "abc" journals 4 bytes.
        bytes.push_back(0);
        return WriteJournaled(address, bytes);
    }
    return writable() && ungated::WriteText(held_, address, text);
}

bool GameSession::WriteJournaled(Address address, const Bytes& bytes) const {
    return operation_->Write(address, bytes);
}

} // namespace kelvane
