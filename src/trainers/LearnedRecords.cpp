#include "trainers/LearnedRecords.h"

#include <algorithm>
#include <cstdint>

namespace kelvane {

namespace {

// A GBK lead byte is 0x81 to 0xFE; a trail byte is 0x40 to 0xFE, except 0x7F.
bool IsGbkLead(std::uint8_t byte) {
    return byte >= 0x81 && byte <= 0xFE;
}

bool IsGbkTrail(std::uint8_t byte) {
    return byte >= 0x40 && byte <= 0xFE && byte != 0x7F;
}

bool LearnableRow(const LearnedTable& table, const LearnedRow& row) {
    const LearnedTableShape& shape = table.shape;
    if (!shape.HoldsCode(row.code) || !shape.HoldsName(row.name))
        return false;
    // A row without an image passes on its code and name alone. An image passes only when the
    // table learns images and the size is exact: WordTableShape<8> gives 32 bytes, so a 28-byte
    // image refuses the whole row.
    return !row.image || (shape.imageBytes != 0 && row.image->size() == shape.imageBytes);
}

bool Built(const std::vector<AddressRange>& ranges, Address address) {
    return std::any_of(ranges.begin(), ranges.end(),
                       [address](const AddressRange& r) { return r.Holds(address); });
}

} // namespace

bool LearnedTableShape::HoldsCode(int code) const {
    // Both the table's range and each span in othersCodes include their ends. With 1..100 and a
    // span {40, 49}, codes 39 and 50 pass and 45 does not.
    return code >= firstCode && code <= lastCode &&
           std::none_of(othersCodes.begin(), othersCodes.end(),
                        [code](const CodeSpan& span) { return code >= span.first && code <= span.last; });
}

bool LearnedTableShape::HoldsName(std::string_view gbk) const {
    return gbk.size() <= nameBytes && IsLearnableName(gbk);
}

const LearnedRow* LearnedTable::Find(int code) const {
    const auto row = rows.find(code);
    return row == rows.end() ? nullptr : &row->second;
}

bool IsUnknownName(std::string_view name) {
    return name.starts_with("未知");
}

bool IsLearnableName(std::string_view gbk) {
    if (gbk.empty() || gbk.front() == ' ' || gbk.back() == ' ')
        return false;
    for (std::size_t at = 0; at < gbk.size(); ++at) {
        const auto byte = static_cast<std::uint8_t>(gbk[at]);
        // 0x80 and 0xFF are refused outright; other bytes below 0x80 are checked one at a time.
        if (byte < 0x20 || byte == 0x7F || byte == '|' || byte == 0x80 || byte == 0xFF)
            return false;
        // A byte above 0x80 must be a lead byte followed by a trail byte, and both are used up. A
        // lead byte in the last position refuses the name.
        if (byte > 0x80) {
            if (!IsGbkLead(byte) || at + 1 == gbk.size() ||
                !IsGbkTrail(static_cast<std::uint8_t>(gbk[at + 1])))
                return false;
            ++at;
        }
    }
    return true;
}

bool LearnRow(LearnedTable& table, const LearnedRow& row) {
    if (!LearnableRow(table, row))
        return false;
    const bool conflicted = table.conflicts.contains(row.code);
    const auto found = table.rows.find(row.code);
    if (found == table.rows.end()) {
        LearnedRow learned = row;
        // A row for a code already in conflict keeps only its name.
        learned.imported = false; // a table's own rows; the store says which layer
        if (conflicted)
            learned.image.reset();
        table.rows.emplace(row.code, std::move(learned));
        return true;
    }
    LearnedRow& known = found->second;
    // A known code never changes its name. A conflict, a row without an image, or an equal image
    // changes nothing.
    if (conflicted || !row.image || known.image == row.image)
        return false;
    if (!known.image) {
        known.image = row.image;
        return true;
    }
    // Known image A and arriving image B: the image is dropped and the code enters conflicts. A
    // later A then returns false at the check above.
    known.image.reset();
    table.conflicts.insert(row.code);
    return true;
}

bool MarkConflict(LearnedTable& table, int code) {
    if (!table.shape.HoldsCode(code) || table.conflicts.contains(code))
        return false;
    // A row need not exist: when one is learned later, it arrives as a conflict and gets no image.
    table.conflicts.insert(code);
    if (const auto found = table.rows.find(code); found != table.rows.end())
        found->second.image.reset();
    return true;
}

bool LearnFromWalk(LearnedTable& table, const LearnedWalk& walk) {
    if (!walk.sound)
        return false;
    bool changed = false;
    for (const WalkedNode& node : walk.nodes) {
        if (Built(walk.trainerBuilt, node.address))
            continue;
        // LearnRow is called before `|| changed`, so short-circuiting never skips a node once the
        // table has already changed.
        changed = LearnRow(table, {node.code, node.name, node.image}) || changed;
    }
    return changed;
}

std::vector<CodeEntry> WithLearnedNames(const std::vector<CodeEntry>& builtin, const LearnedTable& learned) {
    std::vector<CodeEntry> entries = builtin;
    for (CodeEntry& entry : entries) {
        // Only names that start with "未知" are replaced; a name that is already known stays, and
        // the order is kept.
        if (const LearnedRow* row = learned.Find(entry.code); row && IsUnknownName(entry.name))
            entry.name = row->name + MarkOf(*row);
    }
    return entries;
}

} // namespace kelvane
