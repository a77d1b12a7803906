#pragma once

// What Kelvane learns from the player's own game: the built-in tables know
// few names and fewer records, but every list node or record the game built
// carries its code, its name and often the whole record image that adding
// copies. This unit holds the learned rows of one table, the rules by which a
// walk over the game's nodes teaches them, and the rules by which they fill
// the built-in tables. It is the same for every engine; LearnedStore keeps
// the tables on disk.
//
// How an engine uses it:
// 1. Describe each table that learns (LearnedTableShape) and keep a
//    LearnedStore for the game (LearnedStore.h).
// 2. After every walk of a list the game built, pass what was walked as a
//    LearnedWalk to LearnedStore::Learn: each node's address, code, name
//    (already converted to GBK) and, where the node carries it, its record
//    image; whether the walk was sound; and the address ranges where the
//    trainer builds nodes itself. Only when the host's LearningEnabled() is
//    true, and save right after (LearnedStore::Save).
// 3. Build the pick lists and name lists with WithLearned / WithLearnedNames
//    from LearnedStore::Merged, show names with ShownName, and add from a
//    merged GameRecord exactly as from a built-in one: its `name` is the
//    game's own, without the mark. A record marked `imported` is built only
//    after ConfirmImportedBuild (LearnedFiles.h). Merge again after every
//    Learn or import that changed something.
// 4. "导出记录" and "导入记录" go through LearnedFiles (LearnedFiles.h), which
//    asks the player for the file; rows from a file of another format that
//    holds the game's records (a dump) go through LearnedStore::ImportRows.
//    The SWD3-engine trainer (swd3/Swd3Learning.cpp) is a complete example.
//
// Values. A learned row carries its record as a byte image, whatever the
// table: a RecordTable's int32 words are their little-endian bytes, 4 a word
// (ImageFromValues / ValuesFromImage convert), and an image table's bytes are
// themselves. So one row type serves the word tables (SWD3, SWD4, the
// creature pot) and the byte-image tables (SWDCF); the table's shape says how
// its rows are written in the store, in the row shape of its built-in table.
//
// Rules.
// - A walk that was not sound (cut short, a node met twice, a read failed)
//   teaches nothing: its nodes may be half-written.
// - A node in a range the trainer builds nodes in teaches nothing.
// - A node teaches only when its code is one of the table's (in its range,
//   not another table's) and its name is text (IsLearnableName) that fits
//   the game's field; a record image must have the table's size. Every way
//   a row arrives (a walk, the profile's file, an import, a dump) passes
//   these checks.
// - The first name learned for a code stays: a later, different name is
//   ignored (a game writes one name per code; a second is more likely a
//   half-written node than a correction).
// - The first image learned for a code stays while every later node agrees.
//   When one disagrees, the code's image is dropped and the code is kept as a
//   conflict: it is never learned again, from walks or imports, and its row
//   keeps only its name. Nothing is guessed.

#include "base/Types.h"
#include "launcher/TableText.h"
#include "trainers/RecordTable.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace kelvane {

// Follows a learned name wherever the player sees it, never in a game: the
// first for what the player's own game taught, the second for what came
// only from an imported file.
inline const std::string kLearnedMark = "·";
inline const std::string kImportedMark = "※";

// How a table's record images are written in its rows: as the RecordTables'
// decimal int32 words ("code|name|32|0|...|0|") or as the image tables'
// hexadecimal byte pairs ("code|name|BB 13 ... 00|"). Either has "?" in
// their place when not known.
enum class ValueForm { Words, HexBytes };

// A span of codes, first and last.
struct CodeSpan {
    int first = 0;
    int last = 0;
    bool operator==(const CodeSpan&) const = default;
};

struct LearnedTableShape {
    std::string section; // the store's section name: lowercase ASCII letters, e.g. "items"
    int firstCode = 0;   // the codes the game's table holds, first and last
    int lastCode = 0;
    ValueForm form = ValueForm::Words;
    std::size_t imageBytes = 0; // 4 a word for Words; 0: the table learns names only
    // The longest name the game's field holds (GBK bytes, before its zero):
    // a longer one never came from a game.
    std::size_t nameBytes = 0;
    // Codes between the first and the last that belong to another table
    // (SWD4's magic codes inside the items' range).
    std::vector<CodeSpan> othersCodes;

    bool HoldsCode(int code) const;
    // A name a game wrote as text (IsLearnableName) that fits the field.
    bool HoldsName(std::string_view gbk) const;
    bool operator==(const LearnedTableShape&) const = default;
};

struct LearnedRow {
    int code = 0;
    std::string name;           // GBK, as the game has it, without the mark
    std::optional<Bytes> image; // none: not learned (or a conflict)
    // Came only from a file the player imported, not from the player's game
    // (set in LearnedStore::Merged, never kept in a table).
    bool imported = false;

    bool operator==(const LearnedRow&) const = default;
};

struct LearnedTable {
    LearnedTableShape shape;
    std::map<int, LearnedRow> rows; // by code
    std::set<int> conflicts;        // codes whose images disagreed

