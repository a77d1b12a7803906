/*
 * Tests the town tab of the trainer form against simulated game memory: the product blocks of the
 * trade tables, the game's linked list of buildings and the detail boxes for one building, the
 * practice hall, and the question asked before writing codes that only an imported file named. The
 * fixture helpers lay out these structures with Poke calls. A table pointer array points to
 * blocks, each with a 16-bit count at +4 and 16-bit codes from +6, and building nodes are chained
 * through a pointer at +0x2A4. Each test calls StartGame before poking memory, then opens the form
 * and drives it with sim user actions, reading the results back with Peek.
 */
#include "Swd4Fixture.h"

#include "system/System.h"
#include "trainers/RecordTable.h"
#include "trainers/swd4/ItemLists.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace kelvane::testing {
namespace {

using namespace swd4;

// An array of 32-bit table pointers: PokeProductTable writes table t's pointer at kProductTablesAt
// + 4*t.
constexpr Address kProductTablesAt = 0x52E6AC;
constexpr Address kBuildingHolderAt = 0xEDF5E0;
// The word that holds the address of the first building node. A value of 0 means the list is
// empty.
constexpr Address kFirstBuildingWord = kBuildingHolderAt + 0x2A4;
// The tests use four 16-bit fields here: +0x04 for the magic code, +0x06 and +0x08 for the two
// experience values, and +0x0C for the state.
constexpr Address kPracticeHallAt = 0xAB8F70;
// The offset of each node's next pointer, which is the same offset as the head word inside its
// holder.
constexpr std::uint32_t kNextBuilding = 0x2A4;
// Nodes are 0x2B0 bytes apart, which leaves room for the next pointer at +0x2A4 and its four bytes
// before the following node.
constexpr std::uint32_t kBuildingStride = 0x2B0;
// The building nodes sit 0x40000 into the heap, well past the product tables, which take 0x1000
// bytes each from the heap start.
constexpr Address kBuildings = kSwd4Heap + 0x40000;

// The building combo's entry after the twelve product entries (0–11). It lists buildings instead
// of products and shows the details panel.
constexpr int kDetailsEntry = 12;
// Codes the item table does not name, and three it does.
constexpr int A = 4101, B = 4102, C = 4103, D = 4104;
constexpr int kHerb = 3001;         // 草药
constexpr int kMachineHouse = 9928; // 机关屋
constexpr int kTower = 9929;        // 紫云塔

// The two values PokeBuildings writes for each node: the 32-bit number at +0 and the 16-bit item
// code at +0xA8, which names the row.
struct Building {
    std::int32_t number;
    int item;
};

class Swd4TownTest : public Swd4Fixture {
  protected:
    // Each table gets its own 0x1000-byte page of the heap, so table 3 starts at kSwd4Heap +
    // 0x3000.
    static Address TableAt(int table) { return kSwd4Heap + 0x1000 * static_cast<std::uint32_t>(table); }

    // Product table `table`: its blocks one after the other; returns where
    // each block starts.
    std::vector<Address> PokeProductTable(int table, const std::vector<std::vector<int>>& blocks) {
        // Points entry `table` of the pointer array at this table's page. The blocks are then
        // packed from there: the count goes at +4, the codes follow from +6, and the first four
        // bytes of each block are left untouched.
        Poke32(kProductTablesAt + 4 * static_cast<std::uint32_t>(table),
               static_cast<std::int32_t>(TableAt(table)));
        std::vector<Address> starts;
        Address at = TableAt(table);
        for (const std::vector<int>& codes : blocks) {
            starts.push_back(at);
            Poke16(at + 4, static_cast<std::int32_t>(codes.size()));
            for (std::size_t slot = 0; slot < codes.size(); ++slot)
                Poke16(at + 6 + 2 * static_cast<std::uint32_t>(slot), codes[slot]);
            // Each block takes 6 + 2n bytes. Three codes give 12 bytes, so the second block starts
            // 12 bytes after the first.
            at += 6 + 2 * static_cast<std::uint32_t>(codes.size());
        }
        return starts;
    }
    // Reads `slots` codes from a block without looking at its count word, so slots freed by a
    // removal show up as zeros.
    std::vector<int> Codes(Address block, int slots) {
        std::vector<int> codes;
        for (int slot = 0; slot < slots; ++slot)
            codes.push_back(Peek16(block + 6 + 2 * static_cast<std::uint32_t>(slot)));
        return codes;
    }

