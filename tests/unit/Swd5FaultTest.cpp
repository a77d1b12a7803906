// The SWD5-engine trainer's main operations under every injected fault, in
// both editions.

#include "FaultTable.h"
#include "Swd5Fixture.h"

#include "trainers/swd5/ItemsTab.h"

namespace kelvane::testing {
namespace {

using namespace swd5;

constexpr std::uint32_t kSkillRecord = 0x7C; // in a character's record: the count, then the slots
constexpr Address kSwdhcHero = 0x783A1C;

class Swd5FaultTest : public Swd5Fixture {
  protected:
    // A fresh system with the game running and the hero holding two skills,
    // the trainer not yet open.
    void FreshGame() {
        trainer.reset();
        owner.reset();
        SetUp();
        edition.skillList = "10001   甲\n10002   乙\n10003   丙\n";
        game = 0;
        StartGame();
        Poke32(Skills(), 2);
        Poke32(Skills() + 4, 10001);
        Poke32(Skills() + 8, 10002);
    }
    // SWDHC with its hero in place, the trainer not yet open.
    void FreshSwdhc() {
        trainer.reset();
        owner.reset();
        SetUp();
        edition = SwdhcEdition();
        addresses = SwdhcAddresses(Release::Swdhc102);
        game = sim::StartProcess("swdhc.exe");
        sim::MapRegion(game, 0x400000, 0x400000, sim::Protection::ReadWrite);
        sim::MapRegion(game, kSwd5Heap, kSwd5HeapSize, sim::Protection::ReadWrite);
        PokeText(kSwdhcHero, Big5("焉逢"));
        Poke32(addresses.partyTable + 4, 1);
        window = sim::AddWindow({game, 7, "SwdHC", "SwdHC", true});
    }
    void FreshAttached() {
        FreshGame();
        OpenAttached();
    }
    void ItemsTabShown() {
        FreshAttached();
        sim::UserSelectTab(form(), kItemsTab);
    }
    Address Skills() const { return Record(0, kSkillRecord); }
    // The skill list as one: its count and the slots the count covers, so a
    // count that moved without its slot (or the other way round) shows.
    ListImage SkillList() {
        const std::int32_t count = std::clamp(Peek32(Skills()), 0, 24);
        return {{Skills(), Peek(Skills(), 4 + 4 * static_cast<std::size_t>(count))}};
    }
};

TEST_F(Swd5FaultTest, EveryOperationHoldsUnderEveryFault) {
    const std::vector<FaultOperation> operations{
        {"attach",
         [&] {
             FreshGame();
             trainer = std::make_unique<Swd5Trainer>(edition, *owner, host);
         },
         [] { sim::AdvanceClock(2000); }},
        {"refresh", [&] { FreshAttached(); }, [] { sim::AdvanceClock(1000); }},
        {"add a skill", [&] { ItemsTabShown(); }, [&] { sim::UserSelectRows(form(), kAllSkills, {2}); }},
        {"remove a skill", [&] { ItemsTabShown(); }, [&] { sim::UserSelectRows(form(), kOwnedSkills, {0}); }},
        {"levelling tick",
         [&] {
             FreshAttached();
             sim::UserClick(form(), CheatControl(kLevelling));
         },
         [] { sim::AdvanceClock(1000); }},
        {"SWDHC attach",
         [&] {
             FreshSwdhc();
             trainer = std::make_unique<Swd5Trainer>(edition, *owner, host);
         },
         [] { sim::AdvanceClock(2000); }},
        {"SWDHC refresh",
         [&] {
             FreshSwdhc();
             OpenAttached();
         },
         [] { sim::AdvanceClock(1000); }},
    };
    for (const FaultOperation& operation : operations)
        RunUnderEveryFault([&] { return game; }, operation, [&] { return SkillList(); });
}

} // namespace
} // namespace kelvane::testing
