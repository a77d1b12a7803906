// The SWD3 trainer's item grid, item adding, skills and searches.

#include "Swd3Fixture.h"
#include "Swd3ItemSlotWords.h"

#include "memory/HexText.h"
#include "trainers/RowIdentity.h"
#include "trainers/swd3/Swd3Inventory.h"
#include "trainers/swd3/Swd3Skills.h"

namespace kelvane::testing {
namespace {

using namespace swd3;

// Row 0 of the item pick list stands for code 1 (赛特), whose 17 record values are known. Adding it
// builds a full node.
constexpr int kPickSette = 0;                        // 1 赛特, values known
// Row 1 stands for code 101 (黏怪), whose record values are not known. An add of it is refused with
// a notice that names it.
constexpr int kPickSlime = 1;                        // 101 黏怪, values not known
constexpr Address kSkillObject = kGameHeap + 0x8000; // character 0's skill list object

class Swd3InventoryTest : public Swd3Fixture {
  protected:
    // The owned-item list: the game's own nodes in its heap.
    void OwnedItems(std::initializer_list<Address> nodes) {
        // The head word points at the first node, each node's first word at the next, and the last
        // word is zeroed. With no nodes, the head itself becomes 0, which is an empty list.
        Address previous = kOwnedItemList;
        for (Address node : nodes) {
            Poke32(previous, node);
            previous = node;
        }
        Poke32(previous, 0);
    }
    // 甲 (code 5, counts 1 and 2) and 乙 (code 6, counts 3 and 4).
    void TwoOwnedItems() {
        GameNode(kGameHeap, kGameHeap + 0x100, 5, 1, 2, "甲");
        GameNode(kGameHeap + 0x100, 0, 6, 3, 4, "乙");
        OwnedItems({kGameHeap, kGameHeap + 0x100});
    }
    void OpenItemsTab() { sim::UserSelectTab(form(), 1); }
    // There are five columns: the 1-based row number, the code, the name, the first count, and the
    // second count.
    std::vector<std::string> Row(int row) {
        std::vector<std::string> cells;
        for (int column = 0; column < 5; ++column)
            cells.push_back(form().Cell(kGrid, row, column));
        return cells;
    }
    void ClickMode(GridMode mode) { sim::UserClick(form(), kFirstModeButton + static_cast<int>(mode) - 1); }
    // A RecordTable row's 17 numbers as the node holds them.
    static Bytes SetteValues() {
        Bytes bytes;
        for (std::int32_t value : {32, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1507328, 0, 0, 0, 0}) {
            const Bytes b = Int32Bytes(value);
            bytes.insert(bytes.end(), b.begin(), b.end());
        }
        return bytes;
    }
    // Character 0's skill list object and its nodes.
    void Skills(std::initializer_list<std::pair<Address, int>> nodes) {
        // The word at kSkillLists points to kSkillObject, whose first word heads the nodes. Each
        // code is written as a 32-bit word at +4, and the last node's next is zeroed.
        Poke32(kSkillLists, kSkillObject);
        Address previous = kSkillObject;
        for (const auto& [node, code] : nodes) {
            Poke32(previous, node);
            Poke32(node + 4, static_cast<std::uint32_t>(code));
            previous = node;
        }
        Poke32(previous, 0);
    }
};

TEST_F(Swd3InventoryTest, TheGridShowsTheOwnedItemsWithTheirNamesFromTheNodes) {
    StartGame();
    GameNode(kGameHeap, kGameHeap + 0x100, 1, 3, 4, "赛特");
    // Code 777 has no known name, so the grid takes the name from the node's own BIG5 text.
    GameNode(kGameHeap + 0x100, 0, 777, 99, 0, "國");
    OwnedItems({kGameHeap, kGameHeap + 0x100});
    OpenAttached();
    OpenItemsTab();
    ASSERT_EQ(form().RowCount(kGrid), 2);
    EXPECT_EQ(Row(0), (std::vector<std::string>{"1", "1", "賽特", "3", "4"}))
        << "traditional stays traditional";
    EXPECT_EQ(Row(1), (std::vector<std::string>{"2", "777", "國", "99", "0"}));
    EXPECT_TRUE(form().Checked(kFirstModeButton + 1)) << "拥有数量 is the mode at creation";
    // The pick list is enabled only in the add mode.
    EXPECT_FALSE(form().Enabled(kItemPickList));
}

TEST_F(Swd3InventoryTest, EachModeHasItsListCaptionsAndNameSource) {
    StartGame();
    GameNode(kGameHeap, 0, 5, 1, 2, "物");
    Poke32(kCategoryList, kGameHeap);
    // The magic-item node has code 1, first 40 and trained 6. The grid shows trained (+6) in
    // column 3 and first (+8) in column 4, giving "6" then "40".
    GameNode(kGameHeap + 0x100, kGameHeap + 0x200, 1, 40, 0, "", 6);
    GameNode(kGameHeap + 0x200, 0, 999, 10, 0, "", 8);
    Poke32(kMagicItemList, kGameHeap + 0x100);
    // kWeaponList points at the second magic-item node, whose next is 0, so the weapon grid has
    // one row.
    Poke32(kWeaponList, kGameHeap + 0x200);
    OpenAttached();
    OpenItemsTab();

    ClickMode(GridMode::Category);
    EXPECT_EQ(Row(0), (std::vector<std::string>{"1", "5", "物", "1", "2"}));
    EXPECT_EQ(form().ColumnCaption(kGrid, 3), " 整理");

    ClickMode(GridMode::MagicItems);
    EXPECT_EQ(form().ColumnCaption(kGrid, 2), "     法宝名称");
    EXPECT_EQ(form().ColumnCaption(kGrid, 3), " 次数");
    EXPECT_EQ(form().ColumnCaption(kGrid, 4), "百分比");
    ASSERT_EQ(form().RowCount(kGrid), 2);
    EXPECT_EQ(Row(0), (std::vector<std::string>{"1", "1", "赛特", "6", "40"}));
    // Code 999 is not in the name table, so the grid shows 其它物品 instead of the node's empty name.
    EXPECT_EQ(Row(1), (std::vector<std::string>{"2", "999", "其它物品", "8", "10"}));
    EXPECT_TRUE(form().Checked(kFirstModeButton + 3));
    EXPECT_FALSE(form().Checked(kFirstModeButton + 1));

    ClickMode(GridMode::Weapons);
    EXPECT_EQ(form().ColumnCaption(kGrid, 2), "     武器名称");
    EXPECT_EQ(form().RowCount(kGrid), 1);

    ClickMode(GridMode::AddItems);
    EXPECT_EQ(form().ColumnCaption(kGrid, 2), "     物品名称");
    EXPECT_TRUE(form().Enabled(kItemPickList));
}

TEST_F(Swd3InventoryTest, AListEndsBeforeANodeAtTheImageBaseOrAtANegativeAddress) {
    StartGame();
    // Both end values must stop the walk after the first node. The trainer is opened only on the
    // first pass; on the second pass, reselecting the tab reloads the grid.
    for (std::uint32_t end : {0x00400000u, 0x80000000u}) {
        GameNode(kGameHeap, end, 1, 1, 0, "赛特");
        OwnedItems({kGameHeap});
        Poke32(kGameHeap, end);
        if (!trainer)
            OpenAttached();
        OpenItemsTab();
        EXPECT_EQ(form().RowCount(kGrid), 1) << std::hex << end;
    }
}

TEST_F(Swd3InventoryTest, AnItemListWithACycleShowsEachNodeOnceAndAddsNothing) {
    StartGame();
    GameNode(kGameHeap, kGameHeap + 0x100, 5, 1, 0, "甲");
    // The second node's next leads back to the first. The grid still lists each node once, and the
    // add is refused with a notice before any node or link is written.
    GameNode(kGameHeap + 0x100, kGameHeap, 6, 1, 0, "乙");
    OwnedItems({kGameHeap, kGameHeap + 0x100});
    Poke32(kGameHeap + 0x100, kGameHeap);
    OpenAttached();
    OpenItemsTab();
    EXPECT_EQ(form().RowCount(kGrid), 2);
    ClickMode(GridMode::AddItems);
    sim::UserSelectRows(form(), kItemPickList, {kPickSette});
    EXPECT_EQ(Peek32(kItemSlotBase + 4), 0) << "no node built";
    EXPECT_EQ(Peek32(kGameHeap + 0x100), static_cast<std::int32_t>(kGameHeap)) << "no link written";
    ASSERT_FALSE(sim::Notices().empty());
    EXPECT_EQ(sim::Notices().back().title, "注意");
}

TEST_F(Swd3InventoryTest, EditedCountsAreClampedPerModeAndWrittenAtOnce) {
    StartGame();
    TwoOwnedItems();
    Poke32(kMagicItemList, kGameHeap + 0x200);
    GameNode(kGameHeap + 0x200, 0, 1, 50, 0, "", 7);
    OpenAttached();
    OpenItemsTab();
    sim::UserEditCell(form(), kGrid, 1, 3, "150");
    // In the owned mode, counts are held to 0..99, so 150 is written as 99 and -7 as 0.
    EXPECT_EQ(Peek16(kGameHeap + 0x100 + 8), 99);
    EXPECT_EQ(form().Cell(kGrid, 1, 3), "99");
    // After a write, the search box shows the address of the node written, as IntToHex text.
    EXPECT_EQ(form().Text(kItemSearchText), IntToHex(static_cast<std::int32_t>(kGameHeap + 0x100), false));
    sim::UserEditCell(form(), kGrid, 0, 4, "-7");
    EXPECT_EQ(Peek16(kGameHeap + 0x0A), 0);
    sim::UserEditCell(form(), kGrid, 0, 2, "改名");
    EXPECT_EQ(form().Cell(kGrid, 0, 2), "甲") << "only the two counters can be edited";

    ClickMode(GridMode::MagicItems);
    sim::UserEditCell(form(), kGrid, 0, 3, "-5");
    // In the magic-item mode, column 3 writes the trained word at +6, with 0 as its only limit.
    // Column 4 writes the word at +8.
    EXPECT_EQ(Peek16(kGameHeap + 0x200 + 6), 0);
    sim::UserEditCell(form(), kGrid, 0, 3, "500");
    EXPECT_EQ(Peek16(kGameHeap + 0x200 + 6), 500) << "no upper limit for 次数";
    sim::UserEditCell(form(), kGrid, 0, 4, "80");
    EXPECT_EQ(Peek16(kGameHeap + 0x200 + 8), 80);
}

TEST_F(Swd3InventoryTest, EnterMovesTheEditorOneRowDown) {
    StartGame();
    TwoOwnedItems();
    OpenAttached();
    OpenItemsTab();
    sim::UserEditCellAndPressEnter(form(), kGrid, 0, 3, "20");
    EXPECT_EQ(Peek16(kGameHeap + 8), 20);
    // After Enter, the editor opens on the same column one row down. On the last row, no editor
    // stays open.
    EXPECT_EQ(sim::OpenCellEditor(form(), kGrid), (sim::CellPosition{1, 3}));
    sim::UserEditCellAndPressEnter(form(), kGrid, 1, 3, "21");
    EXPECT_EQ(sim::OpenCellEditor(form(), kGrid), std::nullopt) << "the last row has none below";
}

TEST_F(Swd3InventoryTest, AnEditOfAGridTheGameHasChangedReloadsInsteadOfWriting) {
    StartGame();
    TwoOwnedItems();
    OpenAttached();
    OpenItemsTab();
    Poke32(kOwnedItemList, kGameHeap + 0x100); // the game dropped the first item
    // Row 0 now stands for 乙, not for the node it showed. Nothing is written to either node, and
    // the grid is reloaded with only 乙.
    sim::UserEditCell(form(), kGrid, 0, 3, "50");
    EXPECT_EQ(Peek16(kGameHeap + 8), 1);
    EXPECT_EQ(Peek16(kGameHeap + 0x100 + 8), 3);
    ASSERT_EQ(form().RowCount(kGrid), 1);
    EXPECT_EQ(Row(0), (std::vector<std::string>{"1", "6", "乙", "3", "4"}));
}

// A count typed into a row, or set through the selected row, goes into the
// node the row showed: after the game reordered its list, or put another
// item in a dropped one's place, the count unchanged, nothing is written,
// the grid shows the game's list again and the player is told.
TEST_F(Swd3InventoryTest, ACountGoesOnlyIntoTheItemItsRowShowed) {
    enum class Change { Reorder, Replace };
    struct Case {
        const char* what;
        Change change;
        bool button;
        std::vector<std::string> firstRowAfter;
    };
    const Case cases[] = {
        {"reordered, a cell", Change::Reorder, false, {"1", "6", "乙", "3", "4"}},
        {"reordered, the selected row", Change::Reorder, true, {"1", "6", "乙", "3", "4"}},
        {"replaced, a cell", Change::Replace, false, {"1", "7", "丙", "5", "6"}},
        {"replaced, the selected row", Change::Replace, true, {"1", "7", "丙", "5", "6"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        trainer.reset();
        SetUp();
        game = 0;
        StartGame();
        TwoOwnedItems();
        OpenAttached();
        OpenItemsTab();
        sim::UserType(form(), kQuantityBox, "50");
        sim::UserSelectRows(form(), kGrid, {0});
        // Reorder swaps the two nodes' links and puts 乙 first. Replace puts a new node 丙 first,
        // ahead of 乙, and drops 甲 from the list.
        if (c.change == Change::Reorder) {
            GameNode(kGameHeap + 0x100, kGameHeap, 6, 3, 4, "乙");
            GameNode(kGameHeap, 0, 5, 1, 2, "甲");
            OwnedItems({kGameHeap + 0x100, kGameHeap});
        } else {
            GameNode(kGameHeap + 0x200, kGameHeap + 0x100, 7, 5, 6, "丙");
            OwnedItems({kGameHeap + 0x200, kGameHeap + 0x100});
        }
        // The 0x300 bytes cover all three node positions. The later comparison proves that no byte
        // of any node was written.
        const Bytes before = sim::Peek(game, kGameHeap, 0x300);
        if (c.button)
            sim::UserClick(form(), kSetSelected);
        else
            sim::UserEditCell(form(), kGrid, 0, 3, "50");
        EXPECT_EQ(sim::Peek(game, kGameHeap, 0x300), before);
        ASSERT_EQ(form().RowCount(kGrid), 2);
        EXPECT_EQ(Row(0), c.firstRowAfter);
        ASSERT_EQ(NoticeCount(), 1u);
        EXPECT_EQ(sim::Notices().back().text, kListChanged);
    }
}

TEST_F(Swd3InventoryTest, TheQuantityBoxKeepsItsLimitsAndTheButtonsWriteIt) {
    StartGame();
    TwoOwnedItems();
    OpenAttached();
    OpenItemsTab();
    sim::UserType(form(), kQuantityBox, "150");
    // Outside the add mode, only the lower limit of 0 applies to the box.
    EXPECT_EQ(form().Text(kQuantityBox), "150") << "only the add mode holds counts to 99";
    sim::UserType(form(), kQuantityBox, "-1");
    EXPECT_EQ(form().Text(kQuantityBox), "0");
    sim::UserType(form(), kQuantityBox, "42");
    // Both button captions follow the box's value.
    EXPECT_EQ(form().Text(kSetSelected), "选中＝42");
    EXPECT_EQ(form().Text(kSetAll), "拥有＝42");

    sim::UserSelectRows(form(), kGrid, {1});
    sim::UserClick(form(), kSetSelected);
    EXPECT_EQ(Peek16(kGameHeap + 0x100 + 8), 42);
    EXPECT_EQ(Peek16(kGameHeap + 8), 1);
    // The second-count radio sends the set-all write to +0x0A of every listed node, and the grid
    // cell follows.
    sim::UserClick(form(), kSecondCountRadio);
    sim::UserClick(form(), kSetAll);
    EXPECT_EQ(Peek16(kGameHeap + 0x0A), 42);
    EXPECT_EQ(Peek16(kGameHeap + 0x100 + 0x0A), 42);
    EXPECT_EQ(form().Cell(kGrid, 0, 4), "42");

    ClickMode(GridMode::AddItems);
    sim::UserType(form(), kQuantityBox, "100");
    EXPECT_EQ(form().Text(kQuantityBox), "99");
}

TEST_F(Swd3InventoryTest, QuantityButtonsOnAGridTheGameHasChangedReloadInsteadOfWriting) {
    StartGame();
    TwoOwnedItems();
    OpenAttached();
    OpenItemsTab();
    sim::UserSelectRows(form(), kGrid, {0});
    Poke32(kOwnedItemList, kGameHeap + 0x100); // the game dropped the first item
    sim::UserClick(form(), kSetSelected);
    EXPECT_EQ(Peek16(kGameHeap + 0x100 + 8), 3);
    sim::UserClick(form(), kSetAll);
    // The first click only reloads, because the grid no longer matches the list. The reloaded grid
    // lists only 乙, so 甲's node keeps its count of 1. The box was never typed into, and 99 is the
    // value written.
    EXPECT_EQ(Peek16(kGameHeap + 0x100 + 8), 99) << "the reloaded grid is current";
    EXPECT_EQ(Peek16(kGameHeap + 8), 1);
}

// The bytes of the table of block headers, node and link, for an item added
// after the game's last node.
TEST_F(Swd3InventoryTest, AnAddedItemIsBuiltWithBothBlockHeadersAndLinkedAfterTheLastNode) {
    StartGame();
    const Address last = kGameHeap + 0x100;
    GameNode(kGameHeap, last, 5, 1, 0, "甲");
    GameNode(last, 0, 6, 1, 0, "乙");
    OwnedItems({kGameHeap, last});
    // The header word of the last node is planted here. Swd3ItemSlotWords takes this planted value
    // together with s and last to give the words the new node's area must hold.
    Poke32(last - 0x20, 0x0BADF00D); // the last node's block header: next block
    OpenAttached();
    OpenItemsTab();
    ClickMode(GridMode::AddItems);
    sim::UserType(form(), kQuantityBox, "7");
    sim::UserSelectRows(form(), kItemPickList, {kPickSette});

    // No trainer node exists yet, so the next free slot is the slot base itself.
    const Address s = kItemSlotBase; // the game's nodes lie below the slot area
    EXPECT_EQ(Peek32(last), static_cast<std::int32_t>(s)) << "linked after the last node";
    // The last node's header now points at s-0x50, the new node's larger block, as in
    // HeapBlockWrites' third write.
    EXPECT_EQ(Peek32(last - 0x20), static_cast<std::int32_t>(s - 0x50));
    for (const auto& [offset, value] : Swd3ItemSlotWords(s, last, 0x0BADF00D))
        EXPECT_EQ(Peek32(s + static_cast<Address>(offset)), value) << "S " << std::hex << offset;
    // The first-count radio is the default, so the quantity 7 goes into +0x08.
    EXPECT_EQ(Peek16(s + 0x08), 7);
    EXPECT_EQ(sim::Peek(game, s + 0x0C, 5), Bytes({0xC1, 0xC9, 0xAF, 0x53, 0})) << "赛特 in BIG5";
    EXPECT_EQ(sim::Peek(game, s + 0x2C, 68), SetteValues());

    EXPECT_EQ(Row(2), (std::vector<std::string>{"3", "1", "赛特", "7", "0"}));
    EXPECT_EQ(form().Cell(kItemPickList, kPickSette, 0), "√   赛特");
    // s-0x50 is the address the search box shows here, the last one written in this add.
    EXPECT_EQ(form().Text(kItemSearchText), IntToHex(static_cast<std::int32_t>(s - 0x50), false));
}

TEST_F(Swd3InventoryTest, TheFirstItemOfAnEmptyListGoesToTheSlotBaseAndTheNextOneSlotAfter) {
    StartGame();
    OwnedItems({});
    // Since the list is empty, the head is the node the new item follows. The word 0x20 in front
    // of the head is what the new node's small header copies.
    Poke32(kOwnedItemList - 0x20, 0x12345678);
    OpenAttached();
    OpenItemsTab();
    ClickMode(GridMode::AddItems);
    sim::UserClick(form(), kSecondCountRadio);
    sim::UserSelectRows(form(), kItemPickList, {kPickSette});
    EXPECT_EQ(Peek32(kOwnedItemList), static_cast<std::int32_t>(kItemSlotBase));
    EXPECT_EQ(Peek32(kOwnedItemList - 0x20), 0x12345678) << "nothing is written around the head";
    EXPECT_EQ(Peek32(kItemSlotBase - 0x20), 0x12345678);
    // Word +4 of the new node's larger block (s-0x4C) points at the head's header position, just
    // as a linked-after node's block would point at the last node's header.
    EXPECT_EQ(Peek32(kItemSlotBase - 0x4C), static_cast<std::int32_t>(kOwnedItemList - 0x20));
    // The second-count radio sends the box's value, 99, into +0x0A and leaves +0x08 at 0.
    EXPECT_EQ(Peek16(kItemSlotBase + 0x0A), 99);
    EXPECT_EQ(Peek16(kItemSlotBase + 0x08), 0);

    // The game drops the item again and the list is emptied; adding into the
    // empty list starts from the base once more.
    sim::UserClick(form(), kEmptyItems);
    EXPECT_EQ(Peek32(kOwnedItemList), 0);
    // A second item after a node of the game: the next slot follows the
    // trainer's own.
    GameNode(kGameHeap, 0, 5, 1, 0, "甲");
    // The list is rebuilt with the trainer's node at the slot base, now holding code 1, ahead of a
    // game node. Adding 赛特 finds it owned, selects its row, and writes nothing.
    OwnedItems({kItemSlotBase, kGameHeap});
    Poke32(kItemSlotBase + 4, 1);
    ClickMode(GridMode::AddItems);
    sim::UserSelectRows(form(), kItemPickList, {kPickSette});
    EXPECT_EQ(form().SelectedRows(kGrid), std::vector<int>{0}) << "赛特 is shown: its row is made current";
    EXPECT_EQ(Peek32(kGameHeap), 0) << "nothing added for an item the grid shows";
}

TEST_F(Swd3InventoryTest, NextFreeSlotLiesAboveEveryTrainerMadeNode) {
    StartGame();
    // Trainer-made nodes from an earlier window, then a node of the game.
    // (The game's node lies inside its heap, with room for its block header.)
    const Address gameNode = kGameHeap + 0x100;
    // The trainer's nodes sit at the slot base and at base+0x300, out of order. The next slot is
    // the highest one plus 0x100, base+0x400, and it is linked after the game's last node.
    GameNode(kItemSlotBase + 0x300, kItemSlotBase, 5, 1, 0, "甲");
    GameNode(kItemSlotBase, gameNode, 6, 1, 0, "乙");
    GameNode(gameNode, 0, 7, 1, 0, "丙");
    OwnedItems({kItemSlotBase + 0x300, kItemSlotBase, gameNode});
    OpenAttached();
    OpenItemsTab();
    ClickMode(GridMode::AddItems);
    sim::UserSelectRows(form(), kItemPickList, {kPickSette});
    EXPECT_EQ(Peek32(gameNode), static_cast<std::int32_t>(kItemSlotBase + 0x400));
}

TEST_F(Swd3InventoryTest, AnItemWhoseRecordIsNotKnownIsRefusedByName) {
    StartGame();
    OwnedItems({});
    OpenAttached();
    OpenItemsTab();
    ClickMode(GridMode::AddItems);
    // The two rows are handled one at a time. 黏怪 is refused with one notice naming it, while 赛特 is
    // still built and listed.
    sim::UserSelectRows(form(), kItemPickList, {kPickSlime, kPickSette});
    ASSERT_EQ(NoticeCount(), 1u);
    EXPECT_EQ(sim::Notices()[0].title, "注意");
    EXPECT_NE(sim::Notices()[0].text.find("黏怪"), std::string::npos);
    EXPECT_EQ(Peek32(kItemSlotBase + 4), 1) << "the known one is added";
    EXPECT_EQ(form().RowCount(kGrid), 1);
    EXPECT_EQ(form().Cell(kItemPickList, kPickSlime, 0), "黏怪");
}

// Spare memory the game has made read-only: the nodes cannot be built, so
// the lists must not be linked to them, nor the lists show them.
TEST_F(Swd3InventoryTest, NodesThatCannotBeWrittenAreNeitherLinkedNorListed) {
    StartGame("v1.02DVD", false);
    // The slot area exists but is read-only. Every write of a new node fails, so the head's link,
    // the pick mark and the grid all stay as they were.
    sim::MapRegion(game, 0x10030000, 0x20000, sim::Protection::ReadOnly);
    GameNode(kGameHeap, 0, 5, 1, 0, "甲");
    OwnedItems({kGameHeap});
    Skills({{kGameHeap + 0x200, 1600}});
    OpenAttached();
    OpenItemsTab();
    ClickMode(GridMode::AddItems);
    sim::UserSelectRows(form(), kItemPickList, {kPickSette});
    EXPECT_EQ(Peek32(kGameHeap), 0);
    EXPECT_EQ(form().RowCount(kGrid), 1);
    EXPECT_EQ(form().Cell(kItemPickList, kPickSette, 0), "赛特");

    sim::UserSelectTab(form(), 2);
    sim::UserSelectRows(form(), kSkillPickList, {0});
    EXPECT_EQ(Peek32(kGameHeap + 0x200), 0);
    EXPECT_EQ(form().RowCount(kCharacterSkills), 1);
    ASSERT_EQ(sim::Notices().size(), 2u); // one for each refused add
    // The second notice, for the refused skill, says the game memory could not be written.
    EXPECT_EQ(sim::Notices()[1].text, "没能写入游戏内存，没有添加");
}

TEST_F(Swd3InventoryTest, WithoutAGameAddingShowsThatItIsNotRunning) {
    trainer = std::make_unique<Swd3Trainer>(swd3::Swd3Edition(), *owner, host);
    // The trainer never attached. The pick list is enabled by hand because it is otherwise
    // disabled outside the add mode.
    form().SetEnabled(kItemPickList, true);
    sim::UserSelectRows(form(), kItemPickList, {kPickSette});
    ASSERT_EQ(NoticeCount(), 1u);
    EXPECT_EQ(sim::Notices()[0].text, "游戏没有运行");
    EXPECT_EQ(sim::Notices()[0].title, "注意");
}

TEST_F(Swd3InventoryTest, TheSlotAreaHoldsAtMost209Items) {
    StartGame();
    // A trainer-made node in the last slot but one.
    const Address nearEnd = kItemSlotBase + 207 * 0x100;
    GameNode(nearEnd, 0, 5, 1, 0, "甲");
    OwnedItems({nearEnd});
    OpenAttached();
    OpenItemsTab();
    ClickMode(GridMode::AddItems);
    sim::UserSelectRows(form(), kItemPickList, {kPickSette});
    EXPECT_EQ(Peek32(nearEnd), static_cast<std::int32_t>(nearEnd + 0x100)) << "the last slot is used";
    // Another item into the full area: made up by moving 赛特 out of the list.
    Poke32(nearEnd, 0);
    ClickMode(GridMode::AddItems);
    sim::UserSelectRows(form(), kItemPickList, {kPickSette});
    EXPECT_EQ(Peek32(nearEnd), 0) << "no slot beyond the area";
}

TEST_F(Swd3InventoryTest, SearchFindsTheNextRowAndWrapsToTheFirst) {
    OpenAttached();
    sim::UserType(form(), kItemSearchText, "黏");
    sim::UserClick(form(), kItemSearch);
    EXPECT_EQ(form().SelectedRows(kItemPickList), std::vector<int>{kPickSlime});
    EXPECT_EQ(sim::ScrolledToRow(form(), kItemPickList), kPickSlime);
    sim::UserClick(form(), kItemSearch);
    // With no later matching row, the selection moves back to row 0.
    EXPECT_EQ(form().SelectedRows(kItemPickList), std::vector<int>{0}) << "no later row holds it";
}

// ---- skills ----

TEST_F(Swd3InventoryTest, ReadingSkillsNamesKnownCodesAndMarksThem) {
    StartGame();
    Skills({{kGameHeap, 1501}, {kGameHeap + 0x100, 1600}});
    OpenAttached();
    sim::UserSelectTab(form(), 2);
    ASSERT_EQ(form().RowCount(kCharacterSkills), 2);
    EXPECT_EQ(form().Cell(kCharacterSkills, 0, 0), "烈火术");
    // Code 1501 has a known name. 1600 does not, so its row reads 其它技能.
    EXPECT_EQ(form().Cell(kCharacterSkills, 1, 0), "其它技能");
    EXPECT_EQ(form().Cell(kSkillPickList, 0, 0), "√   烈火术");
}

TEST_F(Swd3InventoryTest, DeletingTheFirstSkillRelinksTheListObject) {
    StartGame();
    Skills({{kGameHeap, 1501}, {kGameHeap + 0x100, 1600}, {kGameHeap + 0x200, 1601}});
    OpenAttached();
    sim::UserSelectTab(form(), 2);
    // Deleting rows 0 and 2 moves the list object's word to the second node and zeroes that node's
    // next. It also zeroes the first node's next and code words.
    sim::UserSelectRows(form(), kCharacterSkills, {0, 2});
    EXPECT_EQ(Peek32(kSkillObject), static_cast<std::int32_t>(kGameHeap + 0x100));
    EXPECT_EQ(Peek32(kGameHeap + 0x100), 0);
    EXPECT_EQ(Peek32(kGameHeap), 0);
    EXPECT_EQ(Peek32(kGameHeap + 4), 0);
    EXPECT_EQ(form().RowCount(kCharacterSkills), 1);
}

TEST_F(Swd3InventoryTest, ASkillTheGameHasMovedIsNotDeletedInItsPlace) {
    StartGame();
    Skills({{kGameHeap, 1501}, {kGameHeap + 0x100, 1600}});
    OpenAttached();
    sim::UserSelectTab(form(), 2);
    // The game swaps the two nodes after the grid was read. The selected row's node no longer sits
    // where the row said, so the list object and links stay as the game left them.
    Skills({{kGameHeap + 0x100, 1600}, {kGameHeap, 1501}}); // the game reordered its list
    sim::UserSelectRows(form(), kCharacterSkills, {0});
    EXPECT_EQ(Peek32(kSkillObject), static_cast<std::int32_t>(kGameHeap + 0x100));
    EXPECT_EQ(Peek32(kGameHeap + 0x100), static_cast<std::int32_t>(kGameHeap));
}

TEST_F(Swd3InventoryTest, AnAddedSkillIsANodeWithItsNameAndRecordLinkedAtTheEnd) {
    StartGame();
    Skills({{kGameHeap, 1600}});
    OpenAttached();
    sim::UserSelectTab(form(), 2);
    sim::UserSelectRows(form(), kSkillPickList, {0});
    const Address s = kSkillSlotBase;
    EXPECT_EQ(Peek32(kGameHeap), static_cast<std::int32_t>(s));
    EXPECT_EQ(Peek32(s), 0);
    // The code is written as a 32-bit word at +4. The BIG5 name goes at +0x0C and the record
    // numbers from +0x2C on.
    EXPECT_EQ(Peek32(s + 4), 1501);
    EXPECT_EQ(sim::Peek(game, s + 0x0C, 7), Bytes({0xAF, 0x50, 0xA4, 0xF5, 0xB3, 0x4E, 0}))
        << "烈火術 in BIG5";
    EXPECT_EQ(Peek32(s + 0x2C), 16);
    EXPECT_EQ(Peek32(s + 0x2C + 6 * 4), -1073676288);
    EXPECT_EQ(Peek32(s + 0x2C + 13 * 4), 5);
    // The name pointer at +0xAC points back into the node at its own name.
    EXPECT_EQ(Peek32(s + 0xAC), static_cast<std::int32_t>(s + 0x0C));
    EXPECT_EQ(form().Cell(kCharacterSkills, 1, 0), "烈火术");

    sim::UserSelectRows(form(), kSkillPickList, {0});
    // 烈火术 is already in the list, so the second pick writes nothing. It selects that skill's row
    // instead.
    EXPECT_EQ(Peek32(s), 0) << "a skill the character has is not added twice";
    EXPECT_EQ(form().SelectedRows(kCharacterSkills), std::vector<int>{1});
}

TEST_F(Swd3InventoryTest, WhileTheSkillScreenIsOpenNoSkillIsAdded) {
    StartGame();
    // 0x100 in the list-object word is taken to mean the skill screen is open. The add is refused
    // with a notice, and the slot base's code word stays 0.
    Poke32(kSkillLists, 0x100); // the game's list object is gone
    OpenAttached();
    sim::UserSelectTab(form(), 2);
    sim::UserSelectRows(form(), kSkillPickList, {0});
    ASSERT_EQ(NoticeCount(), 1u);
    EXPECT_EQ(sim::Notices()[0].text, "查看技能时不能添加技能，退出技能查看再添加");
    EXPECT_EQ(Peek32(kSkillSlotBase + 4), 0);
}

TEST_F(Swd3InventoryTest, EmptyingTheSkillListsClearsEveryCharactersListObject) {
    StartGame();
    for (Address character = 0; character < 4; ++character) {
        // Each of the four characters gets its own list object, 0x10 apart, each heading
        // kGameHeap.
        Poke32(kSkillLists + 4 * character, kGameHeap + 0x8000 + 0x10 * character);
        Poke32(kGameHeap + 0x8000 + 0x10 * character, kGameHeap);
    }
    // Character 3's pointer is zeroed, so its object at kGameHeap + 0x8030 is not reached and
    // keeps its head.
    Poke32(kSkillLists + 12, 0); // a character without a list object
    OpenAttached();
    sim::UserClick(form(), kEmptySkills);
    for (Address character = 0; character < 3; ++character)
        EXPECT_EQ(Peek32(kGameHeap + 0x8000 + 0x10 * character), 0);
    EXPECT_EQ(Peek32(kGameHeap + 0x8030), static_cast<std::int32_t>(kGameHeap));
}

TEST_F(Swd3InventoryTest, ChoosingACharacterReadsItsSkillsAfresh) {
    StartGame();
    Skills({{kGameHeap, 1501}});
    const Address secondObject = kSkillObject + 0x10;
    // Character 1's object heads one node with code 1700. Choosing character 1 reloads the grid
    // and recomputes the pick marks from that list alone.
    Poke32(kSkillLists + 4, secondObject);
    Poke32(secondObject, kGameHeap + 0x100);
    Poke32(kGameHeap + 0x100, 0);
    Poke32(kGameHeap + 0x100 + 4, 1700);
    OpenAttached();
    sim::UserSelectTab(form(), 2);
    EXPECT_EQ(form().Cell(kSkillPickList, 0, 0), "√   烈火术");
    sim::UserSelect(form(), kSkillCharacter, 1);
    ASSERT_EQ(form().RowCount(kCharacterSkills), 1);
    EXPECT_EQ(form().Cell(kCharacterSkills, 0, 0), "其它技能");
    EXPECT_EQ(form().Cell(kSkillPickList, 0, 0), "烈火术") << "the first character's mark is gone";
    sim::UserClick(form(), kReadSkills);
    EXPECT_EQ(form().RowCount(kCharacterSkills), 1);
}

TEST_F(Swd3InventoryTest, TheRecordButtonsClearTheMarks) {
    StartGame();
    GameNode(kGameHeap, 0, 1, 1, 0, "赛特");
    OwnedItems({kGameHeap});
    Skills({{kGameHeap + 0x100, 1501}});
    OpenAttached();
    OpenItemsTab();
    ClickMode(GridMode::AddItems);
    EXPECT_EQ(form().Cell(kItemPickList, kPickSette, 0), "√   赛特");
    // The items button reloads the record list and drops the √ marks. The skills button does the
    // same for skills.
    sim::UserClick(form(), kItemsButton);
    EXPECT_EQ(form().Cell(kItemPickList, kPickSette, 0), "赛特");
    sim::UserSelectTab(form(), 2);
    EXPECT_EQ(form().Cell(kSkillPickList, 0, 0), "√   烈火术");
    sim::UserClick(form(), kSkillsButton);
    EXPECT_EQ(form().Cell(kSkillPickList, 0, 0), "烈火术");
    EXPECT_EQ(form().RowCount(kSkillPickList), 1);
}

TEST_F(Swd3InventoryTest, WithoutAGameSkillsAreNeitherAddedNorDeleted) {
    trainer = std::make_unique<Swd3Trainer>(swd3::Swd3Edition(), *owner, host);
    form().AddRow(kCharacterSkills, {"烈火术"});
    sim::UserSelectRows(form(), kCharacterSkills, {0});
    // The sound count is taken after the delete, so the check counts only the add's sound.
    const std::size_t sounds = SoundCount();
    sim::UserSelectRows(form(), kSkillPickList, {0});
    ASSERT_EQ(NoticeCount(), 2u);
    for (const sim::Notice& notice : sim::Notices()) {
        EXPECT_EQ(notice.text, "游戏没有运行");
        EXPECT_EQ(notice.title, "注意");
    }
    EXPECT_EQ(SoundCount(), sounds + 1) << "the add plays its sound all the same";
}

TEST_F(Swd3InventoryTest, SkillSearchWorksOnTheSkillPickList) {
    OpenAttached();
    sim::UserType(form(), kSkillSearchText, "火");
    sim::UserClick(form(), kSkillSearch);
    EXPECT_EQ(form().SelectedRows(kSkillPickList), std::vector<int>{0})
        << "row 0 is not examined by a first search: the search ends there";
}

// ---- the tab's pieces with tables of their own ----

// Two records whose numbers are known, for adds that follow each other.
class Swd3TwoRecordsTest : public Swd3Fixture {
  protected:
    // There is no trainer here. A session is attached and verified by hand, and a bare form is
    // given to Inventory and Skills directly, with a two-row record table.
    void SetUp() override {
        Swd3Fixture::SetUp();
        StartGame();
        session.game.Attach(window);
        session.game.Verify(true);
        session.addresses = Swd3Edition().addresses;
        session.skillSlotBase = kSkillSlotBase;
        session.itemSlotBase = kItemSlotBase;
        tab = ui::CreateForm(Swd3WindowSpec(Swd3Edition()), nullptr);
        // Each line holds a code, a name, and 17 values. Code 11 甲 carries the values 1 to 17, and
        // code 12 乙 is all zeros. Picking rows 0 and 1 adds them in that order.
        records = ParseRecordTable<kSwd3RecordValues>("11|甲|1|2|3|4|5|6|7|8|9|10|11|12|13|14|15|16|17|\n"
                                                      "12|乙|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|\n");
    }
    Session session{Swd3Edition()};
    std::unique_ptr<ui::Form> tab;
    std::vector<Swd3Record> records;
};

TEST_F(Swd3TwoRecordsTest, TheFirstAddIntoAnEmptyListUsesTheSlotBaseAndTheNextTheSlotAfter) {
    Poke32(kOwnedItemList, 0);
    Inventory inventory(*tab, session, records);
    inventory.Load(GridMode::AddItems);
    sim::UserSelectRows(*tab, kItemPickList, {0, 1});
    EXPECT_EQ(Peek32(kOwnedItemList), static_cast<std::int32_t>(kItemSlotBase));
    // The first node's slot counts when the second slot is chosen, so 乙 goes to base+0x100 and is
    // linked after 甲.
    EXPECT_EQ(Peek32(kItemSlotBase), static_cast<std::int32_t>(kItemSlotBase + 0x100));
    EXPECT_EQ(Peek32(kItemSlotBase + 0x100), 0);
    EXPECT_EQ(Peek32(kItemSlotBase + 0x100 + 4), 12);
    // For the second add, 甲's node is the last node. Word +4 of 乙's larger block points at 甲's
    // small header at base-0x20, and that header's first word now points at 乙's larger block.
    EXPECT_EQ(Peek32(kItemSlotBase + 0x100 - 0x4C), static_cast<std::int32_t>(kItemSlotBase - 0x20))
        << "the second node's small block follows the first node's block";
    EXPECT_EQ(Peek32(kItemSlotBase - 0x20), static_cast<std::int32_t>(kItemSlotBase + 0x100 - 0x50));
    // 甲's seventeenth value, 17, lands in the last word of its record block.
    EXPECT_EQ(Peek32(kItemSlotBase + 0x2C + 16 * 4), 17);
    EXPECT_EQ(tab->RowCount(kGrid), 2);
}

TEST_F(Swd3TwoRecordsTest, SkillSlotsNeverReachTheItemSlots) {
    Poke32(kSkillLists, kSkillObject);
    // A skill node in the last skill slot that still fits below the item slots.
    const Address lastFitting = kItemSlotBase - 0xC0 - 0x70;
    Poke32(kSkillObject, lastFitting);
    Poke32(lastFitting, 0);
    Poke32(lastFitting + 4, 1600);
    swd3::Skills skills(*tab, session, records);
    skills.Read();
    sim::UserSelectRows(*tab, kSkillPickList, {0, 1});
    EXPECT_EQ(Peek32(lastFitting), 0) << "no slot is left";
    EXPECT_EQ(tab->RowCount(kCharacterSkills), 1);
}

} // namespace
} // namespace kelvane::testing
