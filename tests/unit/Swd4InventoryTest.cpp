// The SWD4 trainer's "物品●法术" tab: its lists, counts, new nodes, searches
// and the dump.

#include "Swd4Fixture.h"

#include "text/ChineseText.h"
#include "trainers/RecordTable.h"
#include "trainers/swd4/ItemLists.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace kelvane::testing {
namespace {

using namespace swd4;
using Values = RecordValues<kSwd4RecordValues>;

// One node of the game's item and magic lists is 0x250 bytes, its link word at +0x24C, its last
// four bytes.
constexpr std::uint32_t kNodeSize = 0x250;
constexpr std::uint32_t kNext = 0x24C;
// Character 1's magic list head, one record stride after character 0's.
constexpr Address kMagicList1 = kSwd4MagicLists + 0x5A4;
constexpr Address kMagicList2 = kSwd4MagicLists + 2 * 0x5A4;
// New nodes fill the free area from its start in steps of kNodeSize: kSlot4 lies 3 * 0x250 = 0x6F0
// bytes in.
constexpr Address kSlot1 = kSwd4FreeArea;
constexpr Address kSlot2 = kSwd4FreeArea + kNodeSize;
constexpr Address kSlot3 = kSwd4FreeArea + 2 * kNodeSize;
constexpr Address kSlot4 = kSwd4FreeArea + 3 * kNodeSize;

// Numbers that tell each word apart, one of them negative; no game record
// has them.
Values KnownValues(int seed) {
    // Seed 2 gives word 0 = 200001, word 5 = 200501 and word 3 = -2, so a word written in the
    // wrong place or read unsigned shows up.
    Values values{};
    for (std::size_t word = 0; word < values.size(); ++word)
        values[word] = seed * 100000 + static_cast<int>(word) * 100 + 1;
    values[3] = -seed;
    return values;
}

// Pick rows of the test item table.
constexpr int kPickHerb = 0;    // 3001 草药, known
constexpr int kPickSalve = 1;   // 3002 金创药, known
constexpr int kPickUnknown = 2; // 3003 还魂丹, numbers not known
constexpr int kPickLong = 3;    // 3004, a name longer than a node holds, known

// Eighteen two-byte characters, 36 bytes: one character more than the name field can hold with its
// terminating zero.
std::string LongName() {
    std::string name;
    for (int i = 0; i < 18; ++i)
        name += "剑";
    return name;
}

// 3003 has no numbers, which lets a test check that such a record is refused.
const std::string& TestItems() {
    static const std::string table =
        FormatRecordTable<kSwd4RecordValues>({{3001, "草药", KnownValues(1)},
                                              {3002, "金创药", KnownValues(2)},
                                              {3003, "还魂丹", std::nullopt},
                                              {3004, LongName(), KnownValues(4)}});
    return table;
}

// The magic table's first row, 5001, is the one the magic-list tests pick.
const std::string& TestMagic() {
    static const std::string table =
        FormatRecordTable<kSwd4RecordValues>({{5001, "水镜", KnownValues(5)}, {5002, "姬良", std::nullopt}});
    return table;
}

// The game keeps names in BIG5; tests write GBK text converted with this and expect the simplified
// form back in the grid.
std::string Big5(const std::string& gbk) {
    return ConvertChineseText(gbk, ChineseConversion::GbkToBig5);
}

class Swd4InventoryTest : public Swd4Fixture {
  protected:
    // Tables with known numbers: the built-in ones hold almost none.
    void UseTestTables() {
        // Must run before OpenAttached, which hands `edition` to the trainer.
        edition.itemTable = TestItems();
        edition.magicTable = TestMagic();
    }

    // A node of the game's own: code, the two counts, a GBK name stored as
    // BIG5, the record's words and the next node.
    void GameNode(Address node, std::uint32_t next, int code, int first = 0, int second = 0,
                  const std::string& name = "", const Values& values = {}) {
        // Node layout: 32-bit code at +0, 16-bit counts at +6 and +8, name at +0x0C, record words
        // from +0x30 in steps of 4, link at kNext.
        Poke32(node, static_cast<std::uint32_t>(code));
        Poke16(node + 6, first);
        Poke16(node + 8, second);
        PokeText(node + 0x0C, Big5(name));
        for (std::size_t word = 0; word < values.size(); ++word)
            Poke32(node + 0x30 + 4 * static_cast<std::uint32_t>(word),
                   static_cast<std::uint32_t>(values[word]));
        Poke32(node + kNext, next);
    }
    // The list at `head`: its nodes linked in the given order.
    void List(Address head, std::initializer_list<Address> nodes) {
        // The head is written first and each node's link word next, ending with a zero; this
        // overwrites the link GameNode wrote. With no nodes only the head is zeroed.
        Address link = head;
        for (Address node : nodes) {
            Poke32(link, node);
            link = node + kNext;
        }
        Poke32(link, 0);
    }
    // Two nodes of the game's own in 所有物品: 甲 (code 4001) and 乙 (code 4002).
    void TwoOwnedItems() {
        // Counts 1, 2 and 3, 4, so a count written to the wrong node shows.
        GameNode(kSwd4Heap, 0, 4001, 1, 2, "甲");
        GameNode(kSwd4Heap + 0x1000, 0, 4002, 3, 4, "乙");
        List(kSwd4OwnedItems, {kSwd4Heap, kSwd4Heap + 0x1000});
    }

