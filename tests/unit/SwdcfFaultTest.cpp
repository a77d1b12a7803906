// The SWDCF trainer's main operations under every injected fault.

#include "FaultTable.h"
#include "SwdcfFixture.h"

namespace kelvane::testing {
namespace {

using namespace swdcf;

class SwdcfFaultTest : public SwdcfFixture {
  protected:
    // A fresh system with the game running, the trainer not yet open.
    void Fresh(bool knownBuild) {
        trainer.reset();
        owner.reset();
        SetUp();
        game = 0;
        if (knownBuild)
            StartKnownGame();
        else
            StartMovedGame();
        Poke32(kSwdcfPlayer + 0x60, 2000); // the step counter
    }
};

TEST_F(SwdcfFaultTest, EveryOperationHoldsUnderEveryFault) {
    const std::vector<FaultOperation> operations{
        {"attach to the known build",
         [&] {
             Fresh(true);
             trainer = std::make_unique<SwdcfTrainer>(*owner, host);
         },
         [] { sim::AdvanceClock(1000 + 10); }},
        {"attach to a moved build, searching its code",
         [&] {
             Fresh(false);
             trainer = std::make_unique<SwdcfTrainer>(*owner, host);
         },
         [] { sim::AdvanceClock(1000 + 10); }},
        {"refresh",
         [&] {
             Fresh(true);
             OpenAttached();
         },
         [] { sim::AdvanceClock(1000); }},
        {"step lock tick",
         [&] {
             Fresh(true);
             OpenAttached();
             sim::UserSelect(form(), kStepMode, kStepModeNoEncounters);
             sim::UserClick(form(), kStepLock);
         },
         [] { sim::AdvanceClock(1000); }},
        {"free save switched on",
         [&] {
             Fresh(true);
             OpenAttached();
         },
         [&] { sim::UserClick(form(), kFreeSave); }},
    };
    for (const FaultOperation& operation : operations)
        RunUnderEveryFault([&] { return game; }, operation, [] { return ListImage{}; });
}

} // namespace
} // namespace kelvane::testing