    static Address NodeAt(int index) {
        return kBuildings + kBuildingStride * static_cast<std::uint32_t>(index);
    }
    // The game's building list, node i at NodeAt(i), linked in order.
    void PokeBuildings(const std::vector<Building>& buildings) {
        // The head is 0 for an empty list, and the last node's next pointer is also 0.
        Poke32(kFirstBuildingWord, buildings.empty() ? 0 : static_cast<std::int32_t>(NodeAt(0)));
        for (std::size_t i = 0; i < buildings.size(); ++i) {
            const Address node = NodeAt(static_cast<int>(i));
            Poke32(node, buildings[i].number);
            Poke16(node + 0xA8, buildings[i].item);
            Poke32(node + kNextBuilding,
                   i + 1 < buildings.size() ? static_cast<std::int32_t>(NodeAt(static_cast<int>(i) + 1)) : 0);
        }
    }

    ui::Form& OpenTown() {
        // Selecting the tab is what makes the form first read the chosen entry's block. Attaching
        // alone reads nothing, as the first test below shows.
        OpenAttached();
        sim::UserSelectTab(form(), kTownTab);
        return form();
    }
    void ChooseEntry(int entry) { sim::UserSelect(form(), kBuilding, entry); }

    std::vector<std::string> Rows(int control) {
        std::vector<std::string> rows;
        // Takes column 0 of each row, which holds the name or "number＝name" text.
        for (int row = 0; row < form().RowCount(control); ++row)
            rows.push_back(form().Cell(control, row, 0));
        return rows;
    }
    std::vector<std::string> Entries(int control) {
        std::vector<std::string> entries;
        // Walks the entries by setting the selection, so the control is left with its last entry
        // selected.
        for (int entry = 0; entry < form().ItemCount(control); ++entry) {
            form().SetSelection(control, entry);
            entries.push_back(form().Text(control));
        }
        return entries;
    }
    // The row of a list filled from a table, found by its text.
    int RowNamed(int control, const std::string& name) {
        // Returns -1 and records a test failure when no row has this text, so a missing name fails
        // the test instead of selecting a wrong row.
        for (int row = 0; row < form().RowCount(control); ++row) {
            if (form().Cell(control, row, 0) == name)
                return row;
        }
        ADD_FAILURE() << "no row " << name;
        return -1;
    }
    // Returns the code's position in the parsed record table. Tests compare this position with
    // combo selections, which relies on the combos listing records in table order.
    static int RowOfCode(std::string_view table, int code) {
        const std::vector<Swd4Record> records = ParseRecordTable<kSwd4RecordValues>(table);
        for (std::size_t row = 0; row < records.size(); ++row) {
            if (records[row].code == code)
                return static_cast<int>(row);
        }
        ADD_FAILURE() << "no code " << code;
        return -1;
    }
};

// ---- product lists ----

TEST_F(Swd4TownTest, NothingIsReadUntilTheTabIsShownThenTheChosenEntryIsListed) {
    StartGame();
    // One block with three slots. The unnamed code A and the empty slot are both listed as "未知".
    PokeProductTable(0, {{kHerb, A, 0}});
    OpenAttached();
    // The form is attached but the tab has not been shown: the combo already has its 13 entries,
    // yet no block has been read.
    EXPECT_EQ(form().RowCount(kProductList), 0);
    EXPECT_EQ(form().Text(kBuilding), "药材＝杂货铺");
    EXPECT_EQ(form().ItemCount(kBuilding), 13);
    sim::UserSelectTab(form(), kTownTab);
    EXPECT_EQ(Rows(kProductList), (std::vector<std::string>{"草药", "未知", "未知"}));
}

// Each selected row is removed from the block. Later codes move up and the freed slots at the end
// become 0, while the block keeps its slot count, so the list keeps as many rows as before.
TEST_F(Swd4TownTest, RemovingSelectedProductsMovesTheRestUpAndEmptiesTheEnd) {
    struct Case {
        const char* what;
        std::vector<int> before;
        std::vector<int> selected;
        std::vector<int> after;
    };
    const Case cases[] = {
        {"slot 1 of three", {A, B, C}, {1}, {A, C, 0}},
        {"slots 0 and 2 of four together", {A, B, C, D}, {0, 2}, {B, D, 0, 0}},
        {"the last slot", {A, B, C}, {2}, {A, B, 0}},
        {"every slot", {A, B}, {0, 1}, {0, 0}},
        {"an empty slot between products", {A, 0, B}, {1}, {A, B, 0}},
    };
    StartGame();
    OpenTown();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The block is poked again for each case and entry 0 is chosen again, so the list is read
        // afresh from the new codes.
        const Address block = PokeProductTable(0, {c.before})[0];
        ChooseEntry(0);
        sim::UserSelectRows(form(), kProductList, c.selected);
        EXPECT_EQ(Codes(block, static_cast<int>(c.before.size())), c.after);
        EXPECT_EQ(form().RowCount(kProductList), static_cast<int>(c.after.size())) << "listed again";
    }
}

