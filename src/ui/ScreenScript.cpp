#include "ui/ScreenScript.h"

#include "text/ChineseText.h"
#include "text/ChineseTextTables.h"

#include <cstddef>

namespace kelvane::ui {

namespace {

using text_tables::Code;

// The BIG5 code of a GBK character's traditional form; 0 where BIG5 has none.
Code TraditionalBig5(std::uint8_t lead, std::uint8_t trail) {
    return text_tables::kGbkToBig5[text_tables::GbkIndex(lead, trail)];
}

// The GBK code of a BIG5 character, keeping its form; 0 where GBK lacks it.
Code SameCharacterInGbk(Code big5) {
    const auto lead = static_cast<std::uint8_t>(big5 >> 8);
    const auto trail = static_cast<std::uint8_t>(big5 & 0xFF);
    return text_tables::kBig5ToGbk[text_tables::Big5Index(lead, trail)];
}

std::string CodeBytes(Code code) {
    return {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
}

Code CodeOf(std::string_view pair) {
    return text_tables::MakeCode(static_cast<std::uint8_t>(pair[0]), static_cast<std::uint8_t>(pair[1]));
}

// Walks the GBK characters of a text as the converter does, so that a pair
// it would step over whole is stepped over here too, and lets `convert`
// answer each character's code (0 keeps it).
template <typename Convert> std::string EachCharacter(std::string_view text, Convert convert) {
    std::string result(text);
    std::size_t at = 0;
    while (at + 1 < result.size()) {
        const auto lead = static_cast<std::uint8_t>(result[at]);
        if (lead < 0x80) {
            ++at;
            continue;
        }
        const auto trail = static_cast<std::uint8_t>(result[at + 1]);
        if (text_tables::IsGbkLead(lead) && text_tables::IsGbkTrail(trail)) {
            if (const Code code = convert(lead, trail); code != 0) {
                result[at] = static_cast<char>(code >> 8);
                result[at + 1] = static_cast<char>(code & 0xFF);
            }
        }
        at += 2;
    }
    return result;
}

Code TraditionalForm(std::uint8_t lead, std::uint8_t trail) {
    const Code big5 = TraditionalBig5(lead, trail);
    return big5 != 0 ? SameCharacterInGbk(big5) : Code{0};
}

// The simplified character is taken only where its own traditional form is
// the typed character's BIG5 text: 髮 simplifies to 发, whose traditional
// form is 發, so 髮 stays as typed rather than come back as another word.
Code SimplifiedForm(std::uint8_t lead, std::uint8_t trail) {
    const Code big5 = TraditionalBig5(lead, trail);
    if (big5 == 0 || SameCharacterInGbk(big5) == 0)
        return 0;
    const Code simplified =
        CodeOf(ConvertChineseText(CodeBytes(big5), ChineseConversion::Big5ToSimplifiedGbk));
    const auto simplifiedLead = static_cast<std::uint8_t>(simplified >> 8);
    const auto simplifiedTrail = static_cast<std::uint8_t>(simplified & 0xFF);
    return TraditionalBig5(simplifiedLead, simplifiedTrail) == big5 ? simplified : Code{0};
}

} // namespace

std::string ScreenText(std::string_view programText, Script script) {
    if (script == Script::Simplified)
        return std::string(programText);
    return EachCharacter(programText, TraditionalForm);
}

std::string ProgramText(std::string_view screenText, Script script) {
    if (script == Script::Simplified)
        return std::string(screenText);
    return EachCharacter(screenText, SimplifiedForm);
}

std::string SearchText(std::string_view gbk) {
    return EachCharacter(gbk, [](std::uint8_t lead, std::uint8_t trail) -> Code {
        const Code big5 = TraditionalBig5(lead, trail);
        if (big5 == 0)
            return 0;
        const std::string simplified =
            ConvertChineseText(CodeBytes(big5), ChineseConversion::Big5ToSimplifiedGbk);
        return simplified.size() == 2 ? CodeOf(simplified) : Code{0};
    });
}

Script ScriptForLanguage(std::uint16_t languageId) {
    constexpr std::uint16_t kChineseTaiwan = 0x0404;
    constexpr std::uint16_t kChineseHongKong = 0x0C04;
    constexpr std::uint16_t kChineseMacao = 0x1404;
    switch (languageId) {
    case kChineseTaiwan:
    case kChineseHongKong:
    case kChineseMacao:
        return Script::Traditional;
    default:
        return Script::Simplified;
    }
}

} // namespace kelvane::ui
