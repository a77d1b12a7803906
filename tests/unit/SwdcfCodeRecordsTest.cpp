// The SWDCF trainer's code table: kind, code and name a line.

#include "trainers/swdcf/CodeRecords.h"

#include <gtest/gtest.h>

namespace kelvane::swdcf {
namespace {

// Each line is kind|code|name|. A line whose kind or code is not a number, or that ends before its
// code, is dropped, and the lines kept stay in input order.
TEST(SwdcfCodeRecords, ReadsKindCodeAndNameAndSkipsLinesWithoutThem) {
    // Traced: the \r\n line keeps 草药, the blank line is skipped, the spaces round 5051 and 激将符 are
    // trimmed, x fails as a kind, 4| has no code, and 2|1001| is kept with an empty name.
    const std::vector<CodeRecord> records = ParseCodeRecords("1|6001|草药|\r\n"
                                                             "\n"
                                                             "3| 5051 | 激将符 |\n"
                                                             "x|5052|无类|\n"
                                                             "5|2|東西|\n"
                                                             "4|\n"
                                                             "2|1001|");
    const std::vector<CodeRecord> expected{
        {1, 6001, "草药"}, {3, 5051, "激将符"}, {5, 2, "東西"}, {2, 1001, ""}};
    EXPECT_EQ(records, expected);
}

// Code 2 is held under kinds 1 and 5. FindCode gives the first of them in table order, whatever
// its kind, and nullptr for a code that no line has.
TEST(SwdcfCodeRecords, FindsTheFirstRecordOfAnyKindWithTheCode) {
    const std::vector<CodeRecord> records = ParseCodeRecords("1|2|灵药|\n5|2|药品|\n3|5051|激将符|\n");
    ASSERT_NE(FindCode(records, 2), nullptr);
    EXPECT_EQ(FindCode(records, 2)->name, "灵药");
    EXPECT_EQ(FindCode(records, 5051)->kind, 3);
    EXPECT_EQ(FindCode(records, 5052), nullptr);
}

} // namespace
} // namespace kelvane::swdcf
