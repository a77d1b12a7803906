// The trainer window's journal: every act of the player one operation, the
// newest taken back by "撤销", whole or not at all.

#include "TestHost.h"
#include "launcher/CheatToggle.h"
#include "launcher/CodePatch.h"
#include "launcher/TrainerWindow.h"
#include "system/sim/SimClock.h"
#include "system/sim/SimForm.h"
#include "system/sim/SimSystem.h"
#include "system/System.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace kelvane {
namespace {

// A 16-bit value stored low byte first, as Life() reads it; StartGame sets it to 100.
constexpr Address kLife = 0x500000;
constexpr Address kItems = 0x500100; // a count and four slots of 16-bit codes
constexpr Address kCode = 0x401000;
constexpr Address kLockedPlace = 0x600000; // read-only in the game

// Ids of the fake window's own controls; the same form also holds TrainerWindow::kUndoButton and
// TrainerWindow::kJournalList, which the tests use.
enum Control {
    kLifeLabel = 1,
    kLifeBox,
    kTimesTen,
    kAddItem,
    kWriteLocked,
    kMoneyCheat,
    kLifeLock,
    kWalk,
    kStatus,
};
// Timer ids on the form: kLockTimer drives the life lock and kPressTimer the tick that waits as if
// pressing keys.
constexpr int kLockTimer = 10;
constexpr int kPressTimer = 11;
constexpr std::int64_t kOneSecond = 10'000'000; // in the waits' 100 ns

// Each entry gives an address, the bytes StartGame puts there and the bytes written in their place
// while the cheat is on.
const CodePatch kMoneyPatch = {{kCode, {0x2B, 0xC8}, {0x90, 0x90}}, {kCode + 8, {0x74}, {0xEB}}};

ui::WindowSpec FakeSpec() {
    ui::WindowSpec spec;
    spec.caption = "假游戏修改器";
    spec.width = 400;
    spec.height = 200;
    spec.tabs = {"人物"};
    spec.controls = {{kLifeLabel, ui::ControlKind::Label, "生命", {10, 13, 40, 20}, 0},
                     {kLifeBox, ui::ControlKind::Edit, "", {55, 10, 70, 22}, 0},
                     {kTimesTen, ui::ControlKind::Button, "×10", {130, 10, 50, 24}, 0},
                     {kAddItem, ui::ControlKind::Button, "添加", {10, 40, 50, 24}, 0},
                     {kWriteLocked, ui::ControlKind::Button, "坏", {70, 40, 50, 24}, 0},
                     {kMoneyCheat, ui::ControlKind::CheckBox, "金钱不减＝F2", {10, 70, 150, 24}, 0},
                     {kLifeLock, ui::ControlKind::CheckBox, "锁定生命＝F3", {10, 100, 150, 24}, 0},
                     {kWalk, ui::ControlKind::Button, "行走", {10, 130, 50, 24}, 0},
                     {kStatus, ui::ControlKind::Label, "", {10, 175, 300, 20}}};
    return spec;
}

// A trainer of the common pattern with one of each kind of act.
class FakeTrainer : public TrainerWindow {
  public:
    // The base is built before the members, so form() is ready when cheats_ is given it; every
    // handler and cheat is set up before KeepOperationsOn(game_) and Open().
    FakeTrainer(const ui::Form& owner, TrainerHost& host, WindowHandle& gameWindow)
        : TrainerWindow(FakeSpec(), owner, host, CloseBehaviour::LeaveLauncher), gameWindow_(gameWindow),
          cheats_(form()) {
        // Each change writes at once, and atoi turns text that is not a number into 0; successive
        // keystrokes share one journal entry, as AValueTypedIsTakenBackByUndo shows.
        form().OnChange(kLifeBox,
                        [this] { game_.WriteInt16(kLife, std::atoi(form().Text(kLifeBox).c_str())); });
        // With no NameAct the journal names this act after the button's caption, ×10; starting
        // from 100 it writes 1000.
        form().OnClick(kTimesTen, [this] { game_.WriteInt16(kLife, game_.ReadInt16(kLife) * 10); });
        form().OnClick(kAddItem, [this] {
            // With count 0 this writes 77 at kItems + 2 and then 1 at kItems, leaving the bytes 1,
            // 0, 77, 0.
            const int count = game_.ReadInt16(kItems);
            // The slot first, then the count that makes it part of the list.
            if (game_.WriteInt16(kItems + 2 + 2 * static_cast<Address>(count), 77))
                game_.WriteInt16(kItems, count + 1);
            form().NameAct("添加 赛特");
        });
        // The life write succeeds and the write to the read-only region fails, so the act stops
        // part way; the tests expect the life write rolled back and no journal entry.
        form().OnClick(kWriteLocked, [this] {
            game_.WriteInt16(kLife, 1);
            game_.WriteInt16(kLockedPlace, 1);
        });
        // Returns the state the cheat is left in: the one asked for if the patch was written, the
        // opposite if it was not.
        cheats_.Add(CaptionCheat{kMoneyCheat, "金钱不减＝F2", {}, {}, [this](bool on) {
                                     return WriteCodePatch(game_, kMoneyPatch, on) ? on : !on;
                                 }});
        // Each tick of kLockTimer, 1000 ms apart, writes 500 to life; these ticks make no journal
        // entries.
        cheats_.Add(
            LockTimerCheat{kLifeLock, kLockTimer, 1000, {}, 0, [this] { game_.WriteInt16(kLife, 500); }});
        // An act that keeps the window answering while it waits, as a
        // walk that holds a key for a second does.
        form().OnClick(kWalk, [this] {
            // Writes 1 at kItems + 10 before the wait and 2 after it; undoing the walk brings
            // those two bytes back to 0.
            game_.WriteInt16(kItems + 10, 1);
            sys::PumpingWait(kOneSecond);
            game_.WriteInt16(kItems + 10, 2);
        });
        // A tick that presses keys, as a levelling tick does.
        form().OnTimer(kPressTimer, [] { sys::PumpingWait(kOneSecond / 10); });
        KeepOperationsOn(game_);
        Open();
    }

