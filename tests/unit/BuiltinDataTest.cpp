#include "data/Builtin.h"
#include "launcher/TableText.h"
#include "trainers/RecordTable.h"
#include "trainers/swd4/Swd4Tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvane {
namespace {

using namespace std::string_view_literals; // failures then print both sides as text

// The literals below stand for GBK bytes, as the built-in texts do after the
// build converted them; without the project's execution charset they would be
// UTF-8 and a correct conversion would look wrong.
static_assert(std::string_view("国") == "\xB9\xFA",
              "tests must be compiled with a GBK-compatible execution charset");

// Splits a text whose every line ends with '\n'; a last line without one is
// kept, so that a missing final newline shows up as a wrong last line.
std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        lines.push_back(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    return lines;
}

std::uint32_t Le(std::string_view bytes, std::size_t at, std::size_t width) {
    std::uint32_t value = 0;
    for (std::size_t i = width; i-- > 0;) {
        value = (value << 8) | static_cast<unsigned char>(bytes.at(at + i));
    }
    return value;
}

std::string Code(std::size_t code) {
    std::string digits = std::to_string(code);
    return std::string(3 - digits.size(), '0') + digits;
}

TEST(BuiltinData, ItemListHasOneGbkLinePerCodeWithTheKnownNames) {
    const std::string_view items = data::swd1::items();
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items.back(), '\n');
    EXPECT_EQ(items.find('\r'), std::string_view::npos);

    const std::vector<std::string_view> lines = Lines(items);
    ASSERT_EQ(lines.size(), 129u);
    EXPECT_EQ(lines.front(), "000     嘉果"sv);
    ASSERT_EQ(lines.front().size(), 12u) << "its name must be 4 GBK bytes, not 6 UTF-8 bytes";

    // The trainers take a line's position as its code and cut the name after
    // the blanks, so every line must hold its own code and exactly five blanks.
    for (std::size_t code = 0; code < lines.size(); ++code) {
        const std::string_view line = lines[code];
        EXPECT_EQ(line.substr(0, 8), Code(code) + "     ") << "line " << code;
        EXPECT_GT(line.size(), 8u) << "line " << code << " has no name";
        if (line.size() > 8) {
            EXPECT_NE(line[8], ' ') << "line " << code;
        }
    }

    for (std::size_t k = 1; k <= 12; ++k) {
        EXPECT_EQ(lines[17 + k], Code(17 + k) + "     无名物品" + std::to_string(k));
    }
    EXPECT_EQ(lines[30], "030     桃木剑"sv);
    EXPECT_EQ(lines[38], "038     轩辕剑"sv);
    EXPECT_EQ(lines[122], "122     步云靴"sv);
    EXPECT_EQ(lines[123], "123     没有物品"sv);
    EXPECT_EQ(lines[128], "128     点水靴"sv);
    EXPECT_EQ(lines[1], "001     未知物品001"sv);
}

std::string FourDigits(std::size_t code) {
    std::string digits = std::to_string(code);
    return std::string(4 - digits.size(), '0') + digits;
}

// The SWD3 trainer takes a name by its line's position, so each line must
// hold its own code, four digits and exactly four blanks.
void ExpectCodeList(std::string_view text, std::size_t lines, std::size_t firstCode, const char* unknown) {
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n');
    EXPECT_EQ(text.find('\r'), std::string_view::npos);
    const std::vector<std::string_view> rows = Lines(text);
    ASSERT_EQ(rows.size(), lines);
    for (std::size_t row = 0; row < rows.size(); ++row) {
        const std::string code = FourDigits(firstCode + row);
        EXPECT_EQ(rows[row].substr(0, 8), code + "    ") << "line " << row + 1;
        ASSERT_GT(rows[row].size(), 8u) << "line " << row + 1;
        EXPECT_NE(rows[row][8], ' ') << "line " << row + 1;
        const std::string_view name = rows[row].substr(8);
        EXPECT_LE(name.size(), 30u) << "line " << row + 1;
        if (name.substr(0, 8) == std::string_view(unknown)) {
            EXPECT_EQ(name.substr(8), code) << "an unknown name carries its code";
        }
    }
}