TEST_F(Swd4TownTest, RemovingThenAddingRefillsTheFreedSlot) {
    StartGame();
    const Address block = PokeProductTable(0, {{A, B, C}})[0];
    OpenTown();
    // Removing slot 1 leaves {A, C, 0}. The freed slot is now the last one, and that is where the
    // next add goes.
    sim::UserSelectRows(form(), kProductList, {1});
    EXPECT_EQ(Codes(block, 3), (std::vector<int>{A, C, 0}));
    const std::size_t sounds = SoundCount();
    sim::UserSelectRows(form(), kTownPickList, {RowNamed(kTownPickList, "草药")});
    EXPECT_EQ(Codes(block, 3), (std::vector<int>{A, C, kHerb}));
    EXPECT_EQ(Rows(kProductList), (std::vector<std::string>{"未知", "未知", "草药"}));
    // A successful add plays exactly one sound, the "on" sound.
    EXPECT_EQ(SoundCount(), sounds + 1);
    EXPECT_TRUE(LastSoundIs(data::sounds::on()));
}

// Only codes are written, so records whose numbers are not known (all of
// the built-in item rows, and 水镜 among the living) are added as well.
TEST_F(Swd4TownTest, AddingFillsEmptySlotsInOrderAndNothingWhenNoneIsLeft) {
    struct Case {
        const char* what;
        bool living;
        std::vector<std::string> picks;
        std::vector<int> before;
        std::vector<int> after;
    };
    const Case cases[] = {
        {"the first empty slot", false, {"草药"}, {A, 0, 0}, {A, kHerb, 0}},
        {"two picks, two empty slots", false, {"草药", "机关屋"}, {0, B, 0}, {kHerb, B, kMachineHouse}},
        {"two picks, one empty slot", false, {"草药", "机关屋"}, {A, 0}, {A, kHerb}},
        {"a full block", false, {"草药"}, {A, B}, {A, B}},
        {"a living record", true, {"水镜"}, {A, 0}, {A, 1}},
    };
    StartGame();
    OpenTown();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The next block's count follows the codes: a write past the end
        // would show in it.
        const std::vector<Address> blocks = PokeProductTable(0, {c.before, {C}});
        ChooseEntry(0);
        // Selects the living list or the item list as the pick list before any rows are picked.
        sim::UserClick(form(), c.living ? kTownCreaturesButton : kTownItemsButton);
        std::vector<int> rows;
        for (const std::string& name : c.picks)
            rows.push_back(RowNamed(kTownPickList, name));
        // Picks fill empty slots in order, and picks left over when no empty slot remains are
        // dropped. "two picks, one empty slot" keeps only the first pick.
        sim::UserSelectRows(form(), kTownPickList, rows);
        EXPECT_EQ(Codes(blocks[0], static_cast<int>(c.before.size())), c.after);
        EXPECT_EQ(Peek16(blocks[1] + 4), 1);
        EXPECT_EQ(Codes(blocks[1], 1), std::vector<int>{C});
    }
}

// Block sizes 1 to 12 tell the entries' blocks apart: table g, block p
// holds 1 + 3g + p slots.
TEST_F(Swd4TownTest, EachEntryListsItsBlockOfItsTradesTable) {
    StartGame();
    std::vector<std::vector<Address>> blocks;
    for (int table = 0; table < 4; ++table) {
        std::vector<std::vector<int>> lists;
        for (int block = 0; block < 3; ++block)
            lists.push_back(std::vector<int>(static_cast<std::size_t>(1 + 3 * table + block), A));
        blocks.push_back(PokeProductTable(table, lists));
    }
    // Only slot 0 of table 1, block 1 is named. This proves that entry 4 reads that block and no
    // other.
    Poke16(blocks[1][1] + 6, kHerb);
    OpenTown();
    for (int entry = 0; entry < 12; ++entry) {
        ChooseEntry(entry);
        EXPECT_EQ(form().RowCount(kProductList), entry + 1) << "entry " << entry;
    }
    ChooseEntry(4);
    EXPECT_EQ(form().Text(kBuilding), "武器＝武器工房");
    EXPECT_EQ(form().Cell(kProductList, 0, 0), "草药");
    sim::UserSelectRows(form(), kProductList, {0});
    // Removing row 0 shifts that block's codes and zeros its fifth slot. The blocks before and
    // after it keep all their slots.
    EXPECT_EQ(Codes(blocks[1][1], 5), (std::vector<int>{A, A, A, A, 0}));
    EXPECT_EQ(Codes(blocks[1][0], 4), (std::vector<int>{A, A, A, A}));
    EXPECT_EQ(Codes(blocks[1][2], 6), std::vector<int>(6, A));
}

