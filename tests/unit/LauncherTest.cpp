/*
 * Drives LauncherWindow through the simulated desktop: buttons, options and tabs are worked by
 * simulated clicks, and the detection timer by advancing the simulated clock. Results are read
 * back from the form's controls and from which games the trainer catalog was asked to create. Most
 * tests use RecordingCatalog, whose create callback appends each game to `opened` and returns a
 * FakeTrainer; the others use BuiltInTrainers and find the real trainer windows by caption.
 * DosBoxFixture provides the emulator process and the game memory that DOS detection reads.
 * LauncherScriptTest adds the script and learning options, whose choices are kept in the player's
 * settings file.
 */
#include "DosBoxFixture.h"

#include "data/Builtin.h"
#include "launcher/LauncherWindow.h"
#include "launcher/PlayerSettings.h"
#include "trainers/TrainerCatalog.h"
#include "trainers/dos/Swd1Trainer.h"
#include "trainers/swdcf/SwdcfWindow.h"

#include <gtest/gtest.h>

namespace kelvane::testing {
namespace {

// Control ids: the twelve game buttons are 1000 to 1011 in display order, and the six options are
// 1100 to 1105 in display order (detection, script and learning are the fourth to sixth). The
// notes text is 1200.
constexpr int kFirstGameButton = 1000;
constexpr int kOptionSounds = 1100;
constexpr int kOptionDetection = 1103;
constexpr int kOptionTraditional = 1104;
constexpr int kOptionLearning = 1105;
constexpr int kNotes = 1200;

// A trainer that only records that it was opened.
class FakeTrainer final : public TrainerWindow {
  public:
    // Opens itself in the constructor, so the window exists as soon as the catalog returns it. Its
    // ticks do nothing, so the tests see only its creation.
    FakeTrainer(const ui::Form& owner, TrainerHost& host)
        : TrainerWindow(ui::WindowSpec{"fake", 100, 100, {}, {}, {}}, owner, host,
                        CloseBehaviour::ShowLauncher) {
        Open();
    }

  private:
    void AttachTick() override {}
    void RefreshTick() override {}
};

class LauncherTest : public DosBoxFixture {
  protected:
    // A catalog with every trainer, recording which are opened.
    TrainerCatalog RecordingCatalog() {
        TrainerCatalog catalog;
        // Every game counts as available, so every button is usable and detection may pick any
        // game.
        catalog.available = [](Game) { return true; };
        // Captures the fixture so that each create call appends its game to `opened` in call
        // order, before the trainer is made.
        catalog.create = [this](Game game, const ui::Form& owner,
                                TrainerHost& host) -> std::unique_ptr<TrainerWindow> {
            opened.push_back(game);
            return std::make_unique<FakeTrainer>(owner, host);
        };
        return catalog;
    }
    // A click toggles the detection box, so two calls switch detection on and then off again.
    void SwitchDetectionOn() { sim::UserClick(launcher->form(), kOptionDetection); }
    void StartWindowsGame(const std::string& windowClass, const std::string& title) {
        // Starts a fresh game.exe process and gives it one visible window with the given class and
        // title.
        sim::AddWindow({sim::StartProcess("game.exe"), 9, windowClass, title, true});
    }