    void OpenItemsTab() { sim::UserSelectTab(form(), kItemsTab); }
    void ChooseMode(int mode) { sim::UserSelect(form(), kItemMode, mode); }
    void Pick(const std::vector<int>& rows) { sim::UserSelectRows(form(), kPickList, rows); }
    std::vector<std::string> Row(int row) {
        std::vector<std::string> cells;
        for (int column = 0; column < 5; ++column)
            cells.push_back(form().Cell(kItemGrid, row, column));
        return cells;
    }
    std::vector<std::string> PickNames() {
        std::vector<std::string> names;
        for (int row = 0; row < form().RowCount(kPickList); ++row)
            names.push_back(form().Cell(kPickList, row, 0));
        return names;
    }
    bool FreeAreaUntouched() {
        // True only if every byte of the first four slots is zero.
        const Bytes bytes = sim::Peek(game, kSwd4FreeArea, 4 * kNodeSize);
        return std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b == 0; });
    }
    const sim::Notice& LastNotice() { return sim::Notices().back(); }
};

TEST_F(Swd4InventoryTest, TheTabShowsTheChosenModesListOnceTheGameCanBeRead) {
    UseTestTables();
    StartGame();
    GameNode(kSwd4Heap, 0, 3001, 5, 6, "草药");
    // Code 777 is in no table, and its name goes in as BIG5 國 and must come back as 国.
    GameNode(kSwd4Heap + 0x1000, 0, 777, 99, 0, "國");
    List(kSwd4OwnedItems, {kSwd4Heap, kSwd4Heap + 0x1000});
    OpenAttached();
    EXPECT_EQ(form().RowCount(kItemGrid), 0) << "nothing is shown before the tab";

    OpenItemsTab();
    ASSERT_EQ(form().RowCount(kItemGrid), 2);
    EXPECT_EQ(Row(0), (std::vector<std::string>{"1", "3001", "草药", "5", "6"}))
        << "names read as simplified";
    EXPECT_EQ(Row(1), (std::vector<std::string>{"2", "777", "国", "99", "0"}));
    ASSERT_EQ(form().ItemCount(kItemMode), kItemModes);
    EXPECT_EQ(form().Selection(kItemMode), 0);
    EXPECT_EQ(form().Text(kItemMode), "物品＝所有物品");
    EXPECT_EQ(PickNames(), (std::vector<std::string>{"草药", "金创药", "还魂丹", LongName()}));
    EXPECT_FALSE(form().Enabled(kPickList)) << "nothing is added to the list of mode 0";
    EXPECT_FALSE(form().Enabled(kItemsButton));
    EXPECT_FALSE(form().Enabled(kCreaturesButton));
    // The own-all caption shows the first count box, 99 before anything is typed.
    EXPECT_EQ(form().Text(kOwnAll), "拥有＝99");
}

TEST_F(Swd4InventoryTest, EachModeShowsItsListAndEnablesWhatItAddsFrom) {
    UseTestTables();
    StartGame();
    // One node per list with codes 100 to 104: mode 0 shows the owned list, 1 the current items, 3
    // to 5 the three magic lists, and the add mode 2 the owned list again.
    const Address heads[] = {kSwd4OwnedItems, kSwd4CurrentItems, kSwd4MagicLists, kMagicList1, kMagicList2};
    for (std::uint32_t list = 0; list < 5; ++list) {
        const Address node = kSwd4Heap + 0x1000 * list;
        GameNode(node, 0, static_cast<int>(100 + list));
        List(heads[list], {node});
    }
    OpenAttached();
    OpenItemsTab();
    struct Case {
        int mode;
        const char* caption;
        const char* code;
        const char* firstPick;
        bool picks, items, creatures;
    };
    // The modes come in mixed order, so each switch starts from a different list and none only
    // works because it follows the last one.
    const Case cases[] = {
        {3, "法术＝水镜", "102", "水镜", true, true, false},
        {1, "物品＝当前物品", "101", "草药", false, false, false},
        {4, "法术＝姬良", "103", "水镜", true, true, false},
        {2, "物品＝物品添加", "100", "草药", true, true, true},
        {5, "法术＝疾鹏", "104", "水镜", true, true, false},
        {0, "物品＝所有物品", "100", "草药", false, false, false},
    };
    for (const Case& c : cases) {
        ChooseMode(c.mode);
        EXPECT_EQ(form().Text(kItemMode), c.caption);
        ASSERT_EQ(form().RowCount(kItemGrid), 1) << c.caption;
        EXPECT_EQ(form().Cell(kItemGrid, 0, 1), c.code) << c.caption;
        EXPECT_EQ(form().Cell(kPickList, 0, 0), c.firstPick) << c.caption;
        EXPECT_EQ(form().Enabled(kPickList), c.picks) << c.caption;
        EXPECT_EQ(form().Enabled(kItemsButton), c.items) << c.caption;
        EXPECT_EQ(form().Enabled(kCreaturesButton), c.creatures) << c.caption;
    }
}

