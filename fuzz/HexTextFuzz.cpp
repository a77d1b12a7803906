// Any typed text as hexadecimal, and every value back to text and again.

#include "FuzzCheck.h"
#include "memory/HexText.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::int32_t value = kelvane::HexToInt(text);
    for (bool pad : {false, true}) {
        const std::string hex = kelvane::IntToHex(value, pad);
        kelvane::fuzz::Require(kelvane::HexToInt(hex) == value, "a value reads back from its hex text");
    }
    return 0;
}
