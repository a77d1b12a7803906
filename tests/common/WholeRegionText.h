#pragma once

// ReadRegionText in its plain form: one read of everything from the address to
// the end of its region, cut at the first zero byte. The program reads in
// growing pieces instead; the native test holds it to this form's results and
// the benchmark measures both.

#include "base/Types.h"
#include "system/System.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

namespace kelvane::testing {

inline std::string WholeRegionText(ProcessId process, Address address) {
    const sys::Handle handle = process == kOwnProcess
                                   ? sys::CurrentProcess()
                                   : sys::OpenProcessFullAccess(static_cast<std::uint32_t>(process));
    std::string text;
    const std::optional<MemoryRegion> region = sys::QueryRegion(handle, address);
    if (region && region->committed) {
        Bytes rest(static_cast<std::size_t>(region->base + region->size - address));
        if (sys::ReadMemory(handle, address, rest.data(), rest.size()))
            text.assign(rest.begin(), std::find(rest.begin(), rest.end(), std::uint8_t{0}));
    }
    if (handle != 0)
        sys::CloseHandle(handle);
    return text;
}

} // namespace kelvane::testing