  private:
    // The journal tests wait a second after removing or replacing the game for this tick to notice
    // it.
    void AttachTick() override {
        game_.Attach(gameWindow_);
        game_.Verify(game_.found());
        if (game_.open())
            StartRefresh();
        else
            StopRefresh();
    }
    // Setting the box here makes no entry: AValueTypedIsTakenBackByUndo lets the refresh run
    // before Undo and still expects only the typed one.
    void RefreshTick() override { form().SetText(kLifeBox, std::to_string(game_.ReadInt16(kLife))); }

    WindowHandle& gameWindow_;
    GameSession game_;
    CheatToggles cheats_;
};

class JournalTest : public ::testing::Test {
  protected:
    void SetUp() override {
        sim::Reset();
        owner = ui::CreateForm(ui::WindowSpec{}, nullptr);
        StartGame();
        trainer = std::make_unique<FakeTrainer>(*owner, host, window);
        // Two seconds give the attach tick time to find the game and start the refresh before a
        // test acts.
        sim::AdvanceClock(2000);
    }
    void StartGame() {
        game = sim::StartProcess("game.exe");
        // One read-write region from 0x400000 covers kCode, kLife and kItems; kLockedPlace is
        // mapped read-only so writes to it fail.
        sim::MapRegion(game, 0x400000, 0x200000, sim::Protection::ReadWrite);
        sim::MapRegion(game, kLockedPlace, 0x1000, sim::Protection::ReadOnly);
        sim::Poke(game, kLife, {100, 0});
        sim::Poke(game, kCode, {0x2B, 0xC8});
        sim::Poke(game, kCode + 8, {0x74});
        window = sim::AddWindow({game, 1, "Game", "", true});
    }
    ui::Form& form() { return trainer->form(); }
    // Joins the two bytes low first and keeps the sign: 0xE7, 0x03 gives 999.
    int Life() {
        const Bytes bytes = sim::Peek(game, kLife, 2);
        return static_cast<std::int16_t>(bytes[0] | bytes[1] << 8);
    }
    std::vector<std::string> JournalNames() {
        std::vector<std::string> names;
        for (const OperationEntry& entry : trainer->journal())
            names.push_back(entry.name);
        return names;
    }
    // Goes through a simulated click, as the acts do, rather than calling the window directly.
    void Undo() { sim::UserClick(form(), TrainerWindow::kUndoButton); }

