#include "text/ChineseText.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace kelvane {
namespace {

// Literals below such as "轩辕剑" stand for GBK bytes; without the project's
// -fexec-charset=GBK they would be UTF-8 and every expectation would be wrong.
static_assert(std::string_view("国") == "\xB9\xFA",
              "tests must be compiled with a GBK-compatible execution charset");

constexpr ChineseConversion kGbkToBig5 = ChineseConversion::GbkToBig5;
constexpr ChineseConversion kBig5ToGbk = ChineseConversion::Big5ToGbk;
constexpr ChineseConversion kBig5ToSimplifiedGbk = ChineseConversion::Big5ToSimplifiedGbk;
constexpr ChineseConversion kAllKinds[] = {kGbkToBig5, kBig5ToGbk, kBig5ToSimplifiedGbk};

// Raw GBK and BIG5 bytes print as noise; failures compare hex instead.
std::string Hex(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    for (const char byte : bytes) {
        const auto value = static_cast<std::uint8_t>(byte);
        if (!text.empty()) {
            text += ' ';
        }
        text += kDigits[value >> 4];
        text += kDigits[value & 0x0F];
    }
    return text;
}

std::string Pair(std::uint8_t lead, std::uint8_t trail) {
    return {static_cast<char>(lead), static_cast<char>(trail)};
}

bool IsBig5Character(std::string_view bytes) {
    if (bytes.size() != 2) {
        return false;
    }
    const auto lead = static_cast<std::uint8_t>(bytes[0]);
    const auto trail = static_cast<std::uint8_t>(bytes[1]);
    return lead >= 0xA1 && lead <= 0xFE &&
           ((trail >= 0x40 && trail <= 0x7E) || (trail >= 0xA1 && trail <= 0xFE));
}

bool IsGbkCharacter(std::string_view bytes) {
    if (bytes.size() != 2) {
        return false;
    }
    const auto lead = static_cast<std::uint8_t>(bytes[0]);
    const auto trail = static_cast<std::uint8_t>(bytes[1]);
    return lead >= 0x81 && lead <= 0xFE &&
           ((trail >= 0x40 && trail <= 0x7E) || (trail >= 0x80 && trail <= 0xFE));
}

// Descriptions stay UTF-8 (u8 literals escape the GBK execution charset) so
// failure messages read correctly in a terminal.
std::string Utf8(std::u8string_view text) {
    return {reinterpret_cast<const char*>(text.data()), text.size()};
}

struct Case {
    std::u8string_view what;
    ChineseConversion kind;
    std::string input;
    std::string expected;
};

void ExpectConversions(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf8(c.what));
        EXPECT_EQ(Hex(ConvertChineseText(c.input, c.kind)), Hex(c.expected));
    }
}

TEST(ChineseTextTest, SimplifiedGbkBecomesTraditionalBig5) {
    ExpectConversions({
        {u8"国", kGbkToBig5, "\xB9\xFA", "\xB0\xEA"},
        {u8"國 already traditional in GBK", kGbkToBig5, "\x87\xF8", "\xB0\xEA"},
        {u8"参", kGbkToBig5, "\xB2\xCE", "\xB0\xD1"},
        {u8"full-width comma", kGbkToBig5, "\xA3\xAC", "\xA1\x41"},
        {u8"ideographic space", kGbkToBig5, "\xA1\xA1", "\xA1\x40"},
        {u8"轩辕剑", kGbkToBig5, "轩辕剑", "\xB0\x61\xC1\xD5\xBC\x43"},
        {u8"后 read as simplified, becomes 後", kGbkToBig5, "\xBA\xF3", "\xAB\xE1"},
        {u8"群: BIG5 lacks 羣, so 群 itself", kGbkToBig5, "\xC8\xBA", "\xB8\x73"},
        {u8"ASCII around characters", kGbkToBig5, "a国!", "a\xB0\xEA!"},
    });
}