TEST(BuiltinData, Swd3CodeListsHaveOneLinePerCodeWithTheKnownNames) {
    ExpectCodeList(data::swd3::items(), 1130, 1, "未知物品");
    ExpectCodeList(data::swd3::skills(), 220, 1501, "未知技能");
    const std::vector<std::string_view> items = Lines(data::swd3::items());
    EXPECT_EQ(items[0], "0001    赛特"sv);
    EXPECT_EQ(items[100], "0101    黏怪"sv);
    EXPECT_EQ(items[662], "0663    地脉血泉"sv);
    EXPECT_EQ(items[1129], "1130    流云幻光符"sv);
    EXPECT_EQ(items[1], "0002    未知物品0002"sv);
    const std::vector<std::string_view> skills = Lines(data::swd3::skills());
    EXPECT_EQ(skills[0], "1501    烈火术"sv);
    EXPECT_EQ(skills[219], "1720    封术禁言"sv);
}

// Every record line is either the 17 numbers or the one "?" of a record
// whose numbers are not known: a line that is neither would silently count
// as unknown.
TEST(BuiltinData, Swd3RecordTablesCarryTheQuotedRowsAndMarkUnknownNumbers) {
    const std::vector<std::string_view> items = Lines(data::swd3::item_records());
    const std::vector<std::string_view> skills = Lines(data::swd3::skill_records());
    EXPECT_EQ(items[0], "1|赛特|32|0|0|0|0|0|0|0|0|0|0|0|1507328|0|0|0|0|"sv);
    EXPECT_EQ(skills[0], "1501|烈火术|16|0|0|0|0|0|-1073676288|720896|32778|0|0|0|1841009|5|0|0|0|"sv);
    for (const auto& table : {items, skills}) {
        for (std::string_view line : table) {
            const auto bars = std::count(line.begin(), line.end(), '|');
            const bool unknown = line.size() >= 3 && line.substr(line.size() - 3) == "|?|"sv;
            EXPECT_TRUE(bars == 19 || (bars == 3 && unknown)) << line;
        }
    }
}

// How the trainers read a table's lines.
enum class Shape {
    DosCodeList,  // three-digit code, five blanks, name
    DosSpellList, // the same, each name starting with its owner in full-width brackets
    Swd3CodeList, // four-digit code, four blanks, name of at most 30 bytes
    RecordTable,  // "code|name|" and 17 numbers each followed by "|", or "code|name|?|"
};

struct CodeSpan {
    int first;
    int count;
};

struct TableFacts {
    const char* file; // under data/
    std::string_view (*text)();
    Shape shape;
    std::vector<CodeSpan> codes; // the codes a line may hold, in line order
    bool everyCode;              // one line for each of them
    std::size_t minLines;        // the game's own count, where every code it uses is listed
    std::vector<std::string_view> quoted;
};

std::vector<int> Expand(const std::vector<CodeSpan>& spans) {
    std::vector<int> codes;
    for (const CodeSpan& span : spans) {
        for (int code = span.first; code < span.first + span.count; ++code)
            codes.push_back(code);
    }
    return codes;
}

std::string Padded(int code, std::size_t digits) {
    std::string text = std::to_string(code);
    return std::string(digits > text.size() ? digits - text.size() : 0, '0') + text;
}

// Each line rebuilt from what the program's own reader took from it: a line
// that differs in any byte is one the reader misunderstands.
std::vector<std::string> Reread(std::string_view text, Shape shape) {
    std::vector<std::string> lines;
    if (shape == Shape::RecordTable) {
        for (const Swd3Record& record : ParseRecordTable<kSwd3RecordValues>(text))
            lines.push_back(FormatRecordLine(record));
        return lines;
    }
    const std::size_t digits = shape == Shape::Swd3CodeList ? 4 : 3;
    for (const CodeEntry& entry : ParseCodeList(text))
        lines.push_back(Padded(entry.code, digits) + std::string(8 - digits, ' ') + entry.name);
    return lines;
}

