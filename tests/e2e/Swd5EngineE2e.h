#pragma once

// What the end-to-end tests of the SWD5-engine trainer share for its two
// games: the trainer opened beside the game's stand-in, a field's box, and
// a refresh seen by a defence it shows.

#include "TrainerE2e.h"

#include "trainers/swd5/Edition.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kelvane::e2e {

// The box of the edition's field at the offset in a character's record.
int FieldControl(const swd5::Edition& edition, std::uint32_t offset);

struct Swd5EngineGame {
    TrainerUnderTest trainer;
    const swd5::Edition& (*edition)();
    // The defence (16 bits at 0x3A) of every record the trainer may show
    // first.
    std::vector<Address> defences;
};

class Swd5EngineE2e : public TrainerE2e {
  protected:
    void Start(const Swd5EngineGame& chosen, const std::string& scenario);
    int FieldControl(std::uint32_t offset) const { return e2e::FieldControl(engineGame.edition(), offset); }
    // A refresh seen after this call, by a defence it shows: the trainer's
    // timers have run since, and with them the 10 ms poll of the hotkeys,
    // which must see a key up before the key fires again.
    bool ARefreshShows(std::int32_t defence);

    Swd5EngineGame engineGame{};
};

} // namespace kelvane::e2e