TEST(ChineseTextTest, CharactersBig5CannotHoldBecomeIdeographicSpace) {
    ExpectConversions({
        {u8"丂", kGbkToBig5, "\x81\x40", "\xA1\x40"},
        {u8"镕, outside GB2312, keeps its form, which BIG5 lacks", kGbkToBig5, "\xE9\x46", "\xA1\x40"},
        {u8"铘: neither it nor 鋣 is in BIG5", kGbkToBig5, "\xEE\xF4", "\xA1\x40"},
        {u8"a code GBK leaves unassigned", kGbkToBig5, "\xAA\xA1", "\xA1\x40"},
        {u8"between ordinary characters", kGbkToBig5, "国\x81\x40参", "\xB0\xEA\xA1\x40\xB0\xD1"},
    });
}

TEST(ChineseTextTest, Big5KeepsItsFormsInGbk) {
    ExpectConversions({
        {u8"國", kBig5ToGbk, "\xB0\xEA", "\x87\xF8"},
        {u8"參", kBig5ToGbk, "\xB0\xD1", "\x85\xA2"},
        {u8"外, trail in the low range", kBig5ToGbk, "\xA5\x7E", "\xCD\xE2"},
        {u8"ideographic space", kBig5ToGbk, "\xA1\x40", "\xA1\xA1"},
        {u8"full-width comma", kBig5ToGbk, "\xA1\x41", "\xA3\xAC"},
        {u8"軒轅劍", kBig5ToGbk, "\xB0\x61\xC1\xD5\xBC\x43", "\xDC\x8E\xDE\x40\x84\xA6"},
    });
}

TEST(ChineseTextTest, Big5BecomesSimplifiedGbk) {
    ExpectConversions({
        {u8"國", kBig5ToSimplifiedGbk, "\xB0\xEA", "\xB9\xFA"},
        {u8"軒轅劍", kBig5ToSimplifiedGbk, "\xB0\x61\xC1\xD5\xBC\x43", "轩辕剑"},
        {u8"軒轅劍參 外傳", kBig5ToSimplifiedGbk, "\xB0\x61\xC1\xD5\xBC\x43\xB0\xD1 \xA5\x7E\xB6\xC7",
         "\xD0\xF9\xD4\xAF\xBD\xA3\xB2\xCE\x20\xCD\xE2\xB4\xAB"},
        // 鈇 simplifies to U+2B4E7, which GBK does not have.
        {u8"鈇 stays traditional", kBig5ToSimplifiedGbk, "\xB6\x79", "\xE2\x61"},
        {u8"punctuation has no simplified form", kBig5ToSimplifiedGbk, "\xA1\x41", "\xA3\xAC"},
    });
}

TEST(ChineseTextTest, UncoveredAndMalformedPairsPassThrough) {
    const std::vector<Case> unchanged = {
        {u8"GBK lead 80", kGbkToBig5, "\x80\x40", ""},
        {u8"GBK lead FF", kGbkToBig5, "\xFF\xA1", ""},
        {u8"GBK trail 7F", kGbkToBig5, "\x81\x7F", ""},
        {u8"GBK trail FF", kGbkToBig5, "\x81\xFF", ""},
        {u8"GBK trail below 40", kGbkToBig5, "\x81\x30", ""},
        {u8"BIG5 lead A0", kBig5ToGbk, "\xA0\x40", ""},
        {u8"BIG5 trail 80", kBig5ToGbk, "\xA1\x80", ""},
        {u8"BIG5 trail A0", kBig5ToGbk, "\xA1\xA0", ""},
        {u8"BIG5 trail 7F", kBig5ToGbk, "\xA4\x7F", ""},
        {u8"BIG5 trail below 40", kBig5ToGbk, "\xA4\x30", ""},
        {u8"BIG5 code CP950 leaves unassigned", kBig5ToGbk, "\xA3\xF0", ""},
        {u8"‧ exists in BIG5 but not in GBK", kBig5ToGbk, "\xA1\x45", ""},
        {u8"‧ exists in BIG5 but not in GBK", kBig5ToSimplifiedGbk, "\xA1\x45", ""},
        {u8"BIG5 lead FF", kBig5ToSimplifiedGbk, "\xFF\x40", ""},
        {u8"BIG5 trail below 40", kBig5ToSimplifiedGbk, "\xA4\x30", ""},
    };
    for (const Case& c : unchanged) {
        SCOPED_TRACE(Utf8(c.what));
        EXPECT_EQ(Hex(ConvertChineseText(c.input, c.kind)), Hex(c.input));
    }
}