TEST_F(Swd4InventoryTest, TheTreasureListShowsItemNamesAndTwoValuesAtMost21Rows) {
    UseTestTables();
    StartGame();
    // A treasure node keeps its code at +0x0C, its two values at +0x16 and +0x34, and its link at
    // +0x5C; the holder's own +0x5C holds the first node.
    const Address holder = kSwd4Heap + 0x80000;
    Poke32(kSwd4TreasureHolder, holder);
    Poke32(holder + 0x5C, kSwd4Heap);
    // 25 linked nodes, of which the grid must show only 21.
    for (std::uint32_t i = 0; i < 25; ++i) {
        const Address node = kSwd4Heap + 0x100 * i;
        Poke16(node + 0x0C, i == 0 ? 3001 : 4321);
        Poke16(node + 0x16, static_cast<int>(10 + i));
        // The second value is negative, so row 1 must show "-1", read signed.
        Poke16(node + 0x34, -static_cast<int>(i));
        Poke32(node + 0x5C, node + 0x100);
    }
    OpenAttached();
    OpenItemsTab();
    ChooseMode(kTreasureMode);
    EXPECT_EQ(form().Text(kItemMode), "法宝＝经验");
    ASSERT_EQ(form().RowCount(kItemGrid), 21);
    EXPECT_EQ(Row(0), (std::vector<std::string>{"1", "3001", "草药", "10", "0"}));
    EXPECT_EQ(Row(1), (std::vector<std::string>{"2", "4321", "未知", "11", "-1"}));
    EXPECT_FALSE(form().Enabled(kPickList));

    Poke32(kSwd4Heap + 0x100 + 0x5C, 0x3FFFF); // below the list's bound: the second node is the last
    // Choosing the mode again reads the list anew, so the changed link takes effect.
    ChooseMode(kTreasureMode);
    EXPECT_EQ(form().RowCount(kItemGrid), 2);

    Poke32(holder + 0x5C, 0x3FFFF);
    ChooseMode(kTreasureMode);
    EXPECT_EQ(form().RowCount(kItemGrid), 0) << "a first node below the bound shows nothing";
}

TEST_F(Swd4InventoryTest, AddingThreeItemsToAnEmptyFreeAreaLinksThemAfterTheLastNode) {
    UseTestTables();
    StartGame();
    TwoOwnedItems();
    OpenAttached();
    OpenItemsTab();
    ChooseMode(kAddMode);
    Pick({kPickHerb, kPickSalve, kPickLong});

    EXPECT_EQ(Peek32(kSwd4Heap + 0x1000 + kNext), static_cast<std::int32_t>(kSlot1));
    EXPECT_EQ(Peek32(kSlot1 + kNext), static_cast<std::int32_t>(kSlot2));
    EXPECT_EQ(Peek32(kSlot2 + kNext), static_cast<std::int32_t>(kSlot3));
    EXPECT_EQ(Peek32(kSlot3 + kNext), 0);
    EXPECT_EQ(Peek32(kSlot1), 3001);
    EXPECT_EQ(Peek32(kSlot2), 3002);
    EXPECT_EQ(Peek32(kSlot3), 3004);
    EXPECT_EQ(Peek32(kSwd4OwnedItems), static_cast<std::int32_t>(kSwd4Heap)) << "the head stays";
    ASSERT_EQ(form().RowCount(kItemGrid), 5);
    // Counts of 99 and 99 come from the count boxes left as they were.
    EXPECT_EQ(Row(2), (std::vector<std::string>{"3", "3001", "草药", "99", "99"}));
    EXPECT_EQ(Row(4)[1], "3004");
    EXPECT_EQ(sim::Notices().size(), 0u);
}

// Every byte of the node: what the slot held before is gone, the first
// record word and everything past the mark are zero, the counts are cut to
// 16 bits, and a name longer than the field is cut before the character that
// would not fit.
TEST_F(Swd4InventoryTest, ANewNodeIsTheRecordsWholeZeroFilledImage) {
    UseTestTables();
    StartGame();
    // The slot starts full of 0xCC, so any byte the add leaves unwritten would show in the
    // comparison.
    sim::Poke(game, kSlot1, Bytes(kNodeSize, 0xCC));
    OpenAttached();
    OpenItemsTab();
    ChooseMode(kAddMode);
    sim::UserType(form(), kFirstCountBox, "12");
    sim::UserType(form(), kSecondCountBox, "70000");
    Pick({kPickLong});

    Bytes expected(kNodeSize, 0);
    const auto put = [&expected](std::uint32_t at, const Bytes& bytes) {
        std::copy(bytes.begin(), bytes.end(), expected.begin() + at);
    };
    // 3004 is 0x0BBC, stored low byte first.
    put(0x00, {0xBC, 0x0B, 0x00, 0x00});                     // 3004
    put(0x06, {0x0C, 0x00});                                 // 12
    // 70000 is 0x11170, and only its low 16 bits, 0x1170, are kept.
    put(0x08, {0x70, 0x11});                                 // 70000 as 16 bits: 4464
    // The name field runs from +0x0C to the first record word at +0x30, 36 bytes: 17 two-byte
    // characters and the zero fit, the 18th would not.
    const std::string name = Big5(LongName().substr(0, 34)); // 17 characters: 34 bytes, then the zero
    ASSERT_EQ(name.size(), 34u);
    put(0x0C, Bytes(name.begin(), name.end()));
    const Values values = KnownValues(4);
    for (std::uint32_t word = 1; word < kSwd4RecordValues; ++word)
        put(0x30 + 4 * word, Int32Bytes(values[word]));
    put(0x10B, {0xB5, 0x4C, 0x00}); // 無
    EXPECT_EQ(sim::Peek(game, kSlot1, kNodeSize), expected);
    EXPECT_EQ(Peek32(kSwd4OwnedItems), static_cast<std::int32_t>(kSlot1))
        << "an empty list gets it in its head";
    // The grid shows the name as cut.
    EXPECT_EQ(Row(0), (std::vector<std::string>{"1", "3004", LongName().substr(0, 34), "12", "4464"}));
}

