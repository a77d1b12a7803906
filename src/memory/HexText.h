#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kelvane {

// Addresses, offsets and code bytes travel through the program as hexadecimal
// text without prefix ("41A2E9", "1e54f").
std::int32_t HexToInt(std::string_view text);
std::string IntToHex(std::int32_t value, bool pad);

} // namespace kelvane
