#include "text/ChineseText.h"

#include "text/ChineseTextTables.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace kelvane {

namespace {

using text_tables::Code;

// One walk over the text, rewriting in place. `lookup` sees only pairs whose
// bytes lie in the source encoding's ranges and answers 0 to leave a pair
// alone. Every other pair is stepped over whole, even when its second byte is
// below 0x80: the walk must stay in step with how the game reads the same bytes.
template <typename InRange, typename Lookup>
void RewritePairs(std::string& text, InRange inRange, Lookup lookup) {
    std::size_t at = 0;
    while (at < text.size()) {
        const auto lead = static_cast<std::uint8_t>(text[at]);
        if (lead < 0x80) {
            ++at;
            continue;
        }
        if (at + 1 == text.size()) {
            break; // a lead byte cut off at the end stays as it is
        }
        const auto trail = static_cast<std::uint8_t>(text[at + 1]);
        if (inRange(lead, trail)) {
            if (const Code code = lookup(lead, trail); code != 0) {
                text[at] = static_cast<char>(code >> 8);
                text[at + 1] = static_cast<char>(code & 0xFF);
            }
        }
        at += 2;
    }
}

// Blanking rather than keeping: GBK bytes left in a BIG5 text would read as
// some unrelated traditional character.
constexpr Code kBig5IdeographicSpace = 0xA140;

void GbkToBig5(std::string& text) {
    RewritePairs(
        text,
        [](std::uint8_t lead, std::uint8_t trail) {
            return text_tables::IsGbkLead(lead) && text_tables::IsGbkTrail(trail);
        },
        [](std::uint8_t lead, std::uint8_t trail) {
            const Code code = text_tables::kGbkToBig5[text_tables::GbkIndex(lead, trail)];
            return code != 0 ? code : kBig5IdeographicSpace;
        });
}

void Big5ToGbk(std::string& text) {
    RewritePairs(
        text,
        [](std::uint8_t lead, std::uint8_t trail) {
            return text_tables::IsBig5Lead(lead) && text_tables::IsBig5Trail(trail);
        },
        [](std::uint8_t lead, std::uint8_t trail) {
            return text_tables::kBig5ToGbk[text_tables::Big5Index(lead, trail)];
        });
}

void SimplifyGbk(std::string& text) {
    RewritePairs(
        text,
        [](std::uint8_t lead, std::uint8_t trail) {
            return text_tables::IsGbkLead(lead) && text_tables::IsGbkTrail(trail);
        },
        [](std::uint8_t lead, std::uint8_t trail) -> Code {
            const Code from = text_tables::MakeCode(lead, trail);
            const auto& pairs = text_tables::kGbkSimplified;
            const auto found =
                std::lower_bound(pairs.begin(), pairs.end(), from,
                                 [](const text_tables::CodePair& pair, Code key) { return pair.from < key; });
            return found != pairs.end() && found->from == from ? found->to : Code{0};
        });
}

} // namespace

std::string ConvertChineseText(std::string_view text, ChineseConversion kind) {
    std::string result(text);
    switch (kind) {
    case ChineseConversion::GbkToBig5:
        GbkToBig5(result);
        break;
    case ChineseConversion::Big5ToGbk:
        Big5ToGbk(result);
        break;
    case ChineseConversion::Big5ToSimplifiedGbk:
        // Two walks rather than one combined table: a BIG5 pair the first walk
        // leaves alone is read as GBK by the second, exactly like any other
        // byte of the intermediate GBK text.
        Big5ToGbk(result);
        SimplifyGbk(result);
        break;
    }
    return result;
}

bool IsWellFormedUtf8(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size()) {
        const auto lead = static_cast<std::uint8_t>(text[at]);
        const std::size_t length = lead < 0x80                    ? 1
                                   : lead >= 0xC2 && lead <= 0xDF ? 2
                                   : lead >= 0xE0 && lead <= 0xEF ? 3
                                   : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                                  : 0;
        if (length == 0 || at + length > text.size())
            return false;
        for (std::size_t next = at + 1; next < at + length; ++next) {
            if ((static_cast<std::uint8_t>(text[next]) & 0xC0) != 0x80)
                return false;
        }
        at += length;
    }
    return true;
}

} // namespace kelvane
