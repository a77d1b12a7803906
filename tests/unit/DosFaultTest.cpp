// The DOS trainers' main operations under every injected fault.

#include "DosBoxFixture.h"
#include "FaultTable.h"

#include "trainers/dos/Swd1Trainer.h"
#include "trainers/dos/Swd2Trainer.h"

#include <algorithm>

namespace kelvane::testing {
namespace {

constexpr std::uint32_t kSwd1Inventory = 0x1E4EF; // 48 one-byte slots, 0x7B empty
// FreshSwd1 writes kSwd1InBattle at this offset, so every SWD1 row starts with the game marked in
// battle.
constexpr std::uint32_t kSwd1BattleMarker = 0x1BAA7;
constexpr int kSwd1InBattle = 0x23;
constexpr std::uint32_t kSwd2ItemList = 0xFF72; // 50 two-byte slots, 0 empty
constexpr std::uint32_t kSwd2StateWord = 0x1369A;
constexpr int kSwd2Peace = 70;
// The explicit length of 13 keeps the trailing NUL byte as part of the mark; a plain literal view
// would stop just before it.
constexpr std::string_view kSwd2Mark{"\xB0\x67\xC2\xDC\xB5\x55\xAE\xB1\xA1\x40\xA1\x40\0", 13};
constexpr std::uint32_t kSwd2wItemList = 0x15509; // 50 two-byte slots, 0 empty
constexpr std::uint32_t kSwd2wStateWord = 0x18485;
constexpr int kSwd2wPeace = 112;
// This is the default state for FreshSwd2 and FreshSwd2w; the add and delete rows pass the game's
// peace value instead, so the trainer writes its lists.
constexpr int kSwd2InBattle = 3;
constexpr std::string_view kSwd2wMark{"\xBB\xC8\xB6\xF4\xA1\x40"}; // 銀塊 and a blank

// Each instance takes one FaultRow from Rows(); the row's lambdas get this fixture and drive it
// through the Fresh, Open and Attached helpers below.
class DosFaultTest : public DosBoxFixture, public ::testing::WithParamInterface<FaultRow<DosFaultTest>> {
  public:
    static std::vector<FaultRow<DosFaultTest>> Rows();

  protected:
    // A fresh system with DOSBox running the game, its inventory holding a
    // few items, the trainer not yet open.
    void FreshSwd1() {
        Fresh();
        // Slots 0 to 2 hold the codes 10, 11 and 12, and the other 45 hold 0x7B, so the delete
        // rows have items to remove and the add rows have free slots.
        for (std::uint32_t slot = 0; slot < 48; ++slot)
            PokeGame8(kSwd1Inventory + slot, slot < 3 ? 10 + static_cast<int>(slot) : 0x7B);
        PokeGame8(kSwd1BattleMarker, kSwd1InBattle);
    }
    // The game's state word as the trainer first reads it: its lists are
    // written only when it attached out of battle.
    void FreshSwd2(int state = kSwd2InBattle) {
        Fresh();
        // The mark is copied as a std::string with its NUL, so the poked bytes match kSwd2Mark
        // exactly.
        PokeGameBytes(0x119D2, std::string(kSwd2Mark));
        PokeGame16(kSwd2StateWord, state);
        // The first three two-byte slots hold 1 and the rest hold 0, mirroring the SWD1 layout
        // with two-byte codes.
        for (std::uint32_t slot = 0; slot < 50; ++slot)
            PokeGame16(kSwd2ItemList + 2 * slot, slot < 3 ? 1 : 0);
    }
    void FreshSwd2w(int state = kSwd2InBattle) {
        Fresh();
        PokeGameBytes(0x3D2E6, std::string(kSwd2wMark));
        PokeGame16(kSwd2wStateWord, state);
        for (std::uint32_t slot = 0; slot < 50; ++slot)
            PokeGame16(kSwd2wItemList + 2 * slot, slot < 3 ? 1 : 0);
    }
    // The trainers are released before the form they were built on. This helper can run many times
    // in one test, so it calls SetUp again to reset the simulation and the hotkey table each time.
    void Fresh() {
        swd1Trainer.reset();
        swd2Trainer.reset();
        owner.reset();
        SetUp();
        owner = ui::CreateForm(ui::WindowSpec{}, nullptr);
        StartDosBox();
    }
    void OpenSwd1() { swd1Trainer = std::make_unique<Swd1Trainer>(*owner, host); }
    void OpenSwd2() { swd2Trainer = std::make_unique<Swd2Trainer>(Swd2Game(), *owner, host); }
    void OpenSwd2w() { swd2Trainer = std::make_unique<Swd2Trainer>(Swd2wGame(), *owner, host); }
    // Two seconds of simulated time let the trainer attach; selecting the items kind afterwards is
    // what the SWD2W add and delete rows rely on.
    void Swd2wAttached(int state = kSwd2InBattle) {
        FreshSwd2w(state);
        OpenSwd2w();
        sim::AdvanceClock(2000);
        sim::UserSelect(swd2Trainer->form(), swd2::kKindList, swd2::kItemsKind);
    }
    void Swd1Attached() {
        FreshSwd1();
        OpenSwd1();
        sim::AdvanceClock(2000);
    }
    void Swd2Attached(int state = kSwd2InBattle) {
        FreshSwd2(state);
        OpenSwd2();
        sim::AdvanceClock(2000);
        sim::UserSelect(swd2Trainer->form(), swd2::kKindList, swd2::kItemsKind);
    }
    // All three regions are read for every row, whichever game runs, so one SlotAcceptable check
    // covers them all; the address ranges do not overlap, so merge drops no slot.
    ListImage Slots() {
        ListImage slots = SlotImage(dosbox, kEmulatedBase + kSwd1Inventory, 48, 1);
        slots.merge(SlotImage(dosbox, kEmulatedBase + kSwd2ItemList, 50, 2));
        slots.merge(SlotImage(dosbox, kEmulatedBase + kSwd2wItemList, 50, 2));
        return slots;
    }

