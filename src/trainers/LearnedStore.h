#pragma once

// The learned rows of one game, kept in one UTF-8 text file in Kelvane's
// folder of the user's profile, and shared between players as a file of the
// same format (export and import).
//
// Two layers. What the player's own game taught is the truth; rows that
// came from an imported file are the player's guests, kept apart: a code
// the game teaches replaces the imported row, an import never touches a row
// the game taught (not even to make it a conflict), and the conflicts an
// import brings stay among the imported rows.
//
// The format:
//
//     Kelvane learned records|SWD3|2
//     [items]
//     663|地脉血泉|?|
//     1130|流云幻光符|32|0|...|0|
//     conflict|205|
//     [imported items]
//     1131|...|
//     [skills]
//     ...
//
// The first line names the game and the format's version. Then, for each
// table in the order the engine gave them, a section line with the table's
// name and the rows the game taught in code order, each in the row shape of
// the game's built-in table (RecordTable.h words, or the byte pairs of the
// SWDCF image tables) with "?" where the record is not learned, then one
// "conflict|code|" line for each code whose images disagreed; after it, when
// anything was imported, an "[imported <name>]" section of the same shape
// with the imported rows. Lines end in CR LF when written; LF alone, blank
// lines, a missing last line end and a UTF-8 byte order mark in front are
// read too.
//
// A file of version 1 (written before imported rows were kept apart) has no
// imported sections: all its rows are read as the player's own, as that
// version showed them, and the next write turns it into version 2.
//
// A file that cannot be read, is not UTF-8, names another game or format, or
// has a line that is none of the above (an unknown section, a code out of
// the table's range or twice, a name that is not text, values not of the
// table's size, a conflict whose row still has values) is refused whole:
// Load() leaves the store empty and refused, and a refused store never
// writes, so the player's file stays as it is for the window's life.
// Show refusalNotice() once, whatever the notice option, as a "注意" message.
// When Kelvane's profile folder cannot be had at all, Load() says
// NoProfile instead: nothing was refused, and nothing will be written.
//
// Engines: construct one per trainer window, Load() in the constructor,
// Learn() after every walk while the host's LearningEnabled() holds, Save()
// right after a Learn() that returned true (it writes only what is new).
// Files the player chooses go through LearnedFiles (LearnedFiles.h).

#include "system/System.h"
#include "trainers/LearnedRecords.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvane {

// No store or dump of a game's records comes near this; a larger file is
// refused before it is read, since reading it would take several times its
// size in memory.
inline constexpr std::size_t kLargestStoreFile = 64 * 1024 * 1024;

// What one import took: rows taken into the imported layer (new or not),
// rows refused by the table's image check; `changed`: the shown rows changed.
struct ImportCount {
    std::size_t taken = 0;
    std::size_t refused = 0;
    bool changed = false;
};

class LearnedStore {
  public:
    // game: the name in the first line ("SWD3"); fileName: the profile file
    // ("learned-swd3.txt"); tables: in the order of their sections.
    LearnedStore(std::string game, std::string fileName, std::vector<LearnedTableShape> tables);

    // Empty: no file yet. NoProfile: the profile folder cannot be had, so
    // nothing will be kept this run.
    enum class State { Empty, Read, Refused, NoProfile };
    State Load();
    State state() const { return state_; }
    const std::string& fileName() const { return fileName_; }
    const std::string& game() const { return game_; }
    std::string RefusalNotice() const;

    // What the player's game taught.
    const LearnedTable& table(std::size_t index) const { return tables_.at(index); }
    // What came only from imported files.
    const LearnedTable& imported(std::size_t index) const { return guests_.at(index); }
    // What the trainer shows: the game's rows, and imported rows of codes the
    // game taught nothing of, these with `imported` set.
    LearnedTable Merged(std::size_t index) const;
    std::size_t TableCount() const { return tables_.size(); }
    // The rows of every table, both layers, for the closing figures.
    std::size_t RowCount() const;

    bool Learn(std::size_t table, const LearnedWalk& walk);

    // A code whose learned image disagrees with what the engine knows of it
    // otherwise (SWDCF: the known bytes of a built-in image), kept as a
    // conflict like two disagreeing nodes; true when it was new.
    bool MarkConflict(std::size_t table, int code);

    // What an imported row with an image must pass before it is taken,
    // beyond the table's shape: the image, normalised where the engine does
    // that for the game's own (counts), or nothing to refuse the row. Set
    // before Load: the profile's own file passes it too.
    using ImageCheck = std::function<std::optional<Bytes>(const LearnedRow& row)>;
    void CheckImportsWith(std::size_t table, ImageCheck check);

    // Writes the file through a temporary file when something was learned
    // since the last write; never for a refused store. What another writer
    // put in the file meanwhile is read and kept. False when a write was
    // due and failed (it is tried again at the next Save).
    bool Save();

    // The whole store in its format, GBK like every program text.
    std::string Text() const;
    // The same as the file holds it, UTF-8: what Save writes and an export
    // writes. nullopt only if a name could not be converted, which learning
    // never lets in.
    std::optional<std::string> FileText() const;

    // A file of the store's format (an export of this game, either version),
    // UTF-8: every row of it, whichever layer it was in there, joins the
    // imported rows through the image check and the rules of a walk.
    // nullopt, nothing taken, when it would be refused as a store.
    std::optional<ImportCount> Import(const std::string& utf8);
    // Rows read from a file of another format that holds a game's records
    // (the SWD4 "读取物品" text, the SWDCF dumps), taken the same way.
    ImportCount ImportRows(std::size_t table, const std::vector<LearnedRow>& rows);

  private:
    struct Layers {
        std::vector<LearnedTable> own;
        std::vector<LearnedTable> guests;
    };
    std::string FirstLine() const;
    std::optional<Layers> Parse(const std::string& utf8) const;
    std::optional<Layers> ReadOwnFile(sys::FileState& state) const;
    std::optional<LearnedRow> Checked(std::size_t table, const LearnedRow& row) const;
    bool PassesChecks(std::size_t table, const LearnedRow& row) const;
    void Join(const Layers& other);
    bool TakeImported(std::size_t table, const LearnedRow& row, ImportCount& count);
    bool DropGuestsTheGameTaught(std::size_t table);

    std::string game_;
    std::string fileName_;
    std::vector<LearnedTable> tables_;
    std::vector<LearnedTable> guests_;
    std::vector<ImageCheck> checks_;
    State state_ = State::Empty;
    bool unsaved_ = false;
};

} // namespace kelvane
