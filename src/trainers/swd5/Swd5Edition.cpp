/*
 * Describes this edition once: window identification, release detection, the attribute field
 * layout, the cheat captions and hotkeys, battle, encounter and minimap offsets, the data lists,
 * and the tabs. Make constructs an Edition from four numbers and then sets each remaining field.
 * Swd5Edition builds that object on its first call and returns the same one after that.
 */
#include "data/Builtin.h"
#include "input/VirtualKeys.h"
#include "trainers/swd5/Edition.h"

#include "memory/HexText.h"

namespace kelvane::swd5 {

namespace {

Address At(const char* hexText) {
    // Addresses are written as hex text and parsed here.
    return static_cast<Address>(HexToInt(hexText));
}

// The pairs of current and maximum values in the left column, the single
// values in the right one.
std::vector<AttributeField> Fields() {
    using W = Width;
    // An entry with an empty label shares its row with the labelled entry just before it. Level,
    // experience and life are 32-bit, the rest 16-bit, matching the widths the cheat locks use for
    // life, spirit, stamina and skill points.
    return {
        {"等级", 0x20, W::Int32, 0, 0, 0, false, false}, {"经验", 0x78, W::Int32, 0, 1, 0, true, true},
        {"", 0x74, W::Int32, 0, 1, 1, false, false},     {"生命", 0x24, W::Int32, 0, 2, 0, true, true},
        {"", 0x28, W::Int32, 0, 2, 1, true, true},       {"灵力", 0x2C, W::Int16, 0, 3, 0, true, true},
        {"", 0x2E, W::Int16, 0, 3, 1, true, true},       {"体力", 0x30, W::Int16, 0, 4, 0, true, true},
        {"", 0x32, W::Int16, 0, 4, 1, true, true},       {"绝技", 0x34, W::Int16, 0, 5, 0, true, true},
        {"", 0x36, W::Int16, 0, 5, 1, true, true},       {"气势", 0x48, W::Int16, 0, 6, 0, true, false},
        {"", 0x4A, W::Int16, 0, 6, 1, true, false},      {"攻击", 0x38, W::Int16, 1, 0, 0, true, true},
        {"防御", 0x3A, W::Int16, 1, 1, 0, true, true},   {"速度", 0x3C, W::Int16, 1, 2, 0, true, true},
        {"命中", 0x3E, W::Int16, 1, 3, 0, true, true},   {"回避", 0x40, W::Int16, 1, 4, 0, true, true},
        {"暴击", 0x42, W::Int16, 1, 5, 0, true, true},   {"阴阳", 0x46, W::Int16, 1, 6, 0, true, true},
    };
}

std::array<CheatCaption, kCheatCount> Cheats() {
    // Every hotkey uses modifier 0. H, J, K and L use their letters' virtual-key codes.
    const auto key = [](int code) { return Hotkey{code, 0}; };
    // The order must follow the cheat ids, since the cheats are looked up in this array by id.
    return {{
        {"一击必杀＝F1", "杀怪中＝F1", key(vk::F(1))},
        {"不遇敌＝F2", "跑路中＝F2", key(vk::F(2))},
        {" 练级＝F3", " 练级中＝F3", key(vk::F(3))},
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

Edition Make() {
    Edition e{15, 312, 0x7C, 24};
    e.gameName = "轩辕剑伍";
    e.windowClass = "Swd5";
    e.titleFragment = "Swd5";
    e.absentStatus = "轩辕剑伍没有运行，先运行轩辕剑伍";
    e.wrongReleaseNotice = "轩辕剑伍游戏版本不对，不能进行修改";
    e.heroName = "陆承轩";
    e.versionAt = At("6BDC48");
    const Address simplifiedName = At("6EA600");
    const Address traditionalName = At("6EA5C0");
    // The two simplified releases share one name address, as do the two traditional ones. Under
    // each address, the 1.04a entry gives a version text and the 1.04 entry gives none.
    e.releases = {
        {Release::Simplified104a, simplifiedName, "v1.04a", "轩辕剑伍简中1.04a游戏运行中"},
        {Release::Simplified104, simplifiedName, nullptr, "轩辕剑伍简中1.04游戏运行中"},
        {Release::Traditional104a, traditionalName, "v1.04a", "轩辕剑伍繁中1.04a运行中"},
        {Release::Traditional104, traditionalName, nullptr, "轩辕剑伍繁中1.04运行中"},
    };
    e.addresses = Swd5Addresses;
    e.patches = Swd5CheatPatches;

    e.nameBytes = 0x20;
    e.personality = 0x44;
    e.readyField = 0x72;
    e.readyValue = 100;
    e.fields = Fields();
    e.partySlots = 8;
    e.emptySlotName = "空闲中";
    e.unknownNamePrefix = "未知人物";

    e.cheats = Cheats();
    e.battle = {0xD4, 0xD8, 0x104, 0x108, 4, 5, 0x58, 0x04, 0xEC, 0xF0};
    e.encounterCounter = 0x50;
    // Encounter-counter thresholds: K zeroes the counter above 50, and L lifts it to 1000 when it
    // falls below 600.
    e.counterAwayAbove = 50;
    e.counterLevellingBelow = 600;
    e.counterLevellingValue = 1000;
    e.minimap = {0x04, 0x08, 0x24, 0x28, 0x30, 0x31, 0x33, 0x84, 0x88, 8, 6, 810, 617};
    e.leaveButtonLabel = 0x14C;
    e.saveLabel = "储存";
    e.leaveLabel = "离开";

    e.itemList = data::swd5::items();
    e.creatureList = data::swd5::creatures();
    e.learnedGame = "SWD5";
    e.learnedFile = "learned-swd5.txt";
    e.recordsFile = "轩辕剑伍记录.txt";
    e.firstItemCode = 3001;
    e.lastItemCode = 7064;
    e.skillList = data::swd5::skills();
    e.spoilsCapacity = 359;

    e.characterList = data::swd5::characters();
    e.personalityList = data::swd5::personalities();
    e.help = data::swd5::help();
    e.walkthrough = data::swd5::walkthrough();

    // Tab names used by the form; walkthroughTab and helpTab index into this list, at 3 and 4.
    e.tabs = {"人物●属性", "物品●技能", "战斗●其它", "简易攻略", "修改说明"};
    e.walkthroughTab = 3;
    e.helpTab = 4;
    return e;
}

} // namespace

const Edition& Swd5Edition() {
    // A function-local static is built once, on the first call, and the same object is returned
    // after that.
    static const Edition edition = Make();
    return edition;
}

} // namespace kelvane::swd5
