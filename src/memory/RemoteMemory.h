#pragma once

// Typed reads and writes of another process's memory. Each call that names
// the process by its id opens it, performs exactly one transfer and closes it
// again, so no handle outlives a game that may exit at any moment. The same
// routines take a ProcessHandle instead, for a game verified once and then
// read many times: the handle reaches that process only, and once it has
// exited every transfer through the handle fails. Failures are values, never
// reports: reads yield their fallback (or -1, -1.0, 0, empty), writes false.
// ProcessId -1 (kOwnProcess) works on the program's own memory.
//
// Nothing checks that the id still names the game: trainers reach a game
// through its GameSession, which does, and these routines are `ungated` so
// that calling them is a choice written out where it is made.

#include "base/Types.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace kelvane::ungated {

// An open process, closed when the object goes. Empty (no process) when
// default-made or when the open failed: every transfer through it fails.
class ProcessHandle {
  public:
    ProcessHandle() = default;
    // What one call of the routines by id uses: the pseudo-handle for
    // kOwnProcess, otherwise full access.
    static ProcessHandle ForOneCall(ProcessId process);
    // The rights memory access needs (read, write, operation, query) and no
    // more, to keep while the game stays verified.
    static ProcessHandle ForMemory(ProcessId process);
    ~ProcessHandle();
    ProcessHandle(ProcessHandle&& other) noexcept;
    ProcessHandle& operator=(ProcessHandle&& other) noexcept;
    ProcessHandle(const ProcessHandle&) = delete;
    ProcessHandle& operator=(const ProcessHandle&) = delete;

    explicit operator bool() const { return handle_ != 0; }
    std::uintptr_t handle() const { return handle_; }

  private:
    explicit ProcessHandle(std::uintptr_t handle, bool owned) : handle_(handle), owned_(owned) {}
    void Close();

    std::uintptr_t handle_ = 0;
    bool owned_ = false; // the pseudo-handle needs no close
};

// The routines through a handle, with the same results as those by id below.
std::int32_t ReadInt32(const ProcessHandle& process, Address address, std::int32_t fallback = 0,
                       bool useFallback = false);
std::int32_t ReadInt16(const ProcessHandle& process, Address address, std::int32_t fallback = 0,
                       bool useFallback = false);
std::int32_t ReadByte(const ProcessHandle& process, Address address, std::int32_t fallback = 0);
float ReadFloat(const ProcessHandle& process, Address address, float fallback = 0.0f, bool useFallback = false);
Bytes ReadBytes(const ProcessHandle& process, Address address, std::uint32_t length);
bool ReadInto(const ProcessHandle& process, Address address, std::span<std::uint8_t> buffer);
std::string ReadRegionText(const ProcessHandle& process, Address address);
std::optional<MemoryRegion> QueryRegion(const ProcessHandle& process, Address address);
std::optional<std::uint64_t> ProcessStartTime(const ProcessHandle& process);
Address AllocateMemory(const ProcessHandle& process, std::uint32_t size);
bool WriteInt32(const ProcessHandle& process, Address address, std::int32_t value);
bool WriteInt16(const ProcessHandle& process, Address address, std::int32_t value);
bool WriteByte(const ProcessHandle& process, Address address, std::int32_t value);
bool WriteFloat(const ProcessHandle& process, Address address, float value);
bool WriteBytes(const ProcessHandle& process, Address address, const Bytes& bytes, std::uint32_t length = 0);
bool WriteText(const ProcessHandle& process, Address address, const std::string& text);

// On failure: fallback if useFallback, else -1.
std::int32_t ReadInt32(ProcessId process, Address address, std::int32_t fallback = 0,
                       bool useFallback = false);
// Signed 16-bit value; on failure the fallback taken as a signed 16-bit value
// if useFallback, else -1.
std::int32_t ReadInt16(ProcessId process, Address address, std::int32_t fallback = 0,
                       bool useFallback = false);
// Unsigned byte 0..255; on failure the fallback, unconditionally.
std::int32_t ReadByte(ProcessId process, Address address, std::int32_t fallback = 0);
// On failure: fallback if useFallback, else -1.0.
float ReadFloat(ProcessId process, Address address, float fallback = 0.0f, bool useFallback = false);
// Exactly `length` bytes; length 0 reads to the end of the memory region that
// holds the address. Empty on failure.
Bytes ReadBytes(ProcessId process, Address address, std::uint32_t length);
// Exactly the buffer's size into the buffer, for reads that reuse one
// buffer; false on failure, and then the buffer's bytes mean nothing.
bool ReadInto(ProcessId process, Address address, std::span<std::uint8_t> buffer);
// The rest of the address's region, cut at its first zero byte. Empty on failure.
std::string ReadRegionText(ProcessId process, Address address);
// The region that holds the address, as the system reports it; nullopt when
// the query fails.
std::optional<MemoryRegion> QueryRegion(ProcessId process, Address address);
// When the process started; nullopt when it cannot be asked.
std::optional<std::uint64_t> ProcessStartTime(ProcessId process);

// A 32-bit game reaches memory only below this address: its user address
// space ends at 2 GiB less the 64 KiB the system keeps there.
inline constexpr std::uint64_t kGameAddressLimit = 0x7FFF0000;

// Committed read-write memory of `size` bytes in the process, for the game to
// keep: the program never frees it. 0 on failure, and also when the block does not lie wholly below
// kGameAddressLimit, which the 64-bit build (and Wine) may hand out: such a
// block is given back at once.
Address AllocateMemory(ProcessId process, std::uint32_t size);

bool WriteInt32(ProcessId process, Address address, std::int32_t value);
// Writes the low-order 2 bytes.
bool WriteInt16(ProcessId process, Address address, std::int32_t value);
// Writes the low-order byte.
bool WriteByte(ProcessId process, Address address, std::int32_t value);
bool WriteFloat(ProcessId process, Address address, float value);
// Writes the first `length` bytes of `bytes`, or all of them when length is 0.
// A length beyond the byte string writes nothing and fails.
bool WriteBytes(ProcessId process, Address address, const Bytes& bytes, std::uint32_t length = 0);
// Writes the text's bytes and one terminating zero byte in one transfer.
bool WriteText(ProcessId process, Address address, const std::string& text);

} // namespace kelvane::ungated
