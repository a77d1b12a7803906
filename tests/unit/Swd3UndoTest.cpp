// "撤销" in the SWD3-engine trainer: each kind of act taken back leaves the
// game's bytes as they were before it; after the game changed a byte the
// act wrote, taking back writes nothing.

#include "Swd3Fixture.h"
#include "UndoTable.h"

#include <functional>

namespace kelvane::testing {
namespace {

using namespace swd3;

constexpr Address kSkillObject = kGameHeap + 0x8000;

int FieldControl(const char* label) {
    const auto& fields = Swd3Edition().fields;
    for (std::size_t field = 0; field < fields.size(); ++field)
        if (std::string(fields[field].label) == label)
            return kFirstField + static_cast<int>(field);
    ADD_FAILURE() << "no field " << label;
    return 0;
}

class Swd3UndoTest : public Swd3Fixture {
  protected:
    // Two owned items and three skills of character 0, the trainer attached.
    void Attached() {
        trainer.reset();
        owner.reset();
        Swd3Fixture::SetUp();
        game = 0;
        StartGame();
        Poke32(kRecordA, 100);
        GameNode(kGameHeap, kGameHeap + 0x100, 5, 1, 0, "甲");
        GameNode(kGameHeap + 0x100, 0, 6, 1, 0, "乙");
        Poke32(kOwnedItemList, kGameHeap);
        Poke32(kSkillLists, kSkillObject);
        Poke32(kSkillObject, kGameHeap + 0x1000);
        GameNode(kGameHeap + 0x1000, kGameHeap + 0x1100, 1600);
        GameNode(kGameHeap + 0x1100, kGameHeap + 0x1200, 1601);
        GameNode(kGameHeap + 0x1200, 0, 1700);
        OpenAttached();
    }
};

TEST_F(Swd3UndoTest, EveryKindOfActIsTakenBackWholeOrRefusedWhole) {
    const auto attached = [&]() -> TrainerWindow& {
        Attached();
        return *trainer;
    };
    const auto onTab = [&](int tab) {
        return [&, tab]() -> TrainerWindow& {
            Attached();
            sim::UserSelectTab(form(), tab);
            return *trainer;
        };
    };
    const std::vector<UndoCase> cases{
        {"edit", attached, [&] { sim::UserType(form(), FieldControl("经验"), "999"); }},
        {"add ten", attached, [&] { sim::UserClick(form(), kAddAmount); }},
        {"add an item",
         [&]() -> TrainerWindow& {
             onTab(1)();
             sim::UserClick(form(), kFirstModeButton + static_cast<int>(GridMode::AddItems) - 1);
             sim::UserType(form(), kQuantityBox, "7");
             return *trainer;
         },
         [&] { sim::UserSelectRows(form(), kItemPickList, {0}); }, "添加 赛特"},
        {"add a skill", onTab(2), [&] { sim::UserSelectRows(form(), kSkillPickList, {0}); }, "添加 烈火术"},
        {"delete two skills", onTab(2),
         [&] {
             sim::UserSelectRows(form(), kCharacterSkills, {0, 2});
         },
         "删除 其它技能、其它技能"},
        {"set all", onTab(1), [&] { sim::UserClick(form(), kSetAll); }, "拥有＝99"},
        {"patch on", attached, [&] { sim::UserClick(form(), CheatControl(kCheatMoney)); }},
    };
    RunUndoTable([&] { return game; }, cases);
}

// After an add is taken back, the grid and the pick list show the game's
// list again: the item is neither listed nor marked held, and adding it
// again builds it again.
TEST_F(Swd3UndoTest, AnItemAddTakenBackLeavesItUnlistedAndAddableAgain) {
    Attached();
    sim::UserSelectTab(form(), 1);
    sim::UserClick(form(), kFirstModeButton + static_cast<int>(GridMode::AddItems) - 1);
    sim::UserType(form(), kQuantityBox, "7");
    const std::string unmarked = form().Cell(kItemPickList, 0, 0);
    sim::UserSelectRows(form(), kItemPickList, {0});
    ASSERT_EQ(form().RowCount(kGrid), 3);
    ASSERT_EQ(form().Cell(kItemPickList, 0, 0), kMark + unmarked);

    sim::UserClick(form(), TrainerWindow::kUndoButton);
    ASSERT_EQ(Peek32(kGameHeap + 0x100), 0);
    EXPECT_EQ(form().RowCount(kGrid), 2);
    EXPECT_EQ(form().Cell(kItemPickList, 0, 0), unmarked);

    sim::UserSelectRows(form(), kItemPickList, {0});
    const Address again = static_cast<Address>(Peek32(kGameHeap + 0x100));
    ASSERT_NE(again, 0u) << "built again";
    EXPECT_EQ(Peek16(again + kNodeCode), 1);
    EXPECT_EQ(Peek16(again + kNodeFirstCount), 7);
    EXPECT_EQ(form().RowCount(kGrid), 3);
    EXPECT_EQ(form().Cell(kItemPickList, 0, 0), kMark + unmarked);
}

// The walking speed is kept by its timer: switching it on writes nothing,
// yet it is the player's act, and taking it back switches it off.
TEST_F(Swd3UndoTest, WalkingSpeedSwitchedOnIsSwitchedOffByUndo) {
    Attached();
    const int control = CheatControl(kCheatWalkingSpeed);
    sim::UserClick(form(), control);
    ASSERT_NE(form().TimerPeriod(kSpeedTimer), 0);
    ASSERT_EQ(trainer->journal().size(), 1u);
    EXPECT_EQ(trainer->journal().front().name, "行走速度 开");
    sim::UserClick(form(), TrainerWindow::kUndoButton);
    EXPECT_EQ(form().TimerPeriod(kSpeedTimer), 0);
    EXPECT_EQ(form().Text(control), "行走速度＝Z");
    EXPECT_TRUE(trainer->journal().empty());
}

} // namespace
} // namespace kelvane::testing
