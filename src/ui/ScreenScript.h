#pragma once

// The script the interface shows its texts in. The program's texts stay
// simplified GBK whatever the choice, so every table, comparison and game
// write stays as it is: only where a text reaches the screen does it take
// the traditional form, and what the user types there comes back as the
// program's own GBK.

#include <cstdint>
#include <string>
#include <string_view>

namespace kelvane::ui {

enum class Script { Simplified, Traditional };

// A program text as the screen shows it, still GBK bytes, which hold the
// traditional characters as well: in the traditional script every character
// whose traditional form BIG5 holds takes that form, and every other one
// keeps its own, so nothing turns into a blank or a "?". Same length as the
// text.
std::string ScreenText(std::string_view programText, Script script);

// What the user typed (GBK bytes) as the program's text. A traditional
// character becomes the simplified character whose traditional form it is,
// so a name typed in either script gives the program the same bytes; a
// character that is no such form (a variant, or one of several traditional
// characters one simplified character stands for) stays as typed. In the
// simplified script the text is taken as it is.
std::string ProgramText(std::string_view screenText, Script script);

// A text as searches compare it: every character that has a traditional
// form takes the simplified character that form reads as, so 鐵 and 铁 are
// one, and 髮, 發 and 发 too. Only for comparing: it may join readings a
// program text must keep apart. Same length as the text.
std::string SearchText(std::string_view gbk);

// The script a Windows interface language (LANGID) reads in: traditional for
// Chinese (Taiwan), Chinese (Hong Kong) and Chinese (Macao).
Script ScriptForLanguage(std::uint16_t languageId);

} // namespace kelvane::ui
