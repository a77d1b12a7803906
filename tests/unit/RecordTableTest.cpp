// The RecordTable reader both engines' trainers use, and the table text the
// SWD4 trainer writes when it dumps a game list.

#include "trainers/RecordTable.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace kelvane {
namespace {

static_assert(std::string_view("東") == "\x96\x7C",
              "tests must be compiled with a GBK-compatible execution charset");

// "code|name|" and `count` numbers from `first` on, each followed by "|".
std::string Line(int code, const std::string& name, int count, int first = 1) {
    std::string line = std::to_string(code) + "|" + name + "|";
    for (int value = first; value < first + count; ++value)
        line += std::to_string(value) + "|";
    return line;
}

TEST(RecordTable, ReadsCodeNameAndSeventeenNumbersOrMarksThemUnknown) {
    const std::vector<Swd3Record> records = ParseRecordTable<kSwd3RecordValues>(
        "1|赛特|32|0|0|0|0|0|0|0|0|0|0|0|1507328|0|0|0|0|\n"
        "\n"
        "1501| 烈火术 |16|0|0|0|0|0|-1073676288|720896|32778|0|0|0|1841009|5|0|0|0|\r\n"
        "101|黏怪|?|\n"
        "7|十六个数|1|2|3|4|5|6|7|8|9|10|11|12|13|14|15|16|\n"
        "8|有字|1|2|3|4|5|6|7|8|9|10|11|12|13|14|15|16|x|\n"
        "9|十八个数|1|2|3|4|5|6|7|8|9|10|11|12|13|14|15|16|17|18|\n");
    ASSERT_EQ(records.size(), 6u);
    EXPECT_EQ(records[0].code, 1);
    EXPECT_EQ(records[0].name, "赛特");
    ASSERT_TRUE(records[0].values);
    EXPECT_EQ((*records[0].values)[0], 32);
    EXPECT_EQ((*records[0].values)[12], 1507328);
    EXPECT_EQ(records[1].name, "烈火术");
    ASSERT_TRUE(records[1].values);
    EXPECT_EQ((*records[1].values)[6], -1073676288);
    EXPECT_EQ((*records[1].values)[13], 5);
    for (std::size_t row = 2; row < records.size(); ++row)
        EXPECT_FALSE(records[row].values) << records[row].name;
    EXPECT_EQ(records[2].code, 101);
    EXPECT_EQ(records[2].name, "黏怪");
}

// Only exactly 54 whole numbers make a record whose values can be written:
// anything else, a SWD3-engine row among them, is a record of unknown values.
TEST(RecordTable, ASwd4EngineRecordHasExactlyFiftyFourNumbers) {
    struct Case {
        std::string line;
        bool known;
    };
    const Case cases[] = {
        {Line(3001, "草药", 54, 50), true},
        {"3001|草药|?|", false},
        {Line(3001, "草药", 53), false},
        {Line(3001, "草药", 55), false},
        {Line(3001, "草药", 17), false},
        {Line(3001, "草药", 53) + "x|", false},
        {Line(3001, "草药", 53) + "|", false},
        {Line(3001, "草药", 53) + "2147483648|", false},
        {"3001|草药|", false},
        {"3001", false},
    };
    for (const Case& c : cases) {
        const std::vector<Swd4Record> records = ParseRecordTable<kSwd4RecordValues>(c.line + "\n");
        ASSERT_EQ(records.size(), 1u) << c.line;
        EXPECT_EQ(records[0].code, 3001) << c.line;
        EXPECT_EQ(records[0].values.has_value(), c.known) << c.line;
    }

    const std::vector<Swd4Record> zeros =
        ParseRecordTable<kSwd4RecordValues>("0|没有|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|"
                                            "0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|"
                                            "0|0|0|0|0|0|0|\r\n"
                                            "1|水镜|?|");
    ASSERT_EQ(zeros.size(), 2u);
    EXPECT_EQ(zeros[0].name, "没有");
    ASSERT_TRUE(zeros[0].values);
    EXPECT_EQ(*zeros[0].values, RecordValues<kSwd4RecordValues>{});
    EXPECT_EQ(zeros[1].name, "水镜") << "a last line without a line end";
    EXPECT_FALSE(zeros[1].values);

    const std::vector<Swd4Record> counted =
        ParseRecordTable<kSwd4RecordValues>(Line(9929, "紫云塔", 54, -20));
    ASSERT_TRUE(counted[0].values);
    EXPECT_EQ(counted[0].values->front(), -20);
    EXPECT_EQ(counted[0].values->back(), 33) << "the values in their order";
}

// GBK characters whose second byte is 0x7C, the byte of "|", are common among
// traditional characters (東 96 7C, 億 83 7C) and come back from the game's
// BIG5 names; cutting them apart would lose the row's values.
TEST(RecordTable, ABarInsideATwoByteCharacterIsNoSeparator) {
    const std::vector<Swd4Record> records =
        ParseRecordTable<kSwd4RecordValues>(Line(4101, "東海億", 54) + "\n" + Line(4102, "亅", 54) + "\n");
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].name, "東海億");
    EXPECT_TRUE(records[0].values);
    EXPECT_EQ(records[1].name, "亅");
    EXPECT_TRUE(records[1].values);
    EXPECT_EQ(FittedName("東海", 3), "東") << "a name is cut on the same character boundaries";
}

