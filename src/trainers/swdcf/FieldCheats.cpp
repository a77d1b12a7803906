#include "trainers/swdcf/FieldCheats.h"

#include "trainers/swdcf/SwdcfWindow.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace kelvane::swdcf {

namespace {

constexpr int kPeriodMs = 1000;

// In the player's field object.
constexpr std::uint32_t kWalkingSpeed = 0x38; // a float
constexpr std::uint32_t kEncounterSteps = 0x60;

// The step counter's ranges: the levelling mode keeps it where encounters
// come soon, the other below where they come at all.
constexpr std::int32_t kLevellingLow = 850;
constexpr std::int32_t kLevellingHigh = 900;
constexpr std::int32_t kNoEncounterHigh = 50;

// The free-save code's second byte lies this far after the first.
constexpr std::uint32_t kFreeSaveSecond = 15;
constexpr std::uint8_t kFreeSaveOn = 0;
constexpr std::uint8_t kFreeSaveOwn = 1;

// What the encounter branch holds for each entry of the code box; no
// choice counts as the first.
const Bytes kEncounterCodes[] = {{0x75, 0x00}, {0xEB, 0x40}, {0x75, 0x40}};

std::optional<std::int32_t> ReadWord(const GameSession& game, Address address) {
    const Bytes bytes = game.ReadBytes(address, 4);
    if (bytes.size() != 4)
        return std::nullopt;
    std::int32_t value = 0;
    std::memcpy(&value, bytes.data(), 4);
    return value;
}

// Cut toward zero; a float beyond 32 bits stops at the limits.
std::int32_t WholePart(float value) {
    return static_cast<std::int32_t>(std::clamp(static_cast<double>(value), -2147483648.0, 2147483647.0));
}

} // namespace

FieldCheats::FieldCheats(ui::Form& form, const Session& session, const LauncherOptions& options)
    : form_(form), session_(session), options_(options),
      toggles_(form, [&options] { return options.soundsEnabled(); }) {
    form_.SetItems(kStepMode, {"遇敌步数＝练级", "遇敌步数＝不遇敌"});
    form_.SetSelection(kStepMode, kStepModeLevelling);
    form_.SetItems(kEncounterCodeBox, {"遇敌代码", "不遇敌代码", "还原遇敌代码"});
    form_.SetSelection(kEncounterCodeBox, kEncounterCodeOwn);
    AddLock(kStepLock, kStepLockTimer,
            [this] { StepCounterTick(form_.Selection(kStepMode) == kStepModeNoEncounters); });
    AddLock(
        kEncounterCode, kEncounterCodeTimer, [this] { EncounterCodeTick(); },
        [this](bool on) { EncounterCodeSwitched(on); });
    // Switched like the others, it carries out nothing, and nothing reads
    // its number box: what the game would need of it is not known.
    AddLock(kBattleScene, kBattleSceneTimer, [] {});
    AddLock(
        kFreeSave, kFreeSaveTimer, [this] { FreeSaveTick(kFreeSaveOn); },
        [this](bool on) {
            if (!on)
                FreeSaveTick(kFreeSaveOwn);
        });
    AddLock(
        kSpeed, kSpeedTimer, [this] { SpeedTick(); }, [this](bool on) { SpeedSwitched(on); });
    form_.OnSelect(kStepMode, [this] { options_.Play(form_, PromptSound::On); });
    form_.OnSelect(kEncounterCodeBox, [this] { EncounterCodeChosen(); });
    form_.OnChange(kSpeedSlider, [this] { speedChosen_ = true; });
    toggles_.OfferRestore(kRestoreOption, "SWDCF");
}

void FieldCheats::AddLock(int control, int timer, std::function<void()> tick,
                          std::function<void(bool on)> switched) {
    LockTimerCheat cheat;
    cheat.control = control;
    cheat.timer = timer;
    cheat.periodMs = kPeriodMs;
    cheat.tick = std::move(tick);
    cheat.switched = std::move(switched);
    toggles_.Add(cheat);
}

