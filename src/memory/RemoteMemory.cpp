#include "memory/RemoteMemory.h"

#include "system/System.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

namespace kelvane::ungated {

namespace {

// The handle of one call: the pseudo-handle for the program's own process,
// otherwise a fresh full-access open that the destructor closes. A failed
// open is not checked here: the transfer on the null handle fails and the
// caller's failure rule applies.
class ProcessAccess {
  public:
    explicit ProcessAccess(ProcessId process)
        : handle_(process == kOwnProcess ? sys::CurrentProcess()
                                         : sys::OpenProcessFullAccess(static_cast<std::uint32_t>(process))) {}
    ~ProcessAccess() {
        if (handle_ != 0)
            sys::CloseHandle(handle_);
    }
    ProcessAccess(const ProcessAccess&) = delete;
    ProcessAccess& operator=(const ProcessAccess&) = delete;

    sys::Handle handle() const { return handle_; }

  private:
    sys::Handle handle_;
};

template <std::size_t N>
std::optional<std::array<std::uint8_t, N>> ReadFixed(ProcessId process, Address address) {
    std::array<std::uint8_t, N> buffer{};
    ProcessAccess access(process);
    if (!sys::ReadMemory(access.handle(), address, buffer.data(), N))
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
Bytes ReadRestOfRegion(ProcessId process, Address address) {
    ProcessAccess access(process);
    const std::optional<std::uint64_t> rest = RestOfRegion(access.handle(), address);
    if (!rest)
        return {};
    Bytes buffer(static_cast<std::size_t>(*rest));
    if (!sys::ReadMemory(access.handle(), address, buffer.data(), buffer.size()))
        return {};
    return buffer;
}

// Game texts are a few dozen bytes, while their regions (DOSBox's emulated
// memory, game heaps) are tens of megabytes.
constexpr std::uint64_t kFirstTextRead = 64;

} // namespace

std::int32_t ReadInt32(ProcessId process, Address address, std::int32_t fallback, bool useFallback) {
    auto bytes = ReadFixed<4>(process, address);
    if (!bytes)
        return useFallback ? fallback : -1;
    return Decode<std::int32_t>(bytes->data());
}

std::int32_t ReadInt16(ProcessId process, Address address, std::int32_t fallback, bool useFallback) {
    auto bytes = ReadFixed<2>(process, address);
    if (!bytes)
        return useFallback ? static_cast<std::int16_t>(fallback) : -1;
    return Decode<std::int16_t>(bytes->data());
}

std::int32_t ReadByte(ProcessId process, Address address, std::int32_t fallback) {
    auto bytes = ReadFixed<1>(process, address);
    if (!bytes)
        return fallback;
    return (*bytes)[0];
}

float ReadFloat(ProcessId process, Address address, float fallback, bool useFallback) {
    auto bytes = ReadFixed<4>(process, address);
    if (!bytes)
        return useFallback ? fallback : -1.0f;
    return Decode<float>(bytes->data());
}

Bytes ReadBytes(ProcessId process, Address address, std::uint32_t length) {
    if (length == 0)
        return ReadRestOfRegion(process, address);
    Bytes buffer(length);
    ProcessAccess access(process);
    if (!sys::ReadMemory(access.handle(), address, buffer.data(), buffer.size()))
        return {};
    return buffer;
}

bool ReadInto(ProcessId process, Address address, std::span<std::uint8_t> buffer) {
    ProcessAccess access(process);
    return !buffer.empty() && sys::ReadMemory(access.handle(), address, buffer.data(), buffer.size());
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
std::string ReadRegionText(ProcessId process, Address address) {
    ProcessAccess access(process);
    const std::optional<std::uint64_t> rest = RestOfRegion(access.handle(), address);
    if (!rest)
        return {};
    Bytes buffer;
    for (std::uint64_t length = std::min(kFirstTextRead, *rest);; length = std::min(2 * length, *rest)) {
        buffer.resize(static_cast<std::size_t>(length));
        if (!sys::ReadMemory(access.handle(), address, buffer.data(), buffer.size()))
            return {};
        const auto zero = std::find(buffer.begin(), buffer.end(), std::uint8_t{0});
        if (zero != buffer.end() || length == *rest)
            return std::string(buffer.begin(), zero);
    }
}

std::optional<MemoryRegion> QueryRegion(ProcessId process, Address address) {
    ProcessAccess access(process);
    return sys::QueryRegion(access.handle(), address);
}

Address AllocateMemory(ProcessId process, std::uint32_t size) {
    ProcessAccess access(process);
    const std::uint64_t block = sys::AllocateMemory(access.handle(), size);
    if (block == 0)
        return 0;
    if (block + size > kGameAddressLimit) {
        sys::FreeMemory(access.handle(), block);
        return 0;
    }
    return static_cast<Address>(block);
}

std::optional<std::uint64_t> ProcessStartTime(ProcessId process) {
    ProcessAccess access(process);
    return sys::ProcessStartTime(access.handle());
}

bool WriteBytes(ProcessId process, Address address, const Bytes& bytes, std::uint32_t length) {
    std::size_t count = length == 0 ? bytes.size() : length;
    if (count > bytes.size())
        return false;
    ProcessAccess access(process);
    return sys::WriteMemory(access.handle(), address, bytes.data(), count);
}

bool WriteInt32(ProcessId process, Address address, std::int32_t value) {
    return WriteBytes(process, address, Encode(value));
}

bool WriteInt16(ProcessId process, Address address, std::int32_t value) {
    return WriteBytes(process, address, Encode(static_cast<std::int16_t>(value)));
}

bool WriteByte(ProcessId process, Address address, std::int32_t value) {
    return WriteBytes(process, address, Encode(static_cast<std::uint8_t>(value)));
}

bool WriteFloat(ProcessId process, Address address, float value) {
    return WriteBytes(process, address, Encode(value));
}

bool WriteText(ProcessId process, Address address, const std::string& text) {
    Bytes bytes(text.begin(), text.end());
    bytes.push_back(0);
    return WriteBytes(process, address, bytes);
}

} // namespace kelvane::ungated