TEST(RecordTable, FittedNamesNeverSplitATwoByteCharacter) {
    EXPECT_EQ(FittedName("赛特", 30), "赛特");
    EXPECT_EQ(FittedName("赛特", 3), "赛");
    EXPECT_EQ(FittedName("ab赛特", 4), "ab赛");
    EXPECT_EQ(FittedName("ab赛特", 5), "ab赛");
    EXPECT_EQ(FittedName(" 赛 ", 30), "赛");
    EXPECT_EQ(FittedName("\xB0", 30), "") << "a lone lead byte is no character";
}

TEST(RecordTable, TheFirstRecordOfACodeIsFound) {
    const std::vector<Swd4Record> records = ParseRecordTable<kSwd4RecordValues>("5001|水镜|?|\n"
                                                                                "5002|姬良|?|\n"
                                                                                "5002|重复|?|\n");
    ASSERT_NE(FindRecord(records, 5002), nullptr);
    EXPECT_EQ(FindRecord(records, 5002), &records[1]);
    EXPECT_EQ(FindRecord(records, 5003), nullptr);
}

// The dump writes what the trainer read from a game list; read back, each line
// is the record it came from.
TEST(RecordTable, ADumpReadsBackAsTheRecordsItWasMadeFrom) {
    RecordValues<kSwd4RecordValues> extremes{};
    extremes.front() = std::numeric_limits<std::int32_t>::min();
    extremes.back() = std::numeric_limits<std::int32_t>::max();
    RecordValues<kSwd4RecordValues> counted{};
    for (std::size_t i = 0; i < counted.size(); ++i)
        counted[i] = static_cast<std::int32_t>(i) + 1;
    const std::vector<Swd4Record> dumped = {
        {3001, "草药", counted},
        {4101, "東海", extremes},
        {5991, "Test_Magic_单人", RecordValues<kSwd4RecordValues>{}},
        {3002, "", counted},
        {9928, "机关屋", std::nullopt},
    };

    const std::string text = FormatRecordTable(dumped);
    EXPECT_EQ(ParseRecordTable<kSwd4RecordValues>(text), dumped);
    EXPECT_TRUE(text.starts_with(Line(3001, "草药", 54) + "\r\n")) << text;
    EXPECT_TRUE(text.ends_with("\r\n9928|机关屋|?|\r\n")) << text;

    const std::vector<Swd3Record> swd3 = {{1, "赛特", RecordValues<kSwd3RecordValues>{32}}};
    EXPECT_EQ(FormatRecordLine(swd3[0]), "1|赛特|32|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|");
    EXPECT_EQ(ParseRecordTable<kSwd3RecordValues>(FormatRecordTable(swd3)), swd3);
}

// A game name holding a "|" cannot come back whole; it must come back as a
// record the trainer refuses to build, never with shifted numbers.
TEST(RecordTable, ANameWithABarReadsBackAsUnknownValues) {
    const Swd4Record record{3001, "草|药", RecordValues<kSwd4RecordValues>{50}};
    const std::vector<Swd4Record> read = ParseRecordTable<kSwd4RecordValues>(FormatRecordLine(record));
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].code, 3001);
    EXPECT_FALSE(read[0].values);
}

} // namespace
} // namespace kelvane
