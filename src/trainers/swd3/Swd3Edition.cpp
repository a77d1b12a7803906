// What the SWD3 trainer knows of the traditional-Chinese DVD release of
// 轩辕剑叁：云和山的彼端.

#include "data/Builtin.h"
#include "trainers/swd3/Edition.h"
#include "trainers/swd3/EditionText.h"
#include "trainers/swd3/ListNodes.h"

#include <iterator>

namespace kelvane::swd3 {

namespace {

GameAddresses Addresses() {
    GameAddresses a;
    a.releaseText = At("4A7370");
    a.recordA = At("4AB790");
    a.recordB = At("4ACF50");
    a.money = At("4ACBD0");
    a.equipment = At("4C8AD0");
    a.weaponList = At("4ACBA8");
    a.magicItemList = At("4B8A00");
    a.ownedItemList = At("4A9940");
    a.categoryList = At("4FD150");
    a.skillLists = At("4A9490");
    a.battleState = At("4FB50C");
    a.walkingSpeed = At("4C8BD8");
    a.saveMenu = At("4CAEB0");
    a.skillSlotProbe = At("1003BFF0");
    a.itemSlotProbe = At("10041320");
    return a;
}

// After the character column, the middle column: the nine elements and the
// 绝技 boxes; 金钱 heads the right.
std::vector<AttributeField> Fields() {
    std::vector<AttributeField> fields = CharacterColumnFields();
    const AttributeField more[] = {
        {"火", Record::A, 0x2D, Width::Byte, true, 1, 0, 0},
        {"冰", Record::A, 0x2E, Width::Byte, true, 1, 1, 0},
        {"风", Record::A, 0x2F, Width::Byte, true, 1, 2, 0},
        {"土", Record::A, 0x30, Width::Byte, true, 1, 3, 0},
        {"毒", Record::A, 0x31, Width::Byte, true, 1, 4, 0},
        {"光", Record::A, 0x32, Width::Byte, true, 1, 5, 0},
        {"暗", Record::A, 0x33, Width::Byte, true, 1, 6, 0},
        {"电", Record::A, 0x34, Width::Byte, true, 1, 7, 0},
        {"物", Record::A, 0x35, Width::Byte, true, 1, 8, 0},
        {"绝技", Record::B, 0x00, Width::Int32, true, 1, 9, 0},
        {"", Record::B, 0x04, Width::Int32, true, 1, 10, 0},
        {"", Record::B, 0x08, Width::Int16, false, 1, 11, 0},
        {"金钱", Record::Money, 0x00, Width::Int32, true, 2, 0, 0},
    };
    fields.insert(fields.end(), std::begin(more), std::end(more));
    return fields;
}

std::array<CheatSpec, kCheats> Cheats() {
    // "不遇敌＝F10" and "练级＝F11" patch the same six bytes.
    const auto encounter = [](std::uint32_t onValue) {
        const Address site = At("403F60");
        return CodePatch{{site, Int32Bytes(Bits(0x9A200D8B)), Int32Bytes(Bits(onValue))},
                         {site + 4, Int16Bytes(0x004C), Int16Bytes(0x9000)}};
    };
    // The second word of "绝技不减＝F5" has no restore bytes in the built-in
    // data: the game's own are kept when switching on.
    const Address specialSkill = At("482E3B");
    return {{
        {"生命不减＝F2", {}, {BytePatch("47F1D1", 0x29, 0x01)}},
        {"灵力不减＝F3", {}, {BytePatch("470841", 0x29, 0x01)}},
        {"体力不减＝F4", {}, {BytePatch("4708A0", 0x29, 0x01)}},
        {"绝技不减＝F5",
         {},
         {{specialSkill, Int32Bytes(Bits(0xE0DF0389)), Int32Bytes(Bits(0x003803C7))},
          {specialSkill + 4, {}, Int32Bytes(Bits(0x74900000))}}},
        {"直接行动＝F6", {}, {BytePatch("44FFC5", 0x14, 0x01)}},
        {"打不还手＝F7", {}, {BytePatch("47560A", 0x12, 0x14)}},
        {"一击必杀＝F9", {}, {WordPatch("47F2CE", 0xC72B, 0xC029)}},
        {"不遇敌＝F10", {}, encounter(0x000000B9)},
        {"练级＝F11", {}, encounter(0x001000B9)},
        {"金钱不减＝F12", {}, {WordPatch("44E8B4", 0xD02B, 0xC201)}},
        {"行走速度＝Z", {}, {}},
        {"呼叫存档＝V", {}, {}},
    }};
}

Edition Make() {
    Edition e;
    e.gameName = "轩辕剑叁";
    e.titleFragment = "\xB0\x61\xC1\xD5\xBC\x43\xB0\xD1 DVD"; // 軒轅劍參 DVD
    e.releaseText = "v1.02DVD";
    e.supportedStatus = "繁中v1.03DVD";
    // No text of its own for an absent game: the release text stands for both.
    e.absentStatus = "轩辕剑叁版本不对";
    e.wrongReleaseNotice = "轩辕剑叁已经运行，但是版本可能不对，不能修改";

    e.addresses = Addresses();
    e.battleWidth = Width::Int32;
    e.battleValue = 224350;
    e.skillSlotBase = 0x1003C000;
    e.itemSlotBase = 0x10041330;

    // The built-in name list holds six placeholders after the four party
    // members; only the party is offered.
    e.characters = {"赛特", "妮可", "卡玛", "李靖"};
    e.recordAStride = 0x38;
    e.fields = Fields();
    e.amountDefault = "10";
    e.equipmentCodes = {1, 1130};
    e.skillCodes = {1501, 1720};

    e.itemHeapBlocks = true;
    e.textPointer = 0xAC;
    e.itemSlots = {0x100, 0x100, 0xD000, true, ""}; // 209 slots
    // Skill slots end where the item slots begin.
    e.skillSlots = {0xC0, 0xC0, 0x10041330 - 0x1003C000 - 0xC0, true, ""};
    e.skillScreenOpen = "查看技能时不能添加技能，退出技能查看再添加";

    e.codeCaption = " 叁正物品代码";
    e.nameCaptions = {"     物品名称", "     物品名称", "     物品名称", "     法宝名称", "     武器名称"};
    e.namesFromNodes = true;
    e.otherItem = "其它物品";
    e.maxGridRows = 1131;
    e.writesCells = true;

    e.maxSkillsRead = 183;
    e.readingPlaysSound = true;
    e.choosingClearsMarks = true;

    e.cheats = Cheats();
    e.speedDefault = "4";

    e.learnedGame = "SWD3";
    e.learnedFile = "learned-swd3.txt";
    e.recordsFile = "轩辕剑叁记录.txt";
    e.itemNames = data::swd3::items();
    e.itemRecords = data::swd3::item_records();
    e.skillNames = data::swd3::skills();
    e.skillRecords = data::swd3::skill_records();
    e.help = data::swd3::help();
    e.walkthrough = data::swd3::walkthrough();
    return e;
}

} // namespace

const Edition& Swd3Edition() {
    static const Edition edition = Make();
    return edition;
}

} // namespace kelvane::swd3
