// Any bytes as a layouts file: it is read whole or refused, and what is read
// writes back as a text that reads as the same layouts.

#include "FuzzCheck.h"
#include "trainers/LayoutStore.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const auto layouts = kelvane::ParseLayouts(text, "SWD5"))
        kelvane::fuzz::Require(kelvane::ParseLayouts(kelvane::LayoutsText(*layouts, "SWD5"), "SWD5") ==
                                   layouts,
                               "a layouts file reads back as it was written");
    return 0;
}
