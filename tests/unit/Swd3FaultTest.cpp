// The SWD3-engine trainer's main operations under every injected fault.

#include "FaultTable.h"
#include "Swd3Fixture.h"

#include "trainers/swd3/Swd3Inventory.h"

namespace kelvane::testing {
namespace {

using namespace swd3;

// The word at kSkillLists points here. The first word of this object heads character 0's list of
// three skill nodes.
constexpr Address kSkillObject = kGameHeap + 0x8000; // character 0's skill list object
// This node size is passed to WalkList whenever Lists takes its image of both lists.
constexpr std::uint32_t kNodeSize = 0xB0;

// Each parameter is one row from Rows(). A row holds a name, a setup that builds a fresh game, and
// the act that the fault runner performs under each injected fault.
class Swd3FaultTest : public Swd3Fixture, public ::testing::WithParamInterface<FaultRow<Swd3FaultTest>> {
  public:
    static std::vector<FaultRow<Swd3FaultTest>> Rows();

  protected:
    // A fresh system with the game running, two owned items and three skills
    // of character 0 in its heap, and the trainer not yet open.
    void FreshGame() {
        // The trainer is destroyed before the owner form because it was built against *owner. Both
        // go before SetUp resets the simulated system.
        trainer.reset();
        owner.reset();
        Swd3Fixture::SetUp();
        game = 0;
        StartGame();
        GameNode(kGameHeap, kGameHeap + 0x100, 5, 1, 0, "甲");
        GameNode(kGameHeap + 0x100, 0, 6, 1, 0, "乙");
        Poke32(kOwnedItemList, kGameHeap);
        // The owned list ends at kGameHeap + 0x100, and an add rewrites the header word 0x20 in
        // front of that last node. Planting a value there lets the list image show whether a
        // half-done add changed it.
        Poke32(kGameHeap + 0x100 - 0x20, 0x0BADF00D); // the last node's block header
        Poke32(kSkillLists, kSkillObject);
        // The list object's first word heads the skills 1600, 1601 and 1700, so a delete of rows 0
        // and 2 has a first node to relink.
        Poke32(kSkillObject, kGameHeap + 0x1000);
        GameNode(kGameHeap + 0x1000, kGameHeap + 0x1100, 1600);
        GameNode(kGameHeap + 0x1100, kGameHeap + 0x1200, 1601);
        GameNode(kGameHeap + 0x1200, 0, 1700);
    }
    void FreshAttached() {
        FreshGame();
        OpenAttached();
    }
    // Lists is the image of both lists that RunUnderEveryFault compares before and after a faulted
    // act. merge joins the skill nodes into the item nodes.
    ListImage Lists() {
        ListImage nodes = WalkList(game, kOwnedItemList, kNodeSize);
        nodes.merge(WalkList(game, kSkillObject, kNodeSize));
        return nodes;
    }
};

// Acts whose putting back meets a second fault.
class Swd3RollbackFaultTest : public Swd3FaultTest {};

std::vector<FaultRow<Swd3FaultTest>> Swd3FaultTest::Rows() {
    using F = Swd3FaultTest;
    return {
        {"attach",
         [](F& f) {
             f.FreshGame();
             // The attach row only constructs the trainer. Its act is the 2000 clock advance in
             // which the trainer attaches, as in OpenAttached.
             f.trainer = std::make_unique<Swd3Trainer>(Swd3Edition(), *f.owner, f.host);
         },
         [](F&) { sim::AdvanceClock(2000); }, false},
        {"refresh", [](F& f) { f.FreshAttached(); }, [](F&) { sim::AdvanceClock(1000); }, false},
        {"add an item",
         [](F& f) {
             f.FreshAttached();
             sim::UserSelectTab(f.form(), 1);
             // Mode buttons are numbered from 1, so the button for a mode is kFirstModeButton +
             // mode - 1.
             sim::UserClick(f.form(), kFirstModeButton + static_cast<int>(GridMode::AddItems) - 1);
             sim::UserType(f.form(), kQuantityBox, "7");
         },
         [](F& f) { sim::UserSelectRows(f.form(), kItemPickList, {0}); }},
        {"add a skill",
         [](F& f) {
             f.FreshAttached();
             sim::UserSelectTab(f.form(), 2);
         },
         [](F& f) { sim::UserSelectRows(f.form(), kSkillPickList, {0}); }},
        {"delete two skills",
         [](F& f) {
             f.FreshAttached();
             sim::UserSelectTab(f.form(), 2);
         },
         [](F& f) { sim::UserSelectRows(f.form(), kCharacterSkills, {0, 2}); }},
        {"switch a code patch on", [](F& f) { f.FreshAttached(); },
         [](F& f) { sim::UserClick(f.form(), CheatControl(kCheatMoney)); }},
        {"walking speed tick",
         [](F& f) {
             f.FreshAttached();
             sim::UserType(f.form(), kSpeedBox, "9");
             sim::UserClick(f.form(), CheatControl(kCheatWalkingSpeed));
         },
         [](F&) { sim::AdvanceClock(1000); }, false},
    };
}

TEST_P(Swd3FaultTest, HoldsUnderEveryFault) {
    // The game id is read through a lambda because each faulted run calls the row's setup again,
    // and that starts a new process.
    RunUnderEveryFault([&] { return game; }, OperationOf<Swd3FaultTest>(GetParam(), *this), [&] { return Lists(); });
}

TEST_P(Swd3RollbackFaultTest, HoldsUnderAFailedReadInItsRollback) {
    RunWithAFaultInTheRollback([&] { return game; }, OperationOf<Swd3FaultTest>(GetParam(), *this), sim::Fault::ReadFails);
}

TEST_P(Swd3RollbackFaultTest, HoldsUnderAFailedWriteInItsRollback) {
    RunWithAFaultInTheRollback([&] { return game; }, OperationOf<Swd3FaultTest>(GetParam(), *this), sim::Fault::WriteFails);
}

TEST_P(Swd3RollbackFaultTest, HoldsUnderTheGameVanishingInItsRollback) {
    RunWithAFaultInTheRollback([&] { return game; }, OperationOf<Swd3FaultTest>(GetParam(), *this), sim::Fault::ProcessVanishes);
}

INSTANTIATE_TEST_SUITE_P(Rows, Swd3FaultTest, ::testing::ValuesIn(Swd3FaultTest::Rows()),
                         RowTestName<Swd3FaultTest>);
INSTANTIATE_TEST_SUITE_P(Acts, Swd3RollbackFaultTest, ::testing::ValuesIn(ActsOf(Swd3FaultTest::Rows())),
                         RowTestName<Swd3FaultTest>);

} // namespace
} // namespace kelvane::testing
