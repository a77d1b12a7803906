#pragma once

// The "神魔" tab: the game's magic-item list in a grid, its numbers
// editable; new magic items added from the pick list as nodes built in
// memory allocated in the game and linked in after the last; the records
// dumped to "云之遥法宝.txt".

#include "base/Types.h"
#include "trainers/swdcf/CodeRecords.h"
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

class MagicItems {
  public:
    // The pick list's images are the learned ones, and every read of the
    // game's list teaches them.
    MagicItems(ui::Form& form, const Session& session, const std::vector<CodeRecord>& codes,
               Learning& learning, const Prompts& prompts);

    // Selects the pick-list row of each code, keeping what is selected
    // already, and adds what is selected; the number of records added.
    int AddForItems(const std::vector<int>& codes);

  private:
    bool Attached() const;
    Address List() const { return *session_.addresses.magicItemList; }
    // The records of the grid's rows as this read found them (0 where a
    // record could not be read; none when the list could not be read).
    std::vector<Address> ReadGrid();
    void Refresh() { ReadGrid(); }
    std::string ShownName(int code) const;
    void CurrentCellMoved(int row, int column);
    void EditCell(int row, int column);
    bool WriteCell(Address record, int column, std::int32_t value) const;
    void SetAll(int box, int column);
    void AddSelected();
    // The names of the records added.
    std::vector<std::string> AddRecords(const std::vector<int>& pickedCodes);
    int Link(const MagicList& list, const std::vector<const RecordImage*>& images);
    void Dump();
    std::optional<std::string> DumpBytes() const;

    ui::Form& form_;
    const Session& session_;
    const std::vector<CodeRecord>& codes_;
    Learning& learning_;
    const std::vector<RecordImage>& images_;
    const Prompts& prompts_;
    RecordGrid grid_;
    GridSearch gridSearch_;
};

} // namespace kelvane::swdcf