const TableFacts kTables[] = {
    {"swd2/items.txt",
     data::swd2::items,
     Shape::DosCodeList,
     {{0, 522}},
     false,
     472,
     {"000     没有"sv, "051     招魂旗"sv, "521     壶中龙"sv}},
    {"swd2/spells.txt",
     data::swd2::spells,
     Shape::DosSpellList,
     {{0, 151}},
     true,
     151,
     {"000     （全  部）无技能"sv, "009     （何  然）调气神通"sv, "150     （敌  方）布云补天术"sv}},
    {"swd2w/items.txt",
     data::swd2w::items,
     Shape::DosCodeList,
     {{0, 586}},
     false,
     543,
     {"000     没有"sv, "001     银块"sv, "585     傀儡仙女"sv}},
    {"swd2w/spells.txt",
     data::swd2w::spells,
     Shape::DosSpellList,
     {{0, 127}},
     true,
     127,
     {"000     （全  部）没有"sv, "001     （辅子彻）乘龙念法"sv, "126     （敌  人）ＢＢ弹"sv}},
    {"swd3w/items.txt",
     data::swd3w::items,
     Shape::Swd3CodeList,
     {{1, 500}, {3001, 398}},
     true,
     898,
     {"0001    陈靖仇"sv, "3398    五彩石项链"sv}},
    {"swd3w/item-records.txt",
     data::swd3w::item_records,
     Shape::RecordTable,
     {{1, 500}, {3001, 398}},
     false,
     0,
     {"1|陈靖仇|0|0|0|0|0|0|0|0|0|0|0|0|0|983040|0|0|0|"sv,
      "3398|五彩石项链|1536|655367|0|4|0|0|1610612736|0|0|0|0|0|0|1379654|45|0|0|"sv}},
    {"swd3w/skills.txt",
     data::swd3w::skills,
     Shape::Swd3CodeList,
     {{6001, 172}},
     true,
     172,
     {"6001    【金象之术】"sv, "6172    无空幽石"sv}},
    {"swd3w/skill-records.txt",
     data::swd3w::skill_records,
     Shape::RecordTable,
     {{6001, 172}},
     true,
     172,
     {"6001|【金象之术】|128|0|0|0|0|0|0|0|0|0|0|0|0|1114112|0|0|0|"sv,
      "6172|无空幽石|16|0|0|0|0|0|65536|24969216|0|0|0|0|0|1120259|0|0|0|"sv}},
};

TEST(BuiltinData, Swd2Swd2wAndSwd3wTablesParseLineByLineAndCarryTheQuotedRows) {
    for (const TableFacts& table : kTables) {
        SCOPED_TRACE(table.file);
        const std::string_view text = table.text();
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(text.back(), '\n');
        EXPECT_EQ(text.find('\r'), std::string_view::npos);
        const std::vector<std::string_view> lines = Lines(text);
        const std::vector<std::string> reread = Reread(text, table.shape);
        ASSERT_EQ(reread.size(), lines.size()) << "a blank line, which the reader skips";

        std::vector<int> codes;
        for (std::size_t row = 0; row < lines.size(); ++row) {
            const std::string_view line = lines[row];
            EXPECT_EQ(line, reread[row]) << "line " << row + 1;
            const std::string_view code = line.substr(0, line.find_first_of(" |"));
            const std::string_view name =
                table.shape == Shape::RecordTable
                    ? line.substr(code.size() + 1, line.find('|', code.size() + 1) - code.size() - 1)
                    : line.substr(std::min<std::size_t>(8, line.size()));
            EXPECT_FALSE(name.empty()) << "line " << row + 1;
            if (name.find("未知"sv) != std::string_view::npos) {
                EXPECT_EQ(name.substr(name.size() - std::min(name.size(), code.size())), code)
                    << "an unknown name carries its code, line " << row + 1;
            }
            if (table.shape == Shape::DosSpellList) {
                EXPECT_EQ(name.substr(0, 2), "（"sv) << "line " << row + 1;
                EXPECT_NE(name.find("）"sv), std::string_view::npos) << "line " << row + 1;
            }
            if (table.shape == Shape::Swd3CodeList) {
                EXPECT_LE(name.size(), 30u) << "line " << row + 1;
            }
            codes.push_back(std::atoi(std::string(code).c_str()));
        }

        const std::vector<int> allowed = Expand(table.codes);
        EXPECT_TRUE(std::adjacent_find(codes.begin(), codes.end(), std::greater_equal<>()) == codes.end())
            << "codes must rise line by line";
        EXPECT_TRUE(std::includes(allowed.begin(), allowed.end(), codes.begin(), codes.end()))
            << "a code outside the game's range";
        if (table.everyCode) {
            EXPECT_EQ(codes, allowed);
        }
        EXPECT_GE(lines.size(), table.minLines);

        for (std::string_view row : table.quoted)
            EXPECT_TRUE(std::find(lines.begin(), lines.end(), row) != lines.end()) << "missing: " << row;
    }
}

