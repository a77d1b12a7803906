#include "trainers/swd3/Swd3Trainer.h"

#include "data/Builtin.h"
#include "input/Hotkeys.h"
#include "memory/RemoteMemory.h"
#include "memory/WindowLookup.h"
#include "trainers/swd3/Swd3Window.h"

namespace kelvane {

namespace {

using namespace swd3;

// Class and BIG5 title of the game's window: 軒轅劍參 DVD.
const char* const kWindowClass = "SoftstarSwd3";
const char* const kTitleFragment = "\xB0\x61\xC1\xD5\xBC\x43\xB0\xD1 DVD";

// The built-in name list holds six placeholders after the four party
// members; only the party is offered.
const std::vector<std::string> kCharacterNames = {"赛特", "妮可", "卡玛", "李靖"};

} // namespace

Swd3Trainer::Swd3Trainer(const ui::Form& owner, TrainerHost& host)
    : TrainerWindow(Swd3WindowSpec(), owner, host, CloseBehaviour::ShowLauncher),
      itemNames_(ParseCodeList(data::swd3::items())), skillNames_(ParseCodeList(data::swd3::skills())),
      itemRecords_(ParseRecordTable(data::swd3::item_records())),
      skillRecords_(ParseRecordTable(data::swd3::skill_records())),
      attributes_(form(), session_, itemNames_, skillNames_), inventory_(form(), session_, itemRecords_),
      skills_(form(), session_, skillRecords_), cheats_(form(), session_) {
    ui::Form& f = form();
    for (int list : {kCharacterList, kSkillCharacter}) {
        f.SetItems(list, kCharacterNames);
        f.SetSelection(list, 0);
    }
    f.SetEnabled(kFirstModeButton, false);
    f.SetEnabled(kSkillCharacter, false);
    f.SetText(kHelp, std::string(data::swd3::help()));
    f.SetText(kWalkthrough, std::string(data::swd3::walkthrough()));
    f.OnTabChange([this] { TabChanged(); });
    Open();
}

void Swd3Trainer::TabChanged() {
    if (form().CurrentTab() == 1)
        inventory_.Reload();
    else if (form().CurrentTab() == 2)
        skills_.Read();
}

// This trainer has no text for an absent game of its own: the release text
// stands for both.
void Swd3Trainer::AttachTick() {
    const WindowHandle window = FindGameWindow("", kWindowClass, kTitleFragment);
    if (window <= 0) {
        form().SetText(kStatusLabel, "轩辕剑叁版本不对");
        form().SetEnabled(kFirstModeButton, false);
        form().SetEnabled(kSkillCharacter, false);
        StopRefresh();
    } else {
        session_.process = WindowProcessId(window);
        CheckRelease();
    }
    // No hotkeys here: the keys in the cheat captions are text only, and the
    // table is cleared of any other trainer's keys as well.
    UnregisterHotkey(0);
    cheats_.ApplyBattleState();
}

void Swd3Trainer::CheckRelease() {
    const GameAddresses addresses = Swd3Addresses();
    if (ReadRegionText(session_.process, addresses.releaseText) == kReleaseText) {
        session_.addresses = addresses;
        session_.supported = true;
        form().SetText(kStatusLabel, "繁中v1.03DVD");
        CheckSlots();
        StartRefresh();
        return;
    }
    // The notice says this release cannot be modified, so nothing is read or
    // written at addresses that belong to another release.
    session_.supported = false;
    if (!releaseNoticeShown_) {
        releaseNoticeShown_ = true;
        form().ShowMessage("轩辕剑叁已经运行，但是版本可能不对，不能修改", "注意");
    }
}

// The spare memory the nodes go into exists only once the game has set it
// up; without it nothing can be added.
void Swd3Trainer::CheckSlots() {
    const bool present = ReadInt32(session_.process, session_.addresses.skillSlotProbe) != -1 &&
                         ReadInt32(session_.process, session_.addresses.itemSlotProbe) != -1;
    if (present) {
        session_.skillSlotBase = kSkillSlotBase;
        session_.itemSlotBase = kItemSlotBase;
    }
    form().SetEnabled(kFirstModeButton, present);
    form().SetEnabled(kSkillCharacter, present);
}

void Swd3Trainer::RefreshTick() {
    attributes_.Refresh();
}

} // namespace kelvane