// A list the trainer cannot trust is not shown, and nothing is added to it.
TEST_F(Swd4TownTest, ProductBlocksWithoutSaneCountsOrPointersShowNothing) {
    struct Case {
        const char* what;
        std::int32_t table;      // the table pointer of trade 0
        std::int32_t firstCount; // block 0's count
        int entry;               // 0 or 1
        int rows;
    };
    // heap and heapEnd mark where the simulated memory begins and ends. Table pointers outside
    // that range are refused.
    const auto heap = static_cast<std::int32_t>(kSwd4Heap);
    const auto heapEnd = static_cast<std::int32_t>(kSwd4Heap + kSwd4HeapSize);
    const Case cases[] = {
        {"a table at the image base", 0x400000, 3, 0, 0},
        {"a null table", 0, 3, 0, 0},
        {"a table in no memory", 0x30000000, 3, 0, 0},
        {"a negative count", heap, -1, 0, 0},
        {"a count beyond 200", heap, 201, 0, 0},
        {"a count of 200", heap, 200, 0, 200},
        {"codes past the memory's end", heapEnd - 10, 5, 0, 0},
        {"a later block behind a count beyond 200", heap, 201, 1, 0},
        {"a later block behind a sane count", heap, 3, 1, 2},
        {"an empty block", heap, 0, 0, 0},
    };
    StartGame();
    OpenTown();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the first 0x400 bytes of the heap before each case, so counts poked by an earlier
        // case cannot leak into this one.
        for (Address at = kSwd4Heap; at < kSwd4Heap + 0x400; at += 2)
            Poke16(at, 0);
        // Clears the count word a table at heapEnd - 10 would have, for the same reason.
        Poke16(static_cast<Address>(heapEnd) - 10 + 4, 0);
        Poke32(kProductTablesAt, c.table);
        const auto table = static_cast<Address>(c.table);
        if (c.table == heapEnd - 10)
            Poke16(table + 4, c.firstCount);
        if (c.table == heap) {
            Poke16(table + 4, c.firstCount);
            // Block 1 starts after block 0's codes at 6 + 2*count, and its count sits 4 bytes
            // further on. With a count of 3, block 1 is at heap + 12 and has two rows.
            if (c.firstCount >= 0) // block 1, two empty slots
                Poke16(table + 6 + 2 * static_cast<std::uint32_t>(c.firstCount) + 4, 2);
        }
        // Choosing the other entry first forces a reload even when c.entry equals the entry chosen
        // in the previous case.
        ChooseEntry(1 - c.entry); // a fresh list
        ChooseEntry(c.entry);
        EXPECT_EQ(form().RowCount(kProductList), c.rows);
        sim::UserSelectRows(form(), kTownPickList, {RowNamed(kTownPickList, "草药")});
        // When a block at the heap start shows no rows, slot 0 (heap + 6) must still be 0 after
        // the pick. An unshown list takes no additions.
        if (c.rows == 0 && c.table == heap && c.entry == 0) {
            EXPECT_EQ(Peek16(kSwd4Heap + 6), 0) << "nothing added";
        }
    }
}

// ---- without an open session ----

TEST_F(Swd4TownTest, NothingIsReadOrWrittenOnceTheGameWindowIsGone) {
    StartGame();
    const Address block = PokeProductTable(0, {{A, B, 0}})[0];
    PokeBuildings({{7, kTower}});
    // The state starts at 0, so a click that wrote 1 would show up here.
    Poke16(kPracticeHallAt + 0x0C, 0);
    OpenTown();
    ASSERT_EQ(form().RowCount(kProductList), 3);
    // Once the window is gone, every user action below must leave game memory alone. The form must
    // also show nothing read earlier.
    sim::RemoveWindow(window);

    sim::UserSelectRows(form(), kProductList, {0});
    sim::UserSelectRows(form(), kTownPickList, {RowNamed(kTownPickList, "草药")});
    EXPECT_EQ(Codes(block, 3), (std::vector<int>{A, B, 0}));
    ChooseEntry(1);
    ChooseEntry(0);
    // Going back to entry 0 clears its rows instead of keeping the three read while the window
    // existed.
    EXPECT_EQ(form().RowCount(kProductList), 0) << "no rows of another entry stay";
    ChooseEntry(kDetailsEntry);
    EXPECT_EQ(form().RowCount(kProductList), 0);
    // With no buildings read, the work place combo holds only the "0＝没有" entry.
    EXPECT_EQ(Entries(kFirstWorkPlace), std::vector<std::string>{"0＝没有"});
    const std::size_t sounds = SoundCount();
    sim::UserClick(form(), kPracticeState);
    EXPECT_EQ(Peek16(kPracticeHallAt + 0x0C), 0);
    EXPECT_FALSE(form().Checked(kPracticeState));
    EXPECT_EQ(SoundCount(), sounds) << "a refused click plays nothing";
}

// ---- buildings ----

