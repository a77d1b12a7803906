#pragma once

// The one way from a trainer to its game's memory. A process id is only a
// name, and the system gives it to another program as soon as the game
// exits; Kelvane runs as administrator, so a write by a stale id lands in
// whatever process holds it now. The session therefore keeps the id to
// itself and answers nothing (reads give their fallback, writes fail) unless
// the game's window, as the last attach tick found it, still exists and
// belongs to that process, and the release or base check of that tick
// passed. Trainer code gets no process id: the routines that take one live
// in the namespace `ungated`, which only this session and tests name.
//
// A game that passed its check is opened once, and read and written through
// that one handle until the attachment ends (its window gone, another process
// found, the check failed): a handle reaches the process it was opened on
// only, so a game that exits leaves it reading nothing, never the id's next
// owner.

#include "base/Types.h"
#include "memory/RemoteMemory.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kelvane {

// Which game a session found, to tell one game from another beyond the life
// of a trainer window: its process, and when that process started, so that a
// later program given the same id is another game. It can only be compared.
class GameIdentity {
  public:
    auto operator<=>(const GameIdentity&) const = default;

    // As a file of the player's profile keeps it, and back; nullopt for a
    // text that is not one.
    std::string Text() const;
    static std::optional<GameIdentity> FromText(std::string_view text);
    // Its process still runs, started when it did: the same game.
    bool StillRunning() const;

  private:
    friend class GameSession;
    ProcessId process_ = 0;
    std::uint64_t started_ = 0;
};

class Operation;
class OperationPause;

class GameSession {
  public:
    // An attach tick's finding: the game's window, or a value not above 0
    // when none was found. The process is taken from the window; access
    // stays closed until Verify passes for this finding.
    void Attach(WindowHandle window);
    // The outcome of the tick's release or base check, made with the probes.
    // A game whose data were found by their content and not yet agreed to by
    // the player passes as not writable: it is read, and every write through
    // the session fails, whoever asks (an act, a hotkey, a lock timer, a
    // cheat brought back).
    void Verify(bool passed, bool writable = true);

    // The window found last still exists and belongs to the process found
    // with it.
    bool found() const;
    // Found, and the check passed: the game may be read.
    bool open() const;
    // Open, and the check let it be written.
    bool writable() const { return open() && writable_; }
    // The foreground window belongs to the game's process.
    bool InFront() const;
    // Changes whenever a tick finds another game than the one found before
    // (another window or process, or a process of the same id that started
    // later): a restarted game, say. 0 before the first.
    std::uint32_t attachment() const { return attachment_; }
    // The game found on the last tick; nullopt while none is found.
    std::optional<GameIdentity> identity() const;

    // Reads for the check itself, answered while the game is found, before
    // the check has passed. Nothing can be written through them.
    std::int32_t ProbeInt32(Address address) const; // -1 on failure
    std::string ProbeText(Address address) const;   // empty on failure
    // Exactly `length` bytes; empty on failure and for length 0, so that a
    // probe never copies a whole region by mistake.
    Bytes ProbeBytes(Address address, std::uint32_t length) const;
    // Exactly the buffer's size into the buffer, for a search that reads a
    // large image piece by piece into one buffer; false on failure.
    bool ProbeInto(Address address, std::span<std::uint8_t> buffer) const;
    // The region that holds the address; nullopt on failure.
    std::optional<MemoryRegion> ProbeRegion(Address address) const;
    // The game's executable name, from a process snapshot; empty on failure.
    std::string ProbeExeName() const;
    // Where the game's first module of the name lies, letter case aside;
    // nullopt when there is none.
    std::optional<ModuleImage> ProbeModule(std::string_view name) const;

    // The typed routines of remote memory access, with their failure
    // values, answered only while the session is open.
    std::int32_t ReadInt32(Address address, std::int32_t fallback = 0, bool useFallback = false) const;
    std::int32_t ReadInt16(Address address, std::int32_t fallback = 0, bool useFallback = false) const;
    std::int32_t ReadByte(Address address, std::int32_t fallback = 0) const;
    float ReadFloat(Address address, float fallback = 0.0f, bool useFallback = false) const;
    Bytes ReadBytes(Address address, std::uint32_t length) const;
    std::string ReadRegionText(Address address) const;

    // Memory in the game for the game to keep (ungated::AllocateMemory): 0
    // unless the session is open, or when the block could not be had below
    // the 32-bit game's limit.
    Address Allocate(std::uint32_t size) const;

    bool WriteInt32(Address address, std::int32_t value) const;
    bool WriteInt16(Address address, std::int32_t value) const;
    bool WriteByte(Address address, std::int32_t value) const;
    bool WriteFloat(Address address, float value) const;
    bool WriteBytes(Address address, const Bytes& bytes, std::uint32_t length = 0) const;
    bool WriteText(Address address, const std::string& text) const;

    // An operation is open on the session (Operation.h): its writes are
    // journaled.
    bool InOperation() const { return operation_ != nullptr; }
    // What the open operation's act changed outside the game follows its
    // rollback (Operation::OnRollBack); false when no operation is open.
    bool OnRollBack(std::function<void()> undo) const;

  private:
    friend class Operation;
    friend class OperationPause;
    // Where every write goes while an operation is open.
    bool WriteJournaled(Address address, const Bytes& bytes) const;
    // Open, and an open operation still on the game it began on.
    bool ReadableNow() const;
    template <typename T> std::optional<T> ReadInOperation(Address address) const;

    mutable Operation* operation_ = nullptr; // owned by its scope
    void HoldProcess();
    // The held handle while there is one, else one opened for the call.
    template <typename Access> auto Probing(Access access) const;

    WindowHandle window_ = 0;
    ProcessId process_ = 0;
    bool verified_ = false;
    bool writable_ = true;
    std::uint64_t started_ = 0; // when process_ started; 0 when that cannot be asked
    WindowHandle attachedWindow_ = 0;
    ProcessId attachedProcess_ = 0;
    std::uint64_t attachedStarted_ = 0;
    std::uint32_t attachment_ = 0;
    ungated::ProcessHandle held_; // of process_, opened when the check passed
};

} // namespace kelvane
