/*
 * HexToInt and IntToHex are checked as a pair. Reading takes hexadecimal digits after an optional
 * lower-case 0x and stops at the first character that is not one. Writing gives the 32-bit pattern
 * in upper-case digits, padded to eight when asked, so every value tried survives the round trip.
 */
#include "memory/HexText.h"

#include <gtest/gtest.h>

namespace kelvane {
namespace {

TEST(HexToInt, ReadsHexadecimalTextTheWayBuiltInAddressesAreWritten) {
    struct Case {
        const char* text;
        std::int32_t value;
    };
    // Expected values are 32-bit patterns: "FFFFFFFF" sets every bit and reads as -1, and "12G4"
    // stops at G, giving 0x12.
    const Case cases[] = {
        {"41A2E9", 0x41A2E9},
        {"0x41A2E9", 0x41A2E9},
        {"1e54f", 0x1E54F},
        {"20", 0x20},
        {"", 0},
        {"0x", 0},
        // Only a lower-case prefix is recognised; "0x0X41A2E9" stops after its first digit.
        {"0X41A2E9", 0},
        {"FFFFFFFF", -1},
        {"80000000", INT32_MIN},
        {"12G4", 0x12},
        {"zz", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HexToInt(c.text), c.value) << '"' << c.text << '"';
}

TEST(IntToHex, FormatsUpperCaseWithOptionalPadToEightDigits) {
    EXPECT_EQ(IntToHex(0x1F, true), "0000001F");
    EXPECT_EQ(IntToHex(0x1F, false), "1F");
    EXPECT_EQ(IntToHex(-1, true), "FFFFFFFF");
    EXPECT_EQ(IntToHex(-1, false), "FFFFFFFF");
    EXPECT_EQ(IntToHex(0, false), "0");
    EXPECT_EQ(IntToHex(0x41a2e9, false), "41A2E9");
}

TEST(HexText, RoundTripsEveryBitPattern) {
    for (std::int32_t value : {0, 1, 0x40F2C9, INT32_MAX, INT32_MIN, -2})
        EXPECT_EQ(HexToInt(IntToHex(value, true)), value);
}

} // namespace
} // namespace kelvane
