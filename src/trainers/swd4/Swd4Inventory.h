#pragma once

// The "物品●法术" tab: a grid over one of the game's lists (the mode box
// chooses which) with its two counts editable, new nodes built from the
// RecordTables into the free area and linked at the end of the shown list,
// and the dump of one list (the edition says which) as a RecordTable. Every
// walk of an item or magic list that shows it is handed to the learner.

#include "trainers/swd4/Swd4Learning.h"
#include "trainers/swd4/Swd4Session.h"
#include "trainers/swd4/Swd4Tables.h"
#include "trainers/swd4/TablePickList.h"
#include "trainers/LearnedFiles.h"
#include "ui/Form.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace kelvane::swd4 {

class Inventory {
  public:
    // tables: its rows may change, when the learner says so, while the tab lives.
    Inventory(ui::Form& form, const Session& session, const RecordTables& tables, WalkLearner learn);

    // The tab came up, or the game was found again while it is up: the
    // chosen mode's list is shown when the grid does not show it yet.
    void TabShown();
    // Imported records changed the tables: the pick list shows them again.
    void RecordsChanged();

  private:
    using Row = std::array<std::string, 5>; // 序号, 代码, the name, the two counts

    void ModeChosen();
    int ChosenMode() const;
    bool ShowsChosenMode();
    void Show(int mode);
    void LoadGrid();
    Row NodeRow(Address node, const std::string& number) const;
    Row TreasureRow(Address node, const std::string& number) const;
    void AddRow(const Row& cells);
    ListWalk ShownWalk(std::size_t most) const;
    std::vector<Address> ShownNodes(std::size_t most) const;
    void Learn(const ListWalk& walk);
    std::string CodeText(Address node) const;
    std::optional<std::vector<Address>> NodesOfRows() const;
    bool GridIsCurrent() const;
    bool AddsTo() const;
    void EditCell(int row, int column);
    std::optional<std::string> WriteCount(Address node, int column, std::int32_t value) const;
    void OwnAll();
    void AddSelected();
    enum class Added { Yes, Skipped, Stop, Full };
    Added AddOne(const Swd4Record& record, ImportedWriteConsent& consent);
    void ShowExisting(int row);
    void Dump();

    ui::Form& form_;
    const Session& session_;
    const RecordTables& tables_;
    WalkLearner learn_;
    TablePickList picks_;
    int mode_ = 0; // the mode whose list the grid shows
    bool listShown_ = false;
    // The grid's cells as shown, to put back what the user types where
    // nothing is written.
    std::vector<Row> rows_;
};

} // namespace kelvane::swd4