TEST_F(Swd4TownTest, DetailsEntryListsBuildingsByNumberAndShowsTheFirst) {
    StartGame();
    PokeBuildings({{7, kMachineHouse}, {3, kTower}, {12, 4000}});
    const Address first = NodeAt(0);
    // The tests use these node fields: level at +0x198, four work values from +0x1A0 in steps of
    // 4, two staff values at +0x130 and +0x134, and resident/work place pairs of 16-bit words from
    // +0x138 in steps of 4.
    Poke32(first + 0x198, 4);
    for (std::uint32_t work = 0; work < 4; ++work)
        Poke32(first + 0x1A0 + 4 * work, 100 + static_cast<std::int32_t>(work));
    Poke32(first + 0x130, 2);
    Poke32(first + 0x134, 9);
    Poke16(first + 0x138, 2);   // 姬良
    Poke16(first + 0x13A, 12);  // works in the building numbered 12, the third
    Poke16(first + 0x13C, 999); // no such living record
    Poke16(first + 0x13E, 0);
    // This is the third pair's work place. Number 5 matches no listed building, so that combo
    // selects nothing.
    Poke16(first + 0x142, 5); // no such building
    OpenTown();
    EXPECT_FALSE(form().Visible(kDetailsGroup));
    // The tenth resident box (index 9) is hidden like the rest of the panel until the details
    // entry is chosen.
    EXPECT_FALSE(form().Visible(kFirstResident + 9));
    EXPECT_TRUE(form().Enabled(kTownPickList));

    ChooseEntry(kDetailsEntry);
    EXPECT_TRUE(form().Visible(kDetailsGroup));
    EXPECT_TRUE(form().Visible(kPracticeMagic));
    EXPECT_FALSE(form().Enabled(kTownPickList));
    EXPECT_FALSE(form().Enabled(kTownItemsButton));
    EXPECT_FALSE(form().Enabled(kTownCreaturesButton));
    // Each row reads "number＝name" by the node's item code. Code 4000 has no name and shows as
    // "未知".
    EXPECT_EQ(Rows(kProductList), (std::vector<std::string>{"7＝机关屋", "3＝紫云塔", "12＝未知"}));
    // The first row is selected and its building fills the boxes right away.
    EXPECT_EQ(form().SelectedRows(kProductList), std::vector<int>{0});
    EXPECT_EQ(form().Text(kBuildingNumber), "7");
    EXPECT_EQ(form().Text(kBuildingLevel), "4");
    EXPECT_EQ(form().Text(kFirstWork), "100");
    EXPECT_EQ(form().Text(kFirstWork + 3), "103");
    EXPECT_EQ(form().Text(kFirstStaff), "2");
    EXPECT_EQ(form().Text(kFirstStaff + 1), "9");
    EXPECT_EQ(form().Selection(kFirstResident), RowOfCode(data::swd4::living(), 2));
    EXPECT_EQ(form().Selection(kFirstResident + 1), -1);
    EXPECT_EQ(form().Text(kFirstWorkPlace), "12");
    EXPECT_EQ(form().Text(kFirstWorkPlace + 1), "0＝没有");
    EXPECT_EQ(form().Selection(kFirstWorkPlace + 2), -1);
    // Every work place combo lists "0＝没有" first, then the building numbers in list order.
    for (int resident = 0; resident < 10; ++resident)
        EXPECT_EQ(Entries(kFirstWorkPlace + resident), (std::vector<std::string>{"0＝没有", "7", "3", "12"}));

    ChooseEntry(0);
    EXPECT_FALSE(form().Visible(kDetailsGroup));
    EXPECT_TRUE(form().Enabled(kTownPickList));
}

TEST_F(Swd4TownTest, BuildingWalkStopsAtTheEndOfWhatItCanTrust) {
    struct Case {
        const char* what;
        std::int32_t head;
        std::vector<std::int32_t> nexts; // node i's next pointer
        int rows;
    };
    // Gives a node's address as the signed 32-bit value that the next pointers hold.
    const auto node = [](int index) { return static_cast<std::int32_t>(NodeAt(index)); };
    const Case cases[] = {
        {"a head at the image base", 0x400000, {}, 0},
        {"a null head", 0, {}, 0},
        {"a head in no memory", 0x30000000, {}, 0},
        {"a list of three", node(0), {node(1), node(2), 0}, 3},
        {"a next pointer at the image base", node(0), {node(1), 0x400000}, 2},
        {"a next pointer into no memory", node(0), {node(1), 0x30000000}, 2},
        {"a node met again", node(0), {node(1), node(2), node(1)}, 3},
    };
    StartGame();
    OpenTown();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Poke32(kFirstBuildingWord, c.head);
        for (std::size_t i = 0; i < c.nexts.size(); ++i) {
            // Numbers the nodes 20, 21, … so the first shown number proves which node was read.
            Poke32(NodeAt(static_cast<int>(i)), 20 + static_cast<std::int32_t>(i));
            Poke32(NodeAt(static_cast<int>(i)) + kNextBuilding, c.nexts[i]);
        }
        // Leaving the details entry and coming back forces a fresh walk with the pointers of this
        // case.
        ChooseEntry(0);
        ChooseEntry(kDetailsEntry);
        EXPECT_EQ(form().RowCount(kProductList), c.rows);
        // The work place combo has one entry per listed building plus "0＝没有", so it stops at the
        // same node as the list.
        EXPECT_EQ(form().ItemCount(kFirstWorkPlace), c.rows + 1);
        // With no rows, the number box stays empty and no node is shown.
        EXPECT_EQ(form().Text(kBuildingNumber), c.rows == 0 ? "" : "20");
    }
}

