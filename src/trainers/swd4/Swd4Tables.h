#pragma once

// The three built-in RecordTables of an SWD4-engine game (轩辕剑肆 and its
// side story use the same line format, each with its own rows). A table holds
// only the rows whose codes are known, so its length says nothing about which
// table it is: a list filled from one keeps the TableKind it was filled from.

#include "trainers/RecordTable.h"

#include <cstddef>
#include <vector>

namespace kelvane::swd4 {

enum class TableKind {
    Item,   // items, equipment and the 天书's buildings
    Magic,  // magic
    Living, // characters and creatures
};

struct RecordTables {
    std::vector<Swd4Record> item;
    std::vector<Swd4Record> magic;
    std::vector<Swd4Record> living;

    const std::vector<Swd4Record>& Of(TableKind kind) const {
        switch (kind) {
        case TableKind::Item:
            return item;
        case TableKind::Magic:
            return magic;
        case TableKind::Living:
            break;
        }
        return living;
    }
};

// The longest name a list node holds: its name field runs from +0x0C to the
// record's data words at +0x30 and keeps a closing zero.
inline constexpr std::size_t kNodeNameBytes = 0x30 - 0x0C - 1;

} // namespace kelvane::swd4
