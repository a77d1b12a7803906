#pragma once

// The "物品●技能" tab: the item grid with its pick list, and the skills of
// a character. The trainer builds the tab's controls with AddItemsTab, then
// makes one ItemsPage on its form, which installs the tab's handlers.

#include "launcher/TableText.h"
#include "launcher/TrainerWindow.h"
#include "trainers/swd5/ItemGrid.h"
#include "trainers/swd5/Session.h"
#include "trainers/swd5/Skills.h"
#include "ui/Form.h"

#include <functional>
#include <vector>

namespace kelvane::swd5 {

class ItemsPage {
  public:
    // `characters` fills the skills' character box; `playOnSound` plays the
    // ON sound where the trainer's sound setting allows it.
    ItemsPage(ui::Form& form, const Session& session, const std::vector<CodeEntry>& characters,
              const TrainerHost& host, const std::function<void()>& playOnSound);

    // To be called whenever "物品●技能" becomes the current tab.
    void TabShown();

  private:
    ItemGrid grid_;
    Skills skills_;
};

} // namespace kelvane::swd5