TEST_F(Swd4InventoryTest, ACreatureFromTheBuiltInLivingTableIsAddedWhole) {
    StartGame();
    OpenAttached();
    OpenItemsTab();
    ChooseMode(kAddMode);
    sim::UserClick(form(), kCreaturesButton);
    // The first pick of the built-in table is the record the test adds; its record words are
    // expected to be all zero.
    ASSERT_EQ(form().Cell(kPickList, 0, 0), "没有");
    Pick({0});

    Bytes expected(kNodeSize, 0);
    expected[0x06] = expected[0x08] = 99;
    const Bytes name = {0xA8, 0x53, 0xA6, 0xB3}; // 沒有
    std::copy(name.begin(), name.end(), expected.begin() + 0x0C);
    expected[0x10B] = 0xB5;
    expected[0x10C] = 0x4C;
    EXPECT_EQ(sim::Peek(game, kSlot1, kNodeSize), expected);
    EXPECT_EQ(Peek32(kSwd4OwnedItems), static_cast<std::int32_t>(kSlot1));
}

TEST_F(Swd4InventoryTest, AddingToAnEmptyMagicListWritesTheNodeIntoTheListHead) {
    UseTestTables();
    StartGame();
    OpenAttached();
    OpenItemsTab();
    // Mode kFirstMagicMode + 1 is character 1's list, so only kMagicList1 may change.
    ChooseMode(kFirstMagicMode + 1);
    Pick({0});
    EXPECT_EQ(Peek32(kMagicList1), static_cast<std::int32_t>(kSlot1));
    EXPECT_EQ(Peek32(kSlot1), 5001);
    EXPECT_EQ(Peek32(kSlot1 + kNext), 0);
    EXPECT_EQ(Peek32(kSwd4MagicLists), 0) << "the other characters' lists stay empty";

    // The items button switches the pick list to items, and the herb is linked after the magic
    // node into the next slot.
    sim::UserClick(form(), kItemsButton); // items may join a magic list too
    Pick({kPickHerb});
    EXPECT_EQ(Peek32(kSlot1 + kNext), static_cast<std::int32_t>(kSlot2));
    EXPECT_EQ(Peek32(kSlot2), 3001);
    EXPECT_EQ(form().RowCount(kItemGrid), 2);
}

TEST_F(Swd4InventoryTest, ACodeTheListAlreadyHasIsNotAddedAgainTheGridMovesToIt) {
    UseTestTables();
    StartGame();
    GameNode(kSwd4Heap, 0, 4001);
    GameNode(kSwd4Heap + 0x1000, 0, 3002);
    List(kSwd4OwnedItems, {kSwd4Heap, kSwd4Heap + 0x1000});
    OpenAttached();
    OpenItemsTab();
    ChooseMode(kAddMode);
    // Row 0 is selected first, so the move to row 1 is seen as coming from the duplicate.
    form().SelectRow(kItemGrid, 0, true);
    Pick({kPickSalve});
    // Nothing is written for a duplicate: the free area stays zero and the list's end keeps its
    // zero link.
    EXPECT_TRUE(FreeAreaUntouched());
    EXPECT_EQ(Peek32(kSwd4Heap + 0x1000 + kNext), 0);
    EXPECT_EQ(form().RowCount(kItemGrid), 2);
    EXPECT_EQ(form().SelectedRows(kItemGrid), std::vector<int>{1});
    EXPECT_EQ(sim::ScrolledToRow(form(), kItemGrid), 1);

    // The herb takes the first slot, since the skipped salve used none.
    Pick({kPickHerb, kPickSalve}); // the one new code is added, the other skipped
    EXPECT_EQ(Peek32(kSlot1), 3001);
    EXPECT_EQ(Peek32(kSlot1 + kNext), 0);
    EXPECT_EQ(form().RowCount(kItemGrid), 3);
    EXPECT_EQ(sim::Notices().size(), 0u);
}

TEST_F(Swd4InventoryTest, NodesAddedEarlierAreNotOverwrittenAfterSwitchingModes) {
    UseTestTables();
    StartGame();
    TwoOwnedItems();
    OpenAttached();
    OpenItemsTab();
    ChooseMode(kAddMode);
    Pick({kPickHerb});
    // The free slots are shared by all lists, so the magic node takes slot 2 and the next item
    // slot 3.
    ChooseMode(kFirstMagicMode);
    Pick({0});
    ChooseMode(kAddMode);
    Pick({kPickSalve});

    EXPECT_EQ(Peek32(kSlot1), 3001);
    EXPECT_EQ(Peek32(kSlot2), 5001);
    EXPECT_EQ(Peek32(kSlot3), 3002);
    EXPECT_EQ(Peek32(kSwd4Heap + 0x1000 + kNext), static_cast<std::int32_t>(kSlot1));
    EXPECT_EQ(Peek32(kSlot1 + kNext), static_cast<std::int32_t>(kSlot3));
    EXPECT_EQ(Peek32(kSlot3 + kNext), 0);
    EXPECT_EQ(Peek32(kSwd4MagicLists), static_cast<std::int32_t>(kSlot2));
    EXPECT_EQ(Peek32(kSlot2 + kNext), 0);
}

