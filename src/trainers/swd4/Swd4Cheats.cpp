#include "trainers/swd4/Swd4Cheats.h"

#include "input/KeyPress.h"
#include "input/VirtualKeys.h"
#include "launcher/CodePatch.h"
#include "launcher/TableText.h"
#include "trainers/swd4/CheatTable.h"
#include "trainers/swd4/Swd4Window.h"
#include "trainers/swd4/TownMemory.h"

namespace kelvane::swd4 {

namespace {

constexpr int kPeriodMs = 1000;
constexpr int kMinimapPeriodMs = 500;
constexpr int kPartyUnits = 5;
constexpr int kEnemies = 5;
constexpr std::int32_t kFullRage = 100;
constexpr std::int32_t kEnemyGaugeLimit = 300;
constexpr std::int32_t kStepsToBattle = 1000;
constexpr int kEscortCount = 2;

// Where a character record keeps a value and its maximum.
constexpr std::uint32_t kLife = 0x40;
constexpr std::uint32_t kLifeMaximum = 0x44;
constexpr std::uint32_t kSpirit = 0x4C;
constexpr std::uint32_t kSpiritMaximum = 0x4E;
constexpr std::uint32_t kStamina = 0x50;
constexpr std::uint32_t kStaminaMaximum = 0x52;
constexpr std::uint32_t kRage = 0x2C;
constexpr std::uint32_t kExperience = 0x24;
constexpr std::uint32_t kNextLevel = 0x28;

// A pointer that names anything in the game lies above its image base.
constexpr Address kImageBase = 0x400000;

int TimerOf(int box) {
    return kFirstCheatTimer + box - 1;
}

} // namespace

Cheats::Cheats(ui::Form& form, const Session& session)
    : form_(form), session_(session), toggles_(form, [&form] { return form.Checked(kSounds); }) {
    const auto inBattle = [this](std::function<void()> action) {
        return [this, action] {
            if (InBattle())
                action();
        };
    };
    const auto outOfBattle = [this](std::function<void()> action) {
        return [this, action] {
            if (session_.game.open() && !InBattle())
                action();
        };
    };
    const auto perCharacter = [this](std::uint32_t value, std::uint32_t maximum, bool wide) {
        return [this, value, maximum, wide] {
            for (int character = 0; character < kCharacters; ++character)
                RaiseToMaximum(Character(character, value), Character(character, maximum), wide);
        };
    };
    AddLock(1, kPeriodMs, inBattle(perCharacter(kLife, kLifeMaximum, true)));
    AddLock(2, kPeriodMs, inBattle(perCharacter(kSpirit, kSpiritMaximum, false)));
    AddLock(3, kPeriodMs, inBattle(perCharacter(kStamina, kStaminaMaximum, false)));
    AddLock(4, kPeriodMs, inBattle([this] {
                for (int character = 0; character < kCharacters; ++character) {
                    const Address rage = Character(character, kRage);
                    if (session_.game.ReadInt16(rage) != kFullRage)
                        session_.game.WriteInt16(rage, kFullRage);
                }
            }));
    AddLock(5, kPeriodMs, inBattle([this] { FillPartyGauges(); }));
    AddLock(6, kPeriodMs, inBattle([this] { EmptyEnemyGauges(); }));
    AddLock(7, kPeriodMs, inBattle([this] { SetEnemyLife(NumberFromText(form_.Text(kEnemyLifeBox))); }));
    AddLock(8, kPeriodMs, outOfBattle([this] { KeepEncountersAway(); }), 9);
    AddLock(9, kPeriodMs, outOfBattle([this] { KeepEncountersComing(); }), 8);
    if (HasCheat(session_.edition, 10))
        AddLock(10, kPeriodMs, inBattle([this] {
                    const std::int32_t record = session_.game.ReadInt32(session_.addresses[kCompanionPointer]);
                    if (record > static_cast<std::int32_t>(kImageBase))
                        FillBattleRecord(static_cast<Address>(record) + session_.edition.battleRecordOffset);
                }));
    if (HasCheat(session_.edition, 11))
        AddLock(11, kPeriodMs, inBattle([this] {
                    const std::int32_t record = session_.game.ReadInt32(session_.addresses[kMachinePointer]);
                    if (record > static_cast<std::int32_t>(kImageBase))
                        FillBattleRecord(static_cast<Address>(record) + session_.edition.battleRecordOffset);
                }));
    AddLock(12, kMinimapPeriodMs, outOfBattle([this] {
                for (Address word : {session_.addresses[kMinimap], session_.addresses[kMinimap] + 4}) {
                    if (session_.game.ReadInt32(word) != 0)
                        session_.game.WriteInt32(word, 0);
                }
            }));
    AddLock(13, kPeriodMs, [this] {
        const Address hall = session_.addresses[kPracticeHall];
        const GameSession& game = session_.game;
        // The state word holds the training back while the two experiences differ.
        if (game.open() && game.ReadInt16(hall + practice::kFirstExperience) !=
                               game.ReadInt16(hall + practice::kFirstExperience + 2))
            game.WriteInt16(hall + practice::kState, 0);
    });
    AddLock(14, kPeriodMs, inBattle(perCharacter(kExperience, kNextLevel, true)));
    toggles_.Add(CheatControl(kEncounterPatchBox), CheatHotkey(kEncounterPatchBox),
                 [this] { SwitchEncounterPatch(); },
                 [this] { return form_.Checked(CheatControl(kEncounterPatchBox)); });
    AddLock(16, kPeriodMs, inBattle([this] {
                for (int escort = 0; escort < kEscortCount; ++escort) {
                    if (const std::optional<Address> record = EscortRecord(escort))
                        FillBattleRecord(*record);
                }
            }));
    AddLock(17, kPeriodMs, [this] { AutoLevel(); });
    form_.OnChange(kEncounterNumberBox, [this] { WriteEncounterNumber(); });
    toggles_.OfferKeySettings(kKeySettings, session_.edition.learnedGame, [this](int control) {
        return HasCheat(session_.edition, control - CheatControl(1) + 1);
    });
    toggles_.OfferRestore(kRestoreOption, session_.edition.learnedGame);
}

void Cheats::AddLock(int box, int periodMs, std::function<void()> tick, int excludes) {
    LockTimerCheat cheat;
    cheat.control = CheatControl(box);
    cheat.timer = TimerOf(box);
    cheat.periodMs = periodMs;
    cheat.hotkey = CheatHotkey(box);
    cheat.excludes = excludes == 0 ? 0 : CheatControl(excludes);
    cheat.tick = std::move(tick);
    // A tick may hold keys down; stopping lets them go.
    if (box == 7 || box == 9)
        cheat.switched = [](bool on) {
            if (!on) {
                PressKey(vk::kSpace, kKeyUpOnly);
                PressKey(vk::kDown, kKeyUpOnly);
            }
        };
    if (box == 17)
        cheat.switched = [](bool on) {
            if (!on) {
                PressKey(vk::kDown, kKeyUpOnly);
                PressKey(vk::kSpace, kKeyUpOnly);
            }
        };
    toggles_.Add(cheat);
}

// A failed read (a game that has gone) is no battle, so nothing that belongs
// to a battle runs against it.
bool Cheats::InBattle() const {
    const GameSession& game = session_.game;
    if (!game.open())
        return false;
    const BattleWord& battle = session_.edition.battle;
    const std::int32_t word = game.ReadInt32(session_.addresses[kBattleState], 0, true);
    if (battle.test == BattleTest::Equals)
        return word == battle.value;
    // A failed read gives the fallback 0: no battle.
    return word != 0;
}

// An escort named by a pointer is used only while the pointer names memory
// of the game.
std::optional<Address> Cheats::EscortRecord(int escort) const {
    const EscortLayout& escorts = session_.edition.escorts;
    const Address at = session_.addresses[kEscorts] + escorts.stride * static_cast<std::uint32_t>(escort);
    if (!escorts.byPointer)
        return at;
    const std::int64_t record = std::int64_t{session_.game.ReadInt32(at)} + escorts.recordOffset;
    if (record <= static_cast<std::int64_t>(kImageBase) || record > 0xFFFFFFFF)
        return std::nullopt;
    return static_cast<Address>(record);
}

Address Cheats::Character(int character, std::uint32_t offset) const {
    return session_.CharacterRecord(character) + offset;
}

void Cheats::RaiseToMaximum(Address value, Address maximum, bool wide) const {
    const GameSession& game = session_.game;
    if (wide) {
        const std::int32_t target = game.ReadInt32(maximum);
        if (game.ReadInt32(value) != target)
            game.WriteInt32(value, target);
    } else {
        const std::int32_t target = game.ReadInt16(maximum);
        if (game.ReadInt16(value) != target)
            game.WriteInt16(value, target);
    }
}

// A battle record: life and its maximum, then two pairs of 16-bit values
// and their maxima.
void Cheats::FillBattleRecord(Address record) const {
    RaiseToMaximum(record, record + 0x04, true);
    RaiseToMaximum(record + 0x0C, record + 0x0E, false);
    RaiseToMaximum(record + 0x10, record + 0x12, false);
}

void Cheats::KeepEncountersAway() const {
    const Address steps = session_.addresses[kEncounterSteps];
    if (session_.game.ReadInt32(steps) > 0)
        session_.game.WriteInt32(steps, 0);
}

void Cheats::KeepEncountersComing() const {
    const Address steps = session_.addresses[kEncounterSteps];
    if (session_.game.ReadInt32(steps) < kStepsToBattle)
        session_.game.WriteInt32(steps, kStepsToBattle);
}

void Cheats::FillPartyGauges() const {
    for (int unit = 0; unit < kPartyUnits; ++unit) {
        const Address gauge = session_.addresses[kGauges] + session_.edition.unitStride * static_cast<std::uint32_t>(unit);
        if (session_.game.ReadInt32(gauge) < session_.edition.fullGauge)
            session_.game.WriteInt32(gauge, session_.edition.fullGauge);
    }
}

void Cheats::EmptyEnemyGauges() const {
    for (int unit = kPartyUnits; unit < kPartyUnits + kEnemies; ++unit) {
        const Address gauge = session_.addresses[kGauges] + session_.edition.unitStride * static_cast<std::uint32_t>(unit);
        if (session_.game.ReadInt32(gauge) > kEnemyGaugeLimit)
            session_.game.WriteInt32(gauge, 0);
    }
}

void Cheats::SetEnemyLife(std::int32_t life) const {
    for (int enemy = 0; enemy < kEnemies; ++enemy) {
        const Address address =
            session_.addresses[kEnemyLife] + session_.edition.unitStride * static_cast<std::uint32_t>(enemy);
        if (session_.game.ReadInt32(address) != life)
            session_.game.WriteInt32(address, life);
    }
}

// Walks until a battle comes, then wins it with the space bar: the encounter
// counter is kept full outside battles, and in a battle the party acts at
// once while the enemies neither act nor live.
void Cheats::AutoLevel() {
    const GameSession& game = session_.game;
    if (!game.open())
        return;
    if (!InBattle()) {
        KeepEncountersComing();
        if (game.InFront())
            PressKey(vk::kDown, 50);
        return;
    }
    if (form_.Checked(CheatControl(kEncounterPatchBox)) && form_.Text(kEncounterNumberBox) == "0")
        form_.SetText(kEncounterNumberBox, "1");
    EmptyEnemyGauges();
    FillPartyGauges();
    SetEnemyLife(0);
    if (!game.InFront())
        return;
    // Nothing of the cheats is touched after the first wait: the window may
    // close during it, and the keys must be let go all the same.
    PressKey(vk::kDown, kKeyDownOnly);
    PumpingDelay(200);
    for (int press = 0; press < 5; ++press)
        PressKey(vk::kSpace, 50);
    PressKey(vk::kDown, kKeyUpOnly);
}

void Cheats::PlaySound(bool on) const {
    toggles_.PlaySound(on);
}

// The game's code names the encounter number word in one instruction; the
// patch moves that operand to the word after it, so the game reads the
// number the player chose instead.
void Cheats::SwitchEncounterPatch() {
    const GameSession& game = session_.game;
    const Address site = session_.encounterPatchSite;
    const Address word = session_.encounterNumberWord;
    const int control = CheatControl(kEncounterPatchBox);
    if (!form_.Checked(control)) {
        if (game.open() && (site == 0 || patchForeign_ || game.ReadInt32(site) != static_cast<std::int32_t>(word))) {
            form_.ShowMessage(ForeignPatchNotice(toggles_.OffCaption(control)), "注意");
        } else if (game.WriteInt32(site, static_cast<std::int32_t>(word + 4))) {
            ShowEncounterPatch(true);
            WriteEncounterNumber();
            PlaySound(true);
            toggles_.Switched(control, true);
            return;
        }
        ShowEncounterPatch(false);
        PlaySound(false);
        return;
    }
    const bool patched = site != 0 && game.ReadInt32(site) == static_cast<std::int32_t>(word + 4);
    if (patched && !game.WriteInt32(site, static_cast<std::int32_t>(word)))
        return; // the game's code is still patched, and the box says so
    ShowEncounterPatch(false);
    PlaySound(false);
    toggles_.Switched(control, false);
}

void Cheats::ShowEncounterPatch(bool on) {
    form_.SetChecked(CheatControl(kEncounterPatchBox), on);
    form_.SetEnabled(kEncounterNumberBox, on);
}

// A game whose patch site was never learned (no exact match yet) shows
// foreign code: the box stays off and can only be switched off.
void Cheats::ReadPatchState() {
    const Address site = session_.encounterPatchSite;
    const auto word = static_cast<std::int32_t>(session_.encounterNumberWord);
    const std::int32_t operand = site != 0 ? session_.game.ReadInt32(site) : 0;
    patchForeign_ = site == 0 || (operand != word && operand != word + 4);
    ShowEncounterPatch(site != 0 && operand == word + 4);
    toggles_.RestoreCheats(session_.game.attachment());
}

// The game reads the number only while its code is patched; without the
// patch the word is the game's own encounter number. The site is asked at
// the moment of writing: the box may have been set for another game, or
// the game's code restored meanwhile.
void Cheats::WriteEncounterNumber() {
    const std::int32_t number = NumberFromText(form_.Text(kEncounterNumberBox));
    if (number == 0 && session_.edition.encounterNumberAtLeastOne) {
        form_.SetText(kEncounterNumberBox, "1"); // which writes it
        return;
    }
    const Address site = session_.encounterPatchSite;
    const Address word = session_.encounterNumberWord;
    if (site == 0 || word == 0 || !form_.Checked(CheatControl(kEncounterPatchBox)))
        return;
    if (session_.game.ReadInt32(site) == static_cast<std::int32_t>(word + 4))
        session_.game.WriteInt32(word, number);
}

void Cheats::ApplyHotkeyGate() {
    toggles_.ApplyHotkeyGate(HotkeyGate::OptionAndGameInFront, form_.Checked(kHotkeys), session_.game.InFront());
}

} // namespace kelvane::swd4
