#pragma once

// The six minimap sliders of "战斗●其它": each writes into the game's
// minimap block, or the objects it points to, whenever its position changes.

#include "trainers/swd5/Session.h"
#include "ui/Form.h"

namespace kelvane::swd5 {

class Minimap {
  public:
    Minimap(ui::Form& form, const Session& session);

  private:
    void Moved(int slider) const;
    void WriteSize(std::uint32_t object, int position) const;

    ui::Form& form_;
    const Session& session_;
};

} // namespace kelvane::swd5