TEST_F(Swd4TownTest, BuildingWalkStopsAfterAThousandNodes) {
    StartGame();
    std::vector<Building> buildings;
    for (int i = 0; i < 1001; ++i)
        buildings.push_back({i + 1, kTower});
    PokeBuildings(buildings);
    OpenTown();
    ChooseEntry(kDetailsEntry);
    // Node 999 carries number 1000 and is the last one listed. Node 1000, numbered 1001, is not.
    EXPECT_EQ(form().RowCount(kProductList), 1000);
    EXPECT_EQ(form().Cell(kProductList, 999, 0), "1000＝紫云塔");
}

TEST_F(Swd4TownTest, DetailBoxesWriteTheShownBuildingAtOnce) {
    StartGame();
    PokeBuildings({{7, kMachineHouse}, {3, kTower}, {12, kTower}});
    const Address second = NodeAt(1);
    OpenTown();
    ChooseEntry(kDetailsEntry);
    // Selects the second row, so every write below must go to NodeAt(1) and no other node.
    sim::UserSelectRows(form(), kProductList, {1});
    ASSERT_EQ(form().Text(kBuildingNumber), "3");
    const std::size_t sounds = SoundCount();

    sim::UserType(form(), kBuildingLevel, "5");
    EXPECT_EQ(Peek32(second + 0x198), 5);
    const std::uint32_t works[] = {0x1A0, 0x1A4, 0x1A8, 0x1AC};
    for (int work = 0; work < 4; ++work) {
        sim::UserType(form(), kFirstWork + work, std::to_string(70000 + work));
        EXPECT_EQ(Peek32(second + works[work]), 70000 + work);
    }
    EXPECT_EQ(SoundCount(), sounds) << "typing plays nothing";

    struct StaffCase {
        const char* typed;
        std::int32_t written;
    };
    for (const StaffCase& c :
         {StaffCase{"15", 10}, StaffCase{"-3", 0}, StaffCase{"4", 4}, StaffCase{"10", 10}}) {
        for (int box = 0; box < 2; ++box) {
            SCOPED_TRACE(std::string(c.typed) + " in box " + std::to_string(box));
            sim::UserType(form(), kFirstStaff + box, c.typed);
            EXPECT_EQ(Peek32(second + 0x130 + 4 * static_cast<std::uint32_t>(box)), c.written);
        }
    }

    sim::UserType(form(), kBuildingNumber, "99");
    // The number box can be edited, but nothing typed there is written to the node.
    EXPECT_EQ(Peek32(second), 3) << "编号 is never written";

    // 水镜's numbers are not known; its code is all a resident takes.
    sim::UserSelect(form(), kFirstResident + 4, RowOfCode(data::swd4::living(), 1));
    // Resident 4's word sits at +0x138 + 4*4. The selection writes code 1 there and plays the "on"
    // sound.
    EXPECT_EQ(Peek16(second + 0x138 + 16), 1);
    EXPECT_TRUE(LastSoundIs(data::sounds::on()));

    // The entry "12" is the fourth: the work place is the building's 编号.
    sim::UserSelect(form(), kFirstWorkPlace + 4, 3);
    EXPECT_EQ(Peek16(second + 0x13A + 16), 12);
    sim::UserSelect(form(), kFirstWorkPlace + 4, 0);
    EXPECT_EQ(Peek16(second + 0x13A + 16), 0);
    // The levels of the other two nodes stay 0, so the writes went only to the building shown.
    EXPECT_EQ(Peek32(NodeAt(0) + 0x198), 0);
    EXPECT_EQ(Peek32(NodeAt(2) + 0x198), 0);
}

