#include "trainers/swdcf/RecordPages.h"

#include <utility>

namespace kelvane::swdcf {

RecordPages::RecordPages(ui::Form& form, const Session& session, std::vector<CodeRecord> codes,
                         RecordImages images, std::function<void()> playOnSound,
                         std::function<bool()> popupsEnabled)
    : codes_(std::move(codes)),
      images_(std::move(images)), prompts_{std::move(playOnSound), std::move(popupsEnabled)},
      magic_(form, session, codes_, images_.magicItems, prompts_),
      items_(form, session, images_.items, magic_, prompts_),
      creatures_(form, session, images_.creatures, prompts_) {}

} // namespace kelvane::swdcf
