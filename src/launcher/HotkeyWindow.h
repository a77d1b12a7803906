#pragma once

// "热键设置": a small window listing a trainer's cheats that have a hotkey,
// each with its built-in key and a hotkey box holding the player's key.
// A key pressed into a box is taken at once; "恢复默认" puts every cheat's
// built-in key back.

#include "launcher/CheatToggle.h"
#include "ui/Form.h"

#include <memory>
#include <vector>

namespace kelvane {

class HotkeyWindow {
  public:
    static constexpr int kRestoreDefaults = 10;
    static constexpr int kCloseButton = 11;
    static constexpr int kFirstName = 100;
    static constexpr int kFirstDefault = 300;
    static constexpr int kFirstKeyBox = 500;

    HotkeyWindow(const ui::Form& owner, CheatToggles& cheats);

    // Shows the keys as they are now.
    void Show();
    ui::Form& form() { return *form_; }

  private:
    void ShowKeys();
    void KeyPressed(std::size_t row);

    CheatToggles& cheats_;
    std::vector<CheatToggles::KeyRow> rows_;
    std::unique_ptr<ui::Form> form_;
};

} // namespace kelvane
