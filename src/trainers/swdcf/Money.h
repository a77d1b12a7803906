#pragma once

// The money box: filled from the game when the player chooses
// "点击读取人物和金钱", and written into the game when the player leaves
// it after typing a number there. A number the program put in the box, or
// the box's own "金钱", is never written back: the game may have changed
// the money since.

#include "trainers/swdcf/LauncherOptions.h"
#include "trainers/swdcf/Session.h"
#include "ui/Form.h"

namespace kelvane::swdcf {

class Money {
  public:
    Money(ui::Form& form, const Session& session, const LauncherOptions& options);

  private:
    void ReadChosen();
    void Left();

    ui::Form& form_;
    const Session& session_;
    const LauncherOptions& options_;
    bool filling_ = false; // the program is setting the box's text
    bool typed_ = false;   // the player has typed since the box was last filled or written
};

} // namespace kelvane::swdcf
