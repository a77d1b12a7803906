// What the SWD3W trainer knows of the traditional-Chinese DVD release v2.03
// of 轩辕剑叁外传：天之痕.

#include "data/Builtin.h"
#include "input/VirtualKeys.h"
#include "trainers/swd3/Edition.h"
#include "trainers/swd3/EditionText.h"
#include "trainers/swd3/ListNodes.h"

#include <iterator>

namespace kelvane::swd3 {

namespace {

// Builds the one description of the traditional-Chinese v2.03 release and hands it out through
// Swd3wEdition(). Make() fills every setting of the Edition and calls Addresses(), Fields() and
// Cheats() for the three larger parts. The first two are tables: game addresses given as the texts
// At takes, and attribute boxes each bound to an offset and width in a record. Cheats() pairs each
// caption with a hotkey and the byte patches it writes. Swd3wEdition keeps the result in a
// function-local static, so Make() runs once and every caller shares the same object.
GameAddresses Addresses() {
    GameAddresses a;
    a.releaseText = At("4BDE50");
    a.recordA = At("4C3ED8");
    a.recordB = At("4C56C0");
    a.money = At("4C5330");
    a.equipment = At("4E3C70");
    a.weaponList = At("4C5308");
    a.magicItemList = At("4D0F18");
    a.ownedItemList = At("4C1FD8");
    a.categoryList = At("50AD10");
    a.skillLists = At("4C1B28");
    a.battleState = At("4E57FA");
    a.walkingSpeed = At("4C3A18");
    a.saveMenu = At("4E5CB4");
    a.skillSlotProbe = At("30042030");
    a.itemSlotProbe = At("30048030");
    a.affection = At("4C55B0");
    a.ghostKind = At("44013F");
    a.ghostRecord = At("4CFBD0");
    return a;
}

// The character column with 好感 below it; the middle column: the five elements,
// their absorptions, the 属性 list and the 绝技 boxes; 金钱 heads the right.
// The absorption boxes stand 金吸 first, then 木吸, while the game keeps 木吸
// before 金吸.
std::vector<AttributeField> Fields() {
    // The shared character-column boxes come first and this edition's boxes are appended after
    // them, so the vector's order is the order the two parts are joined in.
    std::vector<AttributeField> fields = CharacterColumnFields();
    // The three 绝技 boxes sit in rows 11 to 13 over Record::B: 32-bit words at 0x00 and 0x04, then
    // a 16-bit word at 0x08. Row 10 of column 1 stays free between 土吸 in row 9 and 绝技.
    const AttributeField more[] = {
        {"好感", Record::Affection, 0x00, Width::Int16, false, 0, 9, 0},
        {"金", Record::A, 0x2D, Width::Byte, true, 1, 0, 0},
        {"木", Record::A, 0x2E, Width::Byte, true, 1, 1, 0},
        {"水", Record::A, 0x2F, Width::Byte, true, 1, 2, 0},
        {"火", Record::A, 0x30, Width::Byte, true, 1, 3, 0},
        {"土", Record::A, 0x31, Width::Byte, true, 1, 4, 0},
        {"金吸", Record::A, 0x33, Width::Byte, true, 1, 5, 0},
        {"木吸", Record::A, 0x32, Width::Byte, true, 1, 6, 0},
        {"水吸", Record::A, 0x34, Width::Byte, true, 1, 7, 0},
        {"火吸", Record::A, 0x35, Width::Byte, true, 1, 8, 0},
        {"土吸", Record::A, 0x36, Width::Byte, false, 1, 9, 0},
        {"绝技", Record::B, 0x00, Width::Int32, true, 1, 11, 0},
        {"", Record::B, 0x04, Width::Int32, true, 1, 12, 0},
        {"", Record::B, 0x08, Width::Int16, false, 1, 13, 0},
        {"金钱", Record::Money, 0x00, Width::Int32, true, 2, 0, 0},
    };
    // std::begin and std::end of the local array append all of its entries at the end, after the
    // shared boxes.
    fields.insert(fields.end(), std::begin(more), std::end(more));
    return fields;
}

std::array<CheatSpec, kCheats> Cheats() {
    // "叁外不遇敌＝F10" and "练级＝F11" patch the same twelve bytes.
    const auto encounter = [](std::uint32_t secondWord) {
        // The two encounter cheats write the same first and third words. Only the second word
        // differs: 0x0000004E for 不遇敌 and 0x1000004E for 练级, so the two put different values into
        // the same twelve bytes.
        const Address site = At("403C71");
        return CodePatch{{site, Int32Bytes(Bits(0x47E80D89)), Int32Bytes(Bits(0x47E805C7))},
                         {site + 4, Int32Bytes(Bits(0x850F004E)), Int32Bytes(Bits(secondWord))},
                         {site + 8, Int32Bytes(Bits(0x00000104)), Int32Bytes(Bits(0x90900000))}};
    };
    // A modifier of 0 makes the hotkey the bare key.
    const auto key = [](int code) { return Hotkey{code, 0}; };
    // The last two entries write no patch: the walking-speed entry has no hotkey, and 呼叫存档 has
    // only V.
    return {{
        {"叁外生命不减＝F2", key(vk::F(2)), {BytePatch("495473", 0x29, 0x01)}},
        {"叁外灵力不减＝F3", key(vk::F(3)), {BytePatch("481191", 0x29, 0x01)}},
        {"叁外体力不减＝F4", key(vk::F(4)), {BytePatch("4811F0", 0x29, 0x01)}},
        {"叁外绝技不减＝F5", key(vk::F(5)), {BytePatch("499DF7", 0x30, 0x00)}},
        {"叁外直接行动＝F6", key(vk::F(6)), {WordPatch("47E876", 0xF82B, 0xFF01)}},
        {"叁外打不还手＝F7", key(vk::F(7)), {BytePatch("487BE2", 0x2E, 0x32)}},
        {"叁外一击必杀＝F9", key(vk::F(9)), {WordPatch("495569", 0xC72B, 0xC029)}},
        {"叁外不遇敌＝F10", key(vk::F(10)), encounter(0x0000004E)},
        {"练级＝F11", key(vk::F(11)), encounter(0x1000004E)},
        {"叁外金钱不减＝F12", key(vk::F(12)), {WordPatch("455EA4", 0xD02B, 0xC201)}},
        {"叁外行走速度＝Z", {}, {}},
        {"呼叫存档＝V", key(vk::kV), {}},
    }};
}

Edition Make() {
    Edition e;
    e.gameName = "轩辕剑叁外传";
    e.titleFragment = "\xB0\x61\xC1\xD5\xBC\x43\xB0\xD1 \xA5\x7E\xB6\xC7"; // 軒轅劍參 外傳
    e.releaseText = "v2.03";
    e.supportedStatus = "繁中v2.03DVD";
    e.absentStatus = "游戏没有启动";
    e.wrongReleaseNotice = "游戏已经运行但是修改器不支持修改";
    e.wrongReleaseShowsText = true;

    e.addresses = Addresses();
    e.battleWidth = Width::Int16;
    e.battleValue = 0;
    // Each slot base lies 0x10 past its probe in Addresses(): 0x30042030 + 0x10 = 0x30042040 for
    // skills, and 0x30048030 + 0x10 = 0x30048040 for items.
    e.skillSlotBase = 0x30042040;
    e.itemSlotBase = 0x30048040;
    e.skillProbeStride = 0x1500;

    e.characters = {"陈靖仇", "于小雪", "拓跋玉儿", "张烈"};
    e.recordAStride = 0x3C;
    e.fields = Fields();
    // Row 10 is the row of column 1 that Fields() leaves without a box.
    e.elementRow = 10;
    e.amountDefault = "100";
    e.equipmentCodes = {3001, 3398};
    e.skillCodes = {6001, 6172};
    e.talismanGhost = true;

    e.textPointer = 0xB0;
    e.itemSlots = {0x20, 0xC0, 0x3000, false, "每次最多只能添加109种叁外物品"};
    e.skillSlots = {0x70, 0xC0, 0x1500, false,
                    "每次最多添加48种叁外技能,已经添加完，存档后按添加叁外技能＝X键读档再添加"};
    // This is the same 0x1500 as skillProbeStride and as the third value of skillSlots.
    e.skillAreaStride = 0x1500;
    // 108 and 47 are each one below the 109 items and 48 skills that the messages name.
    e.maxItemRows = 108;
    e.tooManyItems = "每次最多添加109种叁外物品";
    e.maxSkillRows = 47;
    e.tooManySkills = "每次只能添加48种叁外技能";
    e.skillScreenOpen = "查看叁外技能时不能添加叁外技能，退出叁外技能查看再添加";

    e.codeCaption = " 叁外物品代码";
    e.nameCaptions = {"     叁外物品名称", "     叁外物品名称", "     叁外物品名称", "     叁外法宝名称",
                      "     武器名称"};
    e.otherItem = "其它叁外物品";
    e.maxGridRows = 898;
    e.addModeRefillsPicks = true;

    e.maxSkillsRead = 173;
    e.readingStopsAtForeignCode = true;
    e.readingClearsMarks = true;
    e.skillPicksFromNames = true;

    e.cheats = Cheats();
    e.hotkeys = true;
    e.emptyItemsKey = {vk::kX, 0};
    e.emptySkillsKey = {vk::kC, 0};
    e.speedDefault = "8";
    e.speedHoldsUp = true;

    e.learnedGame = "SWD3W";
    e.learnedFile = "learned-swd3w.txt";
    e.recordsFile = "轩辕剑叁外传记录.txt";
    e.itemNames = data::swd3w::items();
    e.itemRecords = data::swd3w::item_records();
    e.skillNames = data::swd3w::skills();
    e.skillRecords = data::swd3w::skill_records();
    e.help = data::swd3w::help();
    e.walkthrough = data::swd3w::walkthrough();
    return e;
}

} // namespace

const Edition& Swd3wEdition() {
    // Make() runs on the first call only. C++ initializes a function-local static once, even when
    // threads reach it together.
    static const Edition edition = Make();
    return edition;
}

} // namespace kelvane::swd3
