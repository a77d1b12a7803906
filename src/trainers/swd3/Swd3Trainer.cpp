#include "trainers/swd3/Swd3Trainer.h"

#include "input/Hotkeys.h"
#include "memory/WindowLookup.h"
#include "trainers/swd3/Swd3Window.h"

#include <algorithm>

namespace kelvane {

namespace {

using namespace swd3;

const char* const kWindowClass = "SoftstarSwd3";

} // namespace

Swd3Trainer::Swd3Trainer(const Edition& edition, const ui::Form& owner, TrainerHost& host)
    : TrainerWindow(Swd3WindowSpec(edition), owner, host, CloseBehaviour::ShowLauncher), edition_(edition),
      session_(edition), learning_(form(), edition, host),
      attributes_(form(), session_, learning_.itemNames(), learning_.skillNames()),
      inventory_(form(), session_, learning_.items(),
                 [this](const GameSession& game, const ListWalk& walk) {
                     return learning_.FromWalk(swd3::LearnedList::Items, game, walk);
                 }),
      skills_(form(), session_, learning_.skills(),
              [this](const GameSession& game, const ListWalk& walk) {
                  return learning_.FromWalk(swd3::LearnedList::Skills, game, walk);
              }),
      cheats_(form(), session_) {
    ui::Form& f = form();
    const std::vector<std::string> characters(edition.characters.begin(), edition.characters.end());
    for (int list : {kCharacterList, kSkillCharacter}) {
        f.SetItems(list, characters);
        f.SetSelection(list, 0);
    }
    f.SetEnabled(kFirstModeButton, false);
    f.SetEnabled(kSkillCharacter, false);
    f.SetText(kHelp, std::string(edition.help));
    f.SetText(kWalkthrough, std::string(edition.walkthrough));
    f.OnTabChange([this] { TabChanged(); });
    if (edition.talismanGhost)
        ghost_.emplace(f, session_, learning_.skillNames());
    f.OnClick(kImportRecords, [this] { ImportRecords(); });
    f.OnClick(kExportRecords, [this] { learning_.Export(); });
    cheats_.AddButtonHotkey(kEmptyItems, edition.emptyItemsKey, [this] { inventory_.EmptyOwnedItems(); });
    cheats_.AddButtonHotkey(kEmptySkills, edition.emptySkillsKey, [this] { skills_.EmptyAll(); });
    KeepOperationsOn(session_.game);
    if (edition.hotkeys)
        cheats_.OfferKeySettings(edition.learnedGame);
    cheats_.OfferRestore(edition.learnedGame);
    Open();
}

void Swd3Trainer::TabChanged() {
    if (form().CurrentTab() == 1)
        inventory_.Reload();
    else if (form().CurrentTab() == 2)
        skills_.Read();
}

void Swd3Trainer::ImportRecords() {
    if (!learning_.Import())
        return;
    inventory_.RecordsChanged();
    skills_.RecordsChanged();
}

void Swd3Trainer::AttachTick() {
    session_.game.Attach(FindGameWindow("", kWindowClass, edition_.titleFragment));
    if (!session_.game.found()) {
        form().SetText(kStatusLabel, edition_.absentStatus);
        form().SetEnabled(kFirstModeButton, false);
        form().SetEnabled(kSkillCharacter, false);
        StopRefresh();
    } else {
        CheckRelease();
    }
    // Without hotkeys of its own the trainer still clears the table of any
    // other trainer's keys. No hotkey works during a battle, where the
    // cheats cannot be switched either.
    cheats_.ApplyHotkeyGate(edition_.hotkeys && session_.game.InFront() && !session_.InBattle());
    cheats_.ApplyBattleState();
}

// The notice says a release that does not match cannot be modified, so the
// session stays closed: nothing is read or written at addresses that belong
// to another release.
void Swd3Trainer::CheckRelease() {
    const std::string release = session_.game.ProbeText(edition_.addresses.releaseText);
    session_.game.Verify(release == edition_.releaseText);
    if (session_.game.open()) {
        session_.addresses = edition_.addresses;
        form().SetText(kStatusLabel, edition_.supportedStatus);
        if (patchStatesRead_ != session_.game.attachment()) {
            patchStatesRead_ = session_.game.attachment();
            cheats_.ReadPatchStates();
        }
        CheckSlots();
        StartRefresh();
        return;
    }
    if (edition_.wrongReleaseShowsText)
        form().SetText(kStatusLabel, release);
    if (!releaseNoticeShown_) {
        releaseNoticeShown_ = true;
        form().ShowMessage(edition_.wrongReleaseNotice, "注意");
    }
}

// The spare memory the nodes go into exists only once the game has set it
// up; without it nothing can be added. Where each character has an area of
// its own, the chosen character's is probed.
void Swd3Trainer::CheckSlots() {
    const int character = std::max(form().Selection(kSkillCharacter), 0);
    const Address skillProbe =
        session_.addresses.skillSlotProbe + edition_.skillProbeStride * static_cast<std::uint32_t>(character);
    const bool present = session_.game.ReadInt32(skillProbe) != -1 &&
                         session_.game.ReadInt32(session_.addresses.itemSlotProbe) != -1;
    if (present) {
        session_.skillSlotBase = edition_.skillSlotBase;
        session_.itemSlotBase = edition_.itemSlotBase;
    }
    form().SetEnabled(kFirstModeButton, present);
    form().SetEnabled(kSkillCharacter, present);
}

// The grid and the pick list's marks are kept, not refreshed each second:
// an add taken back would stay listed, marked as held and skipped when added
// again.
void Swd3Trainer::ShowGameAfterUndo() {
    TrainerWindow::ShowGameAfterUndo();
    if (session_.game.open())
        inventory_.ShowGame();
}

void Swd3Trainer::RefreshTick() {
    attributes_.Refresh();
    if (ghost_)
        ghost_->Read();
}

} // namespace kelvane
