// The SWD5-engine trainer's main operations under every injected fault, in
// both editions.

#include "FaultTable.h"
#include "Swd5Fixture.h"

#include "trainers/swd5/CreaturePot.h"
#include "trainers/swd5/ItemsTab.h"
#include "trainers/swd5/SwdhcItemAddresses.h"

namespace kelvane::testing {
namespace {

using namespace swd5;

const SwdhcItemAddresses kSwdhcAt{};
constexpr Address kPot = kSwd5Heap + 0x9000;
constexpr std::uint32_t kMostPotRecordsShown = 8;
// The byte "不遇敌" adds to, as an unpatched game holds it.
constexpr std::uint8_t kUnpatchedEncounterByte = 0x30;

class Swd5FaultTest : public Swd5Fixture, public ::testing::WithParamInterface<FaultRow<Swd5FaultTest>> {
  public:
    static std::vector<FaultRow<Swd5FaultTest>> Rows();

  protected:
    // A fresh system: no game, no trainer.
    void FreshSystem() {
        trainer.reset();
        owner.reset();
        SetUp();
        game = 0;
    }
    // A fresh system with the game running and the hero holding two skills,
    // the trainer not yet open.
    void FreshGame() {
        FreshSystem();
        StartGame();
        GiveTheHeroTwoOfThreeSkills();
        Poke(addresses.noEncounterPatchBase + 1, {kUnpatchedEncounterByte});
        Poke(addresses.encounterByte, {9});
    }
    // SWDHC with its hero in place, the trainer not yet open.
    void FreshSwdhc() {
        FreshSystem();
        StartSwdhc();
    }
    // SWDHC's trainer on its "物品●法宝" tab showing the pot: two creatures
    // of the game's own, whose records it learns as it shows them, with room
    // for two more.
    void SwdhcPotShown() {
        FreshSwdhc();
        const std::string names[] = {"甲(生物)", "乙(生物)"};
        for (std::uint32_t record = 0; record < 2; ++record) {
            const Address at = kPot + kCreatureRecordSize * record;
            Poke32(at, 1001 + static_cast<int>(record));
            Poke32(at + kCreatureCount, 1);
            PokeText(at + kCreatureName, Big5(names[record]));
            for (std::uint32_t value = 0; value < kCreatureRecordValues; ++value)
                Poke32(at + kCreatureValues + 4 * value, static_cast<int>(record * 100 + value + 1));
        }
        Poke32(kSwdhcAt.creaturePot, kPot);
        Poke32(kSwdhcAt.creaturePot + 4, kPot + 2 * kCreatureRecordSize);
        Poke32(kSwdhcAt.creaturePot + 8, kPot + 4 * kCreatureRecordSize);
        OpenAttached();
        sim::UserSelectTab(form(), kItemsTab);
        sim::UserClick(form(), kPotButton);
    }
    // The pot as one: its three words and the records up to its end.
    ListImage Pot() {
        Bytes image = Peek(kSwdhcAt.creaturePot, 12);
        const auto begin = static_cast<Address>(Peek32(kSwdhcAt.creaturePot));
        const auto end = static_cast<Address>(Peek32(kSwdhcAt.creaturePot + 4));
        if (begin == kPot && end > begin && end - begin <= kMostPotRecordsShown * kCreatureRecordSize) {
            const Bytes records = Peek(begin, end - begin);
            image.insert(image.end(), records.begin(), records.end());
        }
        return {{kSwdhcAt.creaturePot, image}};
    }
    void FreshAttached() {
        FreshGame();
        OpenAttached();
    }
    void ItemsTabShown() {
        FreshAttached();
        sim::UserSelectTab(form(), kItemsTab);
    }
    // In battle, the game's own spoils list (one entry) taken over.
    void SpoilsTakenOver() {
        ItemsTabShown();
        TakeOverTheGamesSpoils();
    }
    // The skill list as one: its count and the slots the count covers, so a
    // count that moved without its slot (or the other way round) shows.
    ListImage SkillList() {
        const std::int32_t count = std::clamp(Peek32(HeroSkills()), 0, 24);
        return {{HeroSkills(), Peek(HeroSkills(), 4 + 4 * static_cast<std::size_t>(count))}};
    }
    // The spoils list as one: its three words and the entries up to its
    // end, so an end moved past an entry not written shows.
    ListImage SpoilsList() {
        Bytes image = Peek(addresses.spoilsVector, 12);
        const auto begin = static_cast<Address>(Peek32(addresses.spoilsVector));
        const auto end = static_cast<Address>(Peek32(addresses.spoilsVector + 4));
        if (end > begin && end - begin <= 8 * 16) {
            const Bytes entries = Peek(begin, end - begin);
            image.insert(image.end(), entries.begin(), entries.end());
        }
        return {{addresses.spoilsVector, image}};
    }
};

// Acts whose putting back meets a second fault.
class Swd5RollbackFaultTest : public Swd5FaultTest {};

std::vector<FaultRow<Swd5FaultTest>> Swd5FaultTest::Rows() {
    using F = Swd5FaultTest;
    return {
        {"attach",
         [](F& f) {
             f.FreshGame();
             f.trainer = std::make_unique<Swd5Trainer>(f.edition, *f.owner, f.host);
         },
         [](F&) { sim::AdvanceClock(2000); }, false},
        {"refresh", [](F& f) { f.FreshAttached(); }, [](F&) { sim::AdvanceClock(1000); }, false},
        {"add a skill", [](F& f) { f.ItemsTabShown(); },
         [](F& f) { sim::UserSelectRows(f.form(), kAllSkills, {2}); }},
        {"remove a skill", [](F& f) { f.ItemsTabShown(); },
         [](F& f) { sim::UserSelectRows(f.form(), kOwnedSkills, {0}); }},
        {"take over the spoils",
         [](F& f) {
             f.ItemsTabShown();
             f.Poke32(f.addresses.gameMode, kBattleMode);
         },
         [](F& f) { sim::UserClick(f.form(), kTakeSpoils); }},
        {"add two spoils", [](F& f) { f.SpoilsTakenOver(); },
         [](F& f) { sim::UserSelectRows(f.form(), kPickList, {0, 1}); }},
        // The code's byte and the encounter byte in one click.
        {"switch no encounters on", [](F& f) { f.FreshAttached(); },
         [](F& f) { sim::UserClick(f.form(), CheatControl(kNoEncounters)); }},
        {"switch no encounters off",
         [](F& f) {
             f.FreshAttached();
             sim::UserClick(f.form(), CheatControl(kNoEncounters));
             f.Poke(f.addresses.encounterByte, {9});
         },
         [](F& f) { sim::UserClick(f.form(), CheatControl(kNoEncounters)); }},
        {"levelling tick",
         [](F& f) {
             f.FreshAttached();
             sim::UserClick(f.form(), CheatControl(kLevelling));
         },
         [](F&) { sim::AdvanceClock(1000); }, false},
        {"SWDHC attach",
         [](F& f) {
             f.FreshSwdhc();
             f.trainer = std::make_unique<Swd5Trainer>(f.edition, *f.owner, f.host);
         },
         [](F&) { sim::AdvanceClock(2000); }, false},
        {"SWDHC add two creatures to the pot", [](F& f) { f.SwdhcPotShown(); },
         [](F& f) { sim::UserSelectRows(f.form(), kPickList, {0, 1}); }},
        {"SWDHC refresh",
         [](F& f) {
             f.FreshSwdhc();
             f.OpenAttached();
         },
         [](F&) { sim::AdvanceClock(1000); }, false},
    };
}

TEST_P(Swd5FaultTest, HoldsUnderEveryFault) {
    RunUnderEveryFault([&] { return game; }, OperationOf<Swd5FaultTest>(GetParam(), *this), [&] {
        ListImage lists = SkillList();
        lists.merge(SpoilsList());
        lists.merge(Pot());
        return lists;
    });
}

TEST_P(Swd5RollbackFaultTest, HoldsUnderAFailedReadInItsRollback) {
    RunWithAFaultInTheRollback([&] { return game; }, OperationOf<Swd5FaultTest>(GetParam(), *this), sim::Fault::ReadFails);
}

TEST_P(Swd5RollbackFaultTest, HoldsUnderAFailedWriteInItsRollback) {
    RunWithAFaultInTheRollback([&] { return game; }, OperationOf<Swd5FaultTest>(GetParam(), *this), sim::Fault::WriteFails);
}

TEST_P(Swd5RollbackFaultTest, HoldsUnderTheGameVanishingInItsRollback) {
    RunWithAFaultInTheRollback([&] { return game; }, OperationOf<Swd5FaultTest>(GetParam(), *this), sim::Fault::ProcessVanishes);
}

INSTANTIATE_TEST_SUITE_P(Rows, Swd5FaultTest, ::testing::ValuesIn(Swd5FaultTest::Rows()),
                         RowTestName<Swd5FaultTest>);
INSTANTIATE_TEST_SUITE_P(Acts, Swd5RollbackFaultTest, ::testing::ValuesIn(ActsOf(Swd5FaultTest::Rows())),
                         RowTestName<Swd5FaultTest>);

} // namespace
} // namespace kelvane::testing
