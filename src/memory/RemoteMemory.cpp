#include "memory/RemoteMemory.h"

#include "system/System.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <utility>

namespace kelvane::ungated {

namespace {

template <std::size_t N>
std::optional<std::array<std::uint8_t, N>> ReadFixed(const ProcessHandle& process, Address address) {
    std::array<std::uint8_t, N> buffer{};
    if (!sys::ReadMemory(process.handle(), address, buffer.data(), N))
        return std::nullopt;
    return buffer;
}

template <typename T> T Decode(const std::uint8_t* bytes) {
    T value;
    std::memcpy(&value, bytes, sizeof value); // the games and both targets are little-endian
    return value;
}

template <typename T> Bytes Encode(T value) {
    Bytes bytes(sizeof value);
    std::memcpy(bytes.data(), &value, sizeof value);
    return bytes;
}

// How many bytes lie from the address to the end of its region, or nothing
// when the region cannot be read from. Memory that is not committed cannot be
// read, so it is refused before its size (which in a free region can be
// gigabytes) is turned into a buffer.
std::optional<std::uint64_t> RestOfRegion(sys::Handle process, Address address) {
    std::optional<MemoryRegion> region = sys::QueryRegion(process, address);
    if (!region || !region->committed || region->base + region->size <= address)
        return std::nullopt;
    return region->base + region->size - address;
}

// Everything from the address to the end of its region, in one transfer.
Bytes ReadRestOfRegion(const ProcessHandle& process, Address address) {
    const std::optional<std::uint64_t> rest = RestOfRegion(process.handle(), address);
    if (!rest)
        return {};
    Bytes buffer(static_cast<std::size_t>(*rest));
    if (!sys::ReadMemory(process.handle(), address, buffer.data(), buffer.size()))
        return {};
    return buffer;
}

// Game texts are a few dozen bytes, while their regions (DOSBox's emulated
// memory, game heaps) are tens of megabytes.
constexpr std::uint64_t kFirstTextRead = 64;

} // namespace

ProcessHandle ProcessHandle::ForOneCall(ProcessId process) {
    if (process == kOwnProcess)
        return ProcessHandle(sys::CurrentProcess(), false);
    // A failed open is not checked here: the transfer on the null handle
    // fails and the caller's failure rule applies.
    return ProcessHandle(sys::OpenProcessFullAccess(static_cast<std::uint32_t>(process)), true);
}

ProcessHandle ProcessHandle::ForMemory(ProcessId process) {
    if (process == kOwnProcess)
        return ProcessHandle(sys::CurrentProcess(), false);
    return ProcessHandle(sys::OpenProcessForMemory(static_cast<std::uint32_t>(process)), true);
}

ProcessHandle::~ProcessHandle() {
    Close();
}

ProcessHandle::ProcessHandle(ProcessHandle&& other) noexcept
    : handle_(std::exchange(other.handle_, 0)), owned_(std::exchange(other.owned_, false)) {}

ProcessHandle& ProcessHandle::operator=(ProcessHandle&& other) noexcept {
    if (this != &other) {
        Close();
        handle_ = std::exchange(other.handle_, 0);
        owned_ = std::exchange(other.owned_, false);
    }
    return *this;
}

void ProcessHandle::Close() {
    if (owned_ && handle_ != 0)
        sys::CloseHandle(handle_);
    handle_ = 0;
    owned_ = false;
}

std::int32_t ReadInt32(const ProcessHandle& process, Address address, std::int32_t fallback,
                       bool useFallback) {
    auto bytes = ReadFixed<4>(process, address);
    if (!bytes)
        return useFallback ? fallback : -1;
    return Decode<std::int32_t>(bytes->data());
}

std::int32_t ReadInt16(const ProcessHandle& process, Address address, std::int32_t fallback,
                       bool useFallback) {
    auto bytes = ReadFixed<2>(process, address);
    if (!bytes)
        return useFallback ? static_cast<std::int16_t>(fallback) : -1;
    return Decode<std::int16_t>(bytes->data());
}

std::int32_t ReadByte(const ProcessHandle& process, Address address, std::int32_t fallback) {
    auto bytes = ReadFixed<1>(process, address);
    if (!bytes)
        return fallback;
    return (*bytes)[0];
}

float ReadFloat(const ProcessHandle& process, Address address, float fallback, bool useFallback) {
    auto bytes = ReadFixed<4>(process, address);
    if (!bytes)
        return useFallback ? fallback : -1.0f;
    return Decode<float>(bytes->data());
}

Bytes ReadBytes(const ProcessHandle& process, Address address, std::uint32_t length) {
    if (length == 0)
        return ReadRestOfRegion(process, address);
    Bytes buffer(length);
    if (!sys::ReadMemory(process.handle(), address, buffer.data(), buffer.size()))
        return {};
    return buffer;
}

bool ReadInto(const ProcessHandle& process, Address address, std::span<std::uint8_t> buffer) {
    return !buffer.empty() && sys::ReadMemory(process.handle(), address, buffer.data(), buffer.size());
}

// The text is the same as that of one read of the whole rest of the region,
// without copying that rest: reads start at the address and double in length
// up to the region's end until one holds a zero. Each read starts at the
// address, so the text returned comes from one transfer, as from the whole
// read, never pieced together from moments between which the game may have
// rewritten it; re-reading the start costs at most as much again as the last
// read.
//
// What lies after the zero is not read, so a tail that could not be read
// would not empty the text as it empties the whole read. A region is a run of
// pages of one state and one protection, so where the text's pages can be
// read the tail can too; only a page whose backing cannot be brought in, or a
// protection the game changes between the query and the read, would tell the
// two apart, and then the text that was read is the better answer.
std::string ReadRegionText(const ProcessHandle& process, Address address) {
    const std::optional<std::uint64_t> rest = RestOfRegion(process.handle(), address);
    if (!rest)
        return {};
    Bytes buffer;
    for (std::uint64_t length = std::min(kFirstTextRead, *rest);; length = std::min(2 * length, *rest)) {
        buffer.resize(static_cast<std::size_t>(length));
        if (!sys::ReadMemory(process.handle(), address, buffer.data(), buffer.size()))
            return {};
        const auto zero = std::find(buffer.begin(), buffer.end(), std::uint8_t{0});
        if (zero != buffer.end() || length == *rest)
            return std::string(buffer.begin(), zero);
    }
}

std::optional<MemoryRegion> QueryRegion(const ProcessHandle& process, Address address) {
    return sys::QueryRegion(process.handle(), address);
}

Address AllocateMemory(const ProcessHandle& process, std::uint32_t size) {
    const std::uint64_t block = sys::AllocateMemory(process.handle(), size);
    if (block == 0)
        return 0;
    if (block + size > kGameAddressLimit) {
        sys::FreeMemory(process.handle(), block);
        return 0;
    }
    return static_cast<Address>(block);
}

std::optional<std::uint64_t> ProcessStartTime(const ProcessHandle& process) {
    return sys::ProcessStartTime(process.handle());
}

bool WriteBytes(const ProcessHandle& process, Address address, const Bytes& bytes, std::uint32_t length) {
    std::size_t count = length == 0 ? bytes.size() : length;
    if (count > bytes.size())
        return false;
    return sys::WriteMemory(process.handle(), address, bytes.data(), count);
}

bool WriteInt32(const ProcessHandle& process, Address address, std::int32_t value) {
    return WriteBytes(process, address, Encode(value));
}

bool WriteInt16(const ProcessHandle& process, Address address, std::int32_t value) {
    return WriteBytes(process, address, Encode(static_cast<std::int16_t>(value)));
}

bool WriteByte(const ProcessHandle& process, Address address, std::int32_t value) {
    return WriteBytes(process, address, Encode(static_cast<std::uint8_t>(value)));
}

bool WriteFloat(const ProcessHandle& process, Address address, float value) {
    return WriteBytes(process, address, Encode(value));
}

bool WriteText(const ProcessHandle& process, Address address, const std::string& text) {
    Bytes bytes(text.begin(), text.end());
    bytes.push_back(0);
    return WriteBytes(process, address, bytes);
}

// By id: one handle for the one call.

std::int32_t ReadInt32(ProcessId process, Address address, std::int32_t fallback, bool useFallback) {
    return ReadInt32(ProcessHandle::ForOneCall(process), address, fallback, useFallback);
}

std::int32_t ReadInt16(ProcessId process, Address address, std::int32_t fallback, bool useFallback) {
    return ReadInt16(ProcessHandle::ForOneCall(process), address, fallback, useFallback);
}

std::int32_t ReadByte(ProcessId process, Address address, std::int32_t fallback) {
    return ReadByte(ProcessHandle::ForOneCall(process), address, fallback);
}

float ReadFloat(ProcessId process, Address address, float fallback, bool useFallback) {
    return ReadFloat(ProcessHandle::ForOneCall(process), address, fallback, useFallback);
}

Bytes ReadBytes(ProcessId process, Address address, std::uint32_t length) {
    return ReadBytes(ProcessHandle::ForOneCall(process), address, length);
}

bool ReadInto(ProcessId process, Address address, std::span<std::uint8_t> buffer) {
    return ReadInto(ProcessHandle::ForOneCall(process), address, buffer);
}

std::string ReadRegionText(ProcessId process, Address address) {
    return ReadRegionText(ProcessHandle::ForOneCall(process), address);
}

std::optional<MemoryRegion> QueryRegion(ProcessId process, Address address) {
    return QueryRegion(ProcessHandle::ForOneCall(process), address);
}

std::optional<std::uint64_t> ProcessStartTime(ProcessId process) {
    return ProcessStartTime(ProcessHandle::ForOneCall(process));
}

Address AllocateMemory(ProcessId process, std::uint32_t size) {
    return AllocateMemory(ProcessHandle::ForOneCall(process), size);
}

bool WriteInt32(ProcessId process, Address address, std::int32_t value) {
    return WriteInt32(ProcessHandle::ForOneCall(process), address, value);
}

bool WriteInt16(ProcessId process, Address address, std::int32_t value) {
    return WriteInt16(ProcessHandle::ForOneCall(process), address, value);
}

bool WriteByte(ProcessId process, Address address, std::int32_t value) {
    return WriteByte(ProcessHandle::ForOneCall(process), address, value);
}

bool WriteFloat(ProcessId process, Address address, float value) {
    return WriteFloat(ProcessHandle::ForOneCall(process), address, value);
}

bool WriteBytes(ProcessId process, Address address, const Bytes& bytes, std::uint32_t length) {
    return WriteBytes(ProcessHandle::ForOneCall(process), address, bytes, length);
}

bool WriteText(ProcessId process, Address address, const std::string& text) {
    return WriteText(ProcessHandle::ForOneCall(process), address, text);
}

} // namespace kelvane::ungated