TEST(ChineseTextTest, SecondByteOfAPairIsNeverReadAsACharacter) {
    ExpectConversions({
        // "/" after a lead byte is that lead's trail, so 国 is still found.
        {u8"ASCII trail", kGbkToBig5, "\x81/国", "\x81/\xB0\xEA"},
        // B9 B9 is 构; the FA after it is a lone lead byte, not half of 国.
        {u8"misaligned GBK", kGbkToBig5, "\xB9\xB9\xFA", "\xBA\x63\xFA"},
        {u8"high byte as trail in BIG5", kBig5ToGbk, "\xA0\xB0\xEA", "\xA0\xB0\xEA"},
    });
}

TEST(ChineseTextTest, SimplifyingReadsTheGbkLeftByTheFirstPass) {
    // 87 F8 is not BIG5, so the first pass keeps it; as GBK it is 國, and the
    // simplifying pass treats it like any other GBK character.
    EXPECT_EQ(Hex(ConvertChineseText("\x87\xF8", kBig5ToGbk)), Hex("\x87\xF8"));
    EXPECT_EQ(Hex(ConvertChineseText("\x87\xF8", kBig5ToSimplifiedGbk)), Hex("\xB9\xFA"));
}

TEST(ChineseTextTest, AsciiAndEmptyTextAreUnchanged) {
    for (const ChineseConversion kind : kAllKinds) {
        SCOPED_TRACE(static_cast<int>(kind));
        for (const std::string_view text : {"", "abc", "Lv 99, HP 9999/9999\r\n\t~\x7F"}) {
            EXPECT_EQ(ConvertChineseText(text, kind), text);
        }
    }
}

TEST(ChineseTextTest, LoneLeadByteAtTheEndIsKept) {
    ExpectConversions({
        {u8"alone", kGbkToBig5, "\xB0", "\xB0"},
        {u8"alone", kBig5ToGbk, "\xB0", "\xB0"},
        {u8"alone", kBig5ToSimplifiedGbk, "\xB0", "\xB0"},
        {u8"after ASCII", kGbkToBig5, "ab\xB0", "ab\xB0"},
        {u8"after ASCII", kBig5ToGbk, "ab\xB0", "ab\xB0"},
        {u8"after ASCII", kBig5ToSimplifiedGbk, "ab\xB0", "ab\xB0"},
        {u8"after a character", kGbkToBig5, "\xB9\xFA\xB0", "\xB0\xEA\xB0"},
        {u8"after a character", kBig5ToGbk, "\xB0\xEA\xB0", "\x87\xF8\xB0"},
        {u8"after a character", kBig5ToSimplifiedGbk, "\xB0\xEA\xB0", "\xB9\xFA\xB0"},
    });
}

TEST(ChineseTextTest, UnknownKindLeavesTextUnchanged) {
    EXPECT_EQ(Hex(ConvertChineseText("\xB9\xFA\xB0\xEA", static_cast<ChineseConversion>(3))),
              Hex("\xB9\xFA\xB0\xEA"));
}

