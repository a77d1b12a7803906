#pragma once

// The learned rows of one game, kept in one UTF-8 text file in Kelvane's
// folder of the user's profile, and shared between players as a file of the
// same format (export and import).
//
// The format:
//
//     Kelvane learned records|SWD3|1
//     [items]
//     663|地脉血泉|?|
//     1130|流云幻光符|32|0|...|0|
//     conflict|205|
//     [skills]
//     ...
//
// The first line names the game and the format's version. Then, for each
// table in the order the engine gave them, a section line with the table's
// name and its rows in code order, each in the row shape of the game's
// built-in table (RecordTable.h words, or the byte pairs of the SWDCF image
// tables) with "?" where the record is not learned, then one "conflict|code|"
// line for each code whose images disagreed. Lines end in CR LF when
// written; LF alone, blank lines, a missing last line end and a UTF-8 byte
// order mark in front are read too.
//
// A file that cannot be read, is not UTF-8, names another game or format, or
// has a line that is none of the above (an unknown section, a code out of
// the table's range or twice, a name that is not text, values not of the
// table's size, a conflict whose row still has values) is refused whole:
// Load() leaves the store empty and refused, and a refused store never
// writes, so the player's file stays as it is for the window's life.
// Show refusalNotice() once, whatever the notice option, as a "注意" message.
//
// Engines: construct one per trainer window, Load() in the constructor,
// Learn() after every walk while the host's LearningEnabled() holds, Save()
// right after a Learn() that returned true (it writes only what is new).

#include "trainers/LearnedRecords.h"

#include <string>
#include <string_view>
#include <vector>

namespace kelvane {

class LearnedStore {
  public:
    // game: the name in the first line ("SWD3"); fileName: the profile file
    // ("learned-swd3.txt"); tables: in the order of their sections.
    LearnedStore(std::string game, std::string fileName, std::vector<LearnedTableShape> tables);

    enum class State { Empty, Read, Refused }; // Empty: no file yet
    State Load();
    State state() const { return state_; }
    const std::string& fileName() const { return fileName_; }
    std::string RefusalNotice() const;

    const LearnedTable& table(std::size_t index) const { return tables_.at(index); }
    // The rows of every table, for the closing figures.
    std::size_t RowCount() const;

    bool Learn(std::size_t table, const LearnedWalk& walk);
    // Rows read from a file of another format that holds the game's own
    // records (the SWD4 "读取物品" text, the SWDCF dumps), through the same
    // rules as a walk's nodes (LearnRow); true when something was new.
    bool LearnRows(std::size_t table, const std::vector<LearnedRow>& rows);

    // A code whose learned image disagrees with what the engine knows of it
    // otherwise (SWDCF: the known bytes of a built-in image), kept as a
    // conflict like two disagreeing nodes; true when it was new.
    bool MarkConflict(std::size_t table, int code);

    // Writes the file through a temporary file when something was learned
    // since the last write; never for a refused store. False when a write
    // was due and failed (it is tried again at the next Save).
    bool Save();

    // The whole store in its format, GBK like every program text.
    std::string Text() const;
    // The same as the file holds it, UTF-8: what Save writes and an export
    // writes (through sys::ReplaceFileContent). nullopt only if a name could
    // not be converted, which learning never lets in.
    std::optional<std::string> FileText() const;

    // A file of the store's format (an export of this game), UTF-8, merged
    // through the same rules as a walk: its conflicts become conflicts here.
    // Refused whole, nothing merged, when it would be refused as a store.
    enum class Imported { Merged, NothingNew, Refused };
    Imported Import(const std::string& utf8);

  private:
    std::string FirstLine() const;
    std::optional<std::vector<LearnedTable>> Parse(const std::string& utf8) const;

    std::string game_;
    std::string fileName_;
    std::vector<LearnedTable> tables_;
    State state_ = State::Empty;
    bool unsaved_ = false;
};

} // namespace kelvane
