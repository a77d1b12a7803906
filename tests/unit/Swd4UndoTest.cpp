// "撤销" in the SWD4-engine trainers: the SWD4 trainer, its side story's
// edition and the combined SWD4B trainer.

#include "Swd4ActsFixture.h"
#include "UndoTable.h"

#include "trainers/swd4/CheatTable.h"
#include "trainers/swd4/Swd4bWindow.h"

namespace kelvane::testing {
namespace {

using namespace swd4;

// Column of the item grid where the count cells begin; the owned-count edit below types into row 1
// of it.
constexpr int kFirstCountColumn = 3;

// Finds a record field's control by the field's position in the SWD4 edition's table: the field at
// index i is control kFirstField + i. An offset not in the table fails the test yet returns 0, so
// the other cases still run.
int FieldControl(std::uint32_t offset) {
    const auto& fields = Swd4Edition().fields;
    for (std::size_t field = 0; field < fields.size(); ++field)
        if (fields[field].offset == offset)
            return kFirstField + static_cast<int>(field);
    ADD_FAILURE() << "no field at " << offset;
    return 0;
}

class Swd4UndoTest : public Swd4ActsFixture {
  protected:
    // Starts each table case with 300 in the SWD4 money word, so the money edit has a known value
    // for its undo to restore.
    void PokeTableState() override { Poke32(At(kSwd4Money), 300); }
};

TEST_F(Swd4UndoTest, EveryKindOfActIsTakenBackWholeOrRefusedWhole) {
    // Each case gives a name, a setup that returns the window the act happens in, the act, and for
    // some a name to match the act against. Selecting several rows in one call is one act, so both
    // items or both creatures must come back together.
    const std::vector<UndoCase> cases{
        {"edit 生命", [&]() -> TrainerWindow& { return Attached(); },
         [&] { sim::UserType(form(), FieldControl(0x40), "999"); }},
        {"edit money", [&]() -> TrainerWindow& { return Attached(); },
         [&] { sim::UserType(form(), kFirstMoney, "5000"); }},
        {"edit an owned count", [&]() -> TrainerWindow& { return ItemMode(kOwnedMode); },
         [&] { sim::UserEditCell(form(), kItemGrid, 1, kFirstCountColumn, "50"); }},
        {"set all owned counts", [&]() -> TrainerWindow& { return ItemMode(kOwnedMode); },
         [&] { sim::UserClick(form(), kOwnAll); }, "拥有＝99"},
        {"add two items", [&]() -> TrainerWindow& { return ItemMode(kAddMode); },
         [&] {
             sim::UserSelectRows(form(), kPickList, {0, 1});
         },
         "添加 草药、金创药"},
        {"add a creature",
         [&]() -> TrainerWindow& {
             // Switches the add pick list to creatures first; the setup then returns the trainer
             // itself.
             ItemMode(kAddMode);
             sim::UserClick(form(), kCreaturesButton);
             return *trainer;
         },
         [&] { sim::UserSelectRows(form(), kPickList, {0}); }, "添加 没有"},
        {"remove a town product", [&]() -> TrainerWindow& { return TownShown(); },
         [&] { sim::UserSelectRows(form(), kProductList, {0}); }, "删除 未知"},
        {"add a town product",
         [&]() -> TrainerWindow& {
             // Picks product row 1 and opens the town item list, so the act adds row 0 of that
             // list to the town.
             TownShown();
             sim::UserSelectRows(form(), kProductList, {1});
             sim::UserClick(form(), kTownItemsButton);
             return *trainer;
         },
         [&] { sim::UserSelectRows(form(), kTownPickList, {0}); }, "添加 草药"},
        {"SWD4W add two town creatures", [&]() -> TrainerWindow& { return Swd4wCreaturesShown(); },
         [&] {
             sim::UserSelectRows(form(), kTownPickList, {1, 2});
         },
         "添加 车芸、嬴诗"},
        {"encounter patch on", [&]() -> TrainerWindow& { return Attached(); },
         [&] { sim::UserClick(form(), CheatControl(kEncounterPatchBox)); }},
        {"SWD4B ×10", [&]() -> TrainerWindow& { return Swd4bAttached(); },
         [&] { sim::UserClick(swd4bTrainer->form(), swd4b::kTimesTen); }},
        {"SWD4B edit money", [&]() -> TrainerWindow& { return Swd4bAttached(); },
         [&] { sim::UserType(swd4bTrainer->form(), swd4b::kFirstMoneyBox, "777"); }},
    };
    // The game is passed as a getter, so the table reads whichever game the fixture holds when it
    // checks.
    RunUndoTable([&] { return game; }, cases);
}

// The encounter patch is switched off by "撤销" as by a click: the box, the
// number box and the sound follow, and the number its switching on wrote
// into the game goes back with the code.
TEST_F(Swd4UndoTest, TheEncounterPatchTakenBackIsSwitchedOffAsByAClick) {
    Attached();
    const int box = CheatControl(kEncounterPatchBox);
    // Taken before the click, so the comparison below covers every byte the switch-on wrote, the
    // encounter number included.
    const auto before = sim::MemoryImage(game);
    sim::UserClick(form(), box);
    ASSERT_TRUE(form().Checked(box));
    ASSERT_FALSE(trainer->journal().empty());
    EXPECT_EQ(trainer->journal().front().name, "遇敌编号 开");
    // Counted after switching on, so only the undo's own sound is added.
    const std::size_t sounds = SoundCount();
    sim::UserClick(form(), TrainerWindow::kUndoButton);
    EXPECT_FALSE(form().Checked(box));
    EXPECT_FALSE(form().Enabled(kEncounterNumberBox));
    EXPECT_EQ(SoundCount(), sounds + 1);
    EXPECT_TRUE(sim::MemoryImage(game) == before);
    // The undo uses up the entry it took back.
    EXPECT_TRUE(trainer->journal().empty());
}

} // namespace
} // namespace kelvane::testing
