/*
 * Tests the trainer window against the fixture's simulated process. Each test starts a game (the
 * known build, a moved build with one pattern absent, or a restarted one) and opens the trainer
 * attached to it. It then drives controls through sim's user calls and its clock, and checks the
 * game's memory, the form's texts and the sounds played. The status label passes from initial to
 * searching to attached as the clock advances, so tests that need the addresses wait for that
 * before acting. To prove a feature wrote nothing, a test compares Everything() snapshots taken
 * before and after.
 */
#include "SwdcfFixture.h"

#include <functional>
#include <set>
#include <vector>

namespace kelvane::testing {
namespace {

using namespace swdcf;

// Status texts compared verbatim: before any game is found, while the search is about to run, once
// attached, and after a tick saw the game gone.
const char* const kInitialStatus = "轩辕剑伍外传：云之遥,没有运行，先运行游戏";
const char* const kSearchingStatus = "轩辕剑伍外传：云之遥，已经运行，稍等";
const char* const kAttachedStatus = "轩辕剑伍外传：云之遥，已经运行";
const char* const kAbsentStatus = "云之遥时空（冒险大陆），没有运行，先运行游戏";

// The known build's addresses at the fixture's base.
constexpr Address kEncounterBranch = kSwdcfBase + 0x1627E + 19;
constexpr Address kMoney = kSwdcfBase + 0x3D93CC;
constexpr Address kBattleFlagHolder = kSwdcfBase + 0x3DBD6C;
// Start of a 16-byte span whose first and last bytes the free-save cheat clears.
constexpr Address kFreeSaveBytes = kSwdcfBase + 0xF921D + 21;
// These offsets are from the player structure, not the image base, so the moved-build tests poke
// the same addresses.
constexpr Address kSteps = kSwdcfPlayer + 0x60;
constexpr Address kWalkingSpeed = kSwdcfPlayer + 0x38;

class SwdcfTrainerTest : public SwdcfFixture {
  protected:
    std::string Status() { return form().Text(kStatusLabel); }
    // Selecting row 0 of the read list asks for the money, and the box then shows the game's
    // value.
    void ReadMoney() { sim::UserSelectRows(form(), kReadMoneyList, {0}); }
    // The write is triggered by leaving the box, so each call ends with UserLeave.
    void TypeMoney(const std::string& text) {
        sim::UserType(form(), kMoneyBox, text);
        sim::UserLeave(form(), kMoneyBox);
    }
    // The two bytes of the branch the encounter-code cheat rewrites: an opcode and its
    // displacement.
    Bytes EncounterBranch() const { return sim::Peek(game, kEncounterBranch, 2); }