// The last nodes of the lists lie outside the free area or low in it, but
// nodes before them lie higher: the new node goes past the highest node of
// any list.
TEST_F(Swd4InventoryTest, TheNextNodeGoesPastTheHighestNodeOfAnyList) {
    UseTestTables();
    StartGame();
    // Slots 2 and 3 lie in lists but not at their ends; kSwd4Heap is outside the area and does not
    // count, so slot 3 is the highest and the new node goes to slot 4.
    GameNode(kSlot2, 0, 3001);
    GameNode(kSwd4Heap, 0, 4001);
    List(kSwd4OwnedItems, {kSlot2, kSwd4Heap});
    GameNode(kSlot3, 0, 3004);
    GameNode(kSwd4Heap + 0x1000, 0, 4002);
    List(kSwd4CurrentItems, {kSlot3, kSwd4Heap + 0x1000});
    GameNode(kSlot1, 0, 5001);
    List(kMagicList2, {kSlot1});
    OpenAttached();
    OpenItemsTab();
    ChooseMode(kAddMode);
    Pick({kPickSalve});

    EXPECT_EQ(Peek32(kSwd4Heap + kNext), static_cast<std::int32_t>(kSlot4));
    EXPECT_EQ(Peek32(kSlot4), 3002);
    EXPECT_EQ(Peek32(kSlot1), 5001);
    EXPECT_EQ(Peek32(kSlot2), 3001);
    EXPECT_EQ(Peek32(kSlot3), 3004);
    EXPECT_EQ(Peek32(kSlot3 + kNext), static_cast<std::int32_t>(kSwd4Heap + 0x1000))
        << "the list stays whole";
}

// Data that moved down moves every list head with it; new nodes still go
// into the free area, which the game keeps where it was.
TEST_F(Swd4InventoryTest, MovedListsAreReadAndExtendedWhileTheFreeAreaStays) {
    UseTestTables();
    // Every list head is read 0x30 bytes below its reference place.
    StartGame(-0x30);
    GameNode(kSwd4Heap, 0, 4001, 1, 2, "甲");
    List(At(kSwd4OwnedItems), {kSwd4Heap});
    GameNode(kSwd4Heap + 0x1000, 0, 5002, 0, 0, "姬良");
    List(At(kMagicList1), {kSwd4Heap + 0x1000});
    OpenAttached();
    OpenItemsTab();
    EXPECT_EQ(Row(0), (std::vector<std::string>{"1", "4001", "甲", "1", "2"}));
    ChooseMode(kAddMode);
    Pick({kPickHerb});
    EXPECT_EQ(Peek32(kSwd4Heap + kNext), static_cast<std::int32_t>(kSlot1));
    EXPECT_EQ(Peek32(kSlot1), 3001);
    ChooseMode(kFirstMagicMode + 1);
    ASSERT_EQ(form().Cell(kItemGrid, 0, 1), "5002");
    Pick({0});
    EXPECT_EQ(Peek32(kSwd4Heap + 0x1000 + kNext), static_cast<std::int32_t>(kSlot2));
    EXPECT_EQ(Peek32(kSlot2), 5001);
    // The reference heads are left zero, proving the writes went to the shifted ones.
    EXPECT_EQ(Peek32(kSwd4OwnedItems), 0) << "the reference place holds other data";
    EXPECT_EQ(Peek32(kMagicList1), 0);
}

TEST_F(Swd4InventoryTest, ARecordWithUnknownNumbersIsRefusedAndNothingWritten) {
    UseTestTables();
    StartGame();
    TwoOwnedItems();
    OpenAttached();
    OpenItemsTab();
    ChooseMode(kAddMode);
    // The record has no numbers, so the pick is refused with a notice.
    Pick({kPickUnknown});
    ASSERT_EQ(NoticeCount(), 1u);
    EXPECT_EQ(LastNotice().text, "还魂丹的记录数值未知，不能添加");
    EXPECT_EQ(LastNotice().title, "注意");
    EXPECT_TRUE(FreeAreaUntouched());
    EXPECT_EQ(Peek32(kSwd4Heap + 0x1000 + kNext), 0);
    EXPECT_EQ(form().RowCount(kItemGrid), 2);
}

// The bound is checked for the slot found, so a node never reaches past the
// area's end: here the third would end 0x150 bytes beyond it.
TEST_F(Swd4InventoryTest, AFullFreeAreaStopsTheAddWithANotice) {
    UseTestTables();
    // The area is 2 * 0x250 + 0x100 = 0x5A0 bytes: slots 1 and 2 fit, and slot 3 at 0x4A0 would
    // end at 0x6F0.
    edition.freeAreaSize = 2 * kNodeSize + 0x100;
    StartGame();
    TwoOwnedItems();
    OpenAttached();
    OpenItemsTab();
    ChooseMode(kAddMode);
    Pick({kPickHerb, kPickSalve, kPickLong});
    ASSERT_EQ(NoticeCount(), 1u);
    EXPECT_EQ(LastNotice().text, "已经到达修改能添加的最大数量");
    EXPECT_EQ(LastNotice().title, "注意");
    EXPECT_EQ(Peek32(kSlot2), 3002);
    EXPECT_EQ(Peek32(kSlot2 + kNext), 0);
    EXPECT_EQ(Peek32(kSlot3), 0) << "nothing past the area";
    // Two nodes plus the two that fitted make four rows.
    EXPECT_EQ(form().RowCount(kItemGrid), 4);
}