// Checks the canonical 44-byte header of a mono PCM wave and returns its samples.
std::string_view ExpectMonoPcmWave(std::string_view wave, std::size_t size, std::uint32_t rate,
                                   std::uint32_t bits) {
    EXPECT_EQ(wave.size(), size);
    if (wave.size() < 44) {
        ADD_FAILURE() << "shorter than a wave header";
        return {};
    }
    const std::uint32_t blockAlign = bits / 8;
    EXPECT_EQ(wave.substr(0, 4), "RIFF"sv);
    EXPECT_EQ(Le(wave, 4, 4), wave.size() - 8);
    EXPECT_EQ(wave.substr(8, 4), "WAVE"sv);
    EXPECT_EQ(wave.substr(12, 4), "fmt "sv);
    EXPECT_EQ(Le(wave, 16, 4), 16u);
    EXPECT_EQ(Le(wave, 20, 2), 1u) << "PCM";
    EXPECT_EQ(Le(wave, 22, 2), 1u) << "mono";
    EXPECT_EQ(Le(wave, 24, 4), rate);
    EXPECT_EQ(Le(wave, 28, 4), rate * blockAlign);
    EXPECT_EQ(Le(wave, 32, 2), blockAlign);
    EXPECT_EQ(Le(wave, 34, 2), bits);
    EXPECT_EQ(wave.substr(36, 4), "data"sv);
    EXPECT_EQ(Le(wave, 40, 4), wave.size() - 44);
    return wave.substr(44);
}

TEST(BuiltinData, PromptSoundsAreCanonicalWavesThatStartAndEndInSilence) {
    // 16-bit signed samples: silence is 0.
    const std::string_view on = ExpectMonoPcmWave(data::sounds::on(), 9058, 22050, 16);
    ASSERT_EQ(on.size(), 9014u);
    EXPECT_EQ(Le(on, 0, 2), 0u);
    EXPECT_EQ(Le(on, on.size() - 2, 2), 0u);
    std::uint32_t onPeak = 0;
    for (std::size_t i = 0; i < on.size(); i += 2) {
        const auto sample = static_cast<std::int16_t>(Le(on, i, 2));
        onPeak = std::max(onPeak, static_cast<std::uint32_t>(sample < 0 ? -sample : sample));
    }
    EXPECT_GT(onPeak, 32767u / 5) << "the ON sound is nearly silent";

    // 8-bit unsigned samples: silence is 128.
    const std::string_view off = ExpectMonoPcmWave(data::sounds::off(), 2378, 11025, 8);
    ASSERT_EQ(off.size(), 2334u);
    EXPECT_EQ(static_cast<unsigned char>(off.front()), 128);
    EXPECT_EQ(static_cast<unsigned char>(off.back()), 128);
    int offPeak = 0;
    for (const char byte : off) {
        const int sample = static_cast<unsigned char>(byte) - 128;
        offPeak = std::max(offPeak, sample < 0 ? -sample : sample);
    }
    EXPECT_GT(offPeak, 127 / 5) << "the OFF sound is nearly silent";
}

// "code|name|" and 54 zeros, each followed by "|": the record whose values
// are all known to be 0.
std::string AllZero(std::string_view codeAndName) {
    std::string line(codeAndName);
    for (std::size_t i = 0; i < kSwd4RecordValues; ++i)
        line += "0|";
    return line;
}

struct Swd4TableFacts {
    const char* file; // under data/
    std::string_view (*text)();
    int firstCode; // the game's own range of codes
    int lastCode;
    std::vector<std::string> quoted;
};

