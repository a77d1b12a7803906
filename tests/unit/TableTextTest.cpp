/*
 * Checks two readers from launcher/TableText.h against tables of inputs: NumberFromText, which
 * reads a leading signed number clamped to 32 bits, and ParseCodeList, which splits text into
 * lines of a code and a name.
 */
#include "launcher/TableText.h"

#include <gtest/gtest.h>

#include <climits>

namespace kelvane {
namespace {

TEST(NumberFromText, ReadsTheLeadingNumberAndSaturatesBeyond32Bits) {
    struct Case {
        const char* text;
        std::int32_t value;
    };
    // The ten-digit rows sit at the limits: 2147483648 is INT_MAX + 1 and clamps down, while
    // -2147483648 is INT_MIN itself.
    const Case cases[] = {
        {"999", 999},
        {"abc", 0},
        {"", 0},
        {"12abc", 12},
        {"-5", -5},
        {"+3", 3},
        {" 7 ", 7},
        {"-", 0},
        {"99999999999", INT_MAX},
        {"-99999999999", INT_MIN},
        {"2147483648", INT_MAX},
        {"-2147483648", INT_MIN},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NumberFromText(c.text), c.value) << '"' << c.text << '"';
}

TEST(ParseCodeList, TakesTheCodeFromSixCharactersAndTheTrimmedNameAfter) {
    // The empty line gives no entry, so four lines give three entries, and the \r and trailing
    // spaces are trimmed off the names.
    const auto entries = ParseCodeList("000     嘉果\r\n\n123     没有物品  \n7\n");
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].code, 0);
    EXPECT_EQ(entries[0].name, "嘉果");
    EXPECT_EQ(entries[1].code, 123);
    EXPECT_EQ(entries[1].name, "没有物品");
    EXPECT_EQ(entries[2].code, 7); // a line with a code and no name
    EXPECT_EQ(entries[2].name, "");
}

} // namespace
} // namespace kelvane
