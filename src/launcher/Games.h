#pragma once

#include "launcher/TrainerWindow.h"

#include <functional>
#include <memory>

namespace kelvane {

// The Launcher's buttons, in their order on screen (left column top to
// bottom, then the right column).
enum class Game { Swd1, Swd2, Swd3, Swd4, Swd4b, Swdhc, Fumolu, Swd2w, Swd3w, Swd4w, Swd5, Swdcf };

// The trainers the program has, as the Launcher sees them.
struct TrainerCatalog {
    std::function<bool(Game)> available;
    std::function<std::unique_ptr<TrainerWindow>(Game, const ui::Form& owner, TrainerHost& host)> create;
};

} // namespace kelvane