    testing::TestHost host;
    std::unique_ptr<ui::Form> owner;
    std::uint32_t game = 0;
    WindowHandle window = 0;
    std::unique_ptr<FakeTrainer> trainer;
};

TEST_F(JournalTest, TheUndoRowIsOutsideTheTabsAndDisabledWhileThereIsNothingToTakeBack) {
    EXPECT_FALSE(form().Enabled(TrainerWindow::kUndoButton));
    EXPECT_EQ(form().Text(TrainerWindow::kUndoButton), "撤销");
    ui::SwitchScript(ui::Script::Traditional);
    EXPECT_EQ(sim::ShownText(form(), TrainerWindow::kUndoButton), "撤銷");
    ui::SwitchScript(ui::Script::Simplified);
}

TEST_F(JournalTest, AValueTypedIsTakenBackByUndo) {
    sim::UserType(form(), kLifeBox, "9");
    sim::UserType(form(), kLifeBox, "99");
    sim::UserType(form(), kLifeBox, "999");
    EXPECT_EQ(Life(), 999);
    ASSERT_EQ(JournalNames(), std::vector<std::string>{"生命 100→999"}); // one typing, one entry
    EXPECT_TRUE(form().Enabled(TrainerWindow::kUndoButton));
    EXPECT_NE(form().Text(TrainerWindow::kJournalList).find("生命 100→999"), std::string::npos);
    sim::AdvanceClock(1000); // the refresh writes back what it reads: nothing new
    Undo();
    EXPECT_EQ(Life(), 100);
    EXPECT_TRUE(JournalNames().empty());
    EXPECT_FALSE(form().Enabled(TrainerWindow::kUndoButton));
}

TEST_F(JournalTest, UndoRefusesAndWritesNothingWhenTheGameChangedWhatWasWritten) {
    sim::UserClick(form(), kTimesTen);
    ASSERT_EQ(Life(), 1000);
    sim::Poke(game, kLife, {0xE7, 0x03}); // the game spends some: 999
    const auto changed = sim::MemoryImage(game);
    Undo();
    // The whole memory image is compared, so not one byte may be written when the undo is refused.
    EXPECT_EQ(sim::MemoryImage(game), changed);
    ASSERT_EQ(sim::Notices().size(), 1u);
    EXPECT_EQ(sim::Notices()[0].text, "游戏已经改变了×10所写的内容，不能撤销");
    EXPECT_TRUE(JournalNames().empty()); // the entry is dropped
}

TEST_F(JournalTest, UndoTakesBackTheNewestFirstAndAnAddWhole) {
    const auto before = sim::MemoryImage(game);
    sim::UserClick(form(), kTimesTen);
    sim::UserClick(form(), kAddItem);
    sim::UserClick(form(), kAddItem);
    EXPECT_EQ(JournalNames(), (std::vector<std::string>{"添加 赛特", "添加 赛特", "×10"}));
    Undo();
    // Undoing the newest add takes back its slot and its count together: the count returns to 1
    // and the second slot to 0, while the first add's 77 stays.
    EXPECT_EQ(sim::Peek(game, kItems, 6), (Bytes{1, 0, 77, 0, 0, 0}));
    Undo();
    Undo();
    EXPECT_EQ(sim::MemoryImage(game), before);
}

TEST_F(JournalTest, AnActWhoseWriteFailsLeavesTheGameAsItWasAndNothingToTakeBack) {
    const auto before = sim::MemoryImage(game);
    sim::UserClick(form(), kWriteLocked);
    EXPECT_EQ(sim::MemoryImage(game), before);
    EXPECT_TRUE(JournalNames().empty());
}

TEST_F(JournalTest, TakingBackACheatSwitchesItOffAsAClickDoes) {
    const auto before = sim::MemoryImage(game);
    sim::UserClick(form(), kMoneyCheat);
    ASSERT_EQ(JournalNames(), std::vector<std::string>{"金钱不减 开"});
    ASSERT_EQ(sim::Peek(game, kCode, 2), (Bytes{0x90, 0x90}));
    Undo();
    EXPECT_EQ(sim::MemoryImage(game), before);
    EXPECT_EQ(form().Text(kMoneyCheat), "金钱不减＝F2");
    EXPECT_FALSE(form().Checked(kMoneyCheat));
    // One sound for switching on, one for the undo switching off.
    ASSERT_EQ(sim::SoundsPlayed().size(), 2u);
    EXPECT_NE(sim::SoundsPlayed()[1].wave, sim::SoundsPlayed()[0].wave); // the OFF sound
    EXPECT_TRUE(JournalNames().empty());
}

TEST_F(JournalTest, ALockTimerSwitchedIsAnOperationAndItsTicksAreNot) {
    sim::UserClick(form(), kLifeLock);
    // Three seconds of lock ticks write 500 again and again, yet the journal holds only the
    // switching on.
    sim::AdvanceClock(3000);
    EXPECT_EQ(Life(), 500);
    EXPECT_EQ(JournalNames(), std::vector<std::string>{"锁定生命 开"});
    Undo();
    // Undo stops the lock timer, shown by a period of 0, and clears the checkbox.
    EXPECT_EQ(form().TimerPeriod(kLockTimer), 0);
    EXPECT_FALSE(form().Checked(kLifeLock));
}

TEST_F(JournalTest, TheJournalKeepsAtLeastTwentyEntriesNewestFirst) {
    for (int i = 0; i < 25; ++i)
        sim::UserClick(form(), kAddItem);
    EXPECT_GE(trainer->journal().size(), 20u);
    EXPECT_GE(form().ItemCount(TrainerWindow::kJournalList), 20);
    // Selection 0 is the newest entry, at the top of the list.
    EXPECT_EQ(form().Selection(TrainerWindow::kJournalList), 0);
}

TEST_F(JournalTest, TheJournalIsDroppedWhenTheGameGoesOrAnotherIsAttached) {
    sim::UserClick(form(), kTimesTen);
    sim::RemoveWindow(window);
    sim::AdvanceClock(1000);
    // Once the window is gone, the next attach tick drops the journal and disables undo.
    EXPECT_TRUE(JournalNames().empty());
    EXPECT_FALSE(form().Enabled(TrainerWindow::kUndoButton));

    window = sim::AddWindow({game, 1, "Game", "", true});
    sim::AdvanceClock(1000);
    sim::UserClick(form(), kTimesTen);
    ASSERT_EQ(JournalNames().size(), 1u);
    sim::EndProcess(game);
    StartGame(); // another game, found by the next tick
    sim::AdvanceClock(1000);
    EXPECT_TRUE(JournalNames().empty());
    // With the journal dropped, Undo does nothing, and the new game keeps the 100 StartGame put
    // there.
    Undo();
    EXPECT_EQ(Life(), 100);
}

TEST_F(JournalTest, ActsArrivingDuringAnActsWaitRunAfterItEachAnOperationOfItsOwnInArrivalOrder) {
    sim::UserType(form(), kLifeBox, "120");
    sim::PostWork([this] {
        sim::UserClick(form(), kMoneyCheat);
        Undo(); // takes back the cheat, the newest when its turn comes
        sim::UserClick(form(), kTimesTen);
    });
    sim::UserClick(form(), kWalk);
    // Typing 120 is one entry; during the walk's wait the cheat goes on, is undone as the newest,
    // and ×10 makes 1200; all of these run after the walk, so the walk sits below ×10 and the
    // cheat pair leaves no entry.
    EXPECT_EQ(JournalNames(), (std::vector<std::string>{"×10", "行走", "生命 100→120"}));
    EXPECT_EQ(Life(), 1200);
    EXPECT_EQ(sim::Peek(game, kCode, 2), (Bytes{0x2B, 0xC8}));
    EXPECT_EQ(form().Text(kMoneyCheat), "金钱不减＝F2") << "the caption follows the patch";
    Undo();
    Undo();
    // The two undos take back ×10, back to 120, and then the walk, whose two bytes at kItems + 10
    // return to 0.
    EXPECT_EQ(Life(), 120);
    EXPECT_EQ(sim::Peek(game, kItems + 10, 2), (Bytes{0, 0}));
    EXPECT_EQ(JournalNames(), std::vector<std::string>{"生命 100→120"});
}

TEST_F(JournalTest, AnActArrivingWhileATickPressesKeysRunsAfterItAsAnOperation) {
    // The press timer first runs 5000 ms from here and then waits 100 ms; the click timer started
    // at 4900 goes off 120 ms later, 20 ms into that wait.
    form().SetTimer(kPressTimer, 5000);
    sim::AdvanceClock(4900);
    sim::ClockTimer click = 0;
    click = sim::StartClockTimer(100 + 20, [this, &click] { // 20 ms into the tick's wait
        sim::StopClockTimer(click);
        sim::UserClick(form(), kTimesTen);
    });
    sim::AdvanceClock(200);
    form().SetTimer(kPressTimer, 0);
    // The click waited for the tick to finish and then ran as an operation of its own.
    EXPECT_EQ(Life(), 1000);
    EXPECT_EQ(JournalNames(), std::vector<std::string>{"×10"});
    Undo();
    EXPECT_EQ(Life(), 100);
}

TEST_F(JournalTest, AnActArrivingWhileAnotherActsMessageBoxIsOpenWaitsForIt) {
    sim::UserClick(form(), kTimesTen);
    sim::Poke(game, kLife, {0xE7, 0x03}); // the game spends some: the undo is refused with a notice
    sim::DuringNextNotice([this] { sim::UserClick(form(), kAddItem); });
    Undo();
    ASSERT_EQ(sim::Notices().size(), 1u);
    // The add clicked while the notice was open ran after it closed; the refused ×10 entry is
    // gone, leaving only the add.
    EXPECT_EQ(JournalNames(), std::vector<std::string>{"添加 赛特"});
    EXPECT_EQ(sim::Peek(game, kItems, 4), (Bytes{1, 0, 77, 0}));
}

TEST_F(JournalTest, TypingMergesOnlyWhileTheGameLeftTheValueAlone) {
    sim::UserType(form(), kLifeBox, "1");
    sim::Poke(game, kLife, {7, 0}); // the game sets 7 between two keystrokes
    sim::UserType(form(), kLifeBox, "12");
    // The game's 7 between the keystrokes ended the merge, so the second typing became a new entry
    // named from 1.
    EXPECT_EQ(JournalNames(), (std::vector<std::string>{"生命 1→12", "生命 100→1"}));
    Undo();
    EXPECT_EQ(Life(), 7) << "the newer edit took back to what the game had set";
}

TEST_F(JournalTest, ARollbackThatCannotFinishIsToldNamingTheAct) {
    sim::ArmFault(game, sim::Fault::WriteFails, 3); // the locked write fails (2), then the rollback's (3)
    sim::UserClick(form(), kWriteLocked);
    ASSERT_EQ(sim::Notices().size(), 1u);
    // The notice names the act by its button's caption, 坏.
    EXPECT_EQ(sim::Notices()[0].text,
              "坏没有完成，也没能把已经写入游戏的部分全部恢复：游戏中可能还留有它的一部分");
    EXPECT_TRUE(JournalNames().empty());
}

} // namespace
} // namespace kelvane
