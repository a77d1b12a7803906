#include "trainers/swd3/Swd3Cheats.h"

#include "launcher/PromptSound.h"
#include "launcher/TableText.h"
#include "memory/HexText.h"
#include "memory/RemoteMemory.h"
#include "trainers/swd3/ListNodes.h"
#include "trainers/swd3/Swd3Window.h"

namespace kelvane::swd3 {

namespace {

Address At(const char* hexText) {
    return static_cast<Address>(HexToInt(hexText));
}

PatchSite Byte(const char* address, std::uint8_t off, std::uint8_t on) {
    return {At(address), {off}, {on}};
}

PatchSite Word(const char* address, std::int32_t off, std::int32_t on) {
    return {At(address), Int16Bytes(off), Int16Bytes(on)};
}

PatchSite Dword(Address address, std::int32_t off, std::int32_t on) {
    return {address, Int32Bytes(off), Int32Bytes(on)};
}

std::int32_t Bits(std::uint32_t value) {
    return static_cast<std::int32_t>(value);
}

const Address kSpecialSkillSite = At("482E3B");
const Address kEncounterSite = At("403F60");

} // namespace

Cheats::Cheats(ui::Form& form, const Session& session) : form_(form), session_(session), toggles_(form) {
    AddPatch(kCheatLife, {Byte("47F1D1", 0x29, 0x01)});
    AddPatch(kCheatSpirit, {Byte("470841", 0x29, 0x01)});
    AddPatch(kCheatStamina, {Byte("4708A0", 0x29, 0x01)});
    toggles_.Add(CaptionCheat{CheatControl(kCheatSpecialSkill),
                              kCheatCaptions[kCheatSpecialSkill],
                              {},
                              [this] { return !session_.InBattle(); },
                              [this](bool on) { SwitchSpecialSkill(on); }});
    AddPatch(kCheatActFirst, {Byte("44FFC5", 0x14, 0x01)});
    AddPatch(kCheatNoCounter, {Byte("47560A", 0x12, 0x14)});
    AddPatch(kCheatOneHit, {Word("47F2CE", 0xC72B, 0xC029)});
    AddEncounterPatch(kCheatNoEncounters, kCheatLevelling, 0x000000B9);
    AddEncounterPatch(kCheatLevelling, kCheatNoEncounters, 0x001000B9);
    AddPatch(kCheatMoney, {Word("44E8B4", 0xD02B, 0xC201)});

    form_.OnTimer(kSpeedTimer, [this] {
        if (!session_.InBattle())
            WriteByte(session_.process, session_.addresses.walkingSpeed,
                      NumberFromText(form_.Text(kSpeedBox)));
    });
    toggles_.Add(CaptionCheat{CheatControl(kCheatWalkingSpeed),
                              kCheatCaptions[kCheatWalkingSpeed],
                              {},
                              [this] { return !session_.InBattle(); },
                              [this](bool on) { form_.SetTimer(kSpeedTimer, on ? 1000 : 0); }});
    toggles_.Add(CheatControl(kCheatSaveMenu), {}, [this] { CallSaveMenu(); });
}

void Cheats::AddPatch(int cheat, CodePatch patch) {
    toggles_.Add(CaptionCheat{CheatControl(cheat),
                              kCheatCaptions[cheat],
                              {},
                              [this] { return !session_.InBattle(); },
                              [this, patch = std::move(patch)](bool on) {
                                  if (session_.supported)
                                      WriteCodePatch(session_.process, patch, on);
                              }});
}

// "不遇敌＝F10" and "练级＝F11" patch the same six bytes; while one is on the
// other's clicks do nothing and its box is disabled.
void Cheats::AddEncounterPatch(int cheat, int other, std::uint32_t onValue) {
    const CodePatch patch = {Dword(kEncounterSite, Bits(0x9A200D8B), Bits(onValue)),
                             {kEncounterSite + 4, Int16Bytes(0x004C), Int16Bytes(0x9000)}};
    toggles_.Add(CaptionCheat{CheatControl(cheat),
                              kCheatCaptions[cheat],
                              {},
                              [this, other] { return !session_.InBattle() && !IsOn(other); },
                              [this, other, patch](bool on) {
                                  if (session_.supported)
                                      WriteCodePatch(session_.process, patch, on);
                                  form_.SetEnabled(CheatControl(other), !on);
                              }});
}

// What the unpatched game holds in the second word of this patch is not part
// of the built-in data: the bytes found there are kept when switching on and
// put back when switching off. A site that already holds the patch (left on
// by an earlier window) gives no game bytes to keep; switching off then
// leaves the code as it is, since putting back the first word alone would
// leave the game's code broken.
void Cheats::SwitchSpecialSkill(bool on) {
    if (!session_.supported)
        return;
    const ProcessId process = session_.process;
    const Address second = kSpecialSkillSite + 4;
    if (on) {
        keptSpecialSkillCode_.clear();
        if (ReadInt32(process, kSpecialSkillSite) == Bits(0xE0DF0389))
            keptSpecialSkillCode_ = ReadBytes(process, second, 4);
        WriteInt32(process, kSpecialSkillSite, Bits(0x003803C7));
        WriteInt32(process, second, Bits(0x74900000));
        return;
    }
    if (keptSpecialSkillCode_.size() != 4)
        return;
    WriteInt32(process, kSpecialSkillSite, Bits(0xE0DF0389));
    WriteBytes(process, second, keptSpecialSkillCode_);
}

// No state of its own: the check mark flips with each click.
void Cheats::CallSaveMenu() {
    if (session_.InBattle())
        return;
    const int control = CheatControl(kCheatSaveMenu);
    if (session_.supported) {
        WriteInt32(session_.process, session_.addresses.saveMenu, 1);
        WriteInt32(session_.process, session_.addresses.saveMenu + 0x10, 0);
    }
    form_.SetChecked(control, !form_.Checked(control));
    PlayPromptSound(form_, PromptSound::On);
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
