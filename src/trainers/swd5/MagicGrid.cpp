/*
 * Runs the magic-item grid, which shares the item grid's place on the form. Show swaps the two
 * grids, enables the magic grid and fills it through Load, and Hide swaps them back. Load keeps
 * what ReadMagicItems returned in rows_. EditCell indexes rows_ by grid row, writes through
 * WriteMagicStat, then redraws the cell from rows_, so the grid only shows what rows_ holds.
 */
#include "trainers/swd5/MagicGrid.h"

#include "trainers/swd5/ItemsTab.h"

namespace kelvane::swd5 {

MagicGrid::MagicGrid(ui::Form& form, const Session& session, Address headPointer,
                     const std::vector<CodeEntry>& names)
    : form_(form), session_(session), headPointer_(headPointer), names_(names) {
    form_.SetVisible(kMagicGrid, false);
    // The form keeps a callback holding this, so the grid must outlive the form's handling of its
    // edits.
    form_.OnCellEdit(kMagicGrid, [this](int row, int column) { EditCell(row, column); });
}

void MagicGrid::Show() {
    form_.SetVisible(kItemGrid, false);
    form_.SetVisible(kMagicGrid, true);
    form_.SetEnabled(kMagicGrid, true);
    Load();
}

void MagicGrid::Hide() {
    form_.SetVisible(kMagicGrid, false);
    form_.SetVisible(kItemGrid, true);
}

void MagicGrid::Load() {
    form_.ClearRows(kMagicGrid);
    // A closed game leaves the grid empty; an open one always gives thirteen rows.
    rows_ = session_.game.open() ? ReadMagicItems(session_.game, headPointer_, names_)
                                 : std::vector<MagicItemRow>();
    for (std::size_t row = 0; row < rows_.size(); ++row) {
        std::vector<std::string> cells;
        for (int column = kMagicNumberColumn; column <= kMagicExperienceColumn; ++column)
            cells.push_back(CellText(rows_[row], static_cast<int>(row) + 1, column));
        form_.AddRow(kMagicGrid, cells);
    }
}

// A row without a magic item shows its number and "未得到法宝" only.
std::string MagicGrid::CellText(const MagicItemRow& row, int number, int column) const {
    switch (column) {
    case kMagicNumberColumn:
        return std::to_string(number);
    case kMagicNameColumn:
        return row.name;
    default:
        break;
    }
    if (row.record == 0)
        return {};
    switch (column) {
    case kMagicRecordColumn:
        return std::to_string(row.record);
    case kMagicLevelColumn:
        return std::to_string(row.level);
    case kMagicExperienceColumn:
        return std::to_string(row.experience);
    default:
        return {};
    }
}

// Only "等级" and "经验" are written; every other cell, and a number that
// could not be written, is put back as the game holds it.
void MagicGrid::EditCell(int row, int column) {
    if (row < 0 || static_cast<std::size_t>(row) >= rows_.size())
        return;
    MagicItemRow& shown = rows_[static_cast<std::size_t>(row)];
    if (column == kMagicLevelColumn || column == kMagicExperienceColumn) {
        // Narrowed to 16 bits to match the game's field: a typed 70000 is held as 4464.
        const auto value = static_cast<std::int16_t>(NumberFromText(form_.Cell(kMagicGrid, row, column)));
        const MagicStat stat = column == kMagicLevelColumn ? MagicStat::Level : MagicStat::Experience;
        if (WriteMagicStat(session_.game, shown, stat, value))
            (stat == MagicStat::Level ? shown.level : shown.experience) = value;
    }
    form_.SetCell(kMagicGrid, row, column, CellText(shown, row + 1, column));
}

} // namespace kelvane::swd5
