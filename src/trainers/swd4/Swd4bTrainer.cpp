#include "trainers/swd4/Swd4bTrainer.h"

#include "data/Builtin.h"
#include "memory/WindowLookup.h"
#include "trainers/swd4/Swd4bWindow.h"

namespace kelvane {

using namespace swd4b;

namespace {

// COLORREF values: 0x00BBGGRR.
constexpr ui::Colour kGreen = 0x00FF00;
constexpr ui::Colour kRed = 0x0000FF;
constexpr ui::Colour kYellow = 0x00FFFF;
constexpr ui::Colour kBlack = 0x000000;

} // namespace

// The refresh runs from the start, game or not: while none runs its boxes
// show what reads from no game gives.
Swd4bTrainer::Swd4bTrainer(const ui::Form& owner, TrainerHost& host)
    : TrainerWindow(Swd4bWindowSpec(), owner, host, CloseBehaviour::ShowLauncher),
      attributes_(form(), session_), cheats_(form(), session_) {
    form().SetText(kHelp, std::string(data::swd4b::help()));
    KeepOperationsOn(session_.game);
    cheats_.ShowKeysInHelp(kHelp);
    Open();
    StartRefresh(kRefreshPeriodMs);
}

// One list of windows serves both lookups; both games are told by their
// window alone, so no process is asked for its name. While neither game runs the
// addresses of the last one stay, and so do the boxes and buttons it enabled;
// its cheats that are on find nothing to change until a game returns.
void Swd4bTrainer::AttachTick() {
    const std::vector<WindowEntry> windows = ListVisibleWindows();
    const WindowHandle swd4 = FindGameWindow(windows, "", "SWD4", "SWD4");
    const WindowHandle swd4w = FindGameWindow(windows, "", "SWDMD", "SWDMD");
    const bool wasOpen = session_.game.open();
    const std::uint32_t attachment = session_.game.attachment();
    const Game before = session_.attached;
    if (swd4 > 0) {
        Attach(Game::Swd4, swd4);
    } else if (swd4w > 0) {
        Attach(Game::Swd4w, swd4w);
    } else {
        session_.game.Attach(-1);
        ShowStatus("等待中", kRed, kYellow);
    }
    // A game found anew shows at once: the money lock writes what its box
    // shows, which must not be what no game, or the other game, gave.
    if (session_.game.open() &&
        (!wasOpen || attachment != session_.game.attachment() || before != session_.attached)) {
        attributes_.ShowNewGame();
        cheats_.RestoreCheats(session_.game.attachment());
    }
    cheats_.ApplyHotkeyGate();
}

void Swd4bTrainer::Attach(Game game, WindowHandle window) {
    session_.game.Attach(window);
    session_.game.Verify(true);
    session_.attached = game;
    session_.addresses = AddressesOf(game);
    const bool swd4 = game == Game::Swd4;
    ui::Form& f = form();
    f.SetEnabled(kFirstMoneyBox + kYundian, !swd4);
    f.SetEnabled(CheatControl(kQuickAttributes), !swd4);
    f.SetEnabled(CheatControl(kCompanionLife), swd4);
    f.SetEnabled(CheatControl(kMachineLife), swd4);
    ShowStatus(swd4 ? "正传运行中" : "外传运行中", kGreen, kBlack);
}

// Set only on a change, so that the box is not repainted every second.
void Swd4bTrainer::ShowStatus(const char* text, ui::Colour background, ui::Colour textColour) {
    if (form().Text(kStatusBox) == text)
        return;
    form().SetText(kStatusBox, text);
    form().SetColours(kStatusBox, background, textColour);
}

void Swd4bTrainer::RefreshTick() {
    attributes_.Refresh();
}

} // namespace kelvane
