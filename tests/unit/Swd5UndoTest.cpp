// "撤销" in the SWD5-engine trainer, in both editions.

#include "Swd5Fixture.h"
#include "UndoTable.h"

#include "trainers/swd5/ItemsTab.h"

namespace kelvane::testing {
namespace {

using namespace swd5;

// Finds the edition's field whose label matches and maps its index to a control id, so the third
// field gives kFirstField + 2.
int FieldControl(const Edition& edition, const char* label) {
    for (std::size_t field = 0; field < edition.fields.size(); ++field)
        if (std::string(edition.fields[field].label) == label)
            return kFirstField + static_cast<int>(field);
    // The failure is non-fatal, and 0 is returned so the calling test still runs and reports.
    ADD_FAILURE() << "no field " << label;
    return 0;
}

class Swd5UndoTest : public Swd5Fixture {
  protected:
    // The game running with the hero hurt, holding two skills and money,
    // the trainer attached.
    TrainerWindow& Attached(Release release = Release::Simplified104a) {
        // The trainer is released before its owner, and SetUp is rerun, so every case in the table
        // starts from a newly built fixture.
        trainer.reset();
        owner.reset();
        SetUp();
        game = 0;
        StartGame(release);
        // Life 40 of a maximum of 400 in the hero's record (record 0), leaving room for edits and
        // +10 to show.
        Poke32(Record(0, 0x24), 40);
        Poke32(Record(0, 0x28), 400);
        Poke32(addresses.money, 300);
        GiveTheHeroTwoOfThreeSkills();
        OpenAttached();
        return *trainer;
    }
    // The attached game with the items tab selected, since the skill and spoils controls act
    // through that tab.
    TrainerWindow& ItemsTabShown() {
        Attached();
        sim::UserSelectTab(form(), kItemsTab);
        return *trainer;
    }
    // In battle, the game's own spoils list (one entry) taken over.
    TrainerWindow& SpoilsTakenOver() {
        // The spoils takeover needs the items tab shown first, so this builds on ItemsTabShown.
        ItemsTabShown();
        TakeOverTheGamesSpoils();
        return *trainer;
    }
    // SWDHC with its hero hurt, the trainer attached.
    TrainerWindow& SwdhcAttached() {
        trainer.reset();
        owner.reset();
        SetUp();
        StartSwdhc();
        Poke32(addresses.money, 300);
        OpenAttached();
        return *trainer;
    }
};

// Each case pairs a setup that rebuilds the game from scratch with one user act; the optional last
// string is the label the act is expected to carry.
TEST_F(Swd5UndoTest, EveryKindOfActIsTakenBackWholeOrRefusedWhole) {
    const auto attached = [&]() -> TrainerWindow& { return Attached(); };
    const std::vector<UndoCase> cases{
        {"edit 生命", attached, [&] { sim::UserType(form(), FieldControl(edition, "生命"), "999"); }},
        {"edit money", attached, [&] { sim::UserType(form(), kMoney, "5000"); }},
        {"+10", attached, [&] { sim::UserClick(form(), kAddTen); }},
        {"×10", attached, [&] { sim::UserClick(form(), kTimesTen); }},
        {"add a skill", [&]() -> TrainerWindow& { return ItemsTabShown(); },
         [&] { sim::UserSelectRows(form(), kAllSkills, {2}); }, "添加 丙"},
        {"delete a skill", [&]() -> TrainerWindow& { return ItemsTabShown(); },
         [&] { sim::UserSelectRows(form(), kOwnedSkills, {0}); }, "删除 甲"},
        {"take over the spoils",
         [&]() -> TrainerWindow& {
             ItemsTabShown();
             // Puts the game in battle mode before the act, because taking over the spoils is done
             // during a battle.
             Poke32(addresses.gameMode, kBattleMode);
             return *trainer;
         },
         [&] { sim::UserClick(form(), kTakeSpoils); }},
        {"add two spoils", [&]() -> TrainerWindow& { return SpoilsTakenOver(); },
         [&] {
             // Picks the first two rows of the pick list in one act, which the label names as two
             // items.
             sim::UserSelectRows(form(), kPickList, {0, 1});
         },
         "添加 铜剑、草药"},
        {"set all spoils", [&]() -> TrainerWindow& { return SpoilsTakenOver(); },
         [&] { sim::UserClick(form(), kSetAll); }, "全部=99"},
        {"free save patch on", attached, [&] { sim::UserClick(form(), CheatControl(kFreeSave)); }},
        {"money patch on", attached, [&] { sim::UserClick(form(), CheatControl(kMoneyKept)); }},
        {"no-encounter relative patch on", [&]() -> TrainerWindow& { return Attached(Release::Simplified104); },
         [&] { sim::UserClick(form(), CheatControl(kNoEncounters)); }},
        {"SWDHC edit money", [&]() -> TrainerWindow& { return SwdhcAttached(); },
         [&] { sim::UserType(form(), kMoney, "5000"); }},
        {"SWDHC ×10", [&]() -> TrainerWindow& { return SwdhcAttached(); },
         [&] { sim::UserClick(form(), kTimesTen); }},
        {"SWDHC free save patch on", [&]() -> TrainerWindow& { return SwdhcAttached(); },
         [&] { sim::UserClick(form(), CheatControl(kFreeSave)); }},
    };
    // The game is read through a lambda because each case's setup restarts the game, replacing the
    // handle held in game.
    RunUndoTable([&] { return game; }, cases);
}

} // namespace
} // namespace kelvane::testing
