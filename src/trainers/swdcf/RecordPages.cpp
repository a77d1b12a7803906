/*
 * Members are built in declaration order, which the constructor relies on. codes_ is moved in
 * first because learning_ and magic_ are handed references to it. prompts_ comes before the units
 * given it, and magic_ comes before items_, which receives it.
 */
#include "trainers/swdcf/RecordPages.h"

#include <utility>

namespace kelvane::swdcf {

RecordPages::RecordPages(ui::Form& form, const Session& session, std::vector<CodeRecord> codes,
                         RecordImages images, std::function<void()> playOnSound,
                         std::function<bool()> popupsEnabled, std::function<bool()> learningEnabled)
    : codes_(std::move(codes)),
      learning_(form, std::move(images), codes_, std::move(learningEnabled)), prompts_{std::move(playOnSound),
                                                                                       std::move(
                                                                                           popupsEnabled)},
      magic_(form, session, codes_, learning_, prompts_), items_(form, session, learning_, magic_, prompts_),
      creatures_(form, session, learning_, prompts_) {}

} // namespace kelvane::swdcf
