#pragma once

#include <string>
#include <string_view>

namespace kelvane {

// The program's texts are GBK (code page 936) with simplified characters; the
// games' texts are BIG5 (code page 950) with traditional characters. The values
// are the conversion numbers the rest of the program passes around.
enum class ChineseConversion {
    // Simplified GBK to traditional BIG5. A character BIG5 cannot hold becomes
    // the BIG5 ideographic space (A1 40), so the text keeps its layout.
    GbkToBig5 = 1,
    // BIG5 to GBK, keeping every character's form: traditional stays traditional.
    Big5ToGbk = 2,
    // BIG5 to GBK, then every character that has a simplified form in GBK takes it.
    Big5ToSimplifiedGbk = 5,
};

// Converts a byte string (raw code-page bytes, not UTF-8). The result always has
// exactly as many bytes as the input, because game texts are patched in place:
// two-byte characters map to two-byte characters, single bytes below 0x80 are
// kept, and anything the conversion does not understand - malformed pairs,
// codes the tables do not cover, a lone lead byte at the end - passes through
// unchanged. An unknown kind also leaves the text unchanged. Never fails.
std::string ConvertChineseText(std::string_view text, ChineseConversion kind);

// Well-formed UTF-8 by its structure alone (ASCII is too), whatever
// characters it holds.
bool IsWellFormedUtf8(std::string_view text);

} // namespace kelvane
