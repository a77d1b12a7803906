// The code-patch boxes of both SWD3-engine games take their state from the
// game's code when the trainer attaches: nothing of an earlier window or an
// earlier game is believed.

#include "Swd3Fixture.h"

namespace kelvane::testing {
namespace {

using namespace swd3;

// Pairs the suffix used in each instantiated test's name with the function that returns that
// game's edition.
struct EditionCase {
    const char* name;
    const Edition& (*edition)();
};

// Each helper reads the edition from the current parameter, so every test body runs once against
// each game without naming either.
class Swd3PatchStateTest : public Swd3EngineFixture, public ::testing::WithParamInterface<EditionCase> {
  protected:
    const Edition& edition() const { return GetParam().edition(); }
    // Gives a cheat's patch site, the first one unless told otherwise. The cheat constant is used
    // directly as the index into the edition's cheat list.
    const PatchSite& Site(int cheat, std::size_t site = 0) const {
        return edition().cheats[static_cast<std::size_t>(cheat)].patch[site];
    }
    // The plain caption means off; the tests expect the caption plus one trailing space when the
    // box shows on.
    const std::string& Caption(int cheat) const { return edition().cheats[static_cast<std::size_t>(cheat)].caption; }

    // The supported release, no battle, its code unpatched, and the trainer
    // not yet open.
    void StartGame() {
        game = sim::StartProcess("game.exe");
        sim::MapRegion(game, 0x400000, 0x200000, sim::Protection::ReadWrite);
        PokeText(edition().addresses.releaseText, edition().releaseText);
        // One more than the edition's battle value keeps the battle word from matching, so the
        // game counts as out of battle.
        Poke32(edition().addresses.battleState, static_cast<std::uint32_t>(edition().battleValue + 1));
        PokeOriginalCode(edition());
        // The window carries the class name and title fragment the trainer looks for, so the next
        // tick can attach to it.
        window = sim::AddWindow({game, 7, "SoftstarSwd3", edition().titleFragment, true});
    }
    void OpenTrainer() {
        trainer = std::make_unique<Swd3Trainer>(edition(), *owner, host);
        // Two seconds of clock let the trainer's timer find the window, attach and refresh before
        // anything is checked.
        sim::AdvanceClock(2000);
    }
};

TEST_P(Swd3PatchStateTest, TheMoneyBoxShowsWhatItsSiteHolds) {
    // shownOn is the state the box must show after attaching; switchesOn says whether the first
    // click writes the replacement.
    struct Case {
        const char* what;
        bool patched;     // the site holds the replacement
        Bytes foreign;    // else these bytes, when given
        bool shownOn;
        bool switchesOn;
    };
    const PatchSite& money = Site(kCheatMoney);
    // The three cases map to three outcomes: the replacement reads as on, the original reads as
    // off, and bytes of neither kind read as off and refuse to change.
    for (const Case& c : {Case{"left on by an earlier window", true, {}, true, false},
                          Case{"the game's own code", false, {}, false, true},
                          Case{"another build's code", false, {0xCC, 0xCC}, false, false}}) {
        SCOPED_TRACE(c.what);
        // The trainer is dropped before SetUp so its window is gone before the simulation is built
        // afresh for this case.
        trainer.reset();
        SetUp();
        StartGame();
        if (c.patched)
            sim::Poke(game, money.address, money.replacement);
        else if (!c.foreign.empty())
            sim::Poke(game, money.address, c.foreign);
        // These two bytes are compared after attaching and after a refused click; both must leave
        // the site as it was found.
        const Bytes before = sim::Peek(game, money.address, 2);
        OpenTrainer();
        const int control = CheatControl(kCheatMoney);
        EXPECT_EQ(form().Text(control), c.shownOn ? Caption(kCheatMoney) + " " : Caption(kCheatMoney));
        EXPECT_EQ(form().Checked(control), c.shownOn);
        EXPECT_EQ(sim::Peek(game, money.address, 2), before) << "attaching writes nothing";
        EXPECT_EQ(SoundCount(), 0u);

        sim::UserClick(form(), control);
        if (c.shownOn) {
            EXPECT_EQ(sim::Peek(game, money.address, 2), money.restore) << "one click restores the game";
            EXPECT_EQ(form().Text(control), Caption(kCheatMoney));
        } else if (c.switchesOn) {
            EXPECT_EQ(sim::Peek(game, money.address, 2), money.replacement);
        } else {
            // With foreign bytes the click neither patches nor restores. It raises exactly one
            // notice naming the money cheat, and no sound plays.
            EXPECT_EQ(sim::Peek(game, money.address, 2), before);
            EXPECT_EQ(form().Text(control), Caption(kCheatMoney));
            ASSERT_EQ(NoticeCount(), 1u);
            EXPECT_NE(sim::Notices()[0].text.find("金钱不减"), std::string::npos);
            EXPECT_EQ(SoundCount(), 0u);
        }
    }
}

// "不遇敌" and "练级" share their site: its bytes name the one that is on.
TEST_P(Swd3PatchStateTest, TheSharedEncounterSiteNamesTheCheatThatIsOn) {
    // All of levelling's sites get their replacement, so the game looks as if levelling was left
    // on.
    StartGame();
    for (const PatchSite& site : edition().cheats[kCheatLevelling].patch)
        sim::Poke(game, site.address, site.replacement);
    OpenTrainer();
    EXPECT_EQ(form().Text(CheatControl(kCheatLevelling)), Caption(kCheatLevelling) + " ");
    EXPECT_EQ(form().Text(CheatControl(kCheatNoEncounters)), Caption(kCheatNoEncounters));
    // No encounters is greyed because its site already holds levelling's bytes. It turns usable
    // again once levelling's click restores the shared site.
    EXPECT_FALSE(form().Enabled(CheatControl(kCheatNoEncounters)));
    sim::UserClick(form(), CheatControl(kCheatLevelling));
    EXPECT_EQ(sim::Peek(game, Site(kCheatLevelling).address, Site(kCheatLevelling).restore.size()),
              Site(kCheatLevelling).restore);
    EXPECT_TRUE(form().Enabled(CheatControl(kCheatNoEncounters)));
    EXPECT_EQ(NoticeCount(), 0u);
}

// A patch switched on, then the game restarted: the new game's code is the
// original, and the box says so.
TEST_P(Swd3PatchStateTest, ARestartedGameShowsItsOriginalCode) {
    StartGame();
    OpenTrainer();
    // The first click must write the replacement; the later click checks the same write again on
    // the new process.
    sim::UserClick(form(), CheatControl(kCheatLife));
    EXPECT_EQ(sim::Peek(game, Site(kCheatLife).address, 1), Site(kCheatLife).replacement);
    sim::EndProcess(game);
    // A second with no game lets the trainer notice the exit before the new process starts.
    sim::AdvanceClock(1000);
    StartGame();
    sim::AdvanceClock(1000);
    // The restarted game holds the original code, so the box must be off, and one click, not two,
    // switches it on.
    EXPECT_EQ(form().Text(CheatControl(kCheatLife)), Caption(kCheatLife));
    sim::UserClick(form(), CheatControl(kCheatLife));
    EXPECT_EQ(sim::Peek(game, Site(kCheatLife).address, 1), Site(kCheatLife).replacement);
}

// The lambda turns each case's name into the test-name suffix, e.g.
// BothGames/Swd3PatchStateTest.TheMoneyBoxShowsWhatItsSiteHolds/Swd3w.
INSTANTIATE_TEST_SUITE_P(BothGames, Swd3PatchStateTest,
                         ::testing::Values(EditionCase{"Swd3", &Swd3Edition}, EditionCase{"Swd3w", &Swd3wEdition}),
                         [](const auto& test) { return std::string(test.param.name); });

} // namespace
} // namespace kelvane::testing
