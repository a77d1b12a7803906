#pragma once

// Reading the built-in tables and what the user types.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kelvane {

// One entry of a CodeList: a line holds the code in its first six
// characters and the name from the seventh on, blanks trimmed.
struct CodeEntry {
    int code = 0;
    std::string name;
};
std::vector<CodeEntry> ParseCodeList(std::string_view text);
std::vector<std::string> CodeListNames(const std::vector<CodeEntry>& entries);

// The text without blanks, tabs and carriage returns at either end.
std::string_view TrimBlanks(std::string_view text);

// The number at the start of a field's text, as a player expects from a
// number box: "abc" and "" give 0, "12abc" gives 12, "-5" gives -5. Values
// beyond 32 bits stop at its limits; writers cut them to the field's width.
std::int32_t NumberFromText(std::string_view text);

} // namespace kelvane