    // One entry per create call, including calls that return no trainer.
    std::vector<Game> opened;
    // Held by pointer so a test can destroy and rebuild the launcher, as a new run of the program
    // would.
    std::unique_ptr<LauncherWindow> launcher;
};

TEST_F(LauncherTest, ShowsTwelveButtonsInOrderAndSixOptions) {
    launcher = std::make_unique<LauncherWindow>(BuiltInTrainers());
    ui::Form& form = launcher->form();
    const char* captions[] = {"轩辕剑壹",
                              "轩辕剑贰",
                              "轩辕剑叁：云和山的彼端",
                              "轩辕剑肆：黑龙舞兮云飞扬",
                              "轩辕剑肆正外传简繁双语",
                              "轩辕剑伍外传：汉之云",
                              "轩辕剑伏魔录",
                              "轩辕剑贰：外传枫之舞",
                              "轩辕剑叁外传：天之痕",
                              "轩辕剑肆外传：苍之涛",
                              "轩辕剑伍：一剑凌云山海情",
                              "轩辕剑伍外传：云之遥"};
    // The captions are checked by position. The enabled checks below go by game, which shows that
    // button order is not game order.
    for (int position = 0; position < 12; ++position)
        EXPECT_EQ(form.Text(kFirstGameButton + position), captions[position]);
    EXPECT_TRUE(form.Enabled(kFirstGameButton));      // SWD1 is built
    EXPECT_TRUE(form.Enabled(kFirstGameButton + 1));  // SWD2
    EXPECT_TRUE(form.Enabled(kFirstGameButton + 7));  // SWD2W
    EXPECT_TRUE(form.Enabled(kFirstGameButton + 2));  // SWD3
    EXPECT_TRUE(form.Enabled(kFirstGameButton + 8));  // SWD3W
    EXPECT_TRUE(form.Enabled(kFirstGameButton + 3));  // SWD4
    EXPECT_TRUE(form.Enabled(kFirstGameButton + 9));  // SWD4W
    EXPECT_TRUE(form.Enabled(kFirstGameButton + 4));  // SWD4B, the combined trainer
    EXPECT_TRUE(form.Enabled(kFirstGameButton + 10)); // SWD5
    EXPECT_TRUE(form.Enabled(kFirstGameButton + 5));  // SWDHC, the SWD5 engine's second edition
    EXPECT_TRUE(form.Enabled(kFirstGameButton + 11)); // SWDCF
    EXPECT_TRUE(form.Enabled(kFirstGameButton + 6));  // 伏魔录: enabled, does nothing
    const std::pair<const char*, bool> options[] = {{"播放提示音乐", true},
                                                    {"监视游戏热键", true},
                                                    {"弹出提示窗口", true},
                                                    {"运行对应修改器", false},
                                                    {"繁體介面", false},
                                                    {"记住游戏里的记录", true}};
    for (int option = 0; option < static_cast<int>(std::size(options)); ++option) {
        EXPECT_EQ(form.Text(kOptionSounds + option), options[option].first);
        EXPECT_EQ(form.Checked(kOptionSounds + option), options[option].second);
    }
    EXPECT_TRUE(form.IsVisible());
    // A period of 0 means the detection timer is not running, matching the detection option being
    // unchecked at start.
    EXPECT_EQ(form.TimerPeriod(LauncherWindow::kDetectionTimer), 0);
}

// Laid out at start, the long notes cost the Launcher memory before anyone
// reads them: they are set when their tab is first shown, and then stay.
TEST_F(LauncherTest, TheNotesAreSetWhenTheirTabIsFirstShown) {
    launcher = std::make_unique<LauncherWindow>(BuiltInTrainers());
    ui::Form& form = launcher->form();
    const std::string notes(data::launcher::notes());
    // The notes start empty. The second visit to the tab checks that the text set on the first
    // visit is kept as it is.
    EXPECT_EQ(form.Text(kNotes), "");
    sim::UserSelectTab(form, 1);
    EXPECT_EQ(form.Text(kNotes), notes);
    sim::UserSelectTab(form, 0);
    sim::UserSelectTab(form, 1);
    EXPECT_EQ(form.Text(kNotes), notes);
}

TEST_F(LauncherTest, AButtonOpensItsTrainerAtMostOnce) {
    launcher = std::make_unique<LauncherWindow>(RecordingCatalog());
    // Button 10 is SWD5. The second click finds its trainer already open and does not create it
    // again, and button 6 creates nothing.
    sim::UserClick(launcher->form(), kFirstGameButton + 10);
    sim::UserClick(launcher->form(), kFirstGameButton + 10);
    sim::UserClick(launcher->form(), kFirstGameButton + 6); // 伏魔录
    EXPECT_EQ(opened, std::vector<Game>{Game::Swd5});
}

// A catalogue may offer a game and still make no trainer for it; the button
// must then stay usable and ask again.
TEST_F(LauncherTest, AButtonWhoseTrainerIsNotMadeAsksAgainAtTheNextClick) {
    TrainerCatalog catalog = RecordingCatalog();
    // Returns no trainer but still records the call, so each click counts.
    catalog.create = [this](Game game, const ui::Form&, TrainerHost&) -> std::unique_ptr<TrainerWindow> {
        opened.push_back(game);
        return nullptr;
    };
    launcher = std::make_unique<LauncherWindow>(std::move(catalog));
    sim::UserClick(launcher->form(), kFirstGameButton + 10);
    sim::UserClick(launcher->form(), kFirstGameButton + 10);
    EXPECT_EQ(opened, (std::vector<Game>{Game::Swd5, Game::Swd5}));
}

TEST_F(LauncherTest, NothingOpensByItselfWhileDetectionIsOff) {
    launcher = std::make_unique<LauncherWindow>(RecordingCatalog());
    StartDosBox();
    StartWindowsGame("Swd5", "Swd5");
    // DOSBox and a Windows game both run for 5000 ms, yet nothing is detected while the box is
    // unchecked.
    sim::AdvanceClock(5000);
    EXPECT_TRUE(opened.empty());

    SwitchDetectionOn();
    SwitchDetectionOn(); // and off again: the box mirrors the timer
    EXPECT_FALSE(launcher->form().Checked(kOptionDetection));
    sim::AdvanceClock(5000);
    EXPECT_TRUE(opened.empty());
}

TEST_F(LauncherTest, DetectionTellsTheDosGamesApartByTheirTexts) {
    struct Case {
        std::uint32_t offset;
        std::string text;
        Game game;
    };
    // The same offset tells Swd2 from Swd1. A text that matches neither, and no text at all, both
    // lead to Swd1.
    const Case cases[] = {
        {0x119D2, std::string("\xB0\x67\xC2\xDC\xB5\x55\xAE\xB1\xA1\x40\xA1\x40\0", 13), Game::Swd2},
        {0x119D2, "\xB0\x67\xC2\xDC\xB5\x55\xAE\xB1\xA1\x40", Game::Swd1}, // without the two spaces
        {0x3D2E6, "\xBB\xC8\xB6\xF4\xA1\x40", Game::Swd2w},
        {0x0, "", Game::Swd1}, // no game loaded yet
    };
    for (const Case& c : cases) {
        sim::Reset();
        opened.clear();
        StartDosBox();
        // The text goes into the game memory that DosBoxFixture sets up, before the launcher
        // exists.
        PokeGameBytes(c.offset, c.text);
        launcher = std::make_unique<LauncherWindow>(RecordingCatalog());
        SwitchDetectionOn();
        EXPECT_TRUE(launcher->form().Checked(kOptionDetection));
        sim::AdvanceClock(1000);
        EXPECT_EQ(opened, std::vector<Game>{c.game}) << c.offset;
        // Detection ticks again, but the trainer it opened is still open, so no second create call
        // is made.
        sim::AdvanceClock(2000); // already open: not a second time
        EXPECT_EQ(opened.size(), 1u);
        // The launcher and its trainers are destroyed before the next case resets the simulation.
        launcher.reset();
    }
}

// The two pointers lead to different memories here, each holding one twin's
// text: the Launcher must tell the game by what its own pointer leads to.
TEST_F(LauncherTest, DetectionReadsTheDosGameThroughTheLaunchersOwnPointer) {
    StartDosBox();
    // Points the launcher's own cell at memory 0x80000 past the emulated base, away from where the
    // trainers' pointer leads, so the two texts can disagree.
    constexpr Address kLauncherBase = kEmulatedBase + 0x80000;
    Poke32(kLauncherCell, kLauncherBase);
    sim::Poke(dosbox, kLauncherBase + 0x119D2,
              {0xB0, 0x67, 0xC2, 0xDC, 0xB5, 0x55, 0xAE, 0xB1, 0xA1, 0x40, 0xA1, 0x40}); // 迷蹤猴拳　　
    PokeGameBytes(0x3D2E6, "\xBB\xC8\xB6\xF4"); // 銀塊, where the trainers' pointer leads
    launcher = std::make_unique<LauncherWindow>(RecordingCatalog());
    SwitchDetectionOn();
    sim::AdvanceClock(1000);
    EXPECT_EQ(opened, std::vector<Game>{Game::Swd2});
}

TEST_F(LauncherTest, DetectionOpensEveryRunningWindowsGameOnOneTick) {
    launcher = std::make_unique<LauncherWindow>(RecordingCatalog());
    StartWindowsGame("SWD4", "SWD4");
    StartWindowsGame("SoftstarSwd3", "\xB0\x61\xC1\xD5\xBC\x43\xB0\xD1 DVD");
    StartWindowsGame("SoftstarSwd3", "\xB0\x61\xC1\xD5\xBC\x43\xB0\xD1"); // neither fragment
    StartWindowsGame("SwdCF", "SwdCF");
    SwitchDetectionOn();
    sim::AdvanceClock(1000);
    // The expected order differs from the order in which the windows were started, and the second
    // SoftstarSwd3 window adds nothing.
    EXPECT_EQ(opened, (std::vector<Game>{Game::Swd3, Game::Swd4, Game::Swdcf}));
}

// Both SWD4-engine games have trainers of their own, which detection opens;
// the combined trainer comes only from its button.
TEST_F(LauncherTest, TheCombinedSwd4TrainerOpensOnlyByItsButton) {
    launcher = std::make_unique<LauncherWindow>(RecordingCatalog());
    StartWindowsGame("SWD4", "SWD4");
    StartWindowsGame("SWDMD", "SWDMD");
    SwitchDetectionOn();
    sim::AdvanceClock(3000);
    // Three seconds of ticks create each SWD4-engine trainer once, and never the combined one.
    EXPECT_EQ(opened, (std::vector<Game>{Game::Swd4, Game::Swd4w}));
    sim::UserClick(launcher->form(), kFirstGameButton + 4);
    EXPECT_EQ(opened.back(), Game::Swd4b);
}

TEST_F(LauncherTest, DetectionTellsTheSwd3SideStoryByItsTitle) {
    launcher = std::make_unique<LauncherWindow>(RecordingCatalog());
    StartWindowsGame("SoftstarSwd3", "\xB0\x61\xC1\xD5\xBC\x43\xB0\xD1 \xA5\x7E\xB6\xC7");
    SwitchDetectionOn();
    sim::AdvanceClock(1000);
    EXPECT_EQ(opened, std::vector<Game>{Game::Swd3w});
}

TEST_F(LauncherTest, DetectionActsOnlyWhileTheLauncherIsVisible) {
    launcher = std::make_unique<LauncherWindow>(RecordingCatalog());
    StartDosBox();
    SwitchDetectionOn();
    launcher->form().Hide();
    // While the form is hidden, 3000 ms of ticks open nothing. Once it is shown, the next tick
    // opens Swd1 for a DOSBox with no game text.
    sim::AdvanceClock(3000);
    EXPECT_TRUE(opened.empty());
    launcher->ShowLauncher();
    sim::AdvanceClock(1000);
    EXPECT_EQ(opened, std::vector<Game>{Game::Swd1});
}

// The built-in trainers that detection opens for DOSBox and for a Windows
// game, each owned by the Launcher and showing it again when closed.
TEST_F(LauncherTest, DetectionOpensTheRealTrainerWhichClosesBackToTheLauncher) {
    struct Case {
        const char* caption;
        int button;
        bool dosBox;
    };
    for (const Case& c : {Case{"轩辕剑壹修改器", 0, true}, Case{"轩辕剑伍修改器", 10, false}}) {
        SCOPED_TRACE(c.caption);
        // The loop runs two cases in one test, so the simulation is reset by hand before each.
        SetUp();
        if (c.dosBox)
            StartDosBox();
        else
            StartWindowsGame("Swd5", "Swd5");
        launcher = std::make_unique<LauncherWindow>(BuiltInTrainers());
        SwitchDetectionOn();
        sim::AdvanceClock(1000);
        ui::Form* trainer = sim::FindForm(c.caption);
        ASSERT_NE(trainer, nullptr);
        EXPECT_EQ(sim::Owner(*trainer), &launcher->form());
        SwitchDetectionOn(); // off, so that the closed trainer stays closed
        launcher->form().Hide();
        // Closing one of these trainers shows the hidden launcher again and removes the trainer's
        // window.
        sim::UserClose(*trainer);
        EXPECT_EQ(sim::FindForm(c.caption), nullptr);
        EXPECT_TRUE(launcher->form().IsVisible());
        // The button creates a new trainer, so the launcher no longer holds the closed one.
        sim::UserClick(launcher->form(), kFirstGameButton + c.button);
        EXPECT_NE(sim::FindForm(c.caption), nullptr);
        launcher.reset();
    }
}

TEST_F(LauncherTest, TheSwdcfTrainerOpensForItsGameAndClosesLeavingTheLauncherAsItIs) {
    StartWindowsGame("SwdCF", "SwdCF");
    launcher = std::make_unique<LauncherWindow>(BuiltInTrainers());
    SwitchDetectionOn();
    sim::AdvanceClock(1000);
    ui::Form* trainer = sim::FindForm("云之遥修改器");
    ASSERT_NE(trainer, nullptr);
    EXPECT_EQ(sim::Owner(*trainer), &launcher->form());
    SwitchDetectionOn(); // off, so that the closed trainer stays closed
    launcher->form().Hide();
    sim::UserClose(*trainer);
    EXPECT_EQ(sim::FindForm("云之遥修改器"), nullptr);
    // Unlike the SWD1 and SWD5 trainers, closing the SWDCF trainer leaves the hidden launcher
    // hidden.
    EXPECT_FALSE(launcher->form().IsVisible());
}

// Only the SWDCF trainer heeds "播放提示音乐"; the others play their sounds
// whatever it says.
TEST_F(LauncherTest, UncheckingTheSoundOptionSilencesTheSwdcfTrainerOnly) {
    launcher = std::make_unique<LauncherWindow>(BuiltInTrainers());
    sim::UserClick(launcher->form(), kFirstGameButton + 11);
    sim::UserClick(launcher->form(), kFirstGameButton);
    ui::Form* swdcf = sim::FindForm("云之遥修改器");
    ui::Form* swd1 = sim::FindForm("轩辕剑壹修改器");
    ASSERT_TRUE(swdcf != nullptr && swd1 != nullptr);
    // One click unchecks the sound option. While it is off, the SWDCF action plays nothing but the
    // SWD1 cheat plays once; checking it again lets SWDCF play.
    sim::UserClick(launcher->form(), kOptionSounds);
    ASSERT_FALSE(launcher->form().Checked(kOptionSounds));
    sim::UserClick(*swdcf, swdcf::kStepLock);
    EXPECT_TRUE(sim::SoundsPlayed().empty());
    sim::UserClick(*swd1, swd1::kCheatHealth);
    EXPECT_EQ(sim::SoundsPlayed().size(), 1u);
    sim::UserClick(launcher->form(), kOptionSounds);
    sim::UserClick(*swdcf, swdcf::kStepLock);
    EXPECT_EQ(sim::SoundsPlayed().size(), 2u);
}

TEST_F(LauncherTest, ClosingTheLauncherEndsTheProgram) {
    launcher = std::make_unique<LauncherWindow>(BuiltInTrainers());
    sim::UserClose(launcher->form());
    // Closing the launcher's window asks the simulated system to quit.
    EXPECT_TRUE(sim::QuitRequested());
}

} // namespace
} // namespace kelvane::testing

