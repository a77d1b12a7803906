// Game texts of any bytes through every conversion, and kinds the program
// never passes: each result keeps the input's length, as patching in place
// needs.

#include "FuzzCheck.h"
#include "text/ChineseText.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using kelvane::ChineseConversion;
    if (size == 0)
        return 0;
    const auto kind = static_cast<ChineseConversion>(data[0] % 8);
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::string converted = kelvane::ConvertChineseText(text, kind);
    kelvane::fuzz::Require(converted.size() == text.size(), "a conversion keeps the length");
    const std::string back = kelvane::ConvertChineseText(converted, kind == ChineseConversion::GbkToBig5
                                                                        ? ChineseConversion::Big5ToGbk
                                                                        : ChineseConversion::GbkToBig5);
    kelvane::fuzz::Require(back.size() == text.size(), "a conversion back keeps the length");
    return 0;
}
