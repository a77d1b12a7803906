// The SWD5-engine trainer's main operations under every injected fault, in
// both editions.

#include "FaultTable.h"
#include "Swd5Fixture.h"

#include "memory/Operation.h"

#include "trainers/swd5/CreaturePot.h"
#include "trainers/swd5/ItemGrid.h"
#include "trainers/swd5/ItemsTab.h"
#include "trainers/swd5/ItemsVariant.h"
#include "trainers/swd5/SwdhcItemAddresses.h"

namespace kelvane::testing {
namespace {

using namespace swd5;

const SwdhcItemAddresses kSwdhcAt{};
constexpr Address kPot = kSwd5Heap + 0x9000;
constexpr std::uint32_t kMostPotRecords = 8;

// A pot creature's line with the numbers 1 to 39: its record is known.
std::string KnownCreature(int code, const std::string& name) {
    std::string line = std::to_string(code) + "|" + name + "|";
    for (int field = 1; field <= 39; ++field)
        line += std::to_string(field) + "|";
    return line + "\n";
}

class Swd5FaultTest : public Swd5Fixture {
  protected:
    // A fresh system: no game, no trainer, no pot grid.
    void FreshSystem() {
        grid.reset();
        potForm.reset();
        potSession.reset();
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
    }
    // SWDHC with its hero in place, the trainer not yet open.
    void FreshSwdhc() {
        FreshSystem();
        StartSwdhc();
    }
    // SWDHC's "物品●法宝" grid alone in a window, its pot of two creatures
    // with room for two more shown; the pot takes creatures of a table of
    // known records.
    void SwdhcPotShown() {
        FreshSwdhc();
        for (std::uint32_t record = 0; record < 2; ++record) {
            Poke32(kPot + kCreatureRecordSize * record, 1001 + static_cast<int>(record));
            Poke32(kPot + kCreatureRecordSize * record + kCreatureCount, 1);
        }
        Poke32(kSwdhcAt.creaturePot, kPot);
        Poke32(kSwdhcAt.creaturePot + 4, kPot + 2 * kCreatureRecordSize);
        Poke32(kSwdhcAt.creaturePot + 8, kPot + 4 * kCreatureRecordSize);
        potSession = std::make_unique<Session>(edition);
        potSession->game.Attach(window);
        potSession->game.Verify(true);
        ui::WindowSpec spec;
        spec.tabs = {"人物●属性", "物品●法宝"};
        AddSwdhcItemsTab(spec.controls, 1);
        potForm = ui::CreateForm(spec, nullptr);
        ItemsVariant variant = SwdhcItemsVariant(kSwdhcAt);
        static const std::string creatures = KnownCreature(1101, "Frog(X)") + KnownCreature(1102, "Toad(X)");
        variant.creatureRecords = creatures;
        grid = std::make_unique<ItemGrid>(*potForm, *potSession, variant, host, [] {});
        sim::UserClick(*potForm, kPotButton);
    }
    // The pot as one: its three words and the records up to its end.
    ListImage Pot() {
        Bytes image = Peek(kSwdhcAt.creaturePot, 12);
        const auto begin = static_cast<Address>(Peek32(kSwdhcAt.creaturePot));
        const auto end = static_cast<Address>(Peek32(kSwdhcAt.creaturePot + 4));
        if (begin == kPot && end > begin && end - begin <= kMostPotRecords * kCreatureRecordSize) {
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

    std::unique_ptr<Session> potSession;
    std::unique_ptr<ui::Form> potForm;
    std::unique_ptr<ItemGrid> grid;
};

TEST_F(Swd5FaultTest, EveryOperationHoldsUnderEveryFault) {
    const std::vector<FaultOperation> operations{
        {"attach",
         [&] {
             FreshGame();
             trainer = std::make_unique<Swd5Trainer>(edition, *owner, host);
         },
         [] { sim::AdvanceClock(2000); }, false},
        {"refresh", [&] { FreshAttached(); }, [] { sim::AdvanceClock(1000); }, false},
        {"add a skill", [&] { ItemsTabShown(); }, [&] { sim::UserSelectRows(form(), kAllSkills, {2}); }},
        {"remove a skill", [&] { ItemsTabShown(); }, [&] { sim::UserSelectRows(form(), kOwnedSkills, {0}); }},
        {"take over the spoils",
         [&] {
             ItemsTabShown();
             Poke32(addresses.gameMode, kBattleMode);
         },
         [&] { sim::UserClick(form(), kTakeSpoils); }},
        {"add two spoils", [&] { SpoilsTakenOver(); },
         [&] {
             sim::UserSelectRows(form(), kPickList, {0, 1});
         }},
        {"levelling tick",
         [&] {
             FreshAttached();
             sim::UserClick(form(), CheatControl(kLevelling));
         },
         [] { sim::AdvanceClock(1000); }, false},
        {"SWDHC attach",
         [&] {
             FreshSwdhc();
             trainer = std::make_unique<Swd5Trainer>(edition, *owner, host);
         },
         [] { sim::AdvanceClock(2000); }, false},
        {"SWDHC add two creatures to the pot", [&] { SwdhcPotShown(); },
         [&] {
             // The pot's grid stands here on a form of its own: its pick
             // runs as one operation, as the trainer window runs every act.
             Operation act(potSession->game);
             sim::UserSelectRows(*potForm, kPickList, {0, 1});
             act.Finish();
         }},
        {"SWDHC refresh",
         [&] {
             FreshSwdhc();
             OpenAttached();
         },
         [] { sim::AdvanceClock(1000); }, false},
    };
    for (const FaultOperation& operation : operations)
        RunUnderEveryFault([&] { return game; }, operation,
                           [&] {
                               ListImage lists = SkillList();
                               lists.merge(SpoilsList());
                               lists.merge(Pot());
                               return lists;
                           });
}

} // namespace
} // namespace kelvane::testing
