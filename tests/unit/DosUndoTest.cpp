// "撤销" in the DOS trainers: each kind of act taken back leaves DOSBox's
// memory as it was before it; after the game changed a byte the act wrote,
// taking back writes nothing.

#include "DosBoxFixture.h"
#include "UndoTable.h"

#include "trainers/dos/Swd1Trainer.h"

#include <functional>

namespace kelvane::testing {
namespace {

constexpr std::uint32_t kSwd1Inventory = 0x1E4EF; // 48 one-byte slots, 0x7B empty

class DosUndoTest : public DosBoxFixture {
  protected:
    // DOSBox running SWD1 with three items, out of battle, the trainer attached.
    void Swd1Attached() {
        trainer.reset();
        owner.reset();
        SetUp();
        owner = ui::CreateForm(ui::WindowSpec{}, nullptr);
        StartDosBox();
        for (std::uint32_t slot = 0; slot < 48; ++slot)
            PokeGame8(kSwd1Inventory + slot, slot < 3 ? 10 + static_cast<int>(slot) : 0x7B);
        trainer = std::make_unique<Swd1Trainer>(*owner, host);
        sim::AdvanceClock(2000);
    }
    ui::Form& form() { return trainer->form(); }

    TestHost host;
    std::unique_ptr<ui::Form> owner;
    std::unique_ptr<Swd1Trainer> trainer;
};

TEST_F(DosUndoTest, EveryKindOfActIsTakenBackWholeOrRefusedWhole) {
    const auto attached = [&]() -> TrainerWindow& {
        Swd1Attached();
        return *trainer;
    };
    const auto itemsShown = [&]() -> TrainerWindow& {
        Swd1Attached();
        sim::UserSelectTab(form(), 1);
        return *trainer;
    };
    const std::vector<UndoCase> cases{
        {"edit", attached, [&] { sim::UserType(form(), swd1::kFirstField + 1, "999"); }},
        {"add items", itemsShown,
         [&] {
             sim::UserSelectRows(form(), swd1::kCatalogue, {30, 38});
         },
         "添加 桃木剑、轩辕剑"},
        {"delete items", itemsShown,
         [&] {
             sim::UserSelectRows(form(), swd1::kCurrentItems, {0, 2});
         },
         "删除 未知物品010、未知物品012"},
        {"town battles", attached, [&] { sim::UserClick(form(), swd1::kCheatTownBattles); }},
    };
    RunUndoTable([&] { return dosbox; }, cases);
}

// A lock switched on is taken back by switching it off, as a click does.
TEST_F(DosUndoTest, ALockSwitchedOnIsSwitchedOffByUndo) {
    Swd1Attached();
    sim::UserClick(form(), swd1::kCheatHealth);
    ASSERT_NE(form().TimerPeriod(swd1::kCheatLockTimer + 1), 0);
    sim::UserClick(form(), TrainerWindow::kUndoButton);
    EXPECT_EQ(form().TimerPeriod(swd1::kCheatLockTimer + 1), 0);
    EXPECT_FALSE(form().Checked(swd1::kCheatHealth));
}

} // namespace
} // namespace kelvane::testing