// A holder that cannot be read tells of a battle, so that nothing that
// belongs to the field runs then; one the search did not find tells of none.
bool FieldCheats::InBattle() const {
    const std::optional<Address> holder = session_.addresses.battleFlagHolder;
    return holder && session_.game.ReadInt32(*holder) != 0;
}

std::optional<Address> FieldCheats::PlayerInField() const {
    const std::optional<Address> holder = session_.addresses.playerPointerHolder;
    if (!session_.game.open() || !holder || InBattle())
        return std::nullopt;
    const std::optional<std::int32_t> object = ReadWord(session_.game, *holder);
    if (!object || *object <= 0)
        return std::nullopt; // no player on the field yet
    return static_cast<Address>(*object);
}

void FieldCheats::StepCounterTick(bool noEncounters) const {
    const std::optional<Address> player = PlayerInField();
    if (!player)
        return;
    const Address counter = *player + kEncounterSteps;
    const std::optional<std::int32_t> steps = ReadWord(session_.game, counter);
    if (!steps)
        return;
    if (noEncounters) {
        if (*steps > kNoEncounterHigh)
            session_.game.WriteInt32(counter, 0);
    } else if (*steps < kLevellingLow || *steps > kLevellingHigh) {
        session_.game.WriteInt32(counter, kLevellingLow);
    }
}

// Restoring the game's own branch also takes the step counter down, once,
// when the branch is put back.
void FieldCheats::EncounterCodeTick() const {
    const std::optional<Address> branch = session_.addresses.encounterBranch;
    if (!session_.game.open() || !branch)
        return;
    const int choice = std::max(form_.Selection(kEncounterCodeBox), 0);
    const Bytes& wanted = kEncounterCodes[choice];
    if (session_.game.ReadBytes(*branch, 2) == wanted)
        return;
    session_.game.WriteBytes(*branch, wanted);
    if (choice == kEncounterCodeRestore)
        StepCounterTick(true);
}

void FieldCheats::EncounterCodeChosen() {
    EncounterCodeTick();
    options_.Play(form_, PromptSound::On);
}

void FieldCheats::EncounterCodeSwitched(bool on) {
    if (on)
        return;
    form_.SetSelection(kEncounterCodeBox, kEncounterCodeRestore);
    EncounterCodeTick();
    StepCounterTick(true);
}

void FieldCheats::FreeSaveTick(std::uint8_t value) const {
    const std::optional<Address> code = session_.addresses.freeSaveCode;
    if (!session_.game.open() || !code)
        return;
    // A byte that cannot be read reads as the value wanted: nothing is written.
    if (session_.game.ReadByte(*code, value) == value)
        return;
    session_.game.WriteByte(*code, value);
    session_.game.WriteByte(*code + kFreeSaveSecond, value);
}

// Only a speed the player chose is written: the slider's own starting place
// is no speed of the game's.
void FieldCheats::SpeedTick() const {
    const std::optional<Address> player = PlayerInField();
    if (!speedChosen_ || !player)
        return;
    const Address speed = *player + kWalkingSpeed;
    const float now = session_.game.ReadFloat(speed, std::numeric_limits<float>::quiet_NaN(), true);
    const int wanted = form_.Position(kSpeedSlider);
    if (!std::isnan(now) && WholePart(now) != wanted)
        session_.game.WriteFloat(speed, static_cast<float>(wanted));
}

// Until the player moves it, the slider shows the speed the game has, so
// that a move starts from there.
void FieldCheats::SpeedSwitched(bool on) {
    const std::optional<Address> player = PlayerInField();
    if (!on || speedChosen_ || !player)
        return;
    const float now =
        session_.game.ReadFloat(*player + kWalkingSpeed, std::numeric_limits<float>::quiet_NaN(), true);
    if (!std::isnan(now))
        form_.SetPosition(kSpeedSlider, WholePart(now));
}

} // namespace kelvane::swdcf
