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

// Everything from the address to the end of its region, in one transfer.
// Memory that is not committed cannot be read, so it is refused before its
// size (which in a free region can be gigabytes) is turned into a buffer.
Bytes ReadRestOfRegion(ProcessId process, Address address) {
    ProcessAccess access(process);
    std::optional<MemoryRegion> region = sys::QueryRegion(access.handle(), address);
    if (!region || !region->committed || region->base + region->size <= address)
        return {};
    Bytes buffer(static_cast<std::size_t>(region->base + region->size - address));
    if (!sys::ReadMemory(access.handle(), address, buffer.data(), buffer.size()))
        return {};
    return buffer;
}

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

std::string ReadRegionText(ProcessId process, Address address) {
    Bytes rest = ReadRestOfRegion(process, address);
    auto end = std::find(rest.begin(), rest.end(), std::uint8_t{0});
    return std::string(rest.begin(), end);
}

std::optional<MemoryRegion> QueryRegion(ProcessId process, Address address) {
    ProcessAccess access(process);
    return sys::QueryRegion(access.handle(), address);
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
