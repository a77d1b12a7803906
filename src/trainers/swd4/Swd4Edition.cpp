/*
 * Builds the single Edition that describes this game for the trainer: its addresses at the
 * reference layout, the attribute grid's fields, the town's shops and workshops, the status texts
 * and the built-in record tables. Make fills every member in one pass, calling Reference, Fields
 * and MakeTown for the larger parts. Swd4Edition builds it on its first call and returns that same
 * const object to every caller after that.
 */
#include "data/Builtin.h"
#include "trainers/swd4/Edition.h"
#include "trainers/swd4/HexData.h"

namespace kelvane::swd4 {

namespace {

AddressSet Reference() {
    // The braces value-initialize the set, so any key not assigned below keeps its zero value.
    AddressSet a{};
    a[kHeroName] = At("C0E018");
    a[kOwnedItems] = At("C0F46C");
    a[kCurrentItems] = At("CB179C");
    a[kMagicLists] = At("C0DDC4");
    a[kTreasureHolder] = At("A31D24");
    a[kProductTables] = At("52E6AC");
    a[kBuildingHolder] = At("EDF5E0");
    a[kPracticeHall] = At("AB8F70");
    a[kMoney] = At("C0F208");
    a[kBattleState] = At("AA30F4");
    a[kGauges] = At("94FA04");
    a[kEnemyLife] = At("958FC0");
    a[kEncounterSteps] = At("AC3DA8");
    a[kCompanionPointer] = At("950A30");
    a[kMachinePointer] = At("94EF84");
    a[kMinimap] = At("A35CD0");
    a[kEscorts] = At("AC063C");
    return a;
}

// The labelled rows on the left, two boxes where the game keeps a value and
// its maximum (or a left and a right value); the unlabelled fields and the
// eight floats in the right-hand block, under "未知".
std::vector<AttributeField> Fields() {
    using W = Width;
    return {
        {"经验", 0x24, W::Int32, 0, 0, 0},  {"", 0x28, W::Int32, 0, 0, 1},   {"怒气", 0x2C, W::Int32, 0, 1, 0},
        {"生命", 0x40, W::Int32, 0, 2, 0},  {"", 0x44, W::Int32, 0, 2, 1},   {"灵力", 0x4C, W::Int16, 0, 3, 0},
        {"", 0x4E, W::Int16, 0, 3, 1},      {"体力", 0x50, W::Int16, 0, 4, 0}, {"", 0x52, W::Int16, 0, 4, 1},
        {"等级", 0xBA, W::Int16, 0, 5, 0},  {"攻击", 0x9C, W::Int16, 0, 6, 0}, {"", 0xAC, W::Int16, 0, 6, 1},
        {"防御", 0x9E, W::Int16, 0, 7, 0},  {"", 0xAE, W::Int16, 0, 7, 1},   {"速度", 0xA2, W::Int16, 0, 8, 0},
        {"", 0xB2, W::Int16, 0, 8, 1},      {"仙攻", 0xA4, W::Int16, 0, 9, 0}, {"", 0xB4, W::Int16, 0, 9, 1},
        {"仙防", 0xA6, W::Int16, 0, 10, 0}, {"", 0xB6, W::Int16, 0, 10, 1},  {"空白", 0xB8, W::Int16, 0, 11, 0},
        {"", 0xBE, W::Int16, 0, 11, 1},     {"未知", 0x3C, W::Int32, 1, 1, 0}, {"", 0x7C, W::Float, 1, 1, 1},
        {"", 0x80, W::Float, 1, 2, 0},      {"", 0x84, W::Float, 1, 2, 1},   {"", 0x88, W::Float, 1, 3, 0},
        {"", 0x8C, W::Float, 1, 3, 1},      {"", 0x90, W::Float, 1, 4, 0},   {"", 0x94, W::Float, 1, 4, 1},
        {"", 0x98, W::Float, 1, 5, 0},      {"", 0xA0, W::Int16, 1, 5, 1},   {"", 0xA8, W::Int16, 1, 6, 0},
        {"", 0xAA, W::Int16, 1, 6, 1},      {"", 0xB0, W::Int16, 1, 7, 0},   {"", 0xBC, W::Int16, 1, 7, 1},
        {"", 0xC0, W::Int16, 1, 8, 0},
    };
}

// Twelve shops and workshops, three of each trade: a trade's product table
// holds the lists of its three buildings one after the other.
TownLayout MakeTown() {
    TownLayout town;
    // There are thirteen entries but only the first twelve get a products pair, so the last entry
    // has no product table.
    town.entries = {"药材＝杂货铺",   "药材＝药材铺",   "药材＝炼丹房",   "武器＝农兵工房", "武器＝武器工房",
                    "武器＝神兵工房", "铠甲＝织缕工房", "铠甲＝铠装工房", "铠甲＝天衣工房", "法宝＝鲁班园",
                    "法宝＝奇物馆",   "法宝＝天工宝塔", "天书＝详细修改"};
    // The entry divided by three picks the trade and the remainder picks the building within it;
    // for example, entry 7 ("铠甲＝铠装工房") gets {2, 1}, the second building of the third trade.
    for (int entry = 0; entry < 12; ++entry)
        town.products.push_back({entry / 3, entry % 3});
    town.firstBuilding = 0x2A4;
    town.nextBuilding = 0x2A4;
    town.level = 0x198;
    town.works = {0x1A0, 0x1A4, 0x1A8, 0x1AC};
    return town;
}

Edition Make() {
    Edition e;
    e.gameName = "轩辕剑肆";
    e.windowClass = "SWD4";
    e.titleFragment = "SWD4";
    e.absentStatus = "轩辕剑肆没有运行，先运行轩辕剑肆";
    e.supportedStatus = "轩辕剑肆已经运行";
    e.wrongLayoutStatus = "轩辕剑肆游戏版本可能不对，谨慎修改";
    e.wrongLayoutNotice = "轩辕剑肆已经运行，但是游戏版本可能不对，谨慎修改";
    e.heroBig5 = "\xA4\xF4\xC3\xE8"; // 水鏡
    e.heroNameText = "水镜";
    e.renameNotice = "在后面输入修改后的水镜名字，简体";
    e.reference = Reference();
    e.freeArea = At("55F220");
    e.freeAreaSize = static_cast<std::uint32_t>(HexToInt("258000"));
    e.encounterPatchSite = At("4AF2F0");
    e.encounterNumberWord = At("AB8EE4");
    e.battle = {BattleTest::Equals, HexToInt("46BB8000")};
    e.unitStride = static_cast<std::uint32_t>(HexToInt("1AAC"));
    e.fullGauge = 999;
    e.escorts = {Offset("240"), false, 0};
    e.battleRecordOffset = static_cast<std::uint32_t>(HexToInt("4E0"));
    e.characters = {"水镜", "姬良", "疾鹏"};
    e.recordStride = static_cast<std::uint32_t>(HexToInt("5A4"));
    e.fields = Fields();
    e.equipmentCodes = 0x6A;
    e.moneyLabels = {"金钱", "木材", "金属", "煤炭", "空白"};
    e.overlappingFloat = 0x9C;
    e.town = MakeTown();
    e.settings = SettingsHalf::Swd4;
    e.learnedGame = "SWD4";
    e.learnedFile = "learned-swd4.txt";
    e.recordsFile = "轩辕剑肆记录.txt";
    e.itemModes = {"物品＝所有物品", "物品＝当前物品", "物品＝物品添加", "法术＝水镜",
                   "法术＝姬良",     "法术＝疾鹏",     "法宝＝经验"};
    // The string is built with an explicit length of 3 so that its trailing zero byte is kept; a
    // constructor taking only the literal would stop at that zero and give two bytes.
    e.listNodes = {Offset("250"), Offset("24C"), Offset("10B"), std::string("\xB5\x4C\x00", 3)}; // 無
    // Rows is 21, and Inventory::ShownWalk never walks the 法宝 list further than this, even when it
    // is asked for more nodes.
    e.treasures = {Offset("5C"), {Offset("16"), Offset("34")}, Width::Int16, 21};
    e.itemsIntoMagicLists = true;
    e.itemTable = data::swd4::items();
    e.magicTable = data::swd4::magic();
    e.livingTable = data::swd4::living();
    e.help = data::swd4::help();
    e.walkthrough = data::swd4::walkthrough();
    return e;
}

} // namespace

const Edition& Swd4Edition() {
    // A function-local static runs Make only on the first call, and C++ guarantees that this
    // initialization happens once even when several threads call at the same time; every later
    // call returns a reference to the same object.
    static const Edition edition = Make();
    return edition;
}

} // namespace kelvane::swd4