TEST_F(Swd4InventoryTest, AListWhoseEndTheWalkDoesNotReachIsNotExtended) {
    struct Case {
        const char* what;
        std::uint32_t nodes;
        std::uint32_t lastNext; // 0: the first node, a cycle
    };
    // A cycle points its last node back at the first; 1001 nodes of 0x250 bytes fit the heap in
    // 0x94A50 bytes; 0x05000000 lies outside every mapped region.
    const Case cases[] = {
        {"a cycle", 3, 0},
        {"more than 1000 nodes", 1001, 0xFFFFFFFF},
        {"a node that cannot be read", 2, 0x05000000},
    };
    for (const Case& c : cases) {
        // Each case begins with a fresh simulator, and the trainer is dropped at its end.
        SetUp();
        UseTestTables();
        StartGame();
        Poke32(kSwd4OwnedItems, kSwd4Heap);
        for (std::uint32_t i = 0; i < c.nodes; ++i) {
            const Address node = kSwd4Heap + kNodeSize * i;
            const std::uint32_t next =
                i + 1 < c.nodes ? node + kNodeSize : (c.lastNext == 0 ? kSwd4Heap : c.lastNext);
            GameNode(node, next, static_cast<int>(4000 + i));
        }
        OpenAttached();
        OpenItemsTab();
        ChooseMode(kAddMode);
        // The nodes are copied before the pick, so any link the add writes would show.
        const Bytes before = sim::Peek(game, kSwd4Heap, kNodeSize * c.nodes);
        Pick({kPickHerb});
        ASSERT_EQ(NoticeCount(), 1u) << c.what;
        EXPECT_EQ(LastNotice().text, "游戏的物品列表正在变化，没有添加，请稍后再试") << c.what;
        EXPECT_TRUE(FreeAreaUntouched()) << c.what;
        EXPECT_EQ(sim::Peek(game, kSwd4Heap, kNodeSize * c.nodes), before) << c.what;
        trainer.reset();
    }
}

TEST_F(Swd4InventoryTest, ANodeThatCannotBeWrittenIsNotLinked) {
    UseTestTables();
    // The free area is remapped read-only, so the first node's write fails.
    edition.freeArea = 0x03000000;
    edition.freeAreaSize = 0x10000;
    StartGame();
    sim::MapRegion(game, edition.freeArea, edition.freeAreaSize, sim::Protection::ReadOnly);
    TwoOwnedItems();
    OpenAttached();
    OpenItemsTab();
    ChooseMode(kAddMode);
    Pick({kPickHerb, kPickSalve});
    ASSERT_EQ(NoticeCount(), 1u) << "the add stops at the first failure";
    EXPECT_EQ(LastNotice().text, "没能写入游戏内存，没有添加");
    EXPECT_EQ(Peek32(kSwd4Heap + 0x1000 + kNext), 0);
    EXPECT_EQ(form().RowCount(kItemGrid), 2);
}

// The mode box, own-all and the dump do nothing then beyond their sound.
TEST_F(Swd4InventoryTest, WithoutTheGameNothingIsReadOrWritten) {
    UseTestTables();
    StartGame();
    TwoOwnedItems();
    // The process still runs, but the hero's name no longer matches, so the trainer does not find
    // the game.
    PokeText(kSwd4HeroName, "xx"); // the game runs, but its hero's name is nowhere near
    OpenAttached();
    const std::size_t notices = NoticeCount();
    OpenItemsTab();
    const std::size_t sounds = sim::SoundsPlayed().size();
    ChooseMode(kAddMode);
    EXPECT_EQ(form().RowCount(kItemGrid), 0);
    EXPECT_FALSE(form().Enabled(kPickList));
    sim::UserClick(form(), kOwnAll);
    sim::UserClick(form(), kDumpButton);
    // The owned node's count is still 1: own-all wrote nothing.
    EXPECT_EQ(Peek16(kSwd4Heap + 6), 1);
    EXPECT_EQ(form().Text(kDumpBox), "");
    EXPECT_EQ(NoticeCount(), notices);
    // Three sounds: the mode box, own-all and the dump.
    EXPECT_EQ(sim::SoundsPlayed().size(), sounds + 3);

    // With the name back, one tick lets the trainer find the game again; the game then ends before
    // the pick, which gives the not-running notice.
    PokeText(kSwd4HeroName, "\xA4\xF4\xC3\xE8");
    sim::AdvanceClock(1000);
    ChooseMode(kAddMode);
    ASSERT_EQ(form().RowCount(kItemGrid), 2);
    sim::EndProcess(game);
    sim::AdvanceClock(1000);
    Pick({kPickHerb});
    ASSERT_EQ(NoticeCount(), notices + 1);
    EXPECT_EQ(LastNotice().text, "游戏没有运行");
    EXPECT_EQ(LastNotice().title, "注意");
}

TEST_F(Swd4InventoryTest, CountsTypedIntoTheGridAreWrittenAtOnceAndEnterOpensTheCellBelow) {
    UseTestTables();
    StartGame();
    TwoOwnedItems();
    OpenAttached();
    OpenItemsTab();
    // Column 3 is the first count and column 4 the second; Enter opens the editor on the row
    // below, in the same column.
    sim::UserEditCellAndPressEnter(form(), kItemGrid, 0, 3, "42");
    EXPECT_EQ(Peek16(kSwd4Heap + 6), 42);
    EXPECT_EQ(sim::OpenCellEditor(form(), kItemGrid), (sim::CellPosition{1, 3}));
    sim::UserEditCell(form(), kItemGrid, 1, 4, "70000");
    EXPECT_EQ(Peek16(kSwd4Heap + 0x1000 + 8), 4464);
    EXPECT_EQ(form().Cell(kItemGrid, 1, 4), "4464") << "the cell shows what the game holds";

    // The name and code columns accept the typing, but nothing is written for them.
    sim::UserEditCell(form(), kItemGrid, 1, 2, "丙");
    sim::UserEditCell(form(), kItemGrid, 1, 1, "9");
    EXPECT_EQ(Row(1), (std::vector<std::string>{"2", "4002", "乙", "3", "4464"}))
        << "only counts are written";
    EXPECT_EQ(Peek32(kSwd4Heap + 0x1000), 4002);

    // The game puts a node in front: the grid's row 0 is now another node.
    GameNode(kSwd4Heap + 0x2000, kSwd4Heap, 4003);
    // The head now points at node 4003, so row 0 no longer shows the node the game keeps first.
    Poke32(kSwd4OwnedItems, kSwd4Heap + 0x2000);
    sim::UserEditCell(form(), kItemGrid, 0, 3, "7");
    // Neither node's count changes: the row showed 4001 and the first node is now 4003.
    EXPECT_EQ(Peek16(kSwd4Heap + 0x2000 + 6), 0);
    EXPECT_EQ(Peek16(kSwd4Heap + 6), 42);
    ASSERT_EQ(form().RowCount(kItemGrid), 3) << "the grid is loaded again instead";
    EXPECT_EQ(form().Cell(kItemGrid, 0, 1), "4003");
}

