#pragma once

// The "物品" tab: the game's item table in a grid, its cells and counts
// editable; new items added from the pick list by moving the table's
// pointer array into memory allocated in the game; the table emptied; its
// records dumped to "云之遥物品.txt"; "导入记录" and "导出记录" for all three
// kinds of record.

#include "base/Types.h"
#include "trainers/swdcf/ContainerTab.h"
#include "trainers/swdcf/Learning.h"
#include "trainers/swdcf/Session.h"
#include "trainers/swdcf/TabTools.h"
#include "ui/Form.h"

#include <optional>
#include <string>
#include <vector>

namespace kelvane::swdcf {

class MagicItems;

class Items : private ContainerTab {
  public:
    // The magic tab adds the magic records of 法宝 items that were added.
    // The pick list's images are the learned ones, and every read of the
    // game's table teaches them.
    Items(ui::Form& form, const Session& session, Learning& learning, MagicItems& magic,
          const Prompts& prompts);

  private:
    Address Table() const { return *session_.addresses.itemTable; }
    bool Attached() const override;
    std::optional<Container> ReadContainer() const override;
    std::optional<std::uint32_t> RowsInGame() const override;
    Writable WritableNow() const override;
    RecordGrid::Row RowOf(std::size_t index, const Bytes& record) const override;
    std::uint32_t NumberOffset(int column) const override;
    std::optional<std::string> Grow(const std::vector<const RecordImage*>& images) override;
    std::optional<std::string> RefusalOfBuild(const std::vector<Address>& records,
                                              const std::vector<const RecordImage*>& images) const;
    // A 法宝 item works only with its magic record.
    void Added() override;
    void DeleteAll() override;
    std::optional<std::string> DumpBytes() const override;

    MagicItems& magic_;
};

} // namespace kelvane::swdcf