    TestHost host;
    std::unique_ptr<ui::Form> owner;
    std::unique_ptr<Swd1Trainer> swd1Trainer;
    std::unique_ptr<Swd2Trainer> swd2Trainer;
};

// Acts whose putting back meets a second fault.
class DosRollbackFaultTest : public DosFaultTest {};

// A fixed slot holds what it held, what it holds after a run without a
// fault, or, where it was empty, a code that run adds: a slot that could
// not be read is passed over and the next free one taken, and an item
// whose write failed is not added.
bool SlotAcceptable(const ListImage& before, const ListImage& done, Address slot, const Bytes& left) {
    // Slot width picks the empty value: 0x7B for SWD1's one-byte slots and 0 0 for the two-byte
    // SWD2 lists.
    const Bytes empty = left.size() == 1 ? Bytes{0x7B} : Bytes{0, 0};
    if (AsBeforeOrAsAfter(before, done, slot, left))
        return true;
    // This looks for a code that the fault-free run placed in a slot that did not hold it before.
    const bool added = std::any_of(done.begin(), done.end(), [&](const auto& other) {
        return other.second == left && before.at(other.first) != left;
    });
    // Example: the clean run put code 30 in empty slot 3, while the faulty run could not read slot
    // 3 and put 30 in slot 4. Slot 4 was empty and 30 is newly added in done, so it passes. A slot
    // that held an item is never accepted this way.
    return before.at(slot) == empty && added;
}

// Each row gives a name, a setup lambda, the act under test and, in some rows, a trailing false.
std::vector<FaultRow<DosFaultTest>> DosFaultTest::Rows() {
    using F = DosFaultTest;
    return {
        {"SWD1 attach",
         [](F& f) {
             f.FreshSwd1();
             f.OpenSwd1();
         },
         [](F&) { sim::AdvanceClock(2000); }, false},
        {"SWD1 refresh", [](F& f) { f.Swd1Attached(); }, [](F&) { sim::AdvanceClock(1000); }, false},
        {"SWD1 add items",
         [](F& f) {
             f.Swd1Attached();
             // Tab 1 holds the item lists; the act then picks rows from them.
             sim::UserSelectTab(f.swd1Trainer->form(), 1);
         },
         [](F& f) {
             // Catalogue rows 30 and 38 are the items this act adds.
             sim::UserSelectRows(f.swd1Trainer->form(), swd1::kCatalogue, {30, 38});
         }},
        {"SWD1 delete items",
         [](F& f) {
             f.Swd1Attached();
             sim::UserSelectTab(f.swd1Trainer->form(), 1);
         },
         [](F& f) {
             // Rows 0 and 2 pick two of the three items FreshSwd1 put in the inventory.
             sim::UserSelectRows(f.swd1Trainer->form(), swd1::kCurrentItems, {0, 2});
         }},
        {"SWD1 health lock tick",
         [](F& f) {
             f.Swd1Attached();
             sim::SetForeground(f.dosboxWindow);
             // The cheat is switched on during setup, so the act only lets a second of simulated
             // time pass while it is on.
             sim::UserClick(f.swd1Trainer->form(), swd1::kCheatHealth);
         },
         [](F&) { sim::AdvanceClock(1000); }, false},
        // The game holds this cheat's state: the click reads it and writes it.
        {"SWD1 switch town battles", [](F& f) { f.Swd1Attached(); },
         [](F& f) { sim::UserClick(f.swd1Trainer->form(), swd1::kCheatTownBattles); }},
        {"SWD1 battle cheats tick",
         [](F& f) {
             f.Swd1Attached();
             sim::SetForeground(f.dosboxWindow);
             for (int cheat : {swd1::kCheatHealth, swd1::kCheatMana, swd1::kCheatStatus, swd1::kCheatEnemies})
                 sim::UserClick(f.swd1Trainer->form(), cheat);
         },
         [](F&) { sim::AdvanceClock(1000); }, false},
        {"SWD2 attach",
         [](F& f) {
             f.FreshSwd2();
             f.OpenSwd2();
         },
         [](F&) { sim::AdvanceClock(2000); }, false},
        {"SWD2 refresh", [](F& f) { f.Swd2Attached(); }, [](F&) { sim::AdvanceClock(1000); }, false},
        {"SWD2 add items", [](F& f) { f.Swd2Attached(kSwd2Peace); },
         [](F& f) {
             sim::UserSelectRows(f.swd2Trainer->form(), swd2::kCatalogue, {2, 3});
         }},
        {"SWD2 delete items", [](F& f) { f.Swd2Attached(kSwd2Peace); },
         [](F& f) {
             sim::UserSelectRows(f.swd2Trainer->form(), swd2::kCurrentList, {0, 2});
         }},
        {"SWD2 battle cheats tick",
         [](F& f) {
             // This row uses the default in-battle state, unlike the item rows.
             f.Swd2Attached();
             for (int cheat :
                  {swd2::kCheatLife, swd2::kCheatStamina, swd2::kCheatStatus, swd2::kCheatEnemies})
                 sim::UserClick(f.swd2Trainer->form(), cheat);
         },
         [](F&) { sim::AdvanceClock(1000); }, false},
        {"SWD2W attach",
         [](F& f) {
             f.FreshSwd2w();
             f.OpenSwd2w();
         },
         [](F&) { sim::AdvanceClock(2000); }, false},
        {"SWD2W refresh", [](F& f) { f.Swd2wAttached(); }, [](F&) { sim::AdvanceClock(1000); }, false},
        {"SWD2W add items", [](F& f) { f.Swd2wAttached(kSwd2wPeace); },
         [](F& f) {
             sim::UserSelectRows(f.swd2Trainer->form(), swd2::kCatalogue, {2, 3});
         }},
        {"SWD2W delete items", [](F& f) { f.Swd2wAttached(kSwd2wPeace); },
         [](F& f) {
             sim::UserSelectRows(f.swd2Trainer->form(), swd2::kCurrentList, {0, 2});
         }},
        {"SWD2W battle cheats tick",
         [](F& f) {
             f.Swd2wAttached();
             for (int cheat :
                  {swd2::kCheatLife, swd2::kCheatStamina, swd2::kCheatStatus, swd2::kCheatEnemies})
                 sim::UserClick(f.swd2Trainer->form(), cheat);
         },
         [](F&) { sim::AdvanceClock(1000); }, false},
    };
}

// RunUnderEveryFault runs the row's act under each injected fault, takes Slots() images around it,
// and judges every slot with SlotAcceptable.
TEST_P(DosFaultTest, HoldsUnderEveryFault) {
    RunUnderEveryFault([&] { return dosbox; }, OperationOf<DosFaultTest>(GetParam(), *this), [&] { return Slots(); },
                       SlotAcceptable);
}

// In these three tests the fault is injected in the rollback rather than in the act; each test
// uses a different fault kind.
TEST_P(DosRollbackFaultTest, HoldsUnderAFailedReadInItsRollback) {
    RunWithAFaultInTheRollback([&] { return dosbox; }, OperationOf<DosFaultTest>(GetParam(), *this), sim::Fault::ReadFails);
}

TEST_P(DosRollbackFaultTest, HoldsUnderAFailedWriteInItsRollback) {
    RunWithAFaultInTheRollback([&] { return dosbox; }, OperationOf<DosFaultTest>(GetParam(), *this), sim::Fault::WriteFails);
}

TEST_P(DosRollbackFaultTest, HoldsUnderTheGameVanishingInItsRollback) {
    RunWithAFaultInTheRollback([&] { return dosbox; }, OperationOf<DosFaultTest>(GetParam(), *this), sim::Fault::ProcessVanishes);
}

// RowTestName builds each instance's name from its row, so a failure names the operation.
INSTANTIATE_TEST_SUITE_P(Rows, DosFaultTest, ::testing::ValuesIn(DosFaultTest::Rows()), RowTestName<DosFaultTest>);
// The rollback suite reuses the same row table through ActsOf, so it shares this fixture's helpers
// and setups.
INSTANTIATE_TEST_SUITE_P(Acts, DosRollbackFaultTest, ::testing::ValuesIn(ActsOf(DosFaultTest::Rows())),
                         RowTestName<DosFaultTest>);

} // namespace
} // namespace kelvane::testing
