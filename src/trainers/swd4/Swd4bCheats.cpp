#include "trainers/swd4/Swd4bCheats.h"

#include "launcher/TableText.h"

#include <algorithm>

namespace kelvane::swd4b {

namespace {

constexpr int kPartyUnits = 5;
constexpr int kEnemies = 5;
constexpr int kEscorts = 2;
constexpr std::int32_t kFullRage = 100;
constexpr std::int32_t kFullGauge = 1000;
constexpr std::int32_t kEmptyGauge = 1;
constexpr std::int32_t kStepsToBattle = 1000;
constexpr std::int32_t kStretchedMinimap = 10;
constexpr std::int32_t kBattleCountMark = 254;
// Experience at or above this is left as it is.
constexpr std::int32_t kExperienceToDouble = 32000;
constexpr std::int32_t kLargest16 = 32767;

// Battle records behind a pointer: a life and its limit, 32-bit each, and
// (机关屋's) two 16-bit pairs of a value and its limit.
constexpr std::uint32_t kBattleLife = 0x4E0;
constexpr std::uint32_t kBattleLifeLimit = 0x4E4;
constexpr std::uint32_t kMachineFirstPair = 0x4EC;
constexpr std::uint32_t kMachineSecondPair = 0x4F0;
// An SWD4W escort's life and its limit in the record its pointer names; an
// SWD4 escort's record holds them at its start.
constexpr std::uint32_t kEscortLife = 0x560;
constexpr std::uint32_t kEscortLifeLimit = 0x564;
// A pointer names a record of the game only above its image base.
constexpr std::int32_t kImageBase = 0x400000;

} // namespace

Cheats::Cheats(ui::Form& form, const Session& session) : form_(form), session_(session), toggles_(form) {
    const auto perCharacter = [](auto write) {
        return [write] {
            for (int character = 0; character < kCharacters; ++character)
                write(character);
        };
    };
    AddLock(kLockLife, [this] { LockLife(); });
    AddLock(kLockSpirit, perCharacter([this](int c) {
                Copy16(Character(c, record::kSpirit), Character(c, record::kSpiritLimit));
            }));
    AddLock(kLockStamina, perCharacter([this](int c) {
                Copy16(Character(c, record::kStamina), Character(c, record::kStaminaLimit));
            }));
    AddLock(kLockRage, perCharacter([this](int c) { Keep16(Character(c, record::kRage), kFullRage); }));
    AddLock(kWinAtOnce, [this] { LimitEnemyLives(0); });
    AddLock(kOneBlow, [this] { LimitEnemyLives(1); });
    AddLock(kActAtOnce, [this] {
        for (int unit = 0; unit < kPartyUnits; ++unit)
            Keep32(Unit(unit), kFullGauge);
    });
    AddLock(kEnemiesIdle, [this] {
        for (int unit = kPartyUnits; unit < kPartyUnits + kEnemies; ++unit)
            Keep32(Unit(unit), kEmptyGauge);
    });
    AddLock(kNoEncounters, [this] { Keep16(session_[kEncounterSteps], 0); });
    AddLock(kEncounters, [this] { Keep16(session_[kEncounterSteps], kStepsToBattle); });
    AddLock(kBattleExperience, [this] {
        Double32(session_[kBattleExperienceA], 3);
        Double32(session_[kBattleExperienceB], 6);
    });
    AddLock(kFasterMagic, [this] {
        Double32(session_[kMagicExperience], 2);
        DoubleLowWords(session_[kPracticeExperience], 2);
    });
    AddLock(kQuickAttributes, OnlyWith(Game::Swd4w, [this] { ResetLevels(); }));
    AddLock(kQuickLevels, perCharacter([this](int c) { Keep32(Character(c, record::kNextLevel), 1); }));
    AddLock(kCompanionLife, OnlyWith(Game::Swd4, [this] { FillCompanion(); }));
    AddLock(kMachineLife, OnlyWith(Game::Swd4, [this] { FillMachine(); }));
    AddLock(kStretchMinimap, [this] {
        Keep32(session_[kMinimap], kStretchedMinimap);
        Keep32(session_[kMinimap] + 4, kStretchedMinimap);
    });
    toggles_.Add(CheatControl(kBattleCounts), {kCheatButtons[kBattleCounts].key, 0}, [this] {
        SetBattleCounts();
        toggles_.PlaySound(true);
    });

    LockTimerCheat money;
    money.control = kMoneyLock;
    money.timer = kMoneyLockTimer;
    money.periodMs = kMoneyLockPeriodMs;
    money.hotkey = {vk::kH, 0};
    money.tick = [this] { Keep32(session_[kMoney], NumberFromText(form_.Text(kFirstMoneyBox))); };
    toggles_.Add(money);
    toggles_.OfferKeySettings(kKeySettings, "SWD4B");
    toggles_.OfferRestore(kRestoreOption, "SWD4B");
}

// Every tick works on the game attached at that moment, and on none while
// neither runs.
void Cheats::AddLock(Cheat cheat, std::function<void()> tick) {
    const CheatButton& button = kCheatButtons[cheat];
    LockTimerCheat lock;
    lock.control = CheatControl(cheat);
    lock.timer = kFirstCheatTimer + cheat;
    lock.periodMs = button.periodMs;
    lock.hotkey = {button.key, 0};
    lock.excludes = button.excludes == kCheats ? 0 : CheatControl(button.excludes);
    lock.refusedWhileOn = button.refusedWhileOn == kCheats ? 0 : CheatControl(button.refusedWhileOn);
    lock.tick = [this, tick = std::move(tick)] {
        if (session_.game.open())
            tick();
    };
    lock.offCaption = button.offCaption;
    lock.onCaption = button.onCaption;
    toggles_.Add(lock);
}

std::function<void()> Cheats::OnlyWith(Game game, std::function<void()> action) const {
    return [this, game, action = std::move(action)] {
        if (session_.attached == game)
            action();
    };
}

// The keys of one game's cheats are the game's only while it is attached.
bool Cheats::HotkeyWanted(int control) const {
    if (control == CheatControl(kCompanionLife) || control == CheatControl(kMachineLife))
        return session_.attached == Game::Swd4;
    if (control == CheatControl(kQuickAttributes))
        return session_.attached == Game::Swd4w;
    return true;
}

void Cheats::ApplyHotkeyGate() {
    toggles_.ApplyHotkeyGate(HotkeyGate::GameInFront, true, session_.game.InFront(),
                             [this](int control) { return HotkeyWanted(control); });
}

Address Cheats::Character(int character, std::uint32_t offset) const {
    return session_.Record(character) + offset;
}

Address Cheats::Unit(int unit) const {
    return session_[kGauges] + session_[kUnitStride] * static_cast<std::uint32_t>(unit);
}

Address Cheats::Enemy(int enemy) const {
    return session_[kEnemyLife] + session_[kUnitStride] * static_cast<std::uint32_t>(enemy);
}

// The game writes these pointers as battles come and go; one that names no
// record of the game is not followed.
std::optional<Address> Cheats::RecordAt(Address pointer) const {
    const std::int32_t record = session_.game.ReadInt32(pointer);
    if (record <= kImageBase)
        return std::nullopt;
    return static_cast<Address>(record);
}

void Cheats::Keep32(Address address, std::int32_t value) const {
    if (session_.game.ReadInt32(address) != value)
        session_.game.WriteInt32(address, value);
}

void Cheats::Keep16(Address address, std::int32_t value) const {
    if (session_.game.ReadInt16(address) != value)
        session_.game.WriteInt16(address, value);
}

void Cheats::KeepByte(Address address, std::int32_t value) const {
    if (session_.game.ReadByte(address, -1) != value)
        session_.game.WriteByte(address, value);
}

void Cheats::Copy32(Address to, Address from) const {
    Keep32(to, session_.game.ReadInt32(from));
}

void Cheats::Copy16(Address to, Address from) const {
    Keep16(to, session_.game.ReadInt16(from));
}

// Only experience there is: what reads as 0 or less stays as it is.
void Cheats::Double32(Address first, int entries) const {
    for (int entry = 0; entry < entries; ++entry) {
        const Address address = first + 4 * static_cast<std::uint32_t>(entry);
        const std::int32_t value = session_.game.ReadInt32(address);
        if (value > 0 && value < kExperienceToDouble)
            session_.game.WriteInt32(address, value * 2);
    }
}

// The 仙术道场 keeps 16-bit words: an entry's low word is 经验1, its high
// word the 经验2 that 经验1 is measured against. An entry below 32000 has
// a high word of 0; only its low word, which the game reads as signed, is
// doubled, and never past what it holds.
void Cheats::DoubleLowWords(Address first, int entries) const {
    for (int entry = 0; entry < entries; ++entry) {
        const Address address = first + 4 * static_cast<std::uint32_t>(entry);
        const std::int32_t value = session_.game.ReadInt32(address);
        if (value > 0 && value < kExperienceToDouble)
            session_.game.WriteInt16(address, std::min(value * 2, kLargest16));
    }
}

// The party's three characters, whichever row the list shows, then the
// escorts of the game attached.
void Cheats::LockLife() const {
    for (int character = 0; character < kCharacters; ++character)
        Copy32(Character(character, record::kLife), Character(character, record::kLifeLimit));
    for (int escort = 0; escort < kEscorts; ++escort) {
        const std::uint32_t step = session_[kEscortStride] * static_cast<std::uint32_t>(escort);
        if (session_.attached == Game::Swd4) {
            const Address record = session_[kEscortRecords] + step;
            Copy32(record, record + 4);
        } else if (session_.attached == Game::Swd4w) {
            if (const std::optional<Address> record = RecordAt(session_[kEscortPointers] + step))
                Copy32(*record + kEscortLife, *record + kEscortLifeLimit);
        }
    }
}

void Cheats::ResetLevels() const {
    for (int character = 0; character < kCharacters; ++character) {
        KeepByte(Character(character, record::kLevel - session_[kStatShift] + session_[kLevelShift]), 1);
        KeepByte(Character(character, record::kNextLevel), 1);
    }
}

void Cheats::FillCompanion() const {
    if (const std::optional<Address> record = RecordAt(session_[kCompanionPointer]))
        Copy32(*record + kBattleLife, *record + kBattleLifeLimit);
}

void Cheats::FillMachine() const {
    const std::optional<Address> record = RecordAt(session_[kMachinePointer]);
    if (!record)
        return;
    Copy32(*record + kBattleLife, *record + kBattleLifeLimit);
    Copy16(*record + kMachineFirstPair, *record + kMachineFirstPair + 2);
    Copy16(*record + kMachineSecondPair, *record + kMachineSecondPair + 2);
}

void Cheats::LimitEnemyLives(std::int32_t life) const {
    for (int enemy = 0; enemy < kEnemies; ++enemy) {
        if (session_.game.ReadInt32(Enemy(enemy)) > 1)
            session_.game.WriteInt32(Enemy(enemy), life);
    }
}

// No state: each press writes, with the sound of a cheat switched on.
void Cheats::SetBattleCounts() const {
    if (session_.attached == Game::Swd4w)
        session_.game.WriteByte(session_[kBattleCountClear], 0);
    if (session_.attached != Game::None)
        session_.game.WriteByte(session_[kBattleCount], kBattleCountMark);
}

} // namespace kelvane::swd4b
