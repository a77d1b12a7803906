#include "data/Builtin.h"
#include "trainers/swd4/Edition.h"
#include "trainers/swd4/HexData.h"

namespace kelvane::swd4 {

namespace {

AddressSet Reference() {
    AddressSet a{};
    a[kHeroName] = At("BD3028");
    a[kOwnedItems] = At("BD3FA4");
    a[kCurrentItems] = At("CB179C");
    a[kMagicLists] = At("BD2D94");
    a[kTreasureHolder] = At("9F2C38");
    a[kProductTables] = At("4ED86C");
    a[kBuildingHolder] = At("EA7B1C");
    a[kPracticeHall] = At("A7B468");
    a[kMoney] = At("BD3CFC");
    a[kBattleState] = At("92A414");
    a[kGauges] = At("90EEA0");
    a[kEnemyLife] = At("91932C");
    a[kEncounterSteps] = At("A88D30");
    a[kMinimap] = At("9F8020");
    a[kEscorts] = At("915A00");
    a[kCreatureHead] = At("EAA1E0");
    return a;
}

// No floats here: the labelled rows on the left, and the column the game
// leaves unlabelled ("未知") on the right.
std::vector<AttributeField> Fields() {
    using W = Width;
    return {
        {"经验", 0x24, W::Int32, 0, 0, 0}, {"", 0x28, W::Int32, 0, 0, 1},   {"怒气", 0x2C, W::Int32, 0, 1, 0},
        {"生命", 0x40, W::Int32, 0, 2, 0}, {"", 0x44, W::Int32, 0, 2, 1},   {"灵力", 0x4C, W::Int16, 0, 3, 0},
        {"", 0x4E, W::Int16, 0, 3, 1},     {"体力", 0x50, W::Int16, 0, 4, 0}, {"", 0x52, W::Int16, 0, 4, 1},
        {"等级", 0x90, W::Int16, 0, 5, 0}, {"攻击", 0x7A, W::Int16, 0, 6, 0}, {"防御", 0x7C, W::Int16, 0, 7, 0},
        {"速度", 0x80, W::Int16, 0, 8, 0}, {"仙攻", 0x82, W::Int16, 0, 9, 0}, {"仙防", 0x84, W::Int16, 0, 10, 0},
        {"未知", 0x3C, W::Int32, 1, 1, 0}, {"", 0x7E, W::Int16, 1, 1, 1},   {"", 0x86, W::Int16, 1, 2, 0},
        {"", 0x88, W::Int16, 1, 2, 1},     {"", 0x8A, W::Int16, 1, 3, 0},   {"", 0x8C, W::Int16, 1, 3, 1},
        {"", 0x8E, W::Int16, 1, 4, 0},     {"", 0x92, W::Int16, 1, 4, 1},
    };
}

// Eighteen workshops, three levels of each of six trades: the first four
// trades' product tables hold their three levels one after the other, the
// 芸狐 workshops share one table of six lists.
TownLayout MakeTown() {
    TownLayout town;
    town.entries = {"药材＝炼丹房1级",     "药材＝炼丹房2级",     "药材＝炼丹房3级",     "武器＝武器工房1级",
                    "武器＝武器工房2级",   "武器＝武器工房3级",   "铠甲＝铠装工房1级",   "铠甲＝铠装工房2级",
                    "铠甲＝铠装工房3级",   "法宝＝法宝工房1级",   "法宝＝法宝工房2级",   "法宝＝法宝工房3级",
                    "芸狐＝机关工房1级",   "芸狐＝机关工房2级",   "芸狐＝机关工房3级",   "芸狐＝机关工房特殊1级",
                    "芸狐＝机关工房特殊2级", "芸狐＝机关工房特殊3级", "天书＝详细修改"};
    town.creaturesEntry = "天书＝活物修改";
    for (int entry = 0; entry < 12; ++entry)
        town.products.push_back({entry / 3, entry % 3});
    for (int block = 0; block < 6; ++block)
        town.products.push_back({4, block});
    town.firstBuilding = 0;
    town.nextBuilding = Offset("29C");
    town.works = {Offset("18C"), Offset("190"), Offset("194"), Offset("198")};
    return town;
}

Edition Make() {
    Edition e;
    e.gameName = "轩辕剑肆外传";
    e.windowClass = "SWDMD";
    e.titleFragment = "SWDMD";
    e.absentStatus = "轩辕剑肆外传没有运行，先运行轩辕剑肆外传";
    e.supportedStatus = "肆外外传已经运行";
    e.wrongLayoutStatus = "轩辕剑肆外传游戏版本可能不对，谨慎修改";
    e.wrongLayoutNotice = "轩辕剑肆外传已经运行，但是游戏版本可能不对，谨慎修改";
    e.heroBig5 = "\xA8\xAE\xAA\xE5"; // 車芸
    // The side story's hero is 车芸: a name box or a notice that asked for
    // 水镜's name would lead a player who renamed 车芸 to a name never found.
    e.heroNameText = "车芸";
    e.renameNotice = "在后面输入修改后的车芸名字，简体";
    e.reference = Reference();
    e.freeArea = At("51E400");
    e.freeAreaSize = Offset("200000");
    // Right after the list nodes' area.
    e.creatureArea = e.freeArea + e.freeAreaSize;
    e.creatureAreaSize = Offset("58000");
    e.encounterPatchSite = At("47DF42");
    e.encounterNumberWord = At("A7B3D4");
    e.battle = {BattleTest::NotZero, 0};
    e.unitStride = Offset("1C7C");
    e.fullGauge = 1000;
    e.escorts = {Offset("1C7C"), true, Offset("560")};
    e.encounterNumberAtLeastOne = true;
    e.characters = {"车芸", "嬴诗", "桓远之"};
    e.recordStride = Offset("5FC");
    e.fields = Fields();
    e.equipmentCodes = 0x6A;
    e.moneyLabels = {"金钱", "木材", "金属", "煤炭", "芸点"};
    e.town = MakeTown();
    e.settings = SettingsHalf::Swd4w;
    e.learnedGame = "SWD4W";
    e.learnedFile = "learned-swd4w.txt";
    e.recordsFile = "轩辕剑肆外传记录.txt";
    e.itemModes = {"物品＝所有物品", "物品＝(空闲中)", "物品＝物品添加", "法术＝车芸",
                   "法术＝嬴诗",     "法术＝桓远之",   "法宝＝经验"};
    e.listNodes = {Offset("290"), Offset("28C"), Offset("12E"), std::string("\xFF\xFF", 2)}; // a 16-bit -1
    e.treasures = {Offset("70"), {Offset("14"), Offset("18")}, Width::Int32, 16};
    e.secondItemList = false;
    e.dumpedList = kMagicLists; // the first character's magic
    e.itemTable = data::swd4w::items();
    e.magicTable = data::swd4w::magic();
    e.livingTable = data::swd4w::living();
    e.help = data::swd4w::help();
    e.walkthrough = data::swd4w::walkthrough();
    return e;
}

} // namespace

const Edition& Swd4wEdition() {
    static const Edition edition = Make();
    return edition;
}

} // namespace kelvane::swd4
