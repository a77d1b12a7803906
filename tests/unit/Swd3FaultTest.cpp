// The SWD3-engine trainer's main operations under every injected fault.

#include "FaultTable.h"
#include "Swd3Fixture.h"

#include "trainers/swd3/Swd3Inventory.h"

namespace kelvane::testing {
namespace {

using namespace swd3;

constexpr Address kSkillObject = kGameHeap + 0x8000; // character 0's skill list object
constexpr std::uint32_t kNodeSize = 0xB0;

class Swd3FaultTest : public Swd3Fixture {
  protected:
    // A fresh system with the game running, two owned items and three skills
    // of character 0 in its heap, and the trainer not yet open.
    void FreshGame() {
        trainer.reset();
        owner.reset();
        Swd3Fixture::SetUp();
        game = 0;
        StartGame();
        GameNode(kGameHeap, kGameHeap + 0x100, 5, 1, 0, "甲");
        GameNode(kGameHeap + 0x100, 0, 6, 1, 0, "乙");
        Poke32(kOwnedItemList, kGameHeap);
        Poke32(kGameHeap + 0x100 - 0x20, 0x0BADF00D); // the last node's block header
        Poke32(kSkillLists, kSkillObject);
        Poke32(kSkillObject, kGameHeap + 0x1000);
        GameNode(kGameHeap + 0x1000, kGameHeap + 0x1100, 1600);
        GameNode(kGameHeap + 0x1100, kGameHeap + 0x1200, 1601);
        GameNode(kGameHeap + 0x1200, 0, 1700);
    }
    void FreshAttached() {
        FreshGame();
        OpenAttached();
    }
    ListImage Lists() {
        ListImage nodes = WalkList(game, kOwnedItemList, kNodeSize);
        nodes.merge(WalkList(game, kSkillObject, kNodeSize));
        return nodes;
    }
};

TEST_F(Swd3FaultTest, EveryOperationHoldsUnderEveryFault) {
    const std::vector<FaultOperation> operations{
        {"attach",
         [&] {
             FreshGame();
             trainer = std::make_unique<Swd3Trainer>(Swd3Edition(), *owner, host);
         },
         [] { sim::AdvanceClock(2000); }, false},
        {"refresh", [&] { FreshAttached(); }, [] { sim::AdvanceClock(1000); }, false},
        {"add an item",
         [&] {
             FreshAttached();
             sim::UserSelectTab(form(), 1);
             sim::UserClick(form(), kFirstModeButton + static_cast<int>(GridMode::AddItems) - 1);
             sim::UserType(form(), kQuantityBox, "7");
         },
         [&] { sim::UserSelectRows(form(), kItemPickList, {0}); }},
        {"add a skill",
         [&] {
             FreshAttached();
             sim::UserSelectTab(form(), 2);
         },
         [&] { sim::UserSelectRows(form(), kSkillPickList, {0}); }},
        {"delete two skills",
         [&] {
             FreshAttached();
             sim::UserSelectTab(form(), 2);
         },
         [&] {
             sim::UserSelectRows(form(), kCharacterSkills, {0, 2});
         }},
        {"switch a code patch on", [&] { FreshAttached(); },
         [&] { sim::UserClick(form(), CheatControl(kCheatMoney)); }},
        {"walking speed tick",
         [&] {
             FreshAttached();
             sim::UserType(form(), kSpeedBox, "9");
             sim::UserClick(form(), CheatControl(kCheatWalkingSpeed));
         },
         [] { sim::AdvanceClock(1000); }, false},
    };
    for (const FaultOperation& operation : operations)
        RunUnderEveryFault([&] { return game; }, operation, [&] { return Lists(); });
}

} // namespace
} // namespace kelvane::testing