namespace kelvane::testing {
namespace {

class LauncherScriptTest : public LauncherTest {
  protected:
    // Builds a launcher on the built-in trainers, so each call reads the settings file as a new
    // run would.
    void Start() { launcher = std::make_unique<LauncherWindow>(BuiltInTrainers()); }
    void SwitchScript() { sim::UserClick(launcher->form(), kOptionTraditional); }
    // ShownText is what the player sees after script conversion. Text is the program's own string,
    // which the test at 551 shows can differ.
    std::string FirstButton() const { return sim::ShownText(launcher->form(), kFirstGameButton); }
    std::optional<std::string> SettingsFile() const { return sim::FileOnDisk(settingsFile); }

    // The settings file's full name in the simulated profile folder, worked out once per test.
    const std::string settingsFile = sim::ProfileFileName(PlayerSettings::kFileName);
};

TEST_F(LauncherScriptTest, TheScriptFollowsTheSystemsLanguageUntilThePlayerChoosesOne) {
    const struct {
        std::uint16_t languageId;
        bool traditional;
        const char* firstButton;
    } cases[] = {
        {0x0804, false, "轩辕剑壹"}, // Chinese (PRC)
        {0x0404, true, "軒轅劍壹"},  // Chinese (Taiwan)
        {0x0C04, true, "軒轅劍壹"},  // Chinese (Hong Kong)
        {0x1404, true, "軒轅劍壹"},  // Chinese (Macao)
        {0x0409, false, "轩辕剑壹"}, // English (United States)
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.languageId);
        // Each language is a separate run, so the simulation and its files are reset first.
        SetUp();
        sim::SetUserInterfaceLanguage(each.languageId);
        Start();
        EXPECT_EQ(launcher->form().Checked(kOptionTraditional), each.traditional);
        EXPECT_EQ(FirstButton(), each.firstButton);
        // The script option's caption is shown in the same form whichever script is in use.
        EXPECT_EQ(sim::ShownText(launcher->form(), kOptionTraditional), "繁體介面");
        EXPECT_EQ(SettingsFile(), std::nullopt) << "written without a choice";
    }
}

TEST_F(LauncherScriptTest, TheLearningOptionOutlastsTheRunBesideTheScript) {
    Start();
    // Switching the script and then unchecking learning writes both settings, each on its own CRLF
    // line, with script first.
    SwitchScript();
    sim::UserClick(launcher->form(), kOptionLearning);
    EXPECT_FALSE(launcher->LearningEnabled());
    EXPECT_EQ(SettingsFile(), "script=traditional\r\nlearning=off\r\n");
    EXPECT_TRUE(sim::Notices().empty());

    launcher.reset();
    Start();
    EXPECT_FALSE(launcher->form().Checked(kOptionLearning));
    EXPECT_FALSE(launcher->LearningEnabled());
    sim::UserClick(launcher->form(), kOptionLearning);
    EXPECT_EQ(SettingsFile(), "script=traditional\r\nlearning=on\r\n");
    launcher.reset();
    Start();
    EXPECT_TRUE(launcher->LearningEnabled());

    // With the file unreadable, the next click changes learning for this run only and brings one
    // kLearningNotKept notice.
    sim::MakeFileUnreadable(settingsFile);
    launcher.reset();
    Start();
    sim::UserClick(launcher->form(), kOptionLearning);
    EXPECT_FALSE(launcher->LearningEnabled()) << "switched for this run";
    ASSERT_EQ(sim::Notices().size(), 1u);
    EXPECT_EQ(sim::Notices()[0].text, LauncherWindow::kLearningNotKept);
}

TEST_F(LauncherScriptTest, TheChoiceSwitchesOpenWindowsAtOnceAndOutlastsTheRun) {
    Start();
    sim::UserClick(launcher->form(), kFirstGameButton);
    ui::Form* trainer = sim::FindForm("轩辕剑壹修改器");
    ASSERT_NE(trainer, nullptr);

    SwitchScript();
    EXPECT_TRUE(launcher->form().Checked(kOptionTraditional));
    EXPECT_EQ(FirstButton(), "軒轅劍壹");
    // The open trainer's caption changes script at once, without being reopened.
    EXPECT_NE(sim::ShownCaption(*trainer).find("軒轅劍壹修改器"), std::string::npos);
    EXPECT_EQ(launcher->form().Text(kFirstGameButton), "轩辕剑壹") << "the program's own text";
    EXPECT_EQ(SettingsFile(), "script=traditional\r\n");
    EXPECT_TRUE(sim::Notices().empty());

    launcher.reset();
    // A new run reads the saved choice back even though the system language has not changed.
    Start(); // the system's language is still Chinese (PRC)
    EXPECT_TRUE(launcher->form().Checked(kOptionTraditional));
    EXPECT_EQ(FirstButton(), "軒轅劍壹");

    SwitchScript();
    EXPECT_EQ(FirstButton(), "轩辕剑壹");
    EXPECT_EQ(SettingsFile(), "script=simplified\r\n");
    // The system now asks for the traditional script, but the saved simplified choice wins.
    sim::SetUserInterfaceLanguage(0x0404);
    launcher.reset();
    Start();
    EXPECT_FALSE(launcher->form().Checked(kOptionTraditional))
        << "the player's choice goes before the system's";
}

TEST_F(LauncherScriptTest, ASettingsFileThatCannotBeKeptIsLeftAsItIsAndThePlayerHearsOfIt) {
    const struct {
        const char* what;
        std::string bytes;
        bool unreadable;
    } cases[] = {
        {"not a settings file", "script=traditional\r\n\x89PNG\r\n", false},
        {"unreadable", "script=traditional\r\n", true},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        SetUp();
        sim::PutFile(settingsFile, each.bytes);
        if (each.unreadable)
            sim::MakeFileUnreadable(settingsFile);
        Start();
        // Neither file's script setting is applied, so the first button keeps the default caption.
        EXPECT_EQ(FirstButton(), "轩辕剑壹") << "what the file says is not taken";
        SwitchScript();
        EXPECT_EQ(FirstButton(), "軒轅劍壹") << "the choice holds for the run";
        // The file keeps its bytes after the player's choice, and the choice brings exactly one
        // notice, whose title is shown unconverted.
        EXPECT_EQ(SettingsFile(), each.bytes);
        ASSERT_EQ(sim::Notices().size(), 1u);
        EXPECT_EQ(sim::Notices()[0].text, LauncherWindow::kScriptNotKept);
        EXPECT_EQ(sim::Notices()[0].title, "注意");
        EXPECT_EQ(sim::Notices()[0].shownTitle, "注意");
    }
}

} // namespace
} // namespace kelvane::testing
