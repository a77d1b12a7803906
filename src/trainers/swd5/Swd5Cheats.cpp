/*
 * Builds the cheats of the battle tab. The constructor registers each cheat with the shared toggle
 * set in one of two ways. A patch cheat has an apply callback that writes bytes into the game's
 * code and returns the state it actually reached. A lock has a tick that rewrites game memory on
 * its own timer. The Switch methods first check that the target bytes are ones the patch knows,
 * then write, then read back on failure. The battle helpers follow pointers from the battle object
 * to unit arrays, units and character records, and give up on any zero pointer. ReadPatchStates,
 * RefreshBattle and GameGone only bring the form in line with the game.
 */
#include "trainers/swd5/Swd5Cheats.h"

#include "launcher/CodePatch.h"
#include "launcher/RelativePatch.h"
#include "launcher/TableText.h"
#include "text/ChineseText.h"
#include "trainers/swd5/Swd5Window.h"

#include <cmath>

namespace kelvane::swd5 {

namespace {

// Tick period of most locks. The enemies-wait lock uses the shorter period, so enemy gauges are
// emptied twice as often as the party's are filled.
constexpr int kPeriodMs = 1000;
constexpr int kEnemiesWaitPeriodMs = 500;

// Where a character record keeps a value and its maximum.
constexpr std::uint32_t kLife = 0x24;
constexpr std::uint32_t kLifeMaximum = 0x28;
// From here on the fields are 16-bit and two bytes apart. Only life and its maximum are read and
// written as 32-bit values, which matches the wide flag passed to lockField in the constructor.
constexpr std::uint32_t kSpirit = 0x2C;
constexpr std::uint32_t kSpiritMaximum = 0x2E;
constexpr std::uint32_t kStamina = 0x30;
constexpr std::uint32_t kStaminaMaximum = 0x32;
constexpr std::uint32_t kSkillPoints = 0x34;
constexpr std::uint32_t kSkillPointsMaximum = 0x36;

// Value the F9 lock holds the party's momentum at. The lock writes only when the read value
// differs from it.
constexpr std::int32_t kMomentumFull = 100;
// The F12 lock zeroes enemy momentum only once it rises above this: 10 stays, 11 becomes 0.
constexpr std::int32_t kEnemyMomentumLimit = 10;
// Target of the party gauge. HoldGauges compares the truncated gauge, so 199.7 becomes 199 and is
// refilled to 200, while 200.4 becomes 200 and is left alone.
constexpr float kFullGauge = 200.0f;

// Shown when more than one free-save candidate holds known bytes; the switch then writes nothing.
const char* const kTwoSitesNotice =
    "游戏中自由存档所改的代码有两处可能的位置，两处都像，本修改器无法确定是哪一处，不能切换";

// Each cheat gets its own timer id, offset from kFirstCheatTimer by the cheat's index, so no two
// cheats share a timer.
int TimerOf(int cheat) {
    return kFirstCheatTimer + cheat;
}

} // namespace

Cheats::Cheats(ui::Form& form, const Session& session)
    : form_(form), session_(session), toggles_(form, [&form] { return form.Checked(kSounds); }) {
    // Makes the tick of one value/maximum lock. The wide flag picks 32-bit over 16-bit access in
    // RaiseToMaximum.
    const auto lockField = [this](std::uint32_t value, std::uint32_t maximum, bool wide) {
        return [this, value, maximum, wide] { RaiseToMaximum(value, maximum, wide); };
    };
    const CheatMechanisms& mechanisms = session_.edition.mechanisms;
    // With fixed one-hit bytes, F1 shares a byte with J and goes through the shared switch.
    // Otherwise F1 is a relative patch.
    if (mechanisms.oneHitFixed)
        AddPatchCheat(kOneHit, {}, [this](bool on) { return SwitchSharedOneHit(kOneHit, on); });
    else
        AddPatchCheat(kOneHit, {},
                      [this](bool on) { return SwitchKeptPatch(kOneHit, Patches().oneHit, on); });
    // The condition refuses to switch no-encounters on while the levelling lock runs. The reverse
    // exclusion is the lock's excludes argument given below.
    AddPatchCheat(
        kNoEncounters, [this] { return !toggles_.IsOn(CheatControl(kLevelling)); },
        [this](bool on) { return SwitchNoEncounters(on); });
    AddLock(
        kLevelling, kPeriodMs,
        [this] {
            // Levelling writes only out of battle, and only while a game is open.
            if (!OutOfBattle())
                return;
            // The scene code sits four bytes before the encounter byte. It is written at the width
            // the edition's mechanisms name.
            const Address sceneCode = session_.addresses.encounterByte - 4;
            const std::int32_t value = NumberFromText(form_.Text(kSceneCode));
            if (session_.edition.mechanisms.sceneCode == Width::Int16)
                session_.game.WriteInt16(sceneCode, value);
            else
                session_.game.WriteInt32(sceneCode, value);
        },
        kNoEncounters);
    AddPatchCheat(kFreeSave, {}, [this](bool on) { return SwitchFreeSave(on); });
    AddLock(kLockLife, kPeriodMs, lockField(kLife, kLifeMaximum, true));
    AddLock(kLockStamina, kPeriodMs, lockField(kStamina, kStaminaMaximum, false));
    AddLock(kLockSpirit, kPeriodMs, lockField(kSpirit, kSpiritMaximum, false));
    AddLock(kLockSkillPoints, kPeriodMs, lockField(kSkillPoints, kSkillPointsMaximum, false));
    AddLock(kMomentumHigh, kPeriodMs, [this] {
        if (const std::optional<Address> battle = BattleObject()) {
            const Address momentum = *battle + session_.edition.battle.partyMomentum;
            if (session_.game.ReadInt32(momentum, kMomentumFull, true) != kMomentumFull)
                session_.game.WriteInt32(momentum, kMomentumFull);
        }
    });
    // Where the edition has action patches, F10 and F11 switch code bytes. Otherwise they are
    // emulated with timers that hold the turn gauges: the party's filled every second, the
    // enemies' emptied every half second.
    if (mechanisms.actionPatches) {
        AddPatchCheat(kPartyActsAtOnce, {}, [this](bool on) {
            return SwitchCodePatch(kPartyActsAtOnce, Patches().partyActsAtOnce, on);
        });
        AddPatchCheat(kEnemiesWait, {},
                      [this](bool on) { return SwitchCodePatch(kEnemiesWait, Patches().enemiesWait, on); });
    } else {
        AddLock(kPartyActsAtOnce, kPeriodMs, [this] { HoldGauges(true); });
        AddLock(kEnemiesWait, kEnemiesWaitPeriodMs, [this] { HoldGauges(false); });
    }
    AddLock(kEnemyMomentumLow, kPeriodMs, [this] {
        if (const std::optional<Address> battle = BattleObject()) {
            const Address momentum = *battle + session_.edition.battle.enemyMomentum;
            if (session_.game.ReadInt32(momentum, 0, true) > kEnemyMomentumLimit)
                session_.game.WriteInt32(momentum, 0);
        }
    });
    AddPatchCheat(kMoneyKept, {},
                  [this](bool on) { return SwitchCodePatch(kMoneyKept, Patches().money, on); });
    // Where one-hit bytes are fixed, J also needs F1's shared byte and takes the shared switch.
    // Otherwise it writes only its own bytes.
    AddPatchCheat(kBothSidesOneHit, {}, [this](bool on) {
        if (session_.edition.mechanisms.oneHitFixed)
            return SwitchSharedOneHit(kBothSidesOneHit, on);
        return SwitchCodePatch(kBothSidesOneHit, Patches().bothSidesOneHit, on);
    });
    // Finds the field-walk encounter counter. It yields none in battle, with no game open, or
    // while the walk block pointer reads zero.
    const auto encounterCounter = [this]() -> std::optional<Address> {
        if (!OutOfBattle())
            return std::nullopt;
        const std::int32_t block = session_.game.ReadInt32(session_.addresses.fieldWalkBlock, 0, true);
        if (block == 0)
            return std::nullopt;
        return static_cast<Address>(block) + session_.edition.encounterCounter;
    };
    // K zeroes the counter whenever it climbs past the edition's threshold; with this edition's
    // 50, a count of 51 becomes 0. It refuses to start while L runs, and it disables no box.
    AddLock(
        kCounterAway, kPeriodMs,
        [this, encounterCounter] {
            if (const std::optional<Address> counter = encounterCounter()) {
                if (session_.game.ReadInt32(*counter, 0, true) > session_.edition.counterAwayAbove)
                    session_.game.WriteInt32(*counter, 0);
            }
        },
        -1, kCounterLevelling);
    // L lifts the counter to a fixed value whenever it drops below a threshold. With this
    // edition's numbers, 599 becomes 1000 and 600 stays. Each of K and L gives way to the other.
    AddLock(
        kCounterLevelling, kPeriodMs,
        [this, encounterCounter] {
            const std::int32_t value = session_.edition.counterLevellingValue;
            if (const std::optional<Address> counter = encounterCounter()) {
                if (session_.game.ReadInt32(*counter, value, true) < session_.edition.counterLevellingBelow)
                    session_.game.WriteInt32(*counter, value);
            }
        },
        -1, kCounterAway);

    // Typing in the scene box writes the byte directly only where the edition allows it. The
    // levelling lock writes the same box's number four bytes earlier on each tick.
    form_.OnChange(kSceneCode, [this] { WriteSceneCode(); });
    // An edited momentum box is written back to the battle object, except while RefreshBattle is
    // filling it.
    form_.OnChange(kPartyMomentumBox,
                   [this] { WriteMomentum(kPartyMomentumBox, session_.edition.battle.partyMomentum); });
    form_.OnChange(kEnemyMomentumBox,
                   [this] { WriteMomentum(kEnemyMomentumBox, session_.edition.battle.enemyMomentum); });
    // The sounds and hotkeys boxes flip their own checked state on click.
    for (int option : {kSounds, kHotkeys})
        form_.OnClick(option, [this, option] { form_.SetChecked(option, !form_.Checked(option)); });
    toggles_.OfferKeySettings(kKeySettings, session_.edition.learnedGame);
    toggles_.OfferRestore(kRestoreOption, session_.edition.learnedGame);
}

CheatPatches Cheats::Patches() const {
    // Without a known release, a default-constructed patch set is returned instead of calling the
    // edition's table function.
    return session_.release ? session_.edition.patches(*session_.release) : CheatPatches{};
}

void Cheats::AddPatchCheat(int cheat, std::function<bool()> condition, std::function<bool(bool on)> apply) {
    // Captions and the hotkey are taken from the edition's table at the cheat's id, so the ids and
    // that table's order must agree.
    const CheatCaption& caption = session_.edition.cheats[static_cast<std::size_t>(cheat)];
    CaptionCheat toggle{CheatControl(cheat), caption.off, caption.hotkey, std::move(condition),
                        std::move(apply)};
    toggle.onCaption = caption.on;
    toggles_.Add(toggle);
}

void Cheats::AddLock(int cheat, int periodMs, std::function<void()> tick, int excludes, int givesWayTo) {
    const CheatCaption& caption = session_.edition.cheats[static_cast<std::size_t>(cheat)];
    LockTimerCheat lock;
    lock.control = CheatControl(cheat);
    lock.timer = TimerOf(cheat);
    lock.periodMs = periodMs;
    lock.hotkey = caption.hotkey;
    // A negative excludes or givesWayTo becomes control 0 in place of a real control.
    lock.excludes = excludes < 0 ? 0 : CheatControl(excludes);
    lock.refusedWhileOn = givesWayTo < 0 ? 0 : CheatControl(givesWayTo);
    lock.tick = std::move(tick);
    lock.offCaption = caption.off;
    lock.onCaption = caption.on;
    toggles_.Add(lock);
}

// While the patch is on, "练级" cannot be switched on. Both ways the
// encounter byte is cleared; inside an act, a failed clearing takes the
// whole act back, the patch with it, and the caption shows what stays.
bool Cheats::SwitchNoEncounters(bool on) {
    // The encounter byte is cleared only when the patch reached the requested state.
    bool isOn = SwitchKeptPatch(kNoEncounters, Patches().noEncounter, on);
    if (isOn == on && !session_.game.WriteByte(session_.addresses.encounterByte, 0) &&
        session_.game.InOperation())
        isOn = !on;
    // The levelling box is enabled exactly when no-encounters ends up off, whatever was asked.
    form_.SetEnabled(CheatControl(kLevelling), !isOn);
    return isOn;
}

bool Cheats::SwitchKeptPatch(int cheat, const RelativePatch& patch, bool on) {
    // Whatever the notice says, the on value returned by the switch becomes the cheat's state.
    const RelativePatchSwitch switched = SwitchRelativePatch(session_.game, patch, on);
    if (switched.unkept)
        form_.ShowMessage(UnkeptPatchNotice(toggles_.OffCaption(CheatControl(cheat))), "注意");
    return switched.on;
}

// Where the release's tables give two places for the first byte, the one
// that holds one of the patch's two bytes is the game's; the save-menu flag
// and the leave button's label follow the code.
bool Cheats::SwitchFreeSave(bool on) {
    const GameSession& game = session_.game;
    // With no game open, the opposite of the request is returned, so the box stays where it was.
    if (!game.open())
        return !on;
    const CheatPatches patches = Patches();
    std::vector<const CodePatch*> fitting;
    for (const CodePatch& candidate : patches.freeSave) {
        if (HoldsKnownBytes(game, candidate))
            fitting.push_back(&candidate);
    }
    // No fitting candidate means foreign code; two or more means both sites look right. In either
    // case nothing is written.
    if (fitting.size() != 1) {
        const std::string caption = toggles_.OffCaption(CheatControl(kFreeSave));
        form_.ShowMessage(fitting.empty() ? ForeignPatchNotice(caption, on) : kTwoSitesNotice, "注意");
        return !on;
    }
    const CodePatch& patch = *fitting.front();
    // On a failed write, the state is read back, so the caption matches what the game holds.
    const bool isOn = WriteCodePatch(game, patch, on) ? on : ReadPatchState(game, patch) == PatchState::On;
    // The save-menu flag and label are written only after the code really reached the requested
    // state, and only where the edition has a save label.
    if (isOn == on && session_.edition.mechanisms.saveMenuLabel) {
        game.WriteByte(session_.addresses.saveMenuFlag, 1);
        WriteSaveLabel(on);
    }
    return isOn;
}

// The label lives in a block the game allocates; without it there is no
// label to write.
void Cheats::WriteSaveLabel(bool saving) const {
    const GameSession& game = session_.game;
    const std::int32_t block = game.ReadInt32(session_.addresses.buttonLabelHolder, 0, true);
    if (block == 0)
        return;
    const Address label = static_cast<Address>(block) + session_.edition.leaveButtonLabel;
    // Switching off zeroes the label's first four bytes before the leave text is written.
    if (!saving)
        game.WriteInt32(label, 0);
    const char* text = saving ? session_.edition.saveLabel : session_.edition.leaveLabel;
    // The text is converted from GBK to Big5 before writing, whatever the release.
    game.WriteText(label, ConvertChineseText(text, ChineseConversion::GbkToBig5));
}

// A patch is written only over the bytes it knows, its own or the game's:
// anything else there is code of another build.
bool Cheats::SwitchCodePatch(int cheat, const CodePatch& patch, bool on) {
    const GameSession& game = session_.game;
    // No game, or an empty patch because the release has no bytes for this cheat, fails the
    // switch.
    if (!game.open() || patch.empty())
        return !on;
    if (!HoldsKnownBytes(game, patch)) {
        RefusePatch(cheat, on);
        return !on;
    }
    // On a failed write, the state is read back from the game.
    if (WriteCodePatch(game, patch, on))
        return on;
    return ReadPatchState(game, patch) == PatchState::On;
}

void Cheats::RefusePatch(int cheat, bool on) {
    form_.ShowMessage(ForeignPatchNotice(toggles_.OffCaption(CheatControl(cheat)), on), "注意");
}

// "一击必杀1" patches the byte before "一击必杀"'s and needs that one too:
// the shared byte holds the one-hit patch while either cheat is on, so that
// switching one off never switches the other off under its "on" caption. A
// game that has gone keeps what it had, and the cheat reads off.
bool Cheats::SwitchSharedOneHit(int cheat, bool on) {
    const GameSession& game = session_.game;
    if (!game.open())
        return false;
    const CheatPatches patches = Patches();
    // J must also find its own bytes known, while F1 checks only the shared byte.
    const bool bothSides = cheat == kBothSidesOneHit;
    if (!HoldsKnownBytes(game, patches.oneHitFixed) ||
        (bothSides && !HoldsKnownBytes(game, patches.bothSidesOneHit))) {
        RefusePatch(cheat, on);
        return !on;
    }
    const int other = bothSides ? kOneHit : kBothSidesOneHit;
    // Example: J is on and F1 is switched off, so shared is false || true. The shared byte is
    // therefore rewritten as on.
    const bool shared = on || toggles_.IsOn(CheatControl(other));
    // J's own bytes are written first; if that fails, the shared write is skipped. On any failure,
    // the cheat's own patch is read back: J's bytes for J, the shared byte for F1.
    if ((bothSides && !WriteCodePatch(game, patches.bothSidesOneHit, on)) ||
        !WriteCodePatch(game, patches.oneHitFixed, shared))
        return ReadPatchState(game, bothSides ? patches.bothSidesOneHit : patches.oneHitFixed) ==
               PatchState::On;
    return on;
}

void Cheats::ReadPatchStates() {
    const GameSession& game = session_.game;
    const CheatPatches patches = Patches();
    // The shared byte patched while "一击必杀1" is on is that cheat's.
    if (session_.edition.mechanisms.oneHitFixed)
        toggles_.ShowState(CheatControl(kOneHit),
                           ReadPatchState(game, patches.bothSidesOneHit) != PatchState::On &&
                               ReadPatchState(game, patches.oneHitFixed) == PatchState::On);
    else
        toggles_.ShowState(CheatControl(kOneHit), IsRelativePatchOn(game, patches.oneHit));
    // A levelling timer already running keeps "不遇敌" off; switched on, the
    // patch found is taken as it is, not added again.
    if (!toggles_.IsOn(CheatControl(kLevelling))) {
        const bool noEncounters = IsRelativePatchOn(game, patches.noEncounter);
        toggles_.ShowState(CheatControl(kNoEncounters), noEncounters);
        form_.SetEnabled(CheatControl(kLevelling), !noEncounters);
    }
    // Free save shows on only when exactly one candidate fits. The loop keeps the last fitting
    // candidate's state, which with one fit is that candidate's.
    bool freeSave = false;
    int fitting = 0;
    for (const CodePatch& candidate : patches.freeSave) {
        if (HoldsKnownBytes(game, candidate)) {
            ++fitting;
            freeSave = ReadPatchState(game, candidate) == PatchState::On;
        }
    }
    toggles_.ShowState(CheatControl(kFreeSave), fitting == 1 && freeSave);
    // Money and J always have fixed patches. F10 and F11 are added only with action patches;
    // otherwise they are timers and are left alone here.
    std::vector<std::pair<int, const CodePatch*>> fixed = {{kMoneyKept, &patches.money},
                                                           {kBothSidesOneHit, &patches.bothSidesOneHit}};
    if (session_.edition.mechanisms.actionPatches) {
        fixed.emplace_back(kPartyActsAtOnce, &patches.partyActsAtOnce);
        fixed.emplace_back(kEnemiesWait, &patches.enemiesWait);
    }
    for (const auto& [cheat, patch] : fixed) {
        // A release with no bytes for a cheat disables its box and shows it off.
        form_.SetEnabled(CheatControl(cheat), !patch->empty());
        toggles_.ShowState(CheatControl(cheat),
                           !patch->empty() && ReadPatchState(game, *patch) == PatchState::On);
    }
    // Restoring runs last, once every box shows the game's real state.
    toggles_.RestoreCheats(game.attachment());
}

// No battle runs in a game that has gone, so the F1 box is back in reach.
// The two stay kept for "游戏重开后恢复修改": the player did not switch them off.
void Cheats::GameGone() {
    form_.SetEnabled(CheatControl(kOneHit), true);
    for (int cheat : {kOneHit, kNoEncounters})
        toggles_.SwitchOffWithItsGame(CheatControl(cheat));
}

void Cheats::ApplyHotkeyGate() {
    if (session_.edition.mechanisms.hotkeysClearedFirst)
        UnregisterHotkey(0);
    // Hotkeys are gated on the hotkeys option being checked and the game being in front.
    toggles_.ApplyHotkeyGate(HotkeyGate::OptionAndGameInFront, form_.Checked(kHotkeys),
                             session_.game.InFront());
}

bool Cheats::OutOfBattle() const {
    // Out of battle requires an open game. BattleObject, by contrast, checks only InBattle.
    return session_.game.open() && !session_.InBattle();
}

std::optional<Address> Cheats::BattleObject() const {
    if (!session_.InBattle())
        return std::nullopt;
    const std::int32_t battle = session_.game.ReadInt32(session_.addresses.battlePointer, 0, true);
    // A zero battle pointer means there is no battle object, even while InBattle holds.
    if (battle == 0)
        return std::nullopt;
    return static_cast<Address>(battle);
}

// The unit's pointer from the battle's array of the party's or the enemies'
// units; an empty place holds none.
std::optional<Address> Cheats::Unit(Address battle, std::uint32_t units, int unit) const {
    const GameSession& game = session_.game;
    const std::int32_t array = game.ReadInt32(battle + units, 0, true);
    if (array == 0)
        return std::nullopt;
    // The array holds 32-bit pointers, so entry n sits at array + 4n; slot 3 is read at array +
    // 12.
    const std::int32_t pointer =
        game.ReadInt32(static_cast<Address>(array) + 4 * static_cast<std::uint32_t>(unit), 0, true);
    if (pointer == 0)
        return std::nullopt;
    return static_cast<Address>(pointer);
}

// The character fighting in a battle slot; none where the slot holds no
// playable character, so that no one outside the battle is changed.
std::optional<int> Cheats::SlotCharacter(Address battle, int slot) const {
    const BattleLayout& layout = session_.edition.battle;
    const std::optional<Address> unit = Unit(battle, layout.partyUnits, slot);
    if (!unit)
        return std::nullopt;
    const std::int32_t block = session_.game.ReadInt32(*unit + layout.unitCharacterBlock, 0, true);
    if (block == 0)
        return std::nullopt;
    const std::int32_t code =
        session_.game.ReadInt32(static_cast<Address>(block) + layout.blockCharacterCode, 0, true);
    // Character codes are 1-based, so code 1 maps to index 0. A code of 0 or one above the
    // edition's count is not a playable character.
    if (code < 1 || code > session_.edition.characters)
        return std::nullopt;
    return code - 1;
}

// In a battle, for each of its fighters.
void Cheats::RaiseToMaximum(std::uint32_t value, std::uint32_t maximum, bool wide) const {
    const std::optional<Address> battle = BattleObject();
    if (!battle)
        return;
    const GameSession& game = session_.game;
    for (int slot = 0; slot < session_.edition.battle.partyUnitCount; ++slot) {
        const std::optional<int> character = SlotCharacter(*battle, slot);
        if (!character)
            continue;
        // The value lives in the character's record, found by character, not in the battle unit.
        const Address record = session_.CharacterRecord(*character);
        // The target is the record's current maximum, read again on each tick.
        const std::int32_t target =
            wide ? game.ReadInt32(record + maximum) : game.ReadInt16(record + maximum);
        const std::int32_t now = wide ? game.ReadInt32(record + value) : game.ReadInt16(record + value);
        // A value already at its maximum is not rewritten.
        if (now == target)
            continue;
        if (wide)
            game.WriteInt32(record + value, target);
        else
            game.WriteInt16(record + value, target);
    }
}

// The party's gauges are filled, the enemies' emptied; a gauge is compared
// by its whole part, and one that cannot be read is left as it is.
void Cheats::HoldGauges(bool party) const {
    const std::optional<Address> battle = BattleObject();
    if (!battle)
        return;
    const BattleLayout& layout = session_.edition.battle;
    const GameSession& game = session_.game;
    // Party and enemies have their own unit counts, arrays and gauge offsets in the battle layout.
    const int count = party ? layout.partyUnitCount : layout.enemyUnitCount;
    for (int index = 0; index < count; ++index) {
        const std::optional<Address> unit =
            Unit(*battle, party ? layout.partyUnits : layout.enemyUnits, index);
        if (!unit)
            continue;
        const Address gauge = *unit + (party ? layout.partyGauge : layout.enemyGauge);
        const float target = party ? kFullGauge : 0.0f;
        const float whole = std::trunc(game.ReadFloat(gauge, target, true));
        // The party's gauge is refilled only when its whole part is below 200. An enemy gauge is
        // emptied only when its whole part is above 0, so 0.6 truncates to 0 and stays.
        if (party ? whole < target : whole > target)
            game.WriteFloat(gauge, target);
    }
}

void Cheats::WriteMomentum(int box, std::uint32_t offset) const {
    if (showing_)
        return;
    // Outside a battle, a typed momentum value is not written.
    if (const std::optional<Address> battle = BattleObject())
        session_.game.WriteInt32(*battle + offset, NumberFromText(form_.Text(box)));
}

void Cheats::WriteSceneCode() const {
    if (session_.edition.mechanisms.sceneCodeBoxWrites)
        session_.game.WriteByte(session_.addresses.encounterByte, NumberFromText(form_.Text(kSceneCode)));
}

void Cheats::RefreshBattle() {
    // Where the edition holds one-hit in battle, F1's box is disabled while a battle runs and
    // enabled again after it.
    if (session_.edition.mechanisms.oneHitHeldInBattle)
        form_.SetEnabled(CheatControl(kOneHit), !session_.InBattle());
    const std::optional<Address> object = BattleObject();
    if (!object)
        return;
    const BattleLayout& layout = session_.edition.battle;
    // showing_ is raised around the display, so the boxes' change handlers do not write the shown
    // values back.
    showing_ = true;
    ui::ShowIfChanged(form_, kPartyMomentumBox, std::to_string(session_.game.ReadInt32(*object + layout.partyMomentum)));
    ui::ShowIfChanged(form_, kEnemyMomentumBox, std::to_string(session_.game.ReadInt32(*object + layout.enemyMomentum)));
    showing_ = false;
}

} // namespace kelvane::swd5
