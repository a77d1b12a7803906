#pragma once

// The SWDCF trainer's table of the game's codes and names, one per line:
// the kind, the code and the name, each followed by "|" ("1|6001|草药|").
// It names the magic items in their grid, fills the magic pick list and is
// shown as the code texts.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvane::swdcf {

enum class CodeKind { Item = 1, Creature = 2, MagicItem = 3, Character = 4, ItemCategory = 5 };

struct CodeRecord {
    int kind = 0;
    int code = 0;
    std::string name; // GBK, blanks trimmed

    bool operator==(const CodeRecord&) const = default;
};

// A table field that is a whole decimal number and nothing else (blanks
// around it aside); nothing otherwise.
std::optional<int> WholeNumberField(std::string_view text);

// Blank lines and lines without a whole-number kind and code are skipped.
std::vector<CodeRecord> ParseCodeRecords(std::string_view text);

// The name of the first record of any kind with the code, as the game's
// magic grid looks names up; null when none has it.
const CodeRecord* FindCode(const std::vector<CodeRecord>& records, int code);

} // namespace kelvane::swdcf