// The game reorders its list without changing its length: a count typed
// into a row goes only into the node the row shows, known by its code.
TEST_F(Swd4InventoryTest, ACountGoesOnlyIntoTheNodeItsRowShows) {
    UseTestTables();
    StartGame();
    TwoOwnedItems();
    const Address holder = kSwd4Heap + 0x80000;
    const Address first = kSwd4Heap + 0x40000;
    const Address second = kSwd4Heap + 0x40100;
    Poke32(kSwd4TreasureHolder, holder);
    Poke32(holder + 0x5C, first);
    Poke16(first + 0x0C, 4001);
    Poke32(first + 0x5C, second);
    Poke16(second + 0x0C, 4002);
    Poke32(second + 0x5C, 0);
    OpenAttached();
    OpenItemsTab();
    ASSERT_EQ(form().Cell(kItemGrid, 0, 1), "4001");
    // The list keeps its length, but 乙 is now first while row 0 still shows 4001.
    List(kSwd4OwnedItems, {kSwd4Heap + 0x1000, kSwd4Heap});
    sim::UserEditCell(form(), kItemGrid, 0, 3, "42");
    EXPECT_EQ(Peek16(kSwd4Heap + 0x1000 + 6), 3) << "乙's count";
    EXPECT_EQ(Peek16(kSwd4Heap + 6), 1);
    EXPECT_EQ(Row(0), (std::vector<std::string>{"1", "4002", "乙", "3", "4"})) << "the grid is loaded again";
    // After the reload row 0 shows 乙, so the same edit now reaches its node.
    sim::UserEditCell(form(), kItemGrid, 0, 3, "42");
    EXPECT_EQ(Peek16(kSwd4Heap + 0x1000 + 6), 42);

    ChooseMode(kTreasureMode);
    ASSERT_EQ(form().Cell(kItemGrid, 1, 1), "4002");
    // The treasure list is reversed: row 1 showed 4002, and the node now in second place is 4001.
    Poke32(holder + 0x5C, second);
    Poke32(second + 0x5C, first);
    Poke32(first + 0x5C, 0);
    sim::UserEditCell(form(), kItemGrid, 1, 3, "300");
    // Neither value changes, and the grid shows the new order.
    EXPECT_EQ(Peek16(first + 0x16), 0);
    EXPECT_EQ(Peek16(second + 0x16), 0);
    EXPECT_EQ(form().Cell(kItemGrid, 1, 1), "4001");
}

// A mode chosen while the game cannot be read is shown once it can, and
// what is added goes into the list the box names, never the one shown
// before.
TEST_F(Swd4InventoryTest, AModeChosenWhileTheGameCannotBeReadIsTheOneAddedTo) {
    UseTestTables();
    StartGame();
    OpenAttached();
    OpenItemsTab();
    ChooseMode(kFirstMagicMode);
    PokeText(kSwd4HeroName, "xx"); // a save being loaded, say
    sim::AdvanceClock(1000);
    ChooseMode(kFirstMagicMode + 1);
    PokeText(kSwd4HeroName, "\xA4\xF4\xC3\xE8");
    sim::AdvanceClock(1000);
    Pick({0});
    EXPECT_EQ(Peek32(kMagicList1), static_cast<std::int32_t>(kSlot1));
    EXPECT_EQ(Peek32(kSwd4MagicLists), 0) << "水镜's magic";

    // The same with another tab in front meanwhile.
    sim::UserSelectTab(form(), kAttributesTab);
    sim::EndProcess(game);
    sim::AdvanceClock(1000);
    ChooseMode(kFirstMagicMode + 2);
    StartGame();
    sim::AdvanceClock(1000);
    OpenItemsTab();
    Pick({0});
    EXPECT_EQ(Peek32(kMagicList2), static_cast<std::int32_t>(kSlot1));
    EXPECT_EQ(form().Cell(kItemGrid, 0, 1), "5001");
}

TEST_F(Swd4InventoryTest, OwnAllWritesBothCountsIntoEveryShownNode) {
    UseTestTables();
    StartGame();
    TwoOwnedItems();
    OpenAttached();
    OpenItemsTab();
    sim::UserType(form(), kFirstCountBox, "50");
    // Typing into the first count box changes the own-all caption at once.
    EXPECT_EQ(form().Text(kOwnAll), "拥有＝50");
    sim::UserType(form(), kSecondCountBox, "7");
    sim::UserClick(form(), kOwnAll);
    for (Address node : {kSwd4Heap, kSwd4Heap + 0x1000}) {
        EXPECT_EQ(Peek16(node + 6), 50);
        EXPECT_EQ(Peek16(node + 8), 7);
    }
    EXPECT_EQ(Row(1), (std::vector<std::string>{"2", "4002", "乙", "50", "7"}));
}

