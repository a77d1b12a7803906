/*
 * Runs the SWD5-engine trainer window. The constructor builds the shared session and every page,
 * choosing the items and skills pages by whether the edition keeps skills beside the attributes.
 * AttachTick finds the game window on each tick and either clears what belongs to an absent game
 * or starts the refresh and checks the release. CheckRelease sets the session's release and
 * addresses, or hands an unknown release to unseen_. RefreshTick then updates the pages from the
 * game.
 */
#include "trainers/swd5/Swd5Trainer.h"

#include "data/Builtin.h"
#include "input/Hotkeys.h"
#include "launcher/PromptSound.h"
#include "memory/WindowLookup.h"
#include "trainers/swd5/Swd5Release.h"
#include "trainers/swd5/Swd5Window.h"

namespace kelvane {

using namespace swd5;

// The pages take references to session_ and the code lists, which are declared, and so built,
// before them.
Swd5Trainer::Swd5Trainer(const Edition& edition, const ui::Form& owner, TrainerHost& host)
    : TrainerWindow(Swd5WindowSpec(edition), owner, host, CloseBehaviour::ShowLauncher), edition_(edition),
      session_(edition), characters_(ParseCodeList(edition.characterList)),
      personalities_(ParseCodeList(edition.personalityList)),
      attributes_(form(), session_, characters_, personalities_, [this] { PlayOnSound(); }),
      party_(form(), session_, characters_, [this] { PlayOnSound(); }), cheats_(form(), session_),
      minimap_(form(), session_), unseen_(form(), session_) {
    const auto playOnSound = [this] { PlayOnSound(); };
    if (edition.skillsBesideAttributes) {
        skills_.emplace(form(), session_, characters_, playOnSound);
        // The item pages always take the first release's item addresses.
        const SwdhcItemAddresses at = ItemAddresses(edition.addresses(edition.releases.front().release));
        itemGrid_.emplace(form(), session_, SwdhcItemsVariant(at), host, playOnSound);
        forging_.emplace(form(), session_, at, playOnSound);
        forgedItems_.emplace(form(), session_, at, data::swdhc::forging_attributes(), playOnSound);
        form().OnTabChange([this] {
            if (form().CurrentTab() == kItemsTab)
                itemGrid_->TabShown();
            else if (form().CurrentTab() == kForgedItemsTab)
                forgedItems_->TabShown();
            // The unseen-release hold is reapplied after every tab change.
            unseen_.HoldControls();
        });
    } else {
        items_.emplace(form(), session_, characters_, host, playOnSound);
        form().OnTabChange([this] {
            if (form().CurrentTab() == kItemsTab)
                items_->TabShown();
            unseen_.HoldControls();
        });
    }
    form().SetText(kHelp, std::string(edition.help));
    cheats_.ShowKeysInHelp(kHelp);
    form().SetText(kWalkthrough, std::string(edition.walkthrough));
    KeepOperationsOn(session_.game);
    Open();
}

void Swd5Trainer::PlayOnSound() {
    if (form().Checked(kSounds))
        PlayPromptSound(form(), PromptSound::On);
}

void Swd5Trainer::AttachTick() {
    const WindowHandle window = FindGameWindow("", edition_.windowClass, edition_.titleFragment);
    session_.game.Attach(window);
    // A missing game stops the refresh and hotkeys and resets patchStatesRead_, so a window that
    // returns re-reads its patch states.
    if (!session_.game.found()) {
        form().SetText(kStatusLabel, edition_.absentStatus);
        StopRefresh();
        cheats_.GameGone();
        UnregisterHotkey(0);
        patchStatesRead_ = 0; // a window that comes back shows what its game's code holds
        unseen_.LetGo();
        return;
    }
    StartRefresh();
    CheckRelease(window);
    cheats_.ApplyHotkeyGate();
}

// Asked on every tick: another game may have been started under the same
// window class. A game that is none of the releases is searched for its
// data; where nothing trustworthy was found, it is said once per window.
void Swd5Trainer::CheckRelease(WindowHandle window) {
    const ReleaseSign* sign = RecogniseRelease(session_.game, edition_);
    if (sign == nullptr) {
        // An unknown release served by unseen_ needs no warning.
        if (unseen_.Serve(window))
            return;
        // The notice is shown only once while warnedOnce_ stays set.
        if (!warnedOnce_) {
            warnedOnce_ = true;
            form().ShowMessage(edition_.wrongReleaseNotice, "注意");
        }
        return;
    }
    session_.game.Verify(true);
    unseen_.LetGo();
    session_.release = sign->release;
    session_.addresses = edition_.addresses(sign->release);
    form().SetText(kStatusLabel, sign->status);
    // Patch states are read again only when the session reports a new attachment.
    if (patchStatesRead_ != session_.game.attachment()) {
        patchStatesRead_ = session_.game.attachment();
        cheats_.ReadPatchStates();
    }
}

void Swd5Trainer::RefreshTick() {
    attributes_.Refresh();
    if (skills_)
        skills_->TabShown();
    // Editions that read the party themselves fill the slot boxes only while the first box has no
    // selection.
    if (edition_.readsPartyItself)
        party_.ReadIfUnread();
    cheats_.RefreshBattle();
    unseen_.HoldControls();
}

} // namespace kelvane