// The list was read before the game changed it: the row's position now
// holds another building, which must not take the writes.
TEST_F(Swd4TownTest, DetailWritesNeverReachABuildingWhoseNumberIsNotTheRows) {
    StartGame();
    PokeBuildings({{7, kMachineHouse}, {3, kTower}, {12, kTower}});
    OpenTown();
    ChooseEntry(kDetailsEntry);
    sim::UserSelectRows(form(), kProductList, {1});
    ASSERT_EQ(form().Text(kBuildingNumber), "3");

    // Moving the head makes row 1 resolve to the node numbered 12 instead of 3. Since the numbers
    // differ, every detail write below must be refused.
    Poke32(kFirstBuildingWord, static_cast<std::int32_t>(NodeAt(1))); // the first building is gone
    sim::UserType(form(), kBuildingLevel, "5");
    sim::UserType(form(), kFirstStaff, "6");
    sim::UserSelect(form(), kFirstResident, RowOfCode(data::swd4::living(), 2));
    sim::UserSelect(form(), kFirstWorkPlace, 1);
    for (int index = 0; index < 3; ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(Peek32(NodeAt(index) + 0x198), 0);
        EXPECT_EQ(Peek32(NodeAt(index) + 0x130), 0);
        EXPECT_EQ(Peek16(NodeAt(index) + 0x138), 0);
        EXPECT_EQ(Peek16(NodeAt(index) + 0x13A), 0);
    }
    sim::UserSelectRows(form(), kProductList, {1});
    // Choosing row 1 again finds the number mismatch and leaves the boxes empty.
    EXPECT_EQ(form().Text(kBuildingNumber), "") << "another building's values are not shown as the row's";
}

// The selection moved without a release (by the keyboard): the panel still
// shows the building released last, so the boxes write nothing.
TEST_F(Swd4TownTest, DetailWritesWaitForTheCurrentRowToBeShown) {
    StartGame();
    PokeBuildings({{7, kMachineHouse}, {3, kTower}});
    OpenTown();
    ChooseEntry(kDetailsEntry);
    // These calls change the selected row without the user release that loads a building into the
    // panel.
    form().SelectRow(kProductList, 0, false);
    form().SelectRow(kProductList, 1, true);
    sim::UserType(form(), kBuildingLevel, "5");
    // The level reaches neither node. Node 1's row is selected but its building is not shown, and
    // node 0 is shown but its row is no longer selected.
    EXPECT_EQ(Peek32(NodeAt(0) + 0x198), 0);
    EXPECT_EQ(Peek32(NodeAt(1) + 0x198), 0);
}

// ---- the practice hall ----

TEST_F(Swd4TownTest, PracticeHallShowsAndWritesItsMagicExperienceAndState) {
    StartGame();
    Poke16(kPracticeHallAt + 0x04, 5002); // 姬良
    Poke16(kPracticeHallAt + 0x06, 100);
    Poke16(kPracticeHallAt + 0x08, 200);
    Poke16(kPracticeHallAt + 0x0C, 1);
    OpenTown();
    ChooseEntry(kDetailsEntry);
    // The magic combo selects the row of code 5002 in the built-in magic table.
    EXPECT_EQ(form().Selection(kPracticeMagic), RowOfCode(data::swd4::magic(), 5002));
    EXPECT_EQ(form().Text(kFirstPracticeExperience), "100");
    EXPECT_EQ(form().Text(kFirstPracticeExperience + 1), "200");
    EXPECT_TRUE(form().Checked(kPracticeState));

    std::size_t sounds = SoundCount();
    sim::UserSelect(form(), kPracticeMagic, RowOfCode(data::swd4::magic(), 5003));
    EXPECT_EQ(Peek16(kPracticeHallAt + 0x04), 5003);
    // Choosing a magic also clears the state word and the check box, with a single "on" sound.
    EXPECT_EQ(Peek16(kPracticeHallAt + 0x0C), 0);
    EXPECT_FALSE(form().Checked(kPracticeState));
    EXPECT_EQ(SoundCount(), sounds + 1);
    EXPECT_TRUE(LastSoundIs(data::sounds::on()));

    sounds = SoundCount();
    sim::UserType(form(), kFirstPracticeExperience, "300");
    sim::UserType(form(), kFirstPracticeExperience + 1, "-2");
    EXPECT_EQ(Peek16(kPracticeHallAt + 0x06), 300);
    // Experience values are written as signed 16-bit words, so -2 is read back as -2. Typing plays
    // no sound.
    EXPECT_EQ(Peek16(kPracticeHallAt + 0x08), -2);
    EXPECT_EQ(SoundCount(), sounds);

    // Each click flips the word between 0 and 1. It plays "on" when turning the state on and "off"
    // when turning it off.
    sim::UserClick(form(), kPracticeState);
    EXPECT_EQ(Peek16(kPracticeHallAt + 0x0C), 1);
    EXPECT_TRUE(form().Checked(kPracticeState));
    EXPECT_TRUE(LastSoundIs(data::sounds::on()));
    sim::UserClick(form(), kPracticeState);
    EXPECT_EQ(Peek16(kPracticeHallAt + 0x0C), 0);
    EXPECT_FALSE(form().Checked(kPracticeState));
    EXPECT_TRUE(LastSoundIs(data::sounds::off()));
}

// A state word the game set to another value than 1 still counts as on.
TEST_F(Swd4TownTest, PracticeStateOtherThanZeroIsOnAndClickingClearsIt) {
    StartGame();
    // A state word of 7 shows as checked. The click then writes 0, the same as it would for 1.
    Poke16(kPracticeHallAt + 0x0C, 7);
    OpenTown();
    ChooseEntry(kDetailsEntry);
    EXPECT_TRUE(form().Checked(kPracticeState));
    sim::UserClick(form(), kPracticeState);
    EXPECT_EQ(Peek16(kPracticeHallAt + 0x0C), 0);
    EXPECT_FALSE(form().Checked(kPracticeState));
}

