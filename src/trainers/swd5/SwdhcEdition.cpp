/*
 * Describes 轩辕剑伍外传 as an Edition: window and status texts, one known release, the attribute boxes,
 * sixteen cheat captions with their hotkeys, the battle, encounter and minimap offsets, the data
 * lists and the tab captions. Make builds it once, behind SwdhcEdition. SwdhcAddresses gives the
 * fixed addresses that the edition and its tabs read. SwdhcCheatPatches builds its code patches
 * from that same set, so each address is written down only once.
 */
#include "data/Builtin.h"
#include "input/VirtualKeys.h"
#include "trainers/swd5/Edition.h"
#include "trainers/swd5/SwdhcItemAddresses.h"

#include "memory/HexText.h"

#include <bit>

namespace kelvane::swd5 {

namespace {

// Parses an address written as hex text, so "783A1C" becomes 0x783A1C.
Address At(const char* hexText) {
    return static_cast<Address>(HexToInt(hexText));
}

// Gives the float's four bytes with the lowest first. For example, 1.0f has the bits 0x3F800000
// and gives {0x00, 0x00, 0x80, 0x3F}, while 200.0f gives {0x00, 0x00, 0x48, 0x43}.
Bytes FloatBytes(float value) {
    const auto bits = std::bit_cast<std::uint32_t>(value);
    return {static_cast<std::uint8_t>(bits), static_cast<std::uint8_t>(bits >> 8),
            static_cast<std::uint8_t>(bits >> 16), static_cast<std::uint8_t>(bits >> 24)};
}

// SWD5's boxes with the element where SWD5 has yin and yang, and the spell
// attack and defence on a row of their own.
std::vector<AttributeField> Fields() {
    using W = Width;
    // An entry with an empty label shares the row of the entry before it, as the second box of the
    // pair, and AddAttributesTab draws no label for it. The highest row here is 7, so the window
    // places personality and money at y = 95 + 8 × 32 = 351.
    return {
        {"等级", 0x20, W::Int32, 0, 0, 0, false, false}, {"经验", 0x84, W::Int32, 0, 1, 0, true, true},
        {"", 0x80, W::Int32, 0, 1, 1, false, false},     {"生命", 0x24, W::Int32, 0, 2, 0, true, true},
        {"", 0x28, W::Int32, 0, 2, 1, true, true},       {"灵力", 0x2C, W::Int16, 0, 3, 0, true, true},
        {"", 0x2E, W::Int16, 0, 3, 1, true, true},       {"体力", 0x30, W::Int16, 0, 4, 0, true, true},
        {"", 0x32, W::Int16, 0, 4, 1, true, true},       {"绝技", 0x34, W::Int16, 0, 5, 0, true, true},
        {"", 0x36, W::Int16, 0, 5, 1, true, true},       {"气势", 0x48, W::Int16, 0, 6, 0, true, false},
        {"", 0x4A, W::Int16, 0, 6, 1, true, false},      {"攻击", 0x38, W::Int16, 1, 0, 0, true, true},
        {"防御", 0x3A, W::Int16, 1, 1, 0, true, true},   {"速度", 0x3C, W::Int16, 1, 2, 0, true, true},
        {"命中", 0x3E, W::Int16, 1, 3, 0, true, true},   {"回避", 0x40, W::Int16, 1, 4, 0, true, true},
        {"暴击", 0x42, W::Int16, 1, 5, 0, true, true},   {"属性", 0x46, W::Int16, 1, 6, 0, true, true},
        {"仙攻", 0x4C, W::Int16, 0, 7, 0, true, true},   {"仙防", 0x4E, W::Int16, 1, 7, 0, true, true},
    };
}

// There is one entry per cheat, in the order the window lays them out: F1 to F8 in the left column
// and the rest in the right. The letter keys use their virtual-key codes, which equal the
// uppercase ASCII codes: 0x48 is H and 0x4A, 0x4B and 0x4C are J, K and L.
std::array<CheatCaption, kCheatCount> Cheats() {
    const auto key = [](int code) { return Hotkey{code, 0}; };
    return {{
        {"一击必杀＝F1", "杀怪中＝F1", key(vk::F(1))},
        {"不遇敌＝F2", "跑路中＝F2", key(vk::F(2))},
        {" 练级＝F3", " 练级＝F3", key(vk::F(3))},
        {"自由存档＝F4", "存档中＝F4", key(vk::F(4))},
        {"锁定生命＝F5", "已锁生命＝F5", key(vk::F(5))},
        {"锁定体力＝F6", "已锁体力＝F6", key(vk::F(6))},
        {"锁定灵力＝F7", "已锁灵力＝F7", key(vk::F(7))},
        {"锁定绝技＝F8", "已锁绝技＝F8", key(vk::F(8))},
        {"气势如虹＝F9", "快快战斗＝F9", key(vk::F(9))},
        {"直接行动＝F10", "行动如风＝F10", key(vk::F(10))},
        {"打不还手＝F11", "惨不忍睹＝F11", key(vk::F(11))},
        {"士气低迷＝F12", "灰头土脸＝F12", key(vk::F(12))},
        {"金钱不减＝H", "放心购买＝H", key(0x48)},
        {"一击必杀1＝J", "杀怪中＝J", key(0x4A)},
        {"不遇敌1＝K", "不遇敌1＝K", key(0x4B)},
        {" 练级1＝L", " 练级1＝L", key(0x4C)},
    }};
}

// Only this function sets the edition's values, and SwdhcEdition calls it a single time.
Edition Make() {
    Edition e{11, 372, 0x88, 53};
    e.gameName = "轩辕剑伍外传";
    e.windowClass = "SwdHC";
    e.titleFragment = "SwdHC";
    e.absentStatus = "轩辕剑伍外传没有运行，先运行游戏";
    e.wrongReleaseNotice = "轩辕剑伍外传已经运行，但是版本不对，不能修改";
    e.heroName = "焉逢";
    // The address of the only release is the same as nameTableBase in SwdhcAddresses, where
    // HeroStillThere in UnseenRelease expects the hero's name "焉逢".
    e.releases = {{Release::Swdhc102, At("783A1C"), nullptr, "轩辕剑伍外传简中1.02运行中"}};
    e.addresses = SwdhcAddresses;
    e.patches = SwdhcCheatPatches;

    e.nameBytes = 0x20;
    e.personality = 0x44;
    e.fields = Fields();
    e.firstNumber = 2201;
    e.firstRepaired = 1;
    e.readsPartyItself = true;
    e.partySlots = 8;
    e.emptySlotName = "空闲中";
    e.firstSlotMayBeEmpty = true;
    e.unknownNamePrefix = "未知人物";

    e.cheats = Cheats();
    e.mechanisms = {true, true, false, Width::Int16, false, false, true};
    e.battle = {0xD4, 0, 0x118, 0x11C, 4, 0, 0x78, 0x00, 0, 0};
    e.encounterCounter = 0x5C;
    e.counterAwayAbove = 50;
    e.counterLevellingBelow = 600;
    e.counterLevellingValue = 600;
    e.minimap = {0x0C, 0x08, 0x24, 0x28, 0x30, 0x31, 0x33, 0x98, 0x9C, 8, 6, 810, 617, true, 0x34};

    e.itemList = data::swdhc::items();
    e.creatureList = data::swdhc::creatures();
    e.learnedGame = "SWDHC";
    e.learnedFile = "learned-swdhc.txt";
    e.recordsFile = "轩辕剑汉之云记录.txt";
    e.firstItemCode = 3001;
    e.lastItemCode = 7017;
    e.skillList = data::swdhc::skills();
    e.spoilsCapacity = kSwdhcSpoilsCapacity;
    e.characterList = data::swdhc::characters();
    e.personalityList = data::swdhc::personalities();
    e.help = data::swdhc::help();
    e.walkthrough = data::swdhc::walkthrough();

    // These are seven captions. Index 1 is kItemsTab, and indices 3 and 4 are kForgingTab and
    // kForgedItemsTab. walkthroughTab and helpTab point at indices 5 and 6.
    e.tabs = {"人物●技能", "物品●法宝", "战斗●其它", "锻造装备", "锻造物品属性", "简易攻略", "修改说明"};
    e.walkthroughTab = 5;
    e.helpTab = 6;
    // With this set, Swd5WindowSpec widens the window by 205 pixels for the skills group and adds
    // the SWDHC items tab and both forging tabs.
    e.skillsBesideAttributes = true;
    return e;
}

} // namespace

// The release argument is not read, so every release gets this same set.
AddressSet SwdhcAddresses(Release) {
    AddressSet set;
    set.nameTableBase = At("783A1C");
    set.partyTable = At("784B88");
    set.inventoryVector = At("7831B4");
    set.money = At("7831DC");
    set.magicItemHolder = At("78319C");
    set.spoilsVector = At("78B53C");
    set.spoilsArea = At("7FFB00");
    set.creaturePotVector = At("7CFD80");
    set.gameMode = At("78388C");
    set.battlePointer = At("78B3DC");
    set.fieldWalkBlock = At("7832BC");
    set.encounterByte = At("784C5C");
    set.minimapBlock = At("7832F8");
    set.mapViewHolder = At("78D7F8");
    set.actionThreshold = At("7115E4");
    set.forgingValues = At("7976CC");
    set.forgedItemVector = At("7CFD90");
    set.moneyPatchByte = At("4D9038");
    set.oneHitPatchByte = At("43EC5A");
    set.bothSidesOneHitPatchWord = At("43EC59");
    set.noEncounterPatchBase = At("41BA69");
    set.freeSaveCodeByte1 = At("4C59A1");
    set.freeSaveCodeByte2 = At("4C5992");
    set.enemyActionPatchByte = At("42EC44");
    return set;
}

// "一击必杀1" patches the byte before "一击必杀"'s and shares its byte: the
// patch here is its own byte only, and the shared one follows both cheats.
CheatPatches SwdhcCheatPatches(Release release) {
    // Each patch is built from this set, so a patch site moves only when an address here changes.
    const AddressSet set = SwdhcAddresses(release);
    CheatPatches patches;
    patches.noEncounter = {set.noEncounterPatchBase + 1, 4};
    patches.freeSave = {{{set.freeSaveCodeByte1, {0x01}, {0x00}}, {set.freeSaveCodeByte2, {0x01}, {0x00}}}};
    patches.money = {{set.moneyPatchByte, {0x29}, {0x01}}};
    patches.bothSidesOneHit = {{set.bothSidesOneHitPatchWord, {0x2B}, {0x29}}};
    patches.oneHitFixed = {{set.oneHitPatchByte, {0xEB}, {0xED}}};
    // Unlike the one-byte patches, this one writes a whole 4-byte float at actionThreshold.
    patches.partyActsAtOnce = {{set.actionThreshold, FloatBytes(200.0f), FloatBytes(1.0f)}};
    patches.enemiesWait = {{set.enemyActionPatchByte, {0x0C}, {0x10}}};
    return patches;
}

// The function-local static is built on the first call; the language makes that start-up
// thread-safe. The reference it returns stays valid for the rest of the program.
const Edition& SwdhcEdition() {
    static const Edition edition = Make();
    return edition;
}

} // namespace kelvane::swd5
