// "撤销" in the SWDCF trainer. An add that grows a full container moves it
// into memory the trainer allocates in the game: taking it back puts back
// the words that made the new memory reachable and leaves the memory
// allocated, as the game may already hold a pointer into it.

#include "SwdcfActsFixture.h"
#include "UndoTable.h"

namespace kelvane::testing {
namespace {

using namespace swdcf;

class SwdcfUndoTest : public SwdcfActsFixture {};

TEST_F(SwdcfUndoTest, EveryKindOfActIsTakenBackWholeOrRefusedWhole) {
    const auto attached = [&]() -> TrainerWindow& { return Attached(); };
    const std::vector<UndoCase> cases{
        {"edit money", attached,
         [&] {
             sim::UserType(form(), kMoneyBox, "5000");
             sim::UserLeave(form(), kMoneyBox);
         }},
        {"encounter code patched", attached,
         [&] { sim::UserSelect(form(), kEncounterCodeBox, kEncounterCodeNone); }},
        {"edit an item count", attached, [&] { sim::UserEditCell(form(), kItemGrid, 0, 3, "55"); }},
        {"set all items' first count", attached, [&] { sim::UserClick(form(), kFirstCountAll); }, "整理＝99"},
        {"set all creatures' count", attached, [&] { sim::UserClick(form(), kCreatureCountAll); }, "数量＝99"},
        {"set all magic items' experience", attached, [&] { sim::UserClick(form(), kExperienceAll); },
         "法宝经验=330000"},
        {"add an item, growing the table", attached,
         [&] {
             sim::UserSelectRows(form(), kItemPickList, {PickRow(kItemPickList, "金创药")});
         },
         "添加 金创药"},
        {"add a creature, growing the vector", attached,
         [&] {
             sim::UserSelectRows(form(), kCreaturePickList, {PickRow(kCreaturePickList, "鹤")});
         },
         "添加 鹤"},
        {"add a magic item", attached,
         [&] {
             sim::UserSelectRows(form(), kMagicPickList, {PickRow(kMagicPickList, "未知物品5053")});
         },
         "添加 未知物品5053"},
        {"delete all items", attached, [&] { sim::UserClick(form(), kItemDeleteAll); }, "全部删除"},
        {"delete all creatures", attached, [&] { sim::UserClick(form(), kCreatureDeleteAll); }},
    };
    RunUndoTable([&] { return game; }, cases);
}

} // namespace
} // namespace kelvane::testing
