#pragma once

// What the SWD4-engine trainer learns from the game's own nodes: each node
// of an item or magic list carries its code, its name (BIG5 at +0x0C) and
// the 54 record words (+0x30) that a new node of that record copies. A list
// holds nodes of more than one table (creatures join the items, items the
// magic), so each node teaches the table its code belongs to. Learned rows
// fill the three RecordTables that the pick lists, selectors and names show,
// and are kept in the game's store in the profile folder, shared through
// "导入记录" and "导出记录"; import also takes the "读取物品" text.
//
// The 法宝 list and the 天书's creature list teach nothing: their nodes hold
// only a code.

#include "launcher/TrainerWindow.h"
#include "trainers/GameList.h"
#include "trainers/LearnedFiles.h"
#include "trainers/LearnedStore.h"
#include "trainers/swd4/Swd4Session.h"
#include "trainers/swd4/Swd4Tables.h"
#include "ui/Form.h"

#include <functional>
#include <optional>
#include <string>

namespace kelvane::swd4 {

// What a walk of a game item or magic list is handed to: true when the
// tables changed, so that the lists showing them are filled again.
using WalkLearner = std::function<bool(const GameSession& game, const ListWalk& walk)>;

class Learning {
  public:
    Learning(ui::Form& form, const Edition& edition, const TrainerHost& host);

    // The built-in tables with what was learned: the same object for the
    // window's life, its rows change when something is learned or imported.
    const RecordTables& tables() const { return tables_; }

    bool FromWalk(const GameSession& game, const ListWalk& walk);

    // "导入记录" (a store export or a "读取物品" text) and "导出记录"
    // (LearnedFiles.h); Import is true when the tables changed.
    bool Import();
    void Export() { files_.Export(); }

    std::size_t RowCount() const { return store_.RowCount(); }

  private:
    void Merge();
    std::optional<ImportCount> ImportDump(const std::string& bytes);

    ui::Form& form_;
    const Edition& edition_;
    const TrainerHost& host_;
    LearnedStore store_;
    LearnedFiles files_;
    RecordTables builtin_;
    RecordTables tables_;
};

// The table of the three that holds the code, by the codes' ranges; nothing
// for a code in none.
std::optional<TableKind> TableOfCode(int code);

} // namespace kelvane::swd4