const Swd4TableFacts kSwd4Tables[] = {
    {"swd4/items.txt", data::swd4::items, 3001, 9929, {"3001|草药|?|", "9928|机关屋|?|", "9929|紫云塔|?|"}},
    {"swd4/magic.txt",
     data::swd4::magic,
     5001,
     5992,
     {"5001|水镜|?|", "5002|姬良|?|", "5003|疾鹏|?|", "5991|Test_Magic_单人|?|", "5992|Test_Magic_全体|?|"}},
    {"swd4/living.txt",
     data::swd4::living,
     0,
     1165,
     {AllZero("0|没有|"), "1|水镜|?|", "2|姬良|?|", "3|屈娴1|?|", "1165|踏弩|?|"}},
    {"swd4w/items.txt",
     data::swd4w::items,
     3001,
     9526,
     {"3001|草药|?|", "9525|仙术道场2级|?|", "9526|转生台|?|"}},
    {"swd4w/magic.txt",
     data::swd4w::magic,
     6001,
     7516,
     {"6001|狐噬|?|", "6002|旋空|?|", "7515|雪猛暴怒|?|", "7516|神兽召唤|?|"}},
    {"swd4w/living.txt",
     data::swd4w::living,
     0,
     2635,
     {AllZero("0|没有|"), "1|车芸|?|", "2|嬴诗|?|", "3|桓远之|?|"}},
};

// Each line written back from what the reader took from it must be the line
// itself: a line that is neither 54 numbers nor the one "?" of unknown values
// would otherwise pass as a record of unknown values.
TEST(BuiltinData, Swd4EngineRecordTablesParseLineByLineAndCarryTheQuotedRows) {
    for (const Swd4TableFacts& table : kSwd4Tables) {
        SCOPED_TRACE(table.file);
        const std::string_view text = table.text();
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(text.back(), '\n');
        EXPECT_EQ(text.find('\r'), std::string_view::npos);
        const std::vector<std::string_view> lines = Lines(text);
        const std::vector<Swd4Record> records = ParseRecordTable<kSwd4RecordValues>(text);
        ASSERT_EQ(records.size(), lines.size()) << "a blank line, which the reader skips";

        for (std::size_t row = 0; row < lines.size(); ++row) {
            const Swd4Record& record = records[row];
            EXPECT_EQ(lines[row], FormatRecordLine(record)) << "line " << row + 1;
            EXPECT_FALSE(record.name.empty()) << "line " << row + 1;
            EXPECT_LE(record.name.size(), swd4::kNodeNameBytes) << "line " << row + 1;
            EXPECT_GE(record.code, table.firstCode) << "line " << row + 1;
            EXPECT_LE(record.code, table.lastCode) << "line " << row + 1;
            if (row > 0) {
                EXPECT_GT(record.code, records[row - 1].code) << "codes rise line by line, line " << row + 1;
            }
        }
        for (const std::string& row : table.quoted)
            EXPECT_TRUE(std::find(lines.begin(), lines.end(), row) != lines.end()) << "missing: " << row;
    }
}

// The help names every hotkey the trainer registers.
TEST(BuiltinData, Swd4EngineHelpTextsNameEveryHotkey) {
    struct Help {
        const char* file;
        std::string_view (*text)();
        std::vector<int> shiftKeys;
    };
    const Help helps[] = {
        {"swd4/help.txt", data::swd4::help, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {"swd4w/help.txt", data::swd4w::help, {1, 2, 3, 4, 5, 6, 7, 8, 9, 12}},
    };
    for (const Help& help : helps) {
        SCOPED_TRACE(help.file);
        const std::string_view text = help.text();
        for (int key : help.shiftKeys)
            EXPECT_NE(text.find("Shift＋F" + std::to_string(key) + "　"), std::string_view::npos) << key;
        for (int key = 1; key <= 5; ++key)
            EXPECT_NE(text.find("Ctrl＋F" + std::to_string(key) + "　"), std::string_view::npos) << key;
        EXPECT_NE(text.find("V1.04C"), std::string_view::npos);
        EXPECT_NE(text.find("没有修改主角名字"), std::string_view::npos);
    }
}

} // namespace
} // namespace kelvane
