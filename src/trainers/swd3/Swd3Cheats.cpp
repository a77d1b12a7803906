#include "trainers/swd3/Swd3Cheats.h"

#include "input/KeyPress.h"
#include "input/VirtualKeys.h"
#include "launcher/PromptSound.h"
#include "launcher/TableText.h"

#include <algorithm>

namespace kelvane::swd3 {

namespace {

constexpr int kSpeedPeriodMs = 1000;
constexpr int kWalkMs = 1000;

const char* const kPatchKeptNotice =
    "这项修改在本窗口打开之前就已写入游戏，原来的代码无从得知，不能还原；重新启动游戏即可恢复";

bool KeepsGameBytes(const CodePatch& patch) {
    return std::any_of(patch.begin(), patch.end(),
                       [](const PatchSite& site) { return site.restore.empty(); });
}

// The patch with the game's own bytes as restore bytes where the data has none.
CodePatch WithGameBytes(const GameSession& game, const CodePatch& patch) {
    CodePatch resolved = patch;
    for (PatchSite& site : resolved) {
        if (site.restore.empty())
            site.restore = game.ReadBytes(site.address, static_cast<std::uint32_t>(site.replacement.size()));
    }
    return resolved;
}

} // namespace

Cheats::Cheats(ui::Form& form, const Session& session) : form_(form), session_(session), toggles_(form) {
    for (int cheat = 0; cheat < kPatchCheats; ++cheat) {
        if (cheat == kCheatNoEncounters)
            AddEncounterPatch(cheat, kCheatLevelling);
        else if (cheat == kCheatLevelling)
            AddEncounterPatch(cheat, kCheatNoEncounters);
        else
            AddPatch(cheat);
    }
    form_.OnTimer(kSpeedTimer, [this] {
        if (!session_.InBattle())
            session_.game.WriteByte(session_.addresses.walkingSpeed,
                      NumberFromText(form_.Text(kSpeedBox)));
    });
    toggles_.Add(CheatControl(kCheatWalkingSpeed), Spec(kCheatWalkingSpeed).hotkey,
                 [this] { SwitchWalkingSpeed(); },
                 [this] {
                     const std::string shown = form_.Text(CheatControl(kCheatWalkingSpeed));
                     return !shown.empty() && shown.back() == ' ';
                 });
    toggles_.Add(CheatControl(kCheatSaveMenu), Spec(kCheatSaveMenu).hotkey, [this] { CallSaveMenu(); });
}

const CheatSpec& Cheats::Spec(int cheat) const {
    return session_.edition.cheats[static_cast<std::size_t>(cheat)];
}

void Cheats::AddPatch(int cheat) {
    toggles_.Add(CaptionCheat{CheatControl(cheat), Spec(cheat).caption, Spec(cheat).hotkey,
                              [this] { return !session_.InBattle(); },
                              [this, cheat](bool on) { return SwitchPatch(cheat, on); }});
}

// "不遇敌" and "练级" patch the same bytes; while one is on the other's clicks
// do nothing and its box is disabled.
void Cheats::AddEncounterPatch(int cheat, int other) {
    toggles_.Add(CaptionCheat{CheatControl(cheat), Spec(cheat).caption, Spec(cheat).hotkey,
                              [this, other] { return !session_.InBattle() && !IsOn(other); },
                              [this, cheat, other](bool on) {
                                  const bool isOn = SwitchPatch(cheat, on);
                                  form_.SetEnabled(CheatControl(other), !isOn);
                                  return isOn;
                              }});
}

// A site without restore bytes in the built-in data gets back what the game
// held there before the patch. A patch found already in place (left on by
// an earlier window) gives no game bytes to keep, and putting back only part
// of it would leave the game's code broken: while the game holds such a
// patch it stays on, and its box says so.
bool Cheats::SwitchPatch(int cheat, bool on) {
    const GameSession& game = session_.game;
    const CodePatch& patch = Spec(cheat).patch;
    if (on && foreign_.count(cheat) != 0) {
        form_.ShowMessage(ForeignPatchNotice(toggles_.OffCaption(CheatControl(cheat))), "注意");
        return false;
    }
    if (!KeepsGameBytes(patch)) {
        WriteCodePatch(game, patch, on);
        return on;
    }
    if (on) {
        kept_.erase(cheat);
        if (ReadPatchState(game, patch) == PatchState::Off)
            kept_[cheat] = WithGameBytes(game, patch);
        WriteCodePatch(game, patch, true);
        return true;
    }
    const auto found = kept_.find(cheat);
    if (found != kept_.end()) {
        WriteCodePatch(game, found->second, false);
        kept_.erase(found);
        return false;
    }
    if (ReadPatchState(game, patch) != PatchState::On)
        return false;
    form_.ShowMessage(kPatchKeptNotice, "注意");
    return true;
}

// The boxes keep no state of their own across windows or games: a patch an
// earlier window left on, or a restarted game's original code, shows as it
// is. Nothing is written and no sound plays.
void Cheats::ReadPatchStates() {
    kept_.clear();
    foreign_.clear();
    std::array<PatchState, kPatchCheats> states{};
    for (int cheat = 0; cheat < kPatchCheats; ++cheat)
        states[static_cast<std::size_t>(cheat)] = ReadPatchState(session_.game, Spec(cheat).patch);
    // The two encounter patches share their site: the replacement it holds
    // names the one that is on, and the other is simply off.
    auto& noEncounters = states[kCheatNoEncounters];
    auto& levelling = states[kCheatLevelling];
    if (noEncounters == PatchState::On && levelling == PatchState::Foreign)
        levelling = PatchState::Off;
    if (levelling == PatchState::On && noEncounters == PatchState::Foreign)
        noEncounters = PatchState::Off;
    for (int cheat = 0; cheat < kPatchCheats; ++cheat) {
        const PatchState state = states[static_cast<std::size_t>(cheat)];
        if (state == PatchState::Foreign)
            foreign_.insert(cheat);
        toggles_.ShowState(CheatControl(cheat), state == PatchState::On);
    }
    toggles_.RestoreCheats(session_.game.attachment());
}

// Where the edition asks, switching on first walks a step (the Up arrow held
// for a second) before the speed tick starts.
void Cheats::SwitchWalkingSpeed() {
    if (session_.InBattle())
        return;
    const int control = CheatControl(kCheatWalkingSpeed);
    // The caption names the player's key; a trailing blank marks it on.
    const std::string shown = form_.Text(control);
    const bool on = shown.empty() || shown.back() != ' ';
    const std::string off = on ? shown : shown.substr(0, shown.size() - 1);
    form_.SetText(control, on ? off + " " : off);
    form_.SetChecked(control, on);
    if (!on)
        form_.SetTimer(kSpeedTimer, 0);
    toggles_.PlaySound(on);
    toggles_.Switched(control, on);
    if (!on)
        return;
    if (session_.edition.speedHoldsUp) {
        const std::weak_ptr<int> alive = alive_;
        PressKey(vk::kUp, kKeyDownOnly);
        PumpingDelay(kWalkMs);
        PressKey(vk::kUp, kKeyUpOnly);
        if (alive.expired())
            return;
    }
    // A click while the key was held may have switched it off again.
    if (form_.Text(control) != off)
        form_.SetTimer(kSpeedTimer, kSpeedPeriodMs);
}

// No state of its own: the check mark flips with each click.
void Cheats::CallSaveMenu() {
    if (session_.InBattle())
        return;
    const int control = CheatControl(kCheatSaveMenu);
    session_.game.WriteInt32(session_.addresses.saveMenu, 1);
    session_.game.WriteInt32(session_.addresses.saveMenu + 0x10, 0);
    form_.SetChecked(control, !form_.Checked(control));
    PlayPromptSound(form_, PromptSound::On);
}

void Cheats::AddButtonHotkey(int control, Hotkey hotkey, std::function<void()> click) {
    toggles_.AddHotkey(control, hotkey, std::move(click));
}

void Cheats::OfferKeySettings(const std::string& game) {
    toggles_.OfferKeySettings(kKeySettings, game);
    toggles_.ShowKeysInHelp(kHelp);
}

void Cheats::OfferRestore(const std::string& game) {
    toggles_.OfferRestore(kRestoreOption, game);
}

void Cheats::ApplyHotkeyGate(bool gameInFront) {
    toggles_.ApplyHotkeyGate(HotkeyGate::GameInFront, true, gameInFront);
}

void Cheats::ApplyBattleState() {
    const bool battle = session_.InBattle();
    for (int cheat = 0; cheat < kCheats; ++cheat)
        form_.SetEnabled(CheatControl(cheat), !battle);
    if (battle)
        return;
    form_.SetEnabled(CheatControl(kCheatLevelling), !form_.Checked(CheatControl(kCheatNoEncounters)));
    form_.SetEnabled(CheatControl(kCheatNoEncounters), !form_.Checked(CheatControl(kCheatLevelling)));
}

} // namespace kelvane::swd3
