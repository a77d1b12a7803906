// The SWD3W trainer's item grid, item adding and skills: the same engine as
// SWD3 with the side story's node layout, slot areas and limits.

#include "Swd3wFixture.h"

#include "trainers/GameList.h"
#include "trainers/swd3/Swd3Inventory.h"
#include "trainers/swd3/Swd3Skills.h"

#include <numeric>

namespace kelvane::testing {
namespace {

using namespace swd3;

// Rows in the pick lists, not game codes: kPickChen and kPickNecklace index the item pick list,
// which holds only these two records (see the test that asserts 2 rows). The other three index the
// skill pick list, where row 0 is code 6001 and row 171 is code 6172.
constexpr int kPickChen = 0;         // 1 陈靖仇, values known
constexpr int kPickNecklace = 1;     // 3398 五彩石项链, values known
constexpr int kPickGoldElephant = 0; // 6001 【金象之术】, values known
constexpr int kPickUnknownSkill = 1; // 6002, values not known
constexpr int kPickVoidStone = 171;  // 6172 无空幽石, values known

class Swd3wInventoryTest : public Swd3wFixture {
  protected:
    // Tab 1 holds the item grid and its pick list. Tab 2, selected directly in the skill tests,
    // holds the skills.
    void OpenItemsTab() { sim::UserSelectTab(form(), 1); }
    // The mode buttons sit one after another from kFirstModeButton. A mode whose value is 1 clicks
    // kFirstModeButton itself, value 2 the next button, and so on.
    void ClickMode(GridMode mode) { sim::UserClick(form(), kFirstModeButton + static_cast<int>(mode) - 1); }
    // Returns columns 0 to 4 of a grid row as shown text. From the tests below, these are the row
    // number, the code, the name, then the node values that GameNode places in columns 3 and 4.
    std::vector<std::string> Row(int row) {
        std::vector<std::string> cells;
        for (int column = 0; column < 5; ++column)
            cells.push_back(form().Cell(kGrid, row, column));
        return cells;
    }
    // A GBK name as a node holds it: BIG5 and the zero.
    static Bytes Big5Name(const std::string& name) {
        // Converts to BIG5 and appends the terminating zero, so a peek compares the terminator
        // too. "五彩石项链" is 5 characters, giving 10 BIG5 bytes plus the zero: the 11 bytes peeked at
        // +0x0C below. 【金象之术】 gives 12 + 1 = 13.
        const std::string big5 = ConvertChineseText(name, ChineseConversion::GbkToBig5);
        Bytes bytes(big5.begin(), big5.end());
        bytes.push_back(0);
        return bytes;
    }
    static Bytes Words(std::initializer_list<std::int32_t> values) {
        // Concatenates each value's Int32Bytes in order. The 17 record values therefore make the
        // 68 bytes peeked at +0x2C.
        Bytes bytes;
        for (std::int32_t value : values) {
            const Bytes b = Int32Bytes(value);
            bytes.insert(bytes.end(), b.begin(), b.end());
        }
        return bytes;
    }
};

TEST_F(Swd3wInventoryTest, TheGridNamesEveryModesCodesFromTheRecordTable) {
    StartGame();
    // Three owned nodes are linked kHeap → kHeap+0x100 → kHeap+0x300 → 0, so the grid lists them
    // in that link order. The fourth and fifth arguments appear in grid columns 3 and 4.
    GameNode(kHeap, kHeap + 0x100, 1, 3, 4, "不是这个名字");
    GameNode(kHeap + 0x100, kHeap + 0x300, 777, 99, 0, "國");
    // Code 778 is absent from the table and its node has an empty name, so the grid falls back to
    // the generic caption.
    GameNode(kHeap + 0x300, 0, 778, 1, 0, ""); // no name to learn
    Poke32(kOwnedItemList, kHeap);
    // A separate weapon list. Here the seventh argument (6) shows in column 3 and the fourth (40)
    // in column 4.
    GameNode(kHeap + 0x200, 0, 3398, 40, 0, "", 6);
    Poke32(kWeaponList, kHeap + 0x200);
    OpenAttached();
    OpenItemsTab();
    EXPECT_EQ(form().ColumnCaption(kGrid, 1), " 叁外物品代码");
    EXPECT_EQ(form().ColumnCaption(kGrid, 2), "     叁外物品名称");
    ASSERT_EQ(form().RowCount(kGrid), 3);
    // Code 1 is in the record table, so the table's name wins over the node's own text.
    EXPECT_EQ(Row(0), (std::vector<std::string>{"1", "1", "陈靖仇", "3", "4"})) << "not the node's text";
    EXPECT_EQ(Row(1), (std::vector<std::string>{"2", "777", "國·", "99", "0"}))
        << "a code the table lacks: the name learned from the game's node, marked";
    EXPECT_EQ(Row(2), (std::vector<std::string>{"3", "778", "其它叁外物品", "1", "0"}));

    // Each mode switch reloads the grid and renames the columns for the list it shows.
    ClickMode(GridMode::MagicItems);
    EXPECT_EQ(form().ColumnCaption(kGrid, 2), "     叁外法宝名称");
    ClickMode(GridMode::Weapons);
    EXPECT_EQ(form().ColumnCaption(kGrid, 2), "     武器名称");
    EXPECT_EQ(Row(0), (std::vector<std::string>{"1", "3398", "五彩石项链", "6", "40"}));
}

TEST_F(Swd3wInventoryTest, AnEditedCellChangesOnlyTheGridWhileTheQuantityButtonsWrite) {
    StartGame();
    GameNode(kHeap, 0, 1, 3, 4);
    Poke32(kOwnedItemList, kHeap);
    OpenAttached();
    OpenItemsTab();
    // Editing a cell only changes what the grid shows. The 16-bit quantity at node +8 keeps the 3
    // given to GameNode.
    sim::UserEditCellAndPressEnter(form(), kGrid, 0, 3, "50");
    EXPECT_EQ(form().Cell(kGrid, 0, 3), "50");
    EXPECT_EQ(Peek16(kHeap + 8), 3) << "no write-back";
    // Writing goes through the quantity box plus the set-selected button, which act on the
    // selected grid rows.
    sim::UserType(form(), kQuantityBox, "42");
    sim::UserSelectRows(form(), kGrid, {0});
    sim::UserClick(form(), kSetSelected);
    EXPECT_EQ(Peek16(kHeap + 8), 42);
}

TEST_F(Swd3wInventoryTest, TheAddModeRefillsThePickListFirst) {
    StartGame();
    GameNode(kHeap, 0, 3398, 1, 0);
    Poke32(kOwnedItemList, kHeap);
    OpenAttached();
    OpenItemsTab();
    // Entering the add mode rebuilds the pick list's marks from the owned list as the game holds
    // it at that moment. A code already owned gets the "√   " prefix.
    ClickMode(GridMode::AddItems);
    EXPECT_EQ(form().Cell(kItemPickList, kPickNecklace, 0), "√   五彩石项链");
    // The game's list is emptied. The second entry into the add mode must drop the mark rather
    // than keep it.
    Poke32(kOwnedItemList, 0);
    ClickMode(GridMode::AddItems);
    EXPECT_EQ(form().Cell(kItemPickList, kPickNecklace, 0), "五彩石项链") << "the old mark is gone";
}

// Reloading the grid refills this game's pick list, which clears the
// selection: the pick is taken first, so the add still happens.
TEST_F(Swd3wInventoryTest, AnItemPickedAfterTheGameChangedItsListIsStillAdded) {
    StartGame();
    Poke32(kOwnedItemList, 0);
    OpenAttached();
    OpenItemsTab();
    ClickMode(GridMode::AddItems);
    // The game gains a node after the add mode was opened, so the pick list shown is stale when
    // the user picks.
    GameNode(kHeap, 0, 3398, 1, 0);
    Poke32(kOwnedItemList, kHeap);
    sim::UserSelectRows(form(), kItemPickList, {kPickChen});
    // The node layout these tests rely on: +0 next pointer, +4 code, +8 16-bit quantity, +0x0C
    // name bytes, +0x2C record values, +0xB0 pointer to the node's own name. The new node is
    // linked after the existing tail, kHeap.
    const auto added = static_cast<Address>(Peek32(kHeap));
    ASSERT_NE(added, 0u);
    EXPECT_EQ(Peek32(added + 4), 1);
    // After the add, the grid holds the game's 3398 node plus the added one, and the pick list
    // shows the new mark.
    EXPECT_EQ(form().RowCount(kGrid), 2);
    EXPECT_EQ(Row(1)[1], "1");
    EXPECT_EQ(form().Cell(kItemPickList, kPickChen, 0), "√   陈靖仇");
}

TEST_F(Swd3wInventoryTest, AnItemIntoAnEmptyListLandsAtTheSlotBaseWithItsOwnTextPointerAndNoHeaders) {
    StartGame();
    Poke32(kOwnedItemList, 0);
    OpenAttached();
    OpenItemsTab();
    ClickMode(GridMode::AddItems);
    sim::UserType(form(), kQuantityBox, "7");
    sim::UserSelectRows(form(), kItemPickList, {kPickNecklace});
    // With an empty list, the first node goes exactly at kItemSlotBase and becomes the list head.
    const Address s = kItemSlotBase;
    EXPECT_EQ(Peek32(kOwnedItemList), static_cast<std::int32_t>(s));
    EXPECT_EQ(Peek32(s), 0);
    EXPECT_EQ(Peek32(s + 4), 3398);
    EXPECT_EQ(Peek16(s + 8), 7);
    EXPECT_EQ(sim::Peek(game, s + 0x0C, 11), Big5Name("五彩石项链"));
    // The necklace's 17 record values, written as 32-bit words in table order.
    EXPECT_EQ(sim::Peek(game, s + 0x2C, 68),
              Words({1536, 655367, 0, 4, 0, 0, 1610612736, 0, 0, 0, 0, 0, 0, 1379654, 45, 0, 0}));
    EXPECT_EQ(Peek32(s + 0xB0), static_cast<std::int32_t>(s + 0x0C));
    EXPECT_EQ(Peek32(s + 0xAC), 0);
    // The 0x50 bytes before the slot stay zero.
    EXPECT_EQ(sim::Peek(game, s - 0x50, 0x50), Bytes(0x50, 0)) << "no block headers";
    EXPECT_EQ(Row(0), (std::vector<std::string>{"1", "3398", "五彩石项链", "7", "0"}));
    EXPECT_EQ(form().Cell(kItemPickList, kPickNecklace, 0), "√   五彩石项链");

    // The second add is placed at the highest node address in the list plus 0xC0 and linked after
    // that node.
    sim::UserSelectRows(form(), kItemPickList, {kPickChen});
    EXPECT_EQ(Peek32(s), static_cast<std::int32_t>(s + 0xC0)) << "the largest node address plus 0xC0";
    EXPECT_EQ(Peek32(s + 0xC0 + 4), 1);
    EXPECT_EQ(Peek32(s + 0xC0 + 0xB0), static_cast<std::int32_t>(s + 0xC0 + 0x0C));
}

TEST_F(Swd3wInventoryTest, TheNextItemSlotIsFoundAfreshForEveryNode) {
    StartGame();
    GameNode(kHeap, 0, 5);
    Poke32(kOwnedItemList, kHeap);
    OpenAttached();
    OpenItemsTab();
    ClickMode(GridMode::AddItems);
    sim::UserSelectRows(form(), kItemPickList, {kPickChen});
    // The game's only node lies outside the slot area, so the floor kItemSlotBase - 0x20 is used.
    // The slot is kItemSlotBase + 0xA0, not the slot base an empty list gets.
    const Address first = kItemSlotBase - 0x20 + 0xC0; // over the game's nodes only: the floor's next slot
    EXPECT_EQ(Peek32(kHeap), static_cast<std::int32_t>(first));
    // The game drops the item again: the slot is free once more.
    Poke32(kHeap, 0);
    ClickMode(GridMode::AddItems);
    sim::UserSelectRows(form(), kItemPickList, {kPickChen});
    EXPECT_EQ(Peek32(kHeap), static_cast<std::int32_t>(first));
}

TEST_F(Swd3wInventoryTest, ASlotBeyondTheAreaIsRefusedWithItsMessage) {
    StartGame();
    // Slots are 0xC0 apart and the area ends at kItemSlotBase + 0x3000. A node here has exactly
    // one successor left: the slot at the end offset itself.
    const Address last = kItemSlotBase + 0x3000 - 0xC0;
    GameNode(last, 0, 5);
    Poke32(kOwnedItemList, last);
    OpenAttached();
    OpenItemsTab();
    ClickMode(GridMode::AddItems);
    sim::UserSelectRows(form(), kItemPickList, {kPickChen});
    // base + 0x3000 is still accepted. The next candidate, base + 0x30C0, is not.
    EXPECT_EQ(Peek32(last), static_cast<std::int32_t>(kItemSlotBase + 0x3000)) << "the last slot is used";
    EXPECT_EQ(NoticeCount(), 0u);
    sim::UserSelectRows(form(), kItemPickList, {kPickNecklace});
    ASSERT_EQ(NoticeCount(), 1u);
    EXPECT_EQ(sim::Notices()[0].text, "每次最多只能添加109种叁外物品");
    EXPECT_EQ(sim::Notices()[0].title, "注意");
    // A refused add also leaves the last node's next pointer zero.
    EXPECT_EQ(Peek32(kItemSlotBase + 0x3000), 0) << "nothing linked after it";
}

TEST_F(Swd3wInventoryTest, ANodeThatCannotBeWrittenWholeIsNotLinked) {
    StartGame("v2.03", false);
    // The probes and the node's first bytes are there, its text pointer at
    // +0xB0 is not.
    sim::MapRegion(game, 0x30040000, kItemSlotBase + 0x80 - 0x30040000, sim::Protection::ReadWrite);
    Poke32(kOwnedItemList, 0);
    OpenAttached();
    OpenItemsTab();
    ClickMode(GridMode::AddItems);
    // Two rows are picked. A single notice shows that the second pick is never tried after the
    // first write fails.
    sim::UserSelectRows(form(), kItemPickList, {kPickNecklace, kPickChen});
    EXPECT_EQ(Peek32(kOwnedItemList), 0) << "not linked";
    ASSERT_EQ(NoticeCount(), 1u) << "the add stops at the first failure";
    EXPECT_EQ(sim::Notices()[0].text, "没能写入游戏内存，没有添加");
    // The failed add leaves the grid empty and the necklace unmarked.
    EXPECT_EQ(form().RowCount(kGrid), 0);
    EXPECT_EQ(form().Cell(kItemPickList, kPickNecklace, 0), "五彩石项链");
}

TEST_F(Swd3wInventoryTest, AnItemWhoseRecordIsNotKnownIsRefusedByName) {
    OpenAttached();
    ASSERT_EQ(form().RowCount(kItemPickList), 2);
    // Every other item record is not carried: a skill of unknown numbers
    // shows the refusal instead.
    sim::UserSelectTab(form(), 2);
    // Code 6002 has no record values. The refusal names it by its shown name, and the first slot
    // of the first character's skill area (base + 0x50) gets no code.
    sim::UserSelectRows(form(), kSkillPickList, {kPickUnknownSkill});
    ASSERT_EQ(NoticeCount(), 1u);
    EXPECT_EQ(sim::Notices()[0].text, "未知技能6002的记录数值未知，不能添加");
    EXPECT_EQ(Peek32(kSkillSlotBase + 0x50 + 4), 0);
}

// ---- skills ----

TEST_F(Swd3wInventoryTest, ReadingStopsAtACodeOutsideTheSkillsAndMarksExactlyThoseRead) {
    StartGame();
    const Address object = SkillObject(0);
    // Chain links the character's skill nodes in the order given, starting from the object's head
    // pointer.
    Chain(object, {{kHeap, 6172}, {kHeap + 0x100, 6001}, {kHeap + 0x200, 7000}, {kHeap + 0x300, 6002}});
    OpenAttached();
    const std::size_t sounds = SoundCount();
    sim::UserSelectTab(form(), 2);
    // Reading stops at 7000, which is outside the skills. Only 6172 and 6001 are listed, and 6002
    // behind it stays unread and unmarked.
    ASSERT_EQ(form().RowCount(kCharacterSkills), 2);
    EXPECT_EQ(form().Cell(kCharacterSkills, 0, 0), "无空幽石");
    EXPECT_EQ(form().Cell(kCharacterSkills, 1, 0), "【金象之术】");
    EXPECT_EQ(form().Cell(kSkillPickList, kPickVoidStone, 0), "√   无空幽石");
    EXPECT_EQ(form().Cell(kSkillPickList, kPickGoldElephant, 0), "√   【金象之术】");
    EXPECT_EQ(form().Cell(kSkillPickList, 1, 0), "未知技能6002") << "after the foreign code";
    EXPECT_EQ(SoundCount(), sounds) << "reading plays no sound";

    // A list whose first code is outside the skills yields no rows. Marks from the previous read
    // are cleared.
    Chain(object, {{kHeap, 5999}, {kHeap + 0x100, 6001}});
    sim::UserClick(form(), kReadSkills);
    EXPECT_EQ(form().RowCount(kCharacterSkills), 0) << "a first code of 5999 lists no skills";
    EXPECT_EQ(form().Cell(kSkillPickList, kPickVoidStone, 0), "无空幽石");
}

TEST_F(Swd3wInventoryTest, ChoosingACharacterReadsItsSkillsAndPlaysTheSound) {
    StartGame();
    Chain(SkillObject(0), {{kHeap, 6001}});
    Chain(SkillObject(1), {{kHeap + 0x100, 6172}});
    OpenAttached();
    sim::UserSelectTab(form(), 2);
    const std::size_t sounds = SoundCount();
    // Choosing another character rereads its list and plays one sound, unlike the plain read
    // above.
    sim::UserSelect(form(), kSkillCharacter, 1);
    ASSERT_EQ(form().RowCount(kCharacterSkills), 1);
    EXPECT_EQ(form().Cell(kCharacterSkills, 0, 0), "无空幽石");
    EXPECT_EQ(SoundCount(), sounds + 1);
}

TEST_F(Swd3wInventoryTest, ASkillForTheSecondCharacterLandsInItsOwnArea) {
    StartGame();
    Chain(SkillObject(0), {{kHeap, 6001}});
    const Address object = SkillObject(1);
    Chain(object, {{kHeap + 0x100, 6172}});
    OpenAttached();
    sim::UserSelectTab(form(), 2);
    sim::UserSelect(form(), kSkillCharacter, 1);
    sim::UserSelectRows(form(), kSkillPickList, {kPickGoldElephant});
    const Address area = kSkillSlotBase + kSkillArea;
    // The second character's only node lies outside its area, so the slot is area - 0x70 + 0xC0 =
    // area + 0x50. That is the same first-slot offset the limits test finds.
    const Address s = area - 0x70 + 0xC0;
    EXPECT_EQ(Peek32(kHeap + 0x100), static_cast<std::int32_t>(s));
    EXPECT_EQ(Peek32(s), 0);
    EXPECT_EQ(Peek32(s + 4), 6001);
    EXPECT_EQ(sim::Peek(game, s + 0x0C, 13), Big5Name("【金象之术】"));
    EXPECT_EQ(sim::Peek(game, s + 0x2C, 68),
              Words({128, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1114112, 0, 0, 0}));
    EXPECT_EQ(Peek32(s + 0xB0), static_cast<std::int32_t>(s + 0x0C));
    EXPECT_EQ(form().Cell(kCharacterSkills, 1, 0), "【金象之术】");

    // 6172 is already in the character's list. Picking it selects that row instead of adding, so
    // nothing is linked after the new node.
    sim::UserSelectRows(form(), kSkillPickList, {kPickVoidStone});
    EXPECT_EQ(form().SelectedRows(kCharacterSkills), std::vector<int>{0}) << "already listed";
    EXPECT_EQ(Peek32(s), 0);
}

TEST_F(Swd3wInventoryTest, WhileTheSkillScreenIsOpenNoSkillIsAdded) {
    StartGame();
    // A nonzero kSkillLists is taken as the skill screen being open in the game, and any skill add
    // is refused with a notice.
    Poke32(kSkillLists, 0x100);
    OpenAttached();
    sim::UserSelectTab(form(), 2);
    sim::UserSelectRows(form(), kSkillPickList, {kPickGoldElephant});
    ASSERT_EQ(NoticeCount(), 1u);
    EXPECT_EQ(sim::Notices()[0].text, "查看叁外技能时不能添加叁外技能，退出叁外技能查看再添加");
}

TEST_F(Swd3wInventoryTest, DeletingThreeSelectedSkillsRemovesAllThree) {
    StartGame();
    const Address object = SkillObject(0);
    Chain(object, {{kHeap, 6001}, {kHeap + 0x100, 6002}, {kHeap + 0x200, 6003}, {kHeap + 0x300, 6004}});
    OpenAttached();
    sim::UserSelectTab(form(), 2);
    // Selecting rows in the character's list deletes them at once. Removing 6001, 6002 and 6004
    // leaves 6003 as the head with a zero next pointer.
    sim::UserSelectRows(form(), kCharacterSkills, {0, 1, 3});
    EXPECT_EQ(Peek32(object), static_cast<std::int32_t>(kHeap + 0x200));
    EXPECT_EQ(Peek32(kHeap + 0x200), 0);
    ASSERT_EQ(form().RowCount(kCharacterSkills), 1);
    EXPECT_EQ(form().Cell(kCharacterSkills, 0, 0), "未知技能6003");
}

// ---- limits, with tables of records whose numbers are all known ----

class Swd3wLimitsTest : public Swd3wFixture {
  protected:
    // The fixture builds a Session and form directly, without Swd3Trainer. This lets Inventory and
    // Skills run over synthetic record tables with fixed slot bases.
    void SetUp() override {
        Swd3wFixture::SetUp();
        StartGame();
        session.game.Attach(window);
        session.game.Verify(true);
        session.addresses = Swd3wEdition().addresses;
        session.skillSlotBase = kSkillSlotBase;
        session.itemSlotBase = kItemSlotBase;
        tab = ui::CreateForm(Swd3WindowSpec(Swd3wEdition()), nullptr);
    }
    // `count` records from `firstCode` on, each with the numbers 1 to 17.
    static std::vector<Swd3Record> Records(int firstCode, int count) {
        // Each line is "code|记录|1|…|17|", parsed by ParseRecordTable. Records(1, 109), for
        // example, gives codes 1 to 109.
        std::string table;
        for (int code = firstCode; code < firstCode + count; ++code)
            table += std::to_string(code) + "|记录|1|2|3|4|5|6|7|8|9|10|11|12|13|14|15|16|17|\n";
        return ParseRecordTable<kSwd3RecordValues>(table);
    }
    // Row indices 0 to count-1, for selecting that many pick-list rows at once.
    static std::vector<int> FirstRows(int count) {
        std::vector<int> rows(static_cast<std::size_t>(count));
        std::iota(rows.begin(), rows.end(), 0);
        return rows;
    }
    std::vector<std::string> NoticeTexts() const {
        std::vector<std::string> texts;
        for (const sim::Notice& notice : sim::Notices())
            texts.push_back(notice.text);
        return texts;
    }

