#pragma once

// The "物品" tab: the game's item table in a grid, its cells and counts
// editable; new items added from the pick list by moving the table's
// pointer array into memory allocated in the game; the table emptied; its
// records dumped to "云之遥物品.txt"; "导入记录" and "导出记录" for all three
// kinds of record.

#include "system/Types.h"
#include "trainers/swdcf/GameRecords.h"
#include "trainers/swdcf/Learning.h"
#include "trainers/swdcf/RecordImages.h"
#include "trainers/swdcf/Session.h"
#include "trainers/swdcf/TabTools.h"
#include "ui/Form.h"

#include <optional>
#include <string>
#include <vector>

namespace kelvane::swdcf {

class MagicItems;

class Items {
  public:
    // The magic tab adds the magic records of 法宝 items that were added.
    // The pick list's images are the learned ones, and every read of the
    // game's table teaches them.
    Items(ui::Form& form, const Session& session, Learning& learning, MagicItems& magic,
          const Prompts& prompts);

  private:
    bool Attached() const;
    Address Table() const { return *session_.addresses.itemTable; }
    // The records of the grid's rows as one read found them (0 where a
    // record could not be read; none when the table could not be read), and
    // whether the table's count agreed with its pointer array.
    struct ShownRecords {
        std::vector<Address> records;
        bool countAgrees = false;
    };
    ShownRecords ReadGrid();
    void Refresh() { ReadGrid(); }
    void CurrentCellMoved(int row, int column);
    void EditCell(int row, int column);
    void SetAll(int box, int column);
    void AddSelected();
    std::optional<std::string> Grow(const std::vector<const RecordImage*>& images);
    std::optional<std::string> RefusalOfBuild(const std::vector<Address>& records,
                                              const std::vector<const RecordImage*>& images) const;
    void AddMagicOfAddedItems();
    void DeleteAll();
    void Dump();
    std::optional<std::string> DumpBytes() const;

    ui::Form& form_;
    const Session& session_;
    Learning& learning_;
    const std::vector<RecordImage>& images_;
    MagicItems& magic_;
    const Prompts& prompts_;
    RecordGrid grid_;
    GridSearch gridSearch_;
    ListSearch listSearch_;
};

} // namespace kelvane::swdcf
