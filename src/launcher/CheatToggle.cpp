#include "launcher/CheatToggle.h"

#include "input/Hotkeys.h"
#include "launcher/PromptSound.h"

#include <algorithm>

namespace kelvane {

CheatToggles::CheatToggles(ui::Form& form, std::function<bool()> soundAllowed)
    : form_(form), soundAllowed_(std::move(soundAllowed)) {}

void CheatToggles::Add(const LockTimerCheat& cheat) {
    locks_[cheat.control] = cheat;
    form_.OnTimer(cheat.timer, cheat.tick);
    Add(cheat.control, cheat.hotkey,
        [this, control = cheat.control] { SwitchLockTimer(locks_.at(control)); });
}

void CheatToggles::Add(const CaptionCheat& cheat) {
    captioned_[cheat.control] = cheat;
    Add(cheat.control, cheat.hotkey,
        [this, control = cheat.control] { SwitchByCaption(captioned_.at(control)); });
}

void CheatToggles::Add(int control, Hotkey hotkey, std::function<void()> action) {
    AddHotkey(control, hotkey, std::move(action));
    form_.OnClick(control, [this, control] { Click(control); });
}

void CheatToggles::AddHotkey(int control, Hotkey hotkey, std::function<void()> click) {
    if (entries_.find(control) == entries_.end())
        order_.push_back(control);
    entries_[control] = {hotkey, std::move(click)};
}

void CheatToggles::Click(int control) {
    auto found = entries_.find(control);
    if (found != entries_.end())
        found->second.action();
}

bool CheatToggles::IsOn(int control) const {
    if (auto lock = locks_.find(control); lock != locks_.end())
        return form_.TimerPeriod(lock->second.timer) != 0;
    if (auto captioned = captioned_.find(control); captioned != captioned_.end())
        return form_.Text(control) != captioned->second.offCaption;
    return false;
}

void CheatToggles::SwitchLockTimer(const LockTimerCheat& cheat) {
    if ((cheat.excludes != 0 && IsOn(cheat.excludes)) ||
        (cheat.refusedWhileOn != 0 && IsOn(cheat.refusedWhileOn)))
        return;
    const bool on = form_.TimerPeriod(cheat.timer) == 0;
    const std::string caption = form_.Text(cheat.control);
    form_.SetTimer(cheat.timer, on ? cheat.periodMs : 0);
    form_.SetChecked(cheat.control, on);
    if (!cheat.onCaption.empty())
        form_.SetText(cheat.control, on ? cheat.onCaption : cheat.offCaption);
    if (cheat.excludes != 0)
        form_.SetEnabled(cheat.excludes, !on);
    PlaySound(on);
    if (cheat.switched)
        cheat.switched(on);
    NameSwitch(cheat.offCaption.empty() ? caption : cheat.offCaption, cheat.control, on);
}

void CheatToggles::SwitchByCaption(const CaptionCheat& cheat) {
    if (cheat.condition && !cheat.condition())
        return;
    const bool wasOn = form_.Text(cheat.control) != cheat.offCaption;
    const bool on = cheat.apply(!wasOn);
    if (on == wasOn)
        return;
    ShowState(cheat.control, on);
    PlaySound(on);
    NameSwitch(cheat.offCaption, cheat.control, on);
}

// Taken back by switching it again, as a click does, so that the caption,
// the timer and the sound follow.
void CheatToggles::NameSwitch(const std::string& caption, int control, bool on) {
    std::string name = caption.substr(0, std::min(caption.find("＝"), caption.find('=')));
    while (!name.empty() && name.back() == ' ')
        name.pop_back();
    form_.NameAct(name + (on ? " 开" : " 关"), [this, control] { Click(control); });
}

void CheatToggles::ShowState(int control, bool on) {
    const auto found = captioned_.find(control);
    if (found == captioned_.end())
        return;
    const CaptionCheat& cheat = found->second;
    const std::string onCaption = cheat.onCaption.empty() ? cheat.offCaption + " " : cheat.onCaption;
    form_.SetText(control, on ? onCaption : cheat.offCaption);
    form_.SetChecked(control, on);
}

void CheatToggles::PlaySound(bool on) const {
    if (!soundAllowed_ || soundAllowed_())
        PlayPromptSound(form_, on ? PromptSound::On : PromptSound::Off);
}

void CheatToggles::ApplyHotkeyGate(HotkeyGate gate, bool optionChecked, bool gameInFront,
                                   const HotkeyChoice& chosen) {
    switch (gate) {
    case HotkeyGate::GameInFront:
        UnregisterHotkey(0);
        if (gameInFront)
            RegisterHotkeys(chosen);
        break;
    case HotkeyGate::OptionAndGameInFront:
        if (optionChecked && gameInFront)
            RegisterHotkeys(chosen);
        else
            UnregisterHotkey(0);
        break;
    }
}

void CheatToggles::RegisterHotkeys(const HotkeyChoice& chosen) {
    const ui::FormId formId = form_.id();
    for (int control : order_) {
        const Entry& entry = entries_.at(control);
        if (entry.hotkey.key == 0 || (chosen && !chosen(control)))
            continue;
        // The firing thread only posts: the toggles are reached again on the
        // window's thread, and only while the window (and so its trainer) lives.
        RegisterHotkey(
            [formId, this, control](std::int32_t) {
                ui::PostToForm(formId, [this, control] {
                    form_.RunAct({ui::ActKind::Hotkey, control}, [this, control] { Click(control); });
                });
            },
            entry.hotkey.key, entry.hotkey.modifiers);
    }
}

} // namespace kelvane
