// "撤销" in the DOS trainers: each kind of act taken back leaves DOSBox's
// memory as it was before it; after the game changed a byte the act wrote,
// taking back writes nothing.

#include "DosBoxFixture.h"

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

struct UndoCase {
    const char* name;
    std::function<void()> prepare;
    std::function<void()> act;
};

TEST_F(DosUndoTest, EveryKindOfActIsTakenBackWholeOrRefusedWhole) {
    const std::vector<UndoCase> cases{
        {"edit", [] {}, [&] { sim::UserType(form(), swd1::kFirstField + 1, "999"); }},
        {"add items", [&] { sim::UserSelectTab(form(), 1); },
         [&] {
             sim::UserSelectRows(form(), swd1::kCatalogue, {30, 38});
         }},
        {"delete items", [&] { sim::UserSelectTab(form(), 1); },
         [&] {
             sim::UserSelectRows(form(), swd1::kCurrentItems, {0, 2});
         }},
        {"town battles", [] {}, [&] { sim::UserClick(form(), swd1::kCheatTownBattles); }},
    };
    for (const UndoCase& c : cases) {
        SCOPED_TRACE(c.name);
        Swd1Attached();
        c.prepare();
        const auto before = sim::MemoryImage(dosbox);
        const std::size_t entries = trainer->journal().size();
        c.act();
        ASSERT_NE(sim::MemoryImage(dosbox), before);
        ASSERT_EQ(trainer->journal().size(), entries + 1);
        sim::UserClick(form(), TrainerWindow::kUndoButton);
        EXPECT_EQ(sim::MemoryImage(dosbox), before);
        EXPECT_EQ(trainer->journal().size(), entries);

        Swd1Attached();
        c.prepare();
        c.act();
        const JournalWrite& written = trainer->journal().front().writes.front();
        sim::Poke(dosbox, written.address, {static_cast<std::uint8_t>(written.after[0] ^ 0x5A)});
        const auto changed = sim::MemoryImage(dosbox);
        const std::size_t notices = sim::Notices().size();
        sim::UserClick(form(), TrainerWindow::kUndoButton);
        EXPECT_EQ(sim::MemoryImage(dosbox), changed);
        EXPECT_EQ(sim::Notices().size(), notices + 1);
        EXPECT_EQ(trainer->journal().size(), entries);
    }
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
