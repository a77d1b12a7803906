#pragma once

// What the SWDCF record tabs share: how they speak to the player, the grid
// of shown records, the pick lists and their searches, and the dump files.

#include "memory/GameSession.h"
#include "trainers/RowIdentity.h"
#include "trainers/swdcf/RecordImages.h"
#include "ui/Form.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvane::swdcf {

// The trainer's two options of the Launcher: "播放提示音乐" plays the ON
// sound, "弹出提示窗口" allows notices.
struct Prompts {
    std::function<void()> playOnSound;
    std::function<bool()> popupsEnabled;
};

// Why nothing was done: shown whatever the pop-up option says, since the
// player would otherwise take the silence for success.
void ShowRefusal(ui::Form& form, const std::string& text);
// Advice after something was done: shown while pop-ups are allowed.
void ShowAdvice(ui::Form& form, const Prompts& prompts, const std::string& text);
// The same with OK and Cancel, as the game's players know it; either answer
// leaves what was done as it is.
void AskAdvice(ui::Form& form, const Prompts& prompts, const std::string& text);

// The refusal for records whose bytes are not known, naming them.
std::string UnknownRecordsText(const std::vector<std::string>& names);

// One row per image, in image order, showing its name (marked when it was
// learned): row n stands for image n. `shown` are the images the rows stood
// for until now: a learned code slots in among them in code order, so a row
// may now stand for another record, and the player's selection is put back
// by code, never left on a row number.
void FillPickList(ui::Form& form, int list, const std::vector<RecordImage>& shown,
                  const std::vector<RecordImage>& images);

// The codes of the pick list's selected rows, in row order: taken before
// anything reads the game, which may learn a record and refill the list.
std::vector<int> PickedCodes(const ui::Form& form, int list, const std::vector<RecordImage>& images);

// Whether `text` holds `part`, letters compared without regard to case. Only
// whole characters are compared: a GBK character's second byte may be a
// letter's byte and is neither folded nor matched on its own.
bool ContainsIgnoringCase(std::string_view text, std::string_view part);

// The grid's rows as the last refresh showed them, so that a cell the user
// typed into but that was not written can be put back, and the record each
// row shows: where it lies, and what says which record it is and how the
// container reaches it. A cell's write goes to that record, and only while
// the game still holds it there.
class RecordGrid {
  public:
    using Row = std::vector<std::string>;
    struct Shown {
        Address record = 0; // 0: not read whole, nothing to aim at
        std::vector<RowIdentity> identity;
    };

    RecordGrid(ui::Form& form, int control) : form_(form), control_(control) {}

    // One shown record a row.
    void Show(std::vector<Row> rows, std::vector<Shown> shown);
    int rowCount() const { return static_cast<int>(rows_.size()); }
    const Shown& ShownAt(int row) const { return shown_.at(static_cast<std::size_t>(row)); }
    // The act wrote into the row's record: its identity is what the game holds now.
    void Wrote(const GameSession& game, int row);
    const std::string& Cell(int row, int column) const;
    // Shows the text as the cell's, now written to the game.
    void Set(int row, int column, const std::string& text);
    // Puts back what the cell showed.
    void Restore(int row, int column);
    bool HasCell(int row, int column) const;

  private:
    ui::Form& form_;
    int control_;
    std::vector<Row> rows_;
    std::vector<Shown> shown_;
};

// The picked images whose codes the grid does not show yet, each code once:
// those that can be built into the game, and the names of those whose bytes
// are not known, which are refused.
struct NewRecords {
    std::vector<const RecordImage*> known;
    std::vector<std::string> unknownNames;
};
NewRecords PickNewRecords(const RecordGrid& grid, int codeColumn, const std::vector<RecordImage>& images,
                          const std::vector<int>& pickedCodes);

// Asks once before records are built of which one came only from an
// imported file; true when the player agreed or nothing needed asking.
bool ConfirmImportedRecords(ui::Form& form, const std::vector<const RecordImage*>& images);

// The "搜索表格" of a grid: each press finds the next row after the one
// found before (or the current cell's) whose name holds the text, and makes
// it the selected row; past the last row nothing is selected and the next
// press starts at the top.
class GridSearch {
  public:
    GridSearch(ui::Form& form, int grid, int column) : form_(form), grid_(grid), column_(column) {}
    void Search(const std::string& text);
    void StartAfter(int row) { row_ = row; }

  private:
    ui::Form& form_;
    int grid_;
    int column_;
    int row_ = -1;
};

// The "搜索列表" of a pick list: as GridSearch, over the list's rows; the
// row found before is deselected, the rest of the selection stays.
class ListSearch {
  public:
    ListSearch(ui::Form& form, int list) : form_(form), list_(list) {}
    void Search(const std::string& text);

  private:
    ui::Form& form_;
    int list_;
    int row_ = -1;
};

// Writes a dump file in the current directory, or refuses when its bytes
// could not all be read from the game; false when nothing was written.
bool WriteDump(ui::Form& form, const std::string& fileName, const std::optional<std::string>& bytes,
               const std::string& whatWasRead);

} // namespace kelvane::swdcf
