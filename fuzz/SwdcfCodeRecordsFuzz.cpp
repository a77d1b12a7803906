// Any bytes as the SWDCF trainer's table of codes and names.

#include "trainers/swdcf/CodeRecords.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto records = kelvane::swdcf::ParseCodeRecords(text);
    for (const auto& record : records)
        kelvane::swdcf::FindCode(records, record.code);
    kelvane::swdcf::WholeNumberField(text);
    return 0;
}
