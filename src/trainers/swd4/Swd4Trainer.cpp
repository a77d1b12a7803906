#include "trainers/swd4/Swd4Trainer.h"

#include "input/Hotkeys.h"
#include "memory/ChineseText.h"
#include "memory/WindowLookup.h"
#include "trainers/swd4/Relocation.h"
#include "trainers/swd4/Swd4Window.h"

namespace kelvane {

using namespace swd4;

Swd4Trainer::Swd4Trainer(const Edition& edition, const ui::Form& owner, TrainerHost& host)
    : TrainerWindow(Swd4WindowSpec(edition), owner, host, CloseBehaviour::LeaveLauncher), edition_(edition),
      session_(edition), attributes_(form(), session_, items_), cheats_(form(), session_) {
    ui::Form& f = form();
    f.SetText(kHelp, std::string(edition.help));
    f.SetText(kWalkthrough, std::string(edition.walkthrough));
    Open();
}

void Swd4Trainer::AttachTick() {
    session_.game.Attach(FindGameWindow("", edition_.windowClass, edition_.titleFragment));
    if (!session_.game.found()) {
        form().SetText(kStatusLabel, edition_.absentStatus);
        UnregisterHotkey(0);
        StopRefresh();
        return;
    }
    Locate();
    StartRefresh();
}

// The hero's name as the game holds it: the game's own while the player has
// not renamed the hero, else what the player typed, in BIG5. A name box left
// empty, or typed only in part, names nothing.
std::string Swd4Trainer::ExpectedName() const {
    if (form().Checked(kNameUnchanged))
        return edition_.heroBig5;
    return ConvertChineseText(form().Text(kHeroNameBox), ChineseConversion::GbkToBig5);
}

bool Swd4Trainer::HoldsName(Address address, const std::string& name) const {
    return !name.empty() && session_.game.ProbeText(address) == name;
}

// Every tick asks again whether the name is where the trainer reads: the
// game may have loaded another save, or the player renamed the hero. Until
// the name is found nothing is read or written.
void Swd4Trainer::Locate() {
    const std::string name = ExpectedName();
    const Address anchor = edition_.reference[kHeroName];
    if (HoldsName(anchor, name)) {
        session_.addresses = edition_.reference;
        session_.encounterPatchSite = edition_.encounterPatchSite;
        session_.encounterNumberWord = edition_.encounterNumberWord;
        session_.game.Verify(true);
        form().SetText(kStatusLabel, edition_.supportedStatus);
        if (patchStateRead_ != session_.game.attachment()) {
            patchStateRead_ = session_.game.attachment();
            cheats_.ReadPatchState();
        }
        return;
    }
    const Address inUse = session_.addresses[kHeroName];
    if (inUse == 0 || !HoldsName(inUse, name)) {
        if (const std::optional<Address> found = FindHeroName(session_.game, anchor, name))
            session_.addresses = Shifted(edition_.reference, static_cast<std::int64_t>(*found) - anchor);
        else
            session_.addresses = {};
    }
    session_.game.Verify(session_.addresses[kHeroName] != 0);
    form().SetText(kStatusLabel, edition_.wrongLayoutStatus);
    if (!warnedOnce_) {
        warnedOnce_ = true;
        form().ShowMessage(edition_.wrongLayoutNotice, "注意");
    }
}

void Swd4Trainer::RefreshTick() {
    attributes_.Refresh();
    cheats_.ApplyHotkeyGate();
}

} // namespace kelvane
