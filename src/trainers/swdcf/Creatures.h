#pragma once

// The "活物" tab: the game's creature vector in a grid, its cells editable;
// new creatures added from the pick list by moving the vector, old records
// first, into memory allocated in the game; the vector emptied; its records
// dumped to "云之遥活物.txt".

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

class Creatures {
  public:
    // The pick list's images are the learned ones, and every read of the
    // game's vector teaches them.
    Creatures(ui::Form& form, const Session& session, Learning& learning, const Prompts& prompts);

  private:
    bool Attached() const;
    Address Vector() const { return *session_.addresses.creatureVector; }
    // The records of the grid's rows as this read found them (0 where a
    // record could not be read; none when the vector could not be read).
    std::vector<Address> ReadGrid();
    void Refresh() { ReadGrid(); }
    void CurrentCellMoved(int row, int column);
    void EditCell(int row, int column);
    void SetAll();
    void AddSelected();
    std::optional<std::string> Grow(const std::vector<const RecordImage*>& images);
    void DeleteAll();
    void Dump();
    std::optional<std::string> DumpBytes() const;

    ui::Form& form_;
    const Session& session_;
    Learning& learning_;
    const std::vector<RecordImage>& images_;
    const Prompts& prompts_;
    RecordGrid grid_;
    GridSearch gridSearch_;
    ListSearch listSearch_;
};

} // namespace kelvane::swdcf