    const LearnedRow* Find(int code) const;
    bool operator==(const LearnedTable&) const = default;
};

// [first, end)
struct AddressRange {
    Address first = 0;
    Address end = 0;
    bool Holds(Address address) const { return address >= first && address < end; }
};

struct WalkedNode {
    Address address = 0;
    int code = 0;
    std::string name;           // GBK, converted from the game's text
    std::optional<Bytes> image; // the node's record image where it carries one
};

struct LearnedWalk {
    std::vector<WalkedNode> nodes;
    // The list ended properly and every read succeeded (ListWalk's
    // ReachedRealEnd and no failed read of a node's fields).
    bool sound = false;
    // Where the trainer builds nodes itself (slot areas with their block
    // headers, free areas, memory it allocated).
    std::vector<AddressRange> trainerBuilt;
};

// A built-in name that only stands in for one not known: "未知物品0002".
bool IsUnknownName(std::string_view name);

// A name a game wrote as text: not empty, no control bytes, whole GBK
// characters, no "|" (the rows' separator) and no blank at either end.
bool IsLearnableName(std::string_view gbk);

// Each teaches by the rules above and says whether the table changed.
bool LearnFromWalk(LearnedTable& table, const LearnedWalk& walk);
bool LearnRow(LearnedTable& table, const LearnedRow& row);
bool MarkConflict(LearnedTable& table, int code);

// A CodeList with each unknown name ("未知…") replaced by the learned one
// with the mark: for lists that only show names. Entries keep their places,
// since some trainers take a name by its position.
std::vector<CodeEntry> WithLearnedNames(const std::vector<CodeEntry>& builtin, const LearnedTable& learned);

// The name as shown: the mark follows it when the record took something learned.
template <std::size_t Width> std::string ShownName(const GameRecord<Width>& record) {
    if (record.imported)
        return record.name + kImportedMark;
    return record.learned ? record.name + kLearnedMark : record.name;
}

// The mark a learned row's name is shown with.
inline const std::string& MarkOf(const LearnedRow& row) {
    return row.imported ? kImportedMark : kLearnedMark;
}

// The shape of a word table of Width values.
template <std::size_t Width>
LearnedTableShape WordTableShape(std::string section, int firstCode, int lastCode, std::size_t nameBytes) {
    return {std::move(section), firstCode, lastCode, ValueForm::Words, Width * 4, nameBytes, {}};
}

// A RecordTable's words as a record image (little-endian, 4 bytes a word) and
// back; ValuesFromImage gives nullopt unless the image has exactly Width words.
template <std::size_t Width> Bytes ImageFromValues(const RecordValues<Width>& values) {
    Bytes image;
    image.reserve(Width * 4);
    for (std::int32_t value : values) {
        const auto word = static_cast<std::uint32_t>(value);
        for (int shift = 0; shift < 32; shift += 8)
            image.push_back(static_cast<std::uint8_t>(word >> shift));
    }
    return image;
}

template <std::size_t Width> std::optional<RecordValues<Width>> ValuesFromImage(const Bytes& image) {
    if (image.size() != Width * 4)
        return std::nullopt;
    RecordValues<Width> values{};
    for (std::size_t word = 0; word < Width; ++word) {
        std::uint32_t value = 0;
        for (std::size_t byte = 0; byte < 4; ++byte)
            value |= static_cast<std::uint32_t>(image[word * 4 + byte]) << (8 * byte);
        values[word] = static_cast<std::int32_t>(value);
    }
    return values;
}

// The built-in records with what was learned: a built-in name that is not
// known ("未知…") takes the learned name, built-in values that are not known
// take the learned image, and codes the built-in table lacks follow its rows
// in code order. A built-in row with known values keeps them, and a known
// name is never replaced. Every record that took something learned has
// `learned` set, and `imported` too when that came only from an imported
// file (LearnedStore::Merged marks such rows).
template <std::size_t Width>
std::vector<GameRecord<Width>> WithLearned(const std::vector<GameRecord<Width>>& builtin,
                                           const LearnedTable& learned) {
    std::vector<GameRecord<Width>> records = builtin;
    std::set<int> builtinCodes;
    for (GameRecord<Width>& record : records) {
        builtinCodes.insert(record.code);
        const LearnedRow* row = learned.Find(record.code);
        if (!row)
            continue;
        if (IsUnknownName(record.name)) {
            record.name = row->name;
            record.learned = true;
        }
        if (!record.values && row->image) {
            record.values = ValuesFromImage<Width>(*row->image);
            record.learned = record.learned || record.values.has_value();
        }
        record.imported = record.learned && row->imported;
    }
    for (const auto& [code, row] : learned.rows) {
        if (builtinCodes.contains(code))
            continue;
        GameRecord<Width> record{code, row.name, std::nullopt, true, row.imported};
        if (row.image)
            record.values = ValuesFromImage<Width>(*row.image);
        records.push_back(std::move(record));
    }
    return records;
}

} // namespace kelvane