// ---- codes only an imported file named ----

// Every click of the trainer that writes a code or builds a record asks
// before one that only an imported file named ("※"), once however many it
// writes; Cancel writes nothing.
TEST_F(Swd4TownTest, EveryWriteOfAnImportedOnlyCodeAsksOnceAClick) {
    std::string words;
    // One number for each record value, which makes the two imported items full records. The
    // imported magic and living rows have only "?" and no values.
    for (std::size_t word = 1; word <= kSwd4RecordValues; ++word)
        words += std::to_string(word) + "|";
    sim::PutFile(sim::ProfileFileName("learned-swd4.txt"),
                 *sys::Utf8FromGbk("Kelvane learned records|SWD4|2\r\n[items]\r\n[imported items]\r\n"
                                   "4101|甲物|" + words + "\r\n4102|乙物|" + words +
                                   "\r\n[magic]\r\n[imported magic]\r\n5900|乙法|?|\r\n"
                                   "[living]\r\n[imported living]\r\n1100|丙兽|?|\r\n"));
    StartGame();
    Poke16(kPracticeHallAt + 0x04, 5002);
    PokeBuildings({{7, kMachineHouse}});
    // One empty three-slot block with the {C} block behind it, which is where the product adds
    // land.
    const Address block = PokeProductTable(0, {{0, 0, 0}, {C}})[0];
    OpenTown();
    // Finds a combo entry by its text, so the "※" entries can be chosen wherever they sit in the
    // combo.
    const auto entryNamed = [this](int control, const std::string& name) {
        const std::vector<std::string> entries = Entries(control);
        const auto found = std::find(entries.begin(), entries.end(), name);
        EXPECT_NE(found, entries.end()) << name;
        return static_cast<int>(found - entries.begin());
    };
    struct Place {
        const char* what;
        std::function<void()> ready;
        std::function<void()> act;
        std::function<bool()> written;
    };
    // Each place gets ready, acts, then reports whether its code reached memory. The product and
    // built-item places pick two imported codes in a single click, and that click must still ask
    // only once.
    const std::vector<Place> places = {
        {"the practice hall's magic", [&] { ChooseEntry(kDetailsEntry); },
         [&] { sim::UserSelect(form(), kPracticeMagic, entryNamed(kPracticeMagic, "乙法※")); },
         [&] { return Peek16(kPracticeHallAt + 0x04) == 5900; }},
        {"a building's resident",
         [&] {
             ChooseEntry(kDetailsEntry);
             sim::UserSelectRows(form(), kProductList, {0});
         },
         [&] { sim::UserSelect(form(), kFirstResident, entryNamed(kFirstResident, "丙兽※")); },
         [&] { return Peek16(NodeAt(0) + 0x138) == 1100; }},
        {"two products",
         [&] {
             ChooseEntry(0);
             sim::UserClick(form(), kTownItemsButton);
         },
         [&] {
             sim::UserSelectRows(form(), kTownPickList,
                                 {RowNamed(kTownPickList, "甲物※"), RowNamed(kTownPickList, "乙物※")});
         },
         [&] { return Codes(block, 3) == std::vector<int>{4101, 4102, 0}; }},
        {"two items built into 所有物品",
         [&] {
             sim::UserSelectTab(form(), kItemsTab);
             sim::UserSelect(form(), kItemMode, kAddMode);
         },
         [&] {
             sim::UserSelectRows(form(), kPickList,
                                 {RowNamed(kPickList, "甲物※"), RowNamed(kPickList, "乙物※")});
         },
         [&] { return Peek32(kSwd4OwnedItems) != 0 && Peek16(kSwd4FreeArea) == 4101; }},
    };
    // Counts only the OK/Cancel notices, so plain notices do not change the count.
    const auto questions = [] {
        return std::count_if(sim::Notices().begin(), sim::Notices().end(),
                             [](const sim::Notice& notice) { return notice.okCancel; });
    };
    for (const Place& place : places) {
        SCOPED_TRACE(place.what);
        // Cancel runs first, so the OK pass starts from memory the cancelled click left untouched.
        // ready() is run again before each pass.
        for (const bool ok : {false, true}) {
            place.ready();
            // The answer is queued before the click that asks the question.
            sim::AnswerOkCancel(ok);
            const auto asked = questions();
            place.act();
            // Every click asks exactly once, whether it is answered Cancel or OK.
            EXPECT_EQ(questions(), asked + 1);
            // The code is written only when the answer is OK.
            EXPECT_EQ(place.written(), ok);
        }
    }
}

} // namespace
} // namespace kelvane::testing
