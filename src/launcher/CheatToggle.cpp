#include "launcher/CheatToggle.h"

#include "input/Hotkeys.h"
#include "launcher/HotkeyWindow.h"
#include "launcher/PlayerKeys.h"
#include "launcher/PromptSound.h"

#include <algorithm>

namespace kelvane {

CheatToggles::CheatToggles(ui::Form& form, std::function<bool()> soundAllowed)
    : form_(form), soundAllowed_(std::move(soundAllowed)) {}

CheatToggles::~CheatToggles() = default;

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

void CheatToggles::Add(int control, Hotkey hotkey, std::function<void()> action, std::function<bool()> isOn) {
    AddHotkey(control, hotkey, std::move(action));
    entries_.at(control).isOn = std::move(isOn);
    form_.OnClick(control, [this, control] { Click(control); });
}

void CheatToggles::AddHotkey(int control, Hotkey hotkey, std::function<void()> click) {
    if (entries_.find(control) == entries_.end())
        order_.push_back(control);
    entries_[control] = {hotkey, hotkey, std::move(click)};
}

void CheatToggles::Click(int control) {
    auto found = entries_.find(control);
    if (found == entries_.end())
        return;
    // An action that lets the window's messages run may see it closed, and
    // these toggles with it.
    const std::weak_ptr<int> alive = alive_;
    const bool wasOn = IsOn(control);
    found->second.action();
    if (!alive.expired() && HasState(control) && IsOn(control) != wasOn)
        KeepSwitch(control, !wasOn);
}

void CheatToggles::SwitchOffWithItsGame(int control) {
    const auto found = entries_.find(control);
    if (found != entries_.end() && IsOn(control))
        found->second.action();
}

bool CheatToggles::IsOn(int control) const {
    if (auto lock = locks_.find(control); lock != locks_.end())
        return form_.TimerPeriod(lock->second.timer) != 0;
    if (auto captioned = captioned_.find(control); captioned != captioned_.end())
        return form_.Text(control) != captioned->second.offCaption;
    if (auto entry = entries_.find(control); entry != entries_.end() && entry->second.isOn)
        return entry->second.isOn();
    return false;
}

bool CheatToggles::HasState(int control) const {
    const auto entry = entries_.find(control);
    return locks_.count(control) != 0 || captioned_.count(control) != 0 ||
           (entry != entries_.end() && entry->second.isOn);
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

void CheatToggles::Switched(int control, bool on) {
    NameSwitch(form_.Text(control), control, on);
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
    if (replaying_) {
        soundOwed_ = soundOwed_ || on;
        return;
    }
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
        const std::int32_t id = RegisterHotkey(
            [formId, this, control](std::int32_t) {
                ui::PostToForm(formId, [this, control] {
                    form_.RunAct({ui::ActKind::Hotkey, control}, [this, control] { Click(control); });
                });
            },
            entry.hotkey.key, entry.hotkey.modifiers);
        if (id == 0)
            ReportUnregistered(control, entry);
    }
}

// Once per key: the tick that failed comes again every second.
void CheatToggles::ReportUnregistered(int control, const Entry& entry) {
    if (!reportedUnregistered_.insert(control).second)
        return;
    const std::string name = CaptionWithoutKey(form_.Text(control), entry.hotkey);
    form_.ShowMessage("热键" + KeyText(entry.hotkey) + "无法注册，“" + name + "”只能用鼠标切换", "注意");
}

void CheatToggles::OfferKeySettings(int button, const std::string& game, const HotkeyChoice& offered) {
    game_ = game;
    offered_ = offered;
    TakePlayerKeys(LoadPlayerKeys(game));
    form_.OnClick(button, [this] {
        if (!keysWindow_)
            keysWindow_ = std::make_unique<HotkeyWindow>(form_, *this);
        keysWindow_->Show();
    });
}

// The kept keys are taken as one set, not one by one against the built-in
// keys: keys the player swapped between two cheats would each be refused
// while the other cheat still held its built-in key. A file edited by hand
// may give one key twice: the first cheat keeps it, the other its built-in key.
void CheatToggles::TakePlayerKeys(const std::map<int, Hotkey>& kept) {
    const auto same = [](Hotkey a, Hotkey b) { return a.key == b.key && a.modifiers == b.modifiers; };
    std::vector<Hotkey> taken;
    const auto isTaken = [&](Hotkey key) {
        return std::any_of(taken.begin(), taken.end(), [&](Hotkey held) { return same(held, key); });
    };
    for (int control : order_) {
        const Entry& entry = entries_.at(control);
        if (entry.defaultKey.key == 0)
            continue;
        const auto chosen = kept.find(control);
        const bool offered = !offered_ || offered_(control);
        Hotkey key = chosen != kept.end() && offered ? chosen->second : entry.defaultKey;
        if (isTaken(key))
            key = entry.defaultKey;
        taken.push_back(key);
        if (!same(key, entry.hotkey))
            SetKey(control, key);
    }
}

std::vector<CheatToggles::KeyRow> CheatToggles::KeyRows() const {
    std::vector<KeyRow> rows;
    for (int control : order_) {
        const Entry& entry = entries_.at(control);
        if (entry.defaultKey.key == 0 || (offered_ && !offered_(control)))
            continue;
        std::string caption = form_.Text(control);
        if (auto lock = locks_.find(control); lock != locks_.end() && !lock->second.offCaption.empty())
            caption = lock->second.offCaption;
        if (auto captioned = captioned_.find(control); captioned != captioned_.end())
            caption = captioned->second.offCaption;
        rows.push_back({control, CaptionWithoutKey(caption, entry.hotkey), entry.defaultKey, entry.hotkey});
    }
    return rows;
}

int CheatToggles::ChooseKey(int control, Hotkey key) {
    const auto found = entries_.find(control);
    if (found == entries_.end() || key.key == 0)
        return 0;
    for (const auto& [other, entry] : entries_) {
        if (other != control && entry.defaultKey.key != 0 && entry.hotkey.key == key.key &&
            entry.hotkey.modifiers == key.modifiers)
            return other;
    }
    const Hotkey old = found->second.hotkey;
    if (old.key == key.key && old.modifiers == key.modifiers)
        return 0;
    SetKey(control, key);
    if (!game_.empty())
        StorePlayerKey(game_, control, key);
    ShowHelpKeys();
    return 0;
}

// The built-in keys never clash, so each goes back without the check that
// refuses a key another cheat holds (two swapped keys would refuse each other).
void CheatToggles::RestoreDefaultKeys() {
    for (int control : order_) {
        const Entry& entry = entries_.at(control);
        if (entry.defaultKey.key == 0 || (entry.hotkey.key == entry.defaultKey.key &&
                                          entry.hotkey.modifiers == entry.defaultKey.modifiers))
            continue;
        const Hotkey key = entry.defaultKey;
        SetKey(control, key);
        if (!game_.empty())
            StorePlayerKey(game_, control, key);
    }
    ShowHelpKeys();
}

void CheatToggles::ShowKeysInHelp(int help) {
    help_ = help;
    helpText_ = form_.Text(help);
    ShowHelpKeys();
}

void CheatToggles::ShowHelpKeys() {
    if (help_ == 0)
        return;
    std::string changed;
    for (const KeyRow& row : KeyRows()) {
        if (row.key.key != row.defaultKey.key || row.key.modifiers != row.defaultKey.modifiers)
            changed += "\n" + row.name + "＝" + KeyText(row.key) + "（默认" + KeyText(row.defaultKey) + "）";
    }
    form_.SetText(help_, changed.empty()
                             ? helpText_
                             : helpText_ + "\n\n你设置的热键（代替上面所写的默认热键）：" + changed);
}

// Every caption that names the old key names the new one: the control's, and
// the off and on captions that tell the cheat's state.
void CheatToggles::SetKey(int control, Hotkey key) {
    Entry& entry = entries_.at(control);
    const Hotkey old = entry.hotkey;
    entry.hotkey = key;
    reportedUnregistered_.erase(control);
    if (auto lock = locks_.find(control); lock != locks_.end()) {
        lock->second.offCaption = CaptionNaming(lock->second.offCaption, old, key);
        lock->second.onCaption = CaptionNaming(lock->second.onCaption, old, key);
    }
    if (auto captioned = captioned_.find(control); captioned != captioned_.end()) {
        captioned->second.offCaption = CaptionNaming(captioned->second.offCaption, old, key);
        captioned->second.onCaption = CaptionNaming(captioned->second.onCaption, old, key);
    }
    form_.SetText(control, CaptionNaming(form_.Text(control), old, key));
}

std::string CheatToggles::OffCaption(int control) const {
    if (auto lock = locks_.find(control); lock != locks_.end() && !lock->second.offCaption.empty())
        return lock->second.offCaption;
    if (auto captioned = captioned_.find(control); captioned != captioned_.end())
        return captioned->second.offCaption;
    return form_.Text(control);
}

void CheatToggles::OfferRestore(int option, const std::string& game) {
    restoreGame_ = game;
    restoreOption_ = option;
    const bool on = LoadRestoreOption(game);
    form_.SetChecked(option, on);
    if (on) {
        for (int control : LoadKeptCheats(game)) {
            if (HasState(control))
                kept_.insert(control);
        }
    }
    form_.OnClick(option, [this] { SwitchRestore(); });
}

// Checked, the cheats on now are the ones to come back; unchecked, none are.
void CheatToggles::SwitchRestore() {
    const bool on = !form_.Checked(restoreOption_);
    form_.SetChecked(restoreOption_, on);
    kept_.clear();
    if (on) {
        for (int control : order_) {
            if (HasState(control) && IsOn(control))
                kept_.insert(control);
        }
    }
    StoreRestoreOption(restoreGame_, on);
    StoreKeptCheats(restoreGame_, kept_);
}

// A cheat that goes off by itself with the game (a code patch of a game
// started again) stays kept: only the player's switch forgets it.
void CheatToggles::KeepSwitch(int control, bool on) {
    if (restoreOption_ == 0 || !form_.Checked(restoreOption_))
        return;
    const bool changed = on ? kept_.insert(control).second : kept_.erase(control) != 0;
    if (changed)
        StoreKeptCheats(restoreGame_, kept_);
}

// The clicks run after the tick that found the game, so that each is an
// act of the window's own, taken back as a click is.
void CheatToggles::RestoreCheats(std::uint32_t attachment) {
    if (attachment == restoredAttachment_)
        return;
    restoredAttachment_ = attachment;
    if (restoreOption_ == 0 || !form_.Checked(restoreOption_) || kept_.empty())
        return;
    ui::PostToForm(form_.id(), [this] { ReplayKeptCheats(); });
}

void CheatToggles::ReplayKeptCheats() {
    replaying_ = true;
    soundOwed_ = false;
    const std::set<int> kept = kept_;
    const std::vector<int> order = order_;
    // A refusal's message box lets the window's messages run, and the window may close meanwhile.
    const std::weak_ptr<int> alive = alive_;
    for (int control : order) {
        if (kept.count(control) != 0 && !IsOn(control))
            form_.RunAct({ui::ActKind::Click, control}, [this, control] { Click(control); });
        if (alive.expired())
            return;
    }
    replaying_ = false;
    if (soundOwed_)
        PlaySound(true);
}

} // namespace kelvane
