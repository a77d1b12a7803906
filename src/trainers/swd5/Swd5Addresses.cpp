#include "trainers/swd5/Edition.h"

#include "memory/HexText.h"

namespace kelvane::swd5 {

namespace {

Address At(const char* hexText) {
    return static_cast<Address>(HexToInt(hexText));
}

// The traditional releases keep their data 0x40 lower.
constexpr Address kTraditionalDataShift = 0x40;
// The traditional 1.04 release's code lies 0x10 below the simplified 1.04's.
constexpr Address kTraditional104CodeShift = 0x10;

AddressSet SimplifiedData() {
    AddressSet set;
    set.nameTableBase = At("6EA600");
    set.partyTable = At("6EB840");
    set.inventoryVector = At("6E9DE4");
    set.money = At("6E9E0C");
    set.minimapBlock = At("6F1EC0");
    set.buttonLabelHolder = At("6F20C8");
    set.fieldWalkBlock = At("6E9E74");
    set.spoilsArea = At("730DB0");
    set.spoilsVector = At("6F1664");
    set.gameMode = At("6EA4A4");
    set.battlePointer = At("6F159C");
    set.saveMenuFlag = At("6F20A2");
    set.encounterByte = At("6EB914");
    return set;
}

AddressSet TraditionalData() {
    AddressSet set = SimplifiedData();
    for (Address* entry :
         {&set.nameTableBase, &set.partyTable, &set.inventoryVector, &set.money, &set.minimapBlock,
          &set.buttonLabelHolder, &set.fieldWalkBlock, &set.spoilsArea, &set.spoilsVector, &set.gameMode,
          &set.battlePointer, &set.saveMenuFlag, &set.encounterByte})
        *entry -= kTraditionalDataShift;
    return set;
}

void SetCode(AddressSet& set, const char* money, const char* oneHit, const char* bothSidesOneHit,
             const char* freeSave1, const char* freeSave2, const char* noEncounter) {
    set.moneyPatchByte = At(money);
    set.oneHitPatchByte = At(oneHit);
    set.bothSidesOneHitPatchWord = At(bothSidesOneHit);
    set.freeSaveCodeByte1 = At(freeSave1);
    set.freeSaveCodeByte2 = At(freeSave2);
    set.noEncounterPatchBase = At(noEncounter);
}

} // namespace

AddressSet Swd5Addresses(Release release) {
    AddressSet set;
    switch (release) {
    case Release::Simplified104a:
        set = SimplifiedData();
        SetCode(set, "48789E", "4330A6", "4330A2", "4618F8", "45FA0D", "417B05");
        break;
    case Release::Simplified104:
        set = SimplifiedData();
        SetCode(set, "486F8E", "433121", "433122", "4614C8", "45F72D", "4178C6");
        break;
    case Release::Traditional104a:
        set = TraditionalData();
        SetCode(set, "48788E", "433096", "433092", "4618E8", "45FFF2", "417AF6");
        break;
    case Release::Traditional104:
        set = TraditionalData();
        SetCode(set, "486F8E", "433121", "433122", "4614C8", "45F72D", "4178C6");
        for (Address* code : {&set.moneyPatchByte, &set.oneHitPatchByte, &set.bothSidesOneHitPatchWord,
                              &set.freeSaveCodeByte1, &set.freeSaveCodeByte2, &set.noEncounterPatchBase})
            *code -= kTraditional104CodeShift;
        // The release's own table gives the traditional 1.04a text for this
        // byte, less the same 0x10: which of the two the game has is told by
        // the bytes found there.
        set.freeSaveCodeByte1Alternative = At("4618E8") - kTraditional104CodeShift;
        break;
    }
    return set;
}

// What the game's code holds at the patch sites unpatched (restore) and
// patched (replacement). The traditional releases' tables carry no bytes for
// the money and both-sides patches.
CheatPatches Swd5CheatPatches(Release release) {
    const AddressSet set = Swd5Addresses(release);
    CheatPatches patches;
    patches.oneHit = {set.oneHitPatchByte, 0x10};
    patches.noEncounter = {set.noEncounterPatchBase + 1, 4};
    for (Address first : {set.freeSaveCodeByte1, set.freeSaveCodeByte1Alternative}) {
        if (first != 0)
            patches.freeSave.push_back({{first, {0x04}, {0x01}}, {set.freeSaveCodeByte2, {0x0A}, {0x0B}}});
    }
    if (IsSimplified(release)) {
        const std::uint8_t moneyRestore = release == Release::Simplified104a ? 0x2B : 0x29;
        patches.money = {{set.moneyPatchByte, {moneyRestore}, {0x01}}};
        patches.bothSidesOneHit = {{set.bothSidesOneHitPatchWord, {0x2B, 0xCB}, {0x29, 0xC9}}};
    }
    return patches;
}

} // namespace kelvane::swd5
