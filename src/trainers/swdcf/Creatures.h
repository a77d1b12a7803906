#pragma once

// The "活物" tab: the game's creature vector in a grid, its cells editable;
// new creatures added from the pick list by moving the vector, old records
// first, into memory allocated in the game; the vector emptied; its records
// dumped to "云之遥活物.txt".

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

class Creatures : private ContainerTab {
  public:
    // The pick list's images are the learned ones, and every read of the
    // game's vector teaches them.
    Creatures(ui::Form& form, const Session& session, Learning& learning, const Prompts& prompts);

  private:
    Address Vector() const { return *session_.addresses.creatureVector; }
    bool Attached() const override;
    std::optional<Container> ReadContainer() const override;
    std::optional<std::uint32_t> RowsInGame() const override;
    Writable WritableNow() const override;
    RecordGrid::Row RowOf(std::size_t index, const Bytes& record) const override;
    std::uint32_t NumberOffset(int column) const override;
    std::optional<std::string> Grow(const std::vector<const RecordImage*>& images) override;
    void Added() override;
    void DeleteAll() override;
    std::optional<std::string> DumpBytes() const override;
};

} // namespace kelvane::swdcf
