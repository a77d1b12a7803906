#include "trainers/swdcf/SwdcfTrainer.h"

#include "data/Builtin.h"
#include "memory/WindowLookup.h"
#include "trainers/swdcf/AddressSearch.h"
#include "trainers/swdcf/SwdcfWindow.h"

namespace kelvane {

using namespace swdcf;

namespace {

const char* const kWindowClass = "SwdCF";
const char* const kTitleFragment = "SwdCF";
const char* const kSearchingStatus = "轩辕剑伍外传：云之遥，已经运行，稍等";
const char* const kAttachedStatus = "轩辕剑伍外传：云之遥，已经运行";
const char* const kAbsentStatus = "云之遥时空（冒险大陆），没有运行，先运行游戏";

// The search waits for the window to show the status that asks the player
// to wait: a window's timer comes only once it has painted.
constexpr int kSearchDelayMs = 10;

} // namespace

SwdcfTrainer::SwdcfTrainer(const ui::Form& owner, TrainerHost& host)
    : TrainerWindow(SwdcfWindowSpec(), owner, host, CloseBehaviour::LeaveLauncher),
      options_{[this] { return this->host().SoundsEnabled(); },
               [this] { return this->host().NoticesEnabled(); }},
      codes_(ParseCodeRecords(data::swdcf::records())), cheats_(form(), session_, options_),
      money_(form(), session_, options_), codeTexts_(form(), codes_, options_),
      records_(
          form(), session_, codes_, BuiltinRecordImages(), [this] { options_.Play(form(), PromptSound::On); },
          options_.noticesEnabled, [this] { return this->host().LearningEnabled(); }) {
    ui::Form& f = form();
    f.SetText(kNotes, std::string(data::swdcf::notes()));
    f.SetText(kWalkthrough, std::string(data::swdcf::walkthrough()));
    f.SetText(kHelp, std::string(data::swdcf::help()));
    f.OnTimer(kSearchTimer, [this] { Search(); });
    KeepOperationsOn(session_.game);
    Open();
}

// Each game the tick finds (a new window or process: the game restarted)
// is searched once; while it stays, its session opens again at every tick.
void SwdcfTrainer::AttachTick() {
    GameSession& game = session_.game;
    game.Attach(FindGameWindow("", kWindowClass, kTitleFragment));
    if (!game.found()) {
        if (state_ != State::Detached) {
            state_ = State::Detached;
            form().SetTimer(kSearchTimer, 0);
            form().SetText(kStatusLabel, kAbsentStatus);
        }
        return;
    }
    if (state_ != State::Detached && attachment_ == game.attachment()) {
        game.Verify(state_ == State::Attached && moduleFound_);
        return;
    }
    state_ = State::Searching;
    attachment_ = game.attachment();
    form().SetText(kStatusLabel, kSearchingStatus);
    form().SetTimer(kSearchTimer, kSearchDelayMs);
}

// A game gone since the tick is left to the next tick to tell.
void SwdcfTrainer::Search() {
    form().SetTimer(kSearchTimer, 0);
    GameSession& game = session_.game;
    if (state_ != State::Searching || !game.found() || game.attachment() != attachment_)
        return;
    const std::optional<ModuleImage> module = game.ProbeModule(game.ProbeExeName());
    moduleFound_ = module.has_value();
    session_.moduleBase = module ? module->base : 0;
    session_.imageSize = module ? module->size : 0;
    session_.addresses = module ? FindAddresses(game, *module) : AddressSet{};
    game.Verify(moduleFound_);
    state_ = State::Attached;
    form().SetText(kStatusLabel, kAttachedStatus);
    if (game.open())
        cheats_.RestoreCheats(game.attachment());
}

} // namespace kelvane