TEST_F(Swd4InventoryTest, InTheTreasureModeEditsAndOwnAllWriteTheTreasureFields) {
    UseTestTables();
    StartGame();
    const Address holder = kSwd4Heap + 0x80000;
    const Address first = kSwd4Heap;
    const Address second = kSwd4Heap + 0x100;
    Poke32(kSwd4TreasureHolder, holder);
    Poke32(holder + 0x5C, first);
    Poke32(first + 0x5C, second);
    Poke32(second + 0x5C, 0);
    OpenAttached();
    OpenItemsTab();
    ChooseMode(kTreasureMode);
    ASSERT_EQ(form().RowCount(kItemGrid), 2);
    sim::UserEditCell(form(), kItemGrid, 1, 3, "300");
    EXPECT_EQ(Peek16(second + 0x16), 300);
    EXPECT_EQ(Peek16(first + 0x16), 0);
    sim::UserEditCell(form(), kItemGrid, 1, 4, "400");
    EXPECT_EQ(Peek16(second + 0x34), 400);
    // Only the treasure fields change; the node's +6 stays zero.
    EXPECT_EQ(Peek16(second + 6), 0) << "not an item node's count";

    sim::UserClick(form(), kOwnAll);
    for (Address node : {first, second}) {
        // Both fields get 99 from the count boxes left as they were.
        EXPECT_EQ(Peek16(node + 0x16), 99);
        EXPECT_EQ(Peek16(node + 0x34), 99);
    }
}

TEST_F(Swd4InventoryTest, SearchFindsTheNextPickRowHoldingTheTextAndWrapsToTheFirst) {
    UseTestTables();
    StartGame();
    OpenAttached();
    OpenItemsTab();
    // "药" is in 草药 (row 0) and 金创药 (row 1) but in neither of the other two names.
    sim::UserType(form(), kPickSearchText, "药");
    // Rows 1, 0, 1: after the last match the search wraps to the first.
    const int expected[] = {1, 0, 1};
    for (int row : expected) {
        sim::UserClick(form(), kPickSearch);
        EXPECT_EQ(form().SelectedRows(kPickList), std::vector<int>{row});
        EXPECT_EQ(sim::ScrolledToRow(form(), kPickList), row);
    }
}

// What the dump shows reads back, with the RecordTables' own reader, as the
// records the game's nodes hold: every word from +0x30, the first too.
TEST_F(Swd4InventoryTest, TheDumpShowsTheOwnedListAsARecordTable) {
    UseTestTables();
    StartGame();
    GameNode(kSwd4Heap, 0, 3001, 1, 2, "草药", KnownValues(7));
    GameNode(kSwd4Heap + 0x1000, 0, 4002, 3, 4, "国", KnownValues(8));
    List(kSwd4OwnedItems, {kSwd4Heap, kSwd4Heap + 0x1000});
    // A magic node is put in as well, and the dump must leave it out: it shows the owned list
    // only.
    GameNode(kSwd4Heap + 0x2000, 0, 5001);
    List(kSwd4MagicLists, {kSwd4Heap + 0x2000});
    OpenAttached();
    OpenItemsTab();
    sim::UserClick(form(), kDumpButton);

    const std::string dump = form().Text(kDumpBox);
    const std::vector<Swd4Record> expected = {{3001, "草药", KnownValues(7)}, {4002, "国", KnownValues(8)}};
    EXPECT_EQ(ParseRecordTable<kSwd4RecordValues>(dump), expected);
    // Each record is one line ending in CRLF, in list order.
    EXPECT_EQ(dump, FormatRecordLine(expected[0]) + "\r\n" + FormatRecordLine(expected[1]) + "\r\n");
    // The first record word, 700001 for seed 7, is dumped too.
    EXPECT_EQ(dump.find("3001|草药|700001|"), 0u);
    EXPECT_EQ(form().RowCount(kItemGrid), 2) << "the grid stays as it was";
}

// The free area's bound, the nodes that count and those that do not.
TEST(Swd4FreeNode, ThePlacePastTheHighestNodeInTheAreaIfANodeStillFits) {
    // Nodes below the area or at its end do not count; the slot goes past the highest node that
    // lies in the area, and only if a whole node still fits before the end.
    const Edition& edition = Swd4Edition();
    const Address start = edition.freeArea;
    const Address end = start + edition.freeAreaSize;
    struct Case {
        const char* what;
        std::vector<Address> nodes;
        std::optional<Address> slot;
    };
    // "the last place that fits" ends exactly at the area's end; "a node ending past the area" at
    // end - 0x10 leaves no whole node after it.
    const Case cases[] = {
        {"no nodes", {}, start},
        {"a node just below the area", {start - kNodeSize}, start},
        {"a node at the area's end", {end}, start},
        {"a node at the start", {start}, start + kNodeSize},
        {"the highest of several, in any order",
         {start + 2 * kNodeSize, 0x02000000, start},
         start + 3 * kNodeSize},
        {"the last place that fits", {end - 2 * kNodeSize}, end - kNodeSize},
        {"no place left", {end - kNodeSize}, std::nullopt},
        {"a node ending past the area", {end - 0x10}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FreeNode(edition, c.nodes), c.slot) << c.what;
}

} // namespace
} // namespace kelvane::testing