    Session session{Swd3wEdition()};
    std::unique_ptr<ui::Form> tab;
};

TEST_F(Swd3wLimitsTest, MoreThan108ItemRowsAreRefusedWhole) {
    // 109 records, all selected in one go.
    const std::vector<Swd3Record> records = Records(1, 109);
    Poke32(kOwnedItemList, 0);
    Inventory inventory(*tab, session, records);
    inventory.Load(GridMode::AddItems);
    sim::UserSelectRows(*tab, kItemPickList, FirstRows(109));
    // A selection of 109 rows is refused as a whole before any slot is used. Its message differs
    // from the per-slot refusal.
    EXPECT_EQ(NoticeTexts(), std::vector<std::string>{"每次最多添加109种叁外物品"});
    EXPECT_EQ(Peek32(kOwnedItemList), 0) << "nothing added";
}

// 108 rows pass the selection limit; the slot area holds 65 nodes (the slot
// base and 64 more 0xC0 apart), and every row beyond refuses with its own
// message.
TEST_F(Swd3wLimitsTest, ExactlyOneHundredAndEightItemRowsAreAddedUntilTheAreaIsFull) {
    const std::vector<Swd3Record> records = Records(1, 108);
    Poke32(kOwnedItemList, 0);
    Inventory inventory(*tab, session, records);
    inventory.Load(GridMode::AddItems);
    sim::UserSelectRows(*tab, kItemPickList, FirstRows(108));
    EXPECT_EQ(tab->RowCount(kGrid), 65);
    EXPECT_EQ(NoticeTexts(), std::vector<std::string>(108 - 65, "每次最多只能添加109种叁外物品"));
    // 0x3000 / 0xC0 = 64 steps after the base, so the slot at base + 0x3000 is the 65th and holds
    // code 65.
    EXPECT_EQ(Peek32(kItemSlotBase + 0x3000 + 4), 65) << "the last slot holds the 65th record";
    // CountNodes walks the chain from the head, capped at kMaxListNodes.
    EXPECT_EQ(CountNodes(session.game, kOwnedItemList, kMaxListNodes), 65);
}

TEST_F(Swd3wLimitsTest, FortySevenSkillRowsPassAndFortyEightAreRefused) {
    const std::vector<Swd3Record> records = Records(6001, 48);
    const Address object = SkillObject(2);
    Poke32(object, 0);
    Skills skills(*tab, session, records);
    // Skills reads the chosen character from kSkillCharacter. Selecting row 2 before Read points
    // it at SkillObject(2), whose head was zeroed above.
    tab->SetItems(kSkillCharacter, {"陈靖仇", "于小雪", "拓跋玉儿", "张烈"});
    tab->SetSelection(kSkillCharacter, 2);
    skills.Read();
    sim::UserSelectRows(*tab, kSkillPickList, FirstRows(48));
    // Selecting all 48 rows is refused whole and links nothing.
    EXPECT_EQ(NoticeTexts(), std::vector<std::string>{"每次只能添加48种叁外技能"});
    EXPECT_EQ(Peek32(object), 0);

    sim::UserSelectRows(*tab, kSkillPickList, FirstRows(47));
    // The character's area holds 28 slots; the rest refuse one by one.
    const Address area = kSkillSlotBase + 2 * kSkillArea;
    EXPECT_EQ(tab->RowCount(kCharacterSkills), 28);
    const std::vector<std::string> texts = NoticeTexts();
    // One notice comes from the 48-row refusal. Then 47 - 28 = 19 per-slot refusals follow, one
    // for each row past the area.
    ASSERT_EQ(texts.size(), 1u + 47 - 28);
    EXPECT_EQ(texts.back(), "每次最多添加48种叁外技能,已经添加完，存档后按添加叁外技能＝X键读档再添加");
    EXPECT_EQ(Peek32(object), static_cast<std::int32_t>(area + 0x50));
    // The 28th slot is at 0x50 + 27 × 0xC0 = 0x1490 past the area and holds code 6001 + 27 = 6028.
    EXPECT_EQ(Peek32(area + 0x50 + 27 * 0xC0 + 4), 6001 + 27) << "the last slot of the area";
    EXPECT_EQ(Peek32(area + kSkillArea + 0x50 + 4), 0) << "the next character's area is untouched";
}

} // namespace
} // namespace kelvane::testing
