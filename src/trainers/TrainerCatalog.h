#pragma once

#include "launcher/Games.h"

namespace kelvane {

// Every trainer the program has built in.
TrainerCatalog BuiltInTrainers();

} // namespace kelvane