TEST(ChineseTextTest, TraditionalCharactersSurviveARoundTripThroughGbk) {
    // 國 參 軒 轅 劍 外 傳 鎔 ，
    for (const std::string_view big5 : {"\xB0\xEA", "\xB0\xD1", "\xB0\x61", "\xC1\xD5", "\xBC\x43",
                                        "\xA5\x7E", "\xB6\xC7", "\xC2\xE8", "\xA1\x41"}) {
        SCOPED_TRACE(Hex(big5));
        const std::string gbk = ConvertChineseText(big5, kBig5ToGbk);
        EXPECT_NE(gbk, big5);
        EXPECT_EQ(Hex(ConvertChineseText(gbk, kGbkToBig5)), Hex(big5));
    }
}

TEST(ChineseTextTest, EveryGbkCharacterComesOutAsABig5Character) {
    for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
        for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
            if (trail == 0x7F) {
                continue;
            }
            const std::string gbk = Pair(static_cast<std::uint8_t>(lead), static_cast<std::uint8_t>(trail));
            const std::string big5 = ConvertChineseText(gbk, kGbkToBig5);
            EXPECT_TRUE(IsBig5Character(big5)) << Hex(gbk) << " -> " << Hex(big5);
        }
    }
}

TEST(ChineseTextTest, EveryBig5CharacterGbkHoldsFindsItsWayBack) {
    // Whatever came from BIG5 has a BIG5 form, so the way back never blanks it.
    // It need not return the same code: 后 in GBK is read as simplified.
    for (unsigned lead = 0xA1; lead <= 0xFE; ++lead) {
        for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
            if (trail > 0x7E && trail < 0xA1) {
                continue;
            }
            const std::string big5 = Pair(static_cast<std::uint8_t>(lead), static_cast<std::uint8_t>(trail));
            const std::string gbk = ConvertChineseText(big5, kBig5ToGbk);
            if (gbk == big5) {
                continue; // not covered, kept as it is
            }
            ASSERT_TRUE(IsGbkCharacter(gbk)) << Hex(big5) << " -> " << Hex(gbk);
            const std::string back = ConvertChineseText(gbk, kGbkToBig5);
            EXPECT_TRUE(IsBig5Character(back)) << Hex(big5) << " -> " << Hex(gbk) << " -> " << Hex(back);
            if (big5 != "\xA1\x40") {
                EXPECT_NE(back, "\xA1\x40") << Hex(big5) << " -> " << Hex(gbk);
            }
        }
    }
}

// Splits text the way the walk does: bytes below 0x80 and a trailing lone
// byte alone, everything else in pairs.
std::vector<std::string> Units(const std::string& text) {
    std::vector<std::string> units;
    for (std::size_t at = 0; at < text.size();) {
        const bool single = static_cast<std::uint8_t>(text[at]) < 0x80 || at + 1 == text.size();
        const std::size_t length = single ? 1 : 2;
        units.push_back(text.substr(at, length));
        at += length;
    }
    return units;
}

TEST(ChineseTextTest, ArbitraryBytesConvertCharacterByCharacter) {
    // Converting a whole text must equal converting its characters one by
    // one: same length, no state carried from one character to the next, and
    // (under the sanitizers) no read past the end.
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> length(0, 24);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> highByte(0x80, 0xFF);
    for (int round = 0; round < 3000; ++round) {
        std::string text(static_cast<std::size_t>(length(random)), '\0');
        for (char& c : text) {
            // Mostly high bytes, so most of the text is pairs.
            c = static_cast<char>(byte(random) < 64 ? byte(random) : highByte(random));
        }
        for (const ChineseConversion kind : kAllKinds) {
            std::string pieces;
            for (const std::string& unit : Units(text)) {
                pieces += ConvertChineseText(unit, kind);
            }
            const std::string whole = ConvertChineseText(text, kind);
            ASSERT_EQ(whole.size(), text.size()) << Hex(text);
            ASSERT_EQ(Hex(whole), Hex(pieces)) << "kind " << static_cast<int>(kind) << ": " << Hex(text);
        }
    }
}

} // namespace
} // namespace kelvane
