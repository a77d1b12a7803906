#include "memory/HexText.h"

#include <cstdio>

namespace kelvane {

namespace {

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

// Reads the text the way the shell's StrToIntEx(STIF_SUPPORT_HEX) reads it
// after a lower-case "0x" has been put in front: only that exact prefix is
// recognised, so "0X41" becomes "0x0X41" and stops after its first digit (0).
// Digits beyond 32 bits wrap, and eight digits above 7FFFFFFF give the
// negative value with the same bits, which callers use as an address.
std::int32_t HexToInt(std::string_view text) {
    if (text.substr(0, 2) == "0x")
        text.remove_prefix(2);
    std::uint32_t value = 0;
    for (char c : text) {
        int digit = HexDigitValue(c);
        if (digit < 0)
            break;
        value = (value << 4) | static_cast<std::uint32_t>(digit);
    }
    return static_cast<std::int32_t>(value);
}

std::string IntToHex(std::int32_t value, bool pad) {
    char digits[16];
    std::snprintf(digits, sizeof digits, pad ? "%08X" : "%X", static_cast<std::uint32_t>(value));
    return digits;
}

} // namespace kelvane
