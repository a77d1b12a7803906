// CodeLists and number boxes: any bytes as a table or as what a player types.

#include "launcher/TableText.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto entries = kelvane::ParseCodeList(text);
    kelvane::CodeListNames(entries);
    kelvane::NumberFromText(text);
    kelvane::NumberFromText(kelvane::TrimBlanks(text));
    return 0;
}
