/*
 * Builds the tab's item grid with the SWD5 items variant beside the skills, and passes each
 * showing of the tab on to both.
 */
#include "trainers/swd5/ItemsPage.h"

namespace kelvane::swd5 {

ItemsPage::ItemsPage(ui::Form& form, const Session& session, const std::vector<CodeEntry>& characters,
                     const TrainerHost& host, const std::function<void()>& playOnSound)
    : grid_(form, session, Swd5ItemsVariant(), host, playOnSound),
      skills_(form, session, characters, playOnSound) {}

void ItemsPage::TabShown() {
    skills_.TabShown();
    grid_.TabShown();
}

} // namespace kelvane::swd5
