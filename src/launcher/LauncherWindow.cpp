#include "launcher/LauncherWindow.h"

#include "data/Builtin.h"
#include "launcher/Version.h"
#include "memory/DosBox.h"
#include "memory/GameSession.h"
#include "memory/HexText.h"
#include "system/System.h"

#include <algorithm>
#include <string>

namespace kelvane {

namespace {

enum Control {
    kFirstGameButton = 1000, // + position in kButtons
    kOptionSounds = 1100,
    kOptionHotkeys,
    kOptionNotices,
    kOptionDetection,
    kOptionTraditional,
    kOptionLearning,
    kPicture = 1110,
    kNotes = 1200,
};
constexpr int kNotesTab = 1; // after "人物属性"

struct GameButton {
    Game game;
    const char* caption;
};
const GameButton kButtons[] = {
    {Game::Swd1, "轩辕剑壹"},
    {Game::Swd2, "轩辕剑贰"},
    {Game::Swd3, "轩辕剑叁：云和山的彼端"},
    {Game::Swd4, "轩辕剑肆：黑龙舞兮云飞扬"},
    {Game::Swd4b, "轩辕剑肆正外传简繁双语"},
    {Game::Swdhc, "轩辕剑伍外传：汉之云"},
    {Game::Fumolu, "轩辕剑伏魔录"},
    {Game::Swd2w, "轩辕剑贰：外传枫之舞"},
    {Game::Swd3w, "轩辕剑叁外传：天之痕"},
    {Game::Swd4w, "轩辕剑肆外传：苍之涛"},
    {Game::Swd5, "轩辕剑伍：一剑凌云山海情"},
    {Game::Swdcf, "轩辕剑伍外传：云之遥"},
};
constexpr int kButtonsPerColumn = 6;

// The Windows games, found by window class and title; the two SWD3-engine
// titles are BIG5 bytes, matched byte for byte.
struct WindowsGame {
    Game game;
    const char* windowClass;
    const char* titleFragment;
};
const WindowsGame kWindowsGames[] = {
    {Game::Swd3, "SoftstarSwd3", "\xB0\x61\xC1\xD5\xBC\x43\xB0\xD1 DVD"},               // 軒轅劍參 DVD
    {Game::Swd3w, "SoftstarSwd3", "\xB0\x61\xC1\xD5\xBC\x43\xB0\xD1 \xA5\x7E\xB6\xC7"}, // 軒轅劍參 外傳
    {Game::Swd4, "SWD4", "SWD4"},
    {Game::Swd4w, "SWDMD", "SWDMD"},
    {Game::Swd5, "Swd5", "Swd5"},
    {Game::Swdhc, "SwdHC", "SwdHC"},
    {Game::Swdcf, "SwdCF", "SwdCF"},
};

ui::WindowSpec LauncherSpec() {
    using ui::ControlKind;
    ui::WindowSpec spec;
    spec.caption = std::string("Kelvane 轩辕剑系列修改器 ") + kVersion + " (" + kReleaseDate + ")";
    spec.width = 593;
    spec.height = 443;
    spec.tabs = {"人物属性", "使用说明"};
    spec.tabArea = {5, 5, 583, 433};
    auto& c = spec.controls;
    for (int position = 0; position < static_cast<int>(std::size(kButtons)); ++position) {
        const int column = position / kButtonsPerColumn;
        const int row = position % kButtonsPerColumn;
        c.push_back({kFirstGameButton + position,
                     ControlKind::Button,
                     kButtons[position].caption,
                     {35 + column * 275, 45 + row * 44, 250, 34},
                     0});
    }
    c.push_back({kOptionSounds, ControlKind::CheckBox, "播放提示音乐", {35, 325, 160, 24}, 0, true});
    c.push_back({kOptionHotkeys, ControlKind::CheckBox, "监视游戏热键", {210, 325, 160, 24}, 0, true});
    c.push_back({kOptionNotices, ControlKind::CheckBox, "弹出提示窗口", {35, 360, 160, 24}, 0, true});
    c.push_back({kOptionDetection, ControlKind::CheckBox, "运行对应修改器", {210, 360, 160, 24}, 0, false});
    // Traditional characters, so that it reads the same in both scripts.
    c.push_back({kOptionTraditional, ControlKind::CheckBox, "繁體介面", {385, 325, 160, 24}, 0, false});
    c.push_back({kOptionLearning, ControlKind::CheckBox, "记住游戏里的记录", {385, 360, 118, 24}, 0, true});
    c.push_back({kPicture, ControlKind::Picture, "", {505, 360, 60, 60}, 0});
    c.push_back(ui::ReadOnlyTextBox(kNotes, {15, 35, 563, 395}, kNotesTab));
    return spec;
}

constexpr const char* kLearningSetting = "learning";
constexpr const char* kOnValue = "on";
constexpr const char* kOffValue = "off";
constexpr const char* kScriptSetting = "script";
constexpr const char* kTraditionalValue = "traditional";
constexpr const char* kSimplifiedValue = "simplified";

// The player's own choice where one was kept, the system's language otherwise.
ui::Script ChosenScript(const PlayerSettings& settings) {
    const std::optional<std::string> kept = settings.Value(kScriptSetting);
    if (kept == kTraditionalValue)
        return ui::Script::Traditional;
    if (kept == kSimplifiedValue)
        return ui::Script::Simplified;
    return ui::ScriptForLanguage(sys::UserInterfaceLanguage());
}

} // namespace

LauncherWindow::LauncherWindow(TrainerCatalog catalog)
    : catalog_(std::move(catalog)), settings_(PlayerSettings::Load()),
      form_(ui::CreateForm(LauncherSpec(), nullptr)),
      dosBoxPointer_(static_cast<Address>(HexToInt(kLauncherDosBoxPointer))) {
    ui::Form& f = *form_;
    ui::SwitchScript(ChosenScript(settings_));
    f.SetChecked(kOptionTraditional, ui::CurrentScript() == ui::Script::Traditional);
    f.OnClick(kOptionTraditional, [this] { SwitchScript(); });
    for (int position = 0; position < static_cast<int>(std::size(kButtons)); ++position) {
        const Game game = kButtons[position].game;
        if (game == Game::Fumolu)
            continue; // a button without an action
        f.SetEnabled(kFirstGameButton + position, catalog_.available(game));
        f.OnClick(kFirstGameButton + position, [this, game] { OpenTrainer(game, true); });
    }
    // The options are plain check boxes the user flips; only detection acts on its own.
    for (int option : {kOptionSounds, kOptionHotkeys, kOptionNotices})
        f.OnClick(option, [this, option] { form_->SetChecked(option, !form_->Checked(option)); });
    f.SetChecked(kOptionLearning, settings_.Value(kLearningSetting) != kOffValue);
    f.OnClick(kOptionLearning, [this] { SwitchLearning(); });
    f.OnClick(kOptionDetection, [this] { SwitchDetection(); });
    f.OnTimer(kDetectionTimer, [this] { DetectionTick(); });
    f.OnClose([this] {
        form_->Destroy();
        ui::QuitApplication();
    });
    // The notes are a long Chinese text: laid out at start, they took about
    // 3 MB of the Launcher's working set before the player had looked at them.
    f.OnTabChange([this] { ShowNotesOnTheirTab(); });
    f.Show();
}

LauncherWindow::~LauncherWindow() {
    trainers_.clear(); // owned windows go before their owner
}

bool LauncherWindow::SoundsEnabled() const {
    return form_->Checked(kOptionSounds);
}
bool LauncherWindow::NoticesEnabled() const {
    return form_->Checked(kOptionNotices);
}
bool LauncherWindow::LearningEnabled() const {
    return form_->Checked(kOptionLearning);
}

void LauncherWindow::ShowNotesOnTheirTab() {
    if (form_->CurrentTab() == kNotesTab && form_->Text(kNotes).empty())
        form_->SetText(kNotes, std::string(data::launcher::notes()));
}

void LauncherWindow::ShowLauncher() {
    form_->Show();
}

// The trainer's window is already gone; the trainer itself is deleted once
// the handler that closed it has returned.
void LauncherWindow::TrainerClosed(const TrainerWindow& trainer) {
    auto found = std::find_if(trainers_.begin(), trainers_.end(),
                              [&](const auto& entry) { return entry.second.get() == &trainer; });
    if (found == trainers_.end())
        return;
    // The game's entry goes at once: a click on its button that the system
    // delivers before posted work (a sent message is) opens a new window
    // instead of bringing the closed one to the front. The trainer itself
    // lives until the close handler that called here has returned.
    closing_.push_back(std::move(found->second));
    trainers_.erase(found);
    ui::PostToForm(form_->id(), [this] { closing_.clear(); });
}

// Every open window switches at once; the choice outlasts the run unless the
// settings file cannot be written, which the player hears of, for the next
// start would show the other script again.
void LauncherWindow::SwitchScript() {
    const bool traditional = !form_->Checked(kOptionTraditional);
    form_->SetChecked(kOptionTraditional, traditional);
    ui::SwitchScript(traditional ? ui::Script::Traditional : ui::Script::Simplified);
    if (!settings_.Store(kScriptSetting, traditional ? kTraditionalValue : kSimplifiedValue))
        form_->ShowMessage(kScriptNotKept, "注意");
}

// Kept like the script, and for the same reason the player hears when it
// could not be.
void LauncherWindow::SwitchLearning() {
    const bool on = !form_->Checked(kOptionLearning);
    form_->SetChecked(kOptionLearning, on);
    if (!settings_.Store(kLearningSetting, on ? kOnValue : kOffValue))
        form_->ShowMessage(kLearningNotKept, "注意");
}

// The check mark always mirrors whether detection runs.
void LauncherWindow::SwitchDetection() {
    const bool on = form_->TimerPeriod(kDetectionTimer) != kDetectionPeriodMs;
    form_->SetTimer(kDetectionTimer, on ? kDetectionPeriodMs : 0);
    form_->SetChecked(kOptionDetection, on);
}

// One listing of windows serves every lookup of the tick: the result is the
// same as looking afresh for each game, at an eighth of the cost. Only DOSBox
// is told by its executable, which only the process of a window of its class
// is asked for.
void LauncherWindow::DetectionTick() {
    const std::vector<WindowEntry> windows = ListVisibleWindows();
    const WindowHandle dosbox = FindGameWindow(windows, "dosbox.exe", "Mainframe", "");
    std::vector<Game> running;
    for (const WindowsGame& game : kWindowsGames) {
        if (FindGameWindow(windows, "", game.windowClass, game.titleFragment) > 0)
            running.push_back(game.game);
    }
    if (!form_->IsVisible())
        return;
    if (dosbox > 0)
        OpenTrainer(DosGame(dosbox), false);
    for (Game game : running)
        OpenTrainer(game, false);
}

// Any DOSBox without one of the two texts runs SWD1, as far as the Launcher
// can tell, also when nothing can be read.
Game LauncherWindow::DosGame(WindowHandle dosboxWindow) const {
    GameSession dosbox;
    dosbox.Attach(dosboxWindow);
    const std::optional<Address> base = ReadDosBoxBase(dosbox, dosBoxPointer_, "");
    if (!base)
        return Game::Swd1;
    for (const auto& [game, mark] : {std::pair{Game::Swd2, kSwd2ReleaseMark}, std::pair{Game::Swd2w, kSwd2wReleaseMark}}) {
        if (HasReleaseMark(dosbox.ProbeText(*base + mark.offset), mark))
            return game;
    }
    return Game::Swd1;
}

void LauncherWindow::OpenTrainer(Game game, bool fromButton) {
    if (!catalog_.available(game))
        return;
    auto open = trainers_.find(game);
    if (open != trainers_.end()) {
        if (fromButton)
            open->second->form().BringToFront();
        return;
    }
    // A catalogue may offer a game yet make no trainer for it; an empty entry
    // would stand for an open window at the next click.
    if (std::unique_ptr<TrainerWindow> trainer = catalog_.create(game, *form_, *this))
        trainers_[game] = std::move(trainer);
}

} // namespace kelvane