    // Each record tab's container as the known build keeps it, one record in
    // each, in the heap: the same places in every game the fixture starts.
    void PutRecordContainers() {
        // Everything sits at fixed heap addresses, so after a restart a second call lays out
        // identical containers.
        const Address records = kSwdcfHeap + 0x1000;
        Bytes item(kItemRecordSize);
        // The values at 0x04, 0x0C and 0x10 only need to be nonzero, so the record reads back as a
        // row.
        std::copy_n(Int32Bytes(5).begin(), 4, item.begin() + 0x04);
        std::copy_n(Int32Bytes(7001).begin(), 4, item.begin() + 0x0C);
        item[0x10] = 'A';
        const Address table = KnownEntry(base, kSignatures[3]);
        const Address pointers = records + 0x100;
        Poke(records, item);
        Poke32(pointers, records);
        // The first word points at a one-slot pointer array, and the next two both point just past
        // it, so the table holds one record; the word at 0x24 is set to 1.
        Poke32(table, pointers);
        Poke32(table + 4, pointers + 4);
        Poke32(table + 8, pointers + 4);
        Poke32(table + 0x24, 1);

        Bytes creature(kCreatureRecordSize);
        std::copy_n(Int32Bytes(201).begin(), 4, creature.begin());
        std::copy_n(Int32Bytes(3).begin(), 4, creature.begin() + 0x04);
        creature[0x08] = 'B';
        const Address vector = KnownEntry(base, kSignatures[5]);
        Poke(records + 0x200, creature);
        // Begin at the record, and both following words one creature record later, so the vector
        // holds exactly one element.
        Poke32(vector, records + 0x200);
        Poke32(vector + 4, records + 0x200 + kCreatureRecordSize);
        Poke32(vector + 8, records + 0x200 + kCreatureRecordSize);

        const Address head = records + 0x400;
        const Address node = head + 0x10;
        Bytes magic(kMagicRecordSize);
        std::copy_n(Int16Bytes(5060).begin(), 2, magic.begin());
        std::copy_n(Int16Bytes(50).begin(), 2, magic.begin() + 0x06);
        Poke(node + 0x10, magic);
        // A ring of one node: both head links point at the node, both node links point back at the
        // head, and node+8 points at the record at node+0x10.
        for (const auto& [at, value] :
             {std::pair{head, node}, {head + 4, node}, {node, head}, {node + 4, head}, {node + 8, node + 0x10}})
            Poke32(at, value);
        const Address list = KnownEntry(base, kSignatures[6]);
        Poke32(list, head);
        // The word after the head pointer is set to 1, matching the one node.
        Poke32(list + 4, 1);
    }
};

TEST_F(SwdcfTrainerTest, SevenTabsInOrderAndClosingLeavesTheLauncherAsItIs) {
    OpenAttached();
    EXPECT_EQ(SwdcfWindowSpec().tabs,
              (std::vector<std::string>{"人物属性", "物品", "活物", "神魔", "战斗相关", "攻略", "说明"}));
    // The record tabs' controls and the window's own never share an id or a page.
    std::set<int> ids;
    for (const ui::ControlSpec& control : SwdcfWindowSpec().controls) {
        EXPECT_TRUE(ids.insert(control.id).second) << control.id;
        const bool recordControl = control.id >= kFirstRecordControl && control.id <= kLastRecordControl;
        const bool recordTab = control.tab >= kItemsTab && control.tab <= kMagicItemsTab;
        EXPECT_EQ(recordControl, recordTab) << control.id;
    }
    // Closing must reach the host exactly once and must not show the launcher.
    sim::UserClose(form());
    EXPECT_EQ(host.launcherShown, 0);
    EXPECT_EQ(host.closed, 1);
}

// The player sees that the trainer is busy before the search starts, and
// the usual build costs one read a signature, once.
TEST_F(SwdcfTrainerTest, TheStatusAsksToWaitBeforeTheSearchAndTellsWhenItIsDone) {
    StartKnownGame();
    trainer = std::make_unique<SwdcfTrainer>(*owner, host);
    EXPECT_EQ(Status(), kInitialStatus);
    const std::size_t before = sim::BytesReadCount();
    // The first second only puts up the searching text; the search runs on the next tick 10 ms
    // later, so nothing has been read yet.
    sim::AdvanceClock(1000);
    EXPECT_EQ(Status(), kSearchingStatus);
    EXPECT_EQ(sim::BytesReadCount(), before) << "searched before the status showed";
    sim::AdvanceClock(10);
    EXPECT_EQ(Status(), kAttachedStatus);
    EXPECT_EQ(sim::BytesReadCount() - before, 4 * kSignatures.size());
    // Five more seconds of ticks must not repeat the search: the read count stays at 4 bytes per
    // signature.
    sim::AdvanceClock(5000);
    EXPECT_EQ(sim::BytesReadCount() - before, 4 * kSignatures.size()) << "searched again";
}

// A game that restarted is another game, whether or not a tick saw it gone:
// its module may lie elsewhere, and it is searched afresh.
TEST_F(SwdcfTrainerTest, ARestartedGameIsSearchedAfresh) {
    // true lets a tick observe the exit and show the absent status; false restarts the game before
    // any tick runs.
    for (const bool seenGone : {true, false}) {
        SCOPED_TRACE(seenGone);
        SetUp();
        StartKnownGame();
        OpenAttached();
        sim::EndProcess(game);
        if (seenGone) {
            AdvanceToNextAttachTick();
            EXPECT_EQ(Status(), kAbsentStatus);
        }
        // The new module lies at 0x500000, and money is planted only there, so reading 777 proves
        // the addresses came from a fresh search.
        StartKnownGame(0x500000);
        Poke32(0x500000 + 0x3D93CC, 777);
        AdvanceToNextAttachTick();
        EXPECT_EQ(Status(), kSearchingStatus);
        sim::AdvanceClock(10);
        EXPECT_EQ(Status(), kAttachedStatus);
        ReadMoney();
        EXPECT_EQ(form().Text(kMoneyBox), "777");
    }
}

// The module is found by the executable's name, letter case aside; a game
// whose module is not found is not touched.
TEST_F(SwdcfTrainerTest, TheMainModuleIsTheOneNamedAsTheExecutableLetterCaseAside) {
    struct Case {
        const char* modulePath;
        bool found;
    };
    for (const Case& c : {Case{"C:\\Games\\SWDCF.EXE", true}, Case{"C:\\Games\\other.exe", false}}) {
        SCOPED_TRACE(c.modulePath);
        SetUp();
        StartProcess("swdcf.exe", c.modulePath);
        // Each signature's check word is planted at its offset, with the base added where
        // expectedFromBase is set, so the known-build checks pass without a pattern search.
        for (const Signature& signature : kSignatures)
            Poke32(kSwdcfBase + signature.checkOffset,
                   signature.expected + (signature.expectedFromBase ? kSwdcfBase : 0));
        Poke32(kMoney, 4321);
        ShowWindow();
        OpenAttached();
        EXPECT_EQ(Status(), kAttachedStatus);
        ReadMoney();
        // With no module found, the box keeps its own placeholder text and typing leaves the money
        // at 4321.
        EXPECT_EQ(form().Text(kMoneyBox), c.found ? "4321" : "金钱");
        TypeMoney("55");
        EXPECT_EQ(Peek32(kMoney), c.found ? 55 : 4321);
    }
}

// Each feature whose address another build does not have does nothing at
// all, anywhere in the game.
TEST_F(SwdcfTrainerTest, AFeatureWhosePatternIsMissingWritesNothing) {
    struct Case {
        std::size_t signature;
        std::function<void()> act;
    };
    // Each signature index is paired with the actions of the features that use its address.
    const Case cases[] = {
        {0,
         [this] {
             sim::UserClick(form(), kStepLock);
             sim::UserMoveSlider(form(), kSpeedSlider, 9);
             sim::UserClick(form(), kSpeed);
         }},
        {1,
         [this] {
             sim::UserSelect(form(), kEncounterCodeBox, kEncounterCodeNone);
             sim::UserClick(form(), kEncounterCode);
         }},
        {2, [this] { TypeMoney("12345"); }},
        {7, [this] { sim::UserClick(form(), kFreeSave); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.signature);
        SetUp();
        StartMovedGame(static_cast<int>(c.signature));
        // Steps, speed and the free-save byte get values the cheats would change, so any write
        // shows in the snapshot.
        Poke32(kSteps, 7);
        PokeFloat(kWalkingSpeed, 2.0f);
        Poke(MovedEntry(7), {1});
        OpenAttached();
        const Bytes before = Everything();
        c.act();
        // Three seconds of ticks give the periodic cheats their chance to write too.
        sim::AdvanceClock(3000);
        EXPECT_TRUE(Everything() == before);
    }
}

// A restarted game of a build where a record tab's container is not found:
// the tab's rows read from the game before are not this game's, and nothing
// of the tab reads or writes this game, not even where the old rows lay.
TEST_F(SwdcfTrainerTest, ARecordTabWhoseContainerIsNotFoundWritesNothingThroughEarlierRows) {
    struct Case {
        std::size_t signature;
        int refresh;
        int grid;
        int pickList;
        int editColumn;
        std::vector<int> buttons; // set-all, empty, dump and refresh
        const char* dumpFile;
    };
    const Case cases[] = {
        {3, kItemRefresh, kItemGrid, kItemPickList, 3,
         {kFirstCountAll, kSecondCountAll, kItemDeleteAll, kItemDump, kItemRefresh}, "云之遥物品.txt"},
        {5, kCreatureRefresh, kCreatureGrid, kCreaturePickList, 3,
         {kCreatureCountAll, kCreatureDeleteAll, kCreatureDump, kCreatureRefresh}, "云之遥活物.txt"},
        {6, kMagicRefresh, kMagicGrid, kMagicPickList, 4, {kExperienceAll, kDegreeAll, kMagicDump, kMagicRefresh},
         "云之遥法宝.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.signature);
        SetUp();
        StartKnownGame();
        PutRecordContainers();
        OpenAttached();
        // In the first game the refresh fills one row, the rows that the restarted game must not
        // act on.
        sim::UserClick(form(), c.refresh);
        ASSERT_EQ(form().RowCount(c.grid), 1);

        sim::EndProcess(game);
        // The moved build lacks this tab's container pattern, while the containers themselves are
        // laid out again at the same heap places.
        StartMovedGame(static_cast<int>(c.signature));
        PutRecordContainers();
        AdvanceToNextAttachTick();
        sim::AdvanceClock(10);
        ASSERT_EQ(Status(), kAttachedStatus);
        const Bytes before = Everything();
        sim::UserEditCell(form(), c.grid, 0, c.editColumn, "55");
        for (const int button : c.buttons)
            sim::UserClick(form(), button);
        sim::UserSelectRows(form(), c.pickList, {0});
        EXPECT_TRUE(Everything() == before);
        // The grid is emptied, no block was allocated in the game, and no dump file was written.
        EXPECT_EQ(form().RowCount(c.grid), 0);
        EXPECT_TRUE(sim::AllocatedBlocks(game).empty());
        EXPECT_FALSE(sim::FileOnDisk(c.dumpFile));
    }
}

TEST_F(SwdcfTrainerTest, TheStepLockKeepsTheCounterInItsModesRange) {
    struct Case {
        int mode;
        std::int32_t steps;
        std::int32_t after;
    };
    // Levelling keeps 850 to 900, and anything outside becomes 850 whether too low or too high
    // (849 and 901 alike); no-encounters keeps 0 to 50 and sets anything above to 0.
    const Case cases[] = {
        {kStepModeLevelling, 849, 850},   {kStepModeLevelling, 901, 850}, {kStepModeLevelling, 875, 875},
        {kStepModeLevelling, 900, 900},   {kStepModeNoEncounters, 51, 0}, {kStepModeNoEncounters, 50, 50},
        {kStepModeNoEncounters, 2000, 0},
    };
    StartKnownGame();
    OpenAttached();
    sim::UserClick(form(), kStepLock);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steps);
        sim::UserSelect(form(), kStepMode, c.mode);
        Poke32(kSteps, static_cast<std::uint32_t>(c.steps));
        // Each second's tick enforces the range for the mode just selected.
        sim::AdvanceClock(1000);
        EXPECT_EQ(Peek32(kSteps), c.after);
    }
}

TEST_F(SwdcfTrainerTest, DuringABattleNeitherTheStepLockNorTheSpeedWrites) {
    StartKnownGame();
    // With the flag holder at 1, both the step lock and the speed must leave their values
    // untouched.
    Poke32(kBattleFlagHolder, 1);
    Poke32(kSteps, 100);
    PokeFloat(kWalkingSpeed, 2.0f);
    OpenAttached();
    sim::UserClick(form(), kStepLock);
    sim::UserMoveSlider(form(), kSpeedSlider, 9);
    sim::UserClick(form(), kSpeed);
    sim::AdvanceClock(3000);
    EXPECT_EQ(Peek32(kSteps), 100);
    EXPECT_EQ(PeekFloat(kWalkingSpeed), 2.0f);
    Poke32(kBattleFlagHolder, 0);
    sim::AdvanceClock(1000);
    // On the first tick after the flag clears, 100 is below the default levelling range and
    // becomes 850, and slider 9 gives 9.0.
    EXPECT_EQ(Peek32(kSteps), 850);
    EXPECT_EQ(PeekFloat(kWalkingSpeed), 9.0f);
}

TEST_F(SwdcfTrainerTest, ChoosingAnEncounterCodeWritesItAtOnceAndSwitchingOffRestoresTheGamesOwn) {
    StartKnownGame();
    Poke(kEncounterBranch, {0x75, 0x40});
    OpenAttached();
    // Selecting a code writes it at once, even with the cheat unchecked, and plays one sound.
    sim::UserSelect(form(), kEncounterCodeBox, kEncounterCodeNone);
    EXPECT_EQ(EncounterBranch(), (Bytes{0xEB, 0x40})) << "written while the cheat is off";
    EXPECT_EQ(Sounds(), "+");

    sim::UserSelect(form(), kEncounterCodeBox, kEncounterCodeOwn);
    sim::UserClick(form(), kEncounterCode);
    EXPECT_EQ(EncounterBranch(), (Bytes{0x75, 0x00}));
    // The game overwriting the branch is undone by the next tick while the cheat is on.
    Poke(kEncounterBranch, {0x90, 0x90});
    sim::AdvanceClock(1000);
    EXPECT_EQ(EncounterBranch(), (Bytes{0x75, 0x00})) << "the tick writes the choice again";

    Poke32(kSteps, 800);
    // Switching off puts back the 75 40 read at attach time, moves the box to its restore entry
    // and zeroes the steps; the four sounds are two selections, on and off.
    sim::UserClick(form(), kEncounterCode);
    EXPECT_EQ(EncounterBranch(), (Bytes{0x75, 0x40}));
    EXPECT_EQ(form().Selection(kEncounterCodeBox), kEncounterCodeRestore);
    EXPECT_EQ(Peek32(kSteps), 0);
    EXPECT_EQ(form().Selection(kStepMode), kStepModeLevelling) << "the mode box keeps its choice";
    EXPECT_EQ(Sounds(), "+++-");
}

TEST_F(SwdcfTrainerTest, FreeSaveClearsBothBytesAndPutsTheGamesOnesBack) {
    StartKnownGame();
    Poke(kFreeSaveBytes, Bytes(16, 1));
    OpenAttached();
    sim::UserClick(form(), kFreeSave);
    sim::AdvanceClock(1000);
    Bytes cleared(16, 1);
    // Only the two end bytes of the span are cleared; the fourteen between keep the game's ones.
    cleared.front() = cleared.back() = 0;
    EXPECT_EQ(sim::Peek(game, kFreeSaveBytes, 16), cleared);
    sim::UserClick(form(), kFreeSave);
    EXPECT_EQ(sim::Peek(game, kFreeSaveBytes, 16), Bytes(16, 1));
    Poke(kFreeSaveBytes, {0});
    // After switching off, a 0 the game writes stays: no tick puts the ones back.
    sim::AdvanceClock(2000);
    EXPECT_EQ(sim::Peek(game, kFreeSaveBytes, 1), Bytes{0}) << "still running after it was switched off";
}

// Until the player moves the slider it shows the game's speed and nothing
// is written; then the player's speed is kept.
TEST_F(SwdcfTrainerTest, TheSpeedIsTheOneThePlayerChoseWithTheSlider) {
    StartKnownGame();
    PokeFloat(kWalkingSpeed, 3.5f);
    OpenAttached();
    sim::UserClick(form(), kSpeed);
    // The slider shows the game's 3.5 as 3, and nothing is written until the player moves it.
    EXPECT_EQ(form().Position(kSpeedSlider), 3);
    sim::AdvanceClock(2000);
    EXPECT_EQ(PeekFloat(kWalkingSpeed), 3.5f);
    sim::UserMoveSlider(form(), kSpeedSlider, 7);
    sim::AdvanceClock(1000);
    EXPECT_EQ(PeekFloat(kWalkingSpeed), 7.0f);
    PokeFloat(kWalkingSpeed, 7.25f); // the same whole number: left alone
    sim::AdvanceClock(1000);
    EXPECT_EQ(PeekFloat(kWalkingSpeed), 7.25f);
}

TEST_F(SwdcfTrainerTest, TheMoneyIsReadOnRequestAndOnlyANumberThePlayerTypedIsWritten) {
    StartKnownGame();
    Poke32(kMoney, 4321);
    OpenAttached();
    // Leaving the box before anything was typed writes nothing.
    sim::UserLeave(form(), kMoneyBox);
    EXPECT_EQ(Peek32(kMoney), 4321) << "the box's own 金钱";
    ReadMoney();
    EXPECT_EQ(form().Text(kMoneyBox), "4321");
    EXPECT_EQ(Sounds(), "+");
    Poke32(kMoney, 5000); // the game changes it meanwhile
    sim::UserLeave(form(), kMoneyBox);
    EXPECT_EQ(Peek32(kMoney), 5000) << "what was read is not written back";

    // " -7 " is written as -7 once trimmed; text that is not wholly a number, the empty box and
    // the placeholder leave the money at -7.
    const std::pair<const char*, std::int32_t> typed[] = {{"12345", 12345}, {" -7 ", -7}, {"abc", -7},
                                                          {"12abc", -7},    {"", -7},     {"金钱", -7}};
    for (const auto& [text, money] : typed) {
        TypeMoney(text);
        EXPECT_EQ(Peek32(kMoney), money) << text;
    }
    // A typed number is written once; a later leave without new typing does not write it again.
    TypeMoney("99");
    Poke32(kMoney, 100);
    sim::UserLeave(form(), kMoneyBox);
    EXPECT_EQ(Peek32(kMoney), 100) << "written twice";
}

TEST_F(SwdcfTrainerTest, TheCodeListShowsEachKindOfTheCodeTable) {
    OpenAttached();
    // The text shows "*" until a row is chosen.
    EXPECT_EQ(form().Text(kCodeText), "*");
    // Rows 1 and 3 show a code and its name, rows 0 and 2 show nothing, and every selection plays
    // a sound.
    const std::pair<int, const char*> cases[] = {
        {1, "代码      6001\n名称      草药\n\n"},
        {3, "代码      5051\n名称      激将符\n\n"},
        {2, ""},
        {0, ""},
    };
    for (const auto& [row, text] : cases) {
        sim::UserSelectRows(form(), kCodeList, {row});
        EXPECT_EQ(form().Text(kCodeText), text) << row;
    }
    EXPECT_EQ(Sounds(), "++++");
}

TEST_F(SwdcfTrainerTest, SoundsPlayOnlyWhileTheLaunchersOptionAllows) {
    StartKnownGame();
    OpenAttached();
    for (const bool allowed : {true, false}) {
        SCOPED_TRACE(allowed);
        host.sounds = allowed;
        const std::string before = Sounds();
        for (int cheat : {kStepLock, kEncounterCode, kBattleScene, kFreeSave, kSpeed}) {
            sim::UserClick(form(), cheat);
            EXPECT_EQ(form().Checked(cheat), true);
            sim::UserClick(form(), cheat);
            EXPECT_EQ(form().Checked(cheat), false);
        }
        ReadMoney();
        sim::UserClick(form(), kItemRefresh); // the record tabs heed the option too
        // Five cheats each give on "+" and off "-", then the money read and the item refresh add
        // one "+" each: twelve sounds in all.
        EXPECT_EQ(Sounds(), before + (allowed ? "+-+-+-+-+-++" : ""));
    }
}

} // namespace
} // namespace kelvane::testing
