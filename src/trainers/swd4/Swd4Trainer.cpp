#include "trainers/swd4/Swd4Trainer.h"

#include "input/Hotkeys.h"
#include "memory/WindowLookup.h"
#include "text/ChineseText.h"
#include "trainers/swd4/Relocation.h"
#include "trainers/swd4/Swd4Window.h"

namespace kelvane {

using namespace swd4;

namespace {

std::vector<CodeEntry> Entries(const std::vector<Swd4Record>& records) {
    std::vector<CodeEntry> entries;
    for (const Swd4Record& record : records)
        entries.push_back({record.code, ShownName(record)});
    return entries;
}

} // namespace

Swd4Trainer::Swd4Trainer(const Edition& edition, const ui::Form& owner, TrainerHost& host)
    : TrainerWindow(Swd4WindowSpec(edition), owner, host, CloseBehaviour::LeaveLauncher), edition_(edition),
      session_(edition), learning_(form(), edition, host), openingTables_(learning_.tables()),
      items_(Entries(openingTables_.item)), attributes_(form(), session_, items_), cheats_(form(), session_),
      inventory_(
          form(), session_, learning_.tables(),
          [this](const GameSession& game, const ListWalk& walk) { return learning_.FromWalk(game, walk); }),
      town_(form(), session_, openingTables_) {
    ui::Form& f = form();
    f.SetText(kHelp, std::string(edition.help));
    cheats_.ShowKeysInHelp(kHelp);
    f.SetText(kWalkthrough, std::string(edition.walkthrough));
    f.OnClick(kNameUnchanged, [this] { NameUnchangedClicked(); });
    for (int option : {kSounds, kHotkeys})
        f.OnClick(option, [this, option] {
            form().SetChecked(option, !form().Checked(option));
            SaveSettings();
        });
    f.OnChange(kHeroNameBox, [this] { SaveSettings(); });
    f.OnTabChange([this] { TabChanged(); });
    f.OnClick(kImportRecords, [this] { ImportRecords(); });
    f.OnClick(kExportRecords, [this] { learning_.Export(); });
    LoadSettings();
    KeepOperationsOn(session_.game);
    Open();
}

// What the file says sets the boxes; the boxes' own handlers, which save,
// have nothing to save while the file is being read.
void Swd4Trainer::LoadSettings() {
    const std::optional<Settings> settings = swd4::LoadSettings(edition_.settings);
    if (!settings)
        return;
    loadingSettings_ = true;
    ui::Form& f = form();
    f.SetChecked(kNameUnchanged, settings->nameUnchanged);
    f.SetChecked(kSounds, settings->playSounds);
    f.SetChecked(kHotkeys, settings->watchHotkeys);
    f.SetText(kHeroNameBox, settings->heroName);
    f.SetEnabled(kHeroNameBox, !settings->nameUnchanged);
    loadingSettings_ = false;
}

// Another trainer of the engine may have saved its half meanwhile: only
// this trainer's lines are replaced. A file that cannot be written is said
// once, not at every letter typed.
void Swd4Trainer::SaveSettings() {
    if (loadingSettings_)
        return;
    const ui::Form& f = form();
    const Settings settings{f.Checked(kNameUnchanged), f.Checked(kSounds), f.Checked(kHotkeys),
                            f.Text(kHeroNameBox)};
    if (swd4::SaveSettings(edition_.settings, settings) || saveFailureShown_)
        return;
    saveFailureShown_ = true;
    form().ShowMessage("设置文件轩4.ini不能写入，这次的设置没有保存", "注意");
}

void Swd4Trainer::NameUnchangedClicked() {
    ui::Form& f = form();
    const bool renamed = !f.Enabled(kHeroNameBox);
    f.SetChecked(kNameUnchanged, !renamed);
    f.SetEnabled(kHeroNameBox, renamed);
    if (renamed)
        f.ShowMessage(edition_.renameNotice, "注意");
    SaveSettings();
}

void Swd4Trainer::ImportRecords() {
    if (learning_.Import())
        inventory_.RecordsChanged();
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
    // A mode chosen while the game could not be read is shown as soon as it
    // can be, before anything is added to the list the grid still shows.
    if (form().CurrentTab() == kItemsTab)
        inventory_.TabShown();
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

// Every tick asks again whether the name is where the trainer reads: the
// game may have loaded another save, or the player renamed the hero. Until
// the name is found nothing is read or written.
//
// A game's data lies in its image and never moves while it runs: once the
// name has been found in a game, that place is the only one asked while the
// same game runs. A name that is gone for a moment (a save being loaded)
// closes the game until it is back there; a copy of it elsewhere in reach
// (a text the game shows, say) is never taken for the record.
void Swd4Trainer::Locate() {
    const std::string name = ExpectedName();
    const std::optional<GameIdentity> game = session_.game.identity();
    if (layoutGame_ != game)
        layoutGame_.reset();
    bool located = false;
    if (layoutGame_) {
        located = HeroNameAt(session_.game, session_.addresses[kHeroName], name);
    } else if (HeroNameAt(session_.game, edition_.reference[kHeroName], name)) {
        session_.addresses = edition_.reference;
        session_.encounterPatchSite = edition_.encounterPatchSite;
        session_.encounterNumberWord = edition_.encounterNumberWord;
        layoutGame_ = game;
        located = true;
    } else if (const std::optional<Address> found =
                   FindHeroName(session_.game, edition_.reference[kHeroName], name)) {
        session_.addresses =
            Shifted(edition_.reference, static_cast<std::int64_t>(*found) - edition_.reference[kHeroName]);
        layoutGame_ = game;
        located = true;
    } else {
        session_.addresses = {};
    }
    session_.game.Verify(located);
    if (located && patchStateRead_ != session_.game.attachment()) {
        patchStateRead_ = session_.game.attachment();
        cheats_.ReadPatchState();
    }
    if (located && session_.addresses == edition_.reference) {
        form().SetText(kStatusLabel, edition_.supportedStatus);
        return;
    }
    form().SetText(kStatusLabel, edition_.wrongLayoutStatus);
    if (!warnedOnce_) {
        warnedOnce_ = true;
        form().ShowMessage(edition_.wrongLayoutNotice, "注意");
    }
}

void Swd4Trainer::TabChanged() {
    if (form().CurrentTab() == kItemsTab)
        inventory_.TabShown();
    else if (form().CurrentTab() == kTownTab)
        town_.Shown();
}

// An items tab shown before the game could be read shows the game's lists
// once it can: only reads, never a write-back.
void Swd4Trainer::RefreshTick() {
    attributes_.Refresh();
    cheats_.ApplyHotkeyGate();
    if (form().CurrentTab() == kItemsTab)
        inventory_.TabShown();
}

} // namespace kelvane
