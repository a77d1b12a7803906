// The side story's "物品●法术" and "天书" tabs where they work otherwise than
// 轩辕剑肆's: the idle item mode, magic-only adds, 32-bit 法宝 values, its
// larger list nodes, the dump of the first character's magic, eighteen
// workshops, buildings without 等级 and the 天书's creatures.

#include "Swd4Fixture.h"

#include "trainers/RecordTable.h"
#include "trainers/swd4/ItemLists.h"

#include <algorithm>
#include <string>
#include <vector>

namespace kelvane::testing {
namespace {

using namespace swd4;
using Values = RecordValues<kSwd4RecordValues>;

// The word at each list head holds the address of the first node, and 0 ends a list. The "所有物品"
// mode and mode 0 both read the list here.
constexpr Address kOwnedItems = 0xBD3FA4;
constexpr Address kIdleItems = 0xCB179C; // the idle mode's list head
constexpr Address kMagicLists = 0xBD2D94;
constexpr Address kTreasureHolder = 0x9F2C38;
constexpr Address kFreeArea = 0x51E400;
// New nodes in the free area are this far apart. From 0x51E400 that gives 0x51E690 and then
// 0x51E920, the three slots the add test expects.
constexpr std::uint32_t kNodeSize = 0x290;
// Each node keeps the address of the next node at this offset and its code as a 32-bit word at
// offset 0.
constexpr std::uint32_t kNext = 0x28C;

// The tables are 4-byte pointers one after another, so +16 names table 4.
constexpr Address kProductTables = 0x4ED86C;
constexpr Address kBuildingHolder = 0xEA7B1C; // its value is the first building
// A building names the next building at this offset; 0 ends the chain.
constexpr std::uint32_t kNextBuilding = 0x29C;
// Holds the first creature node, or 0 when the 天书 has no creature.
constexpr Address kCreatureHead = 0xEAA1E0;
// New creature nodes go 0x30 apart inside this 0x58000-byte area. A node at or beyond
// kCreatureAreaEnd is not counted as one of them.
constexpr Address kCreatureArea = 0x71E400;
constexpr Address kCreatureAreaEnd = kCreatureArea + 0x58000;
// A creature node holds its 16-bit code at offset 0 and links both ways at these two offsets.
constexpr std::uint32_t kCreaturePrevious = 0x24;
constexpr std::uint32_t kCreatureNext = 0x28;

// These are indices into the mode and building boxes. The building box lists 18 workshops at 0–17,
// so the details entry is 18 and the creatures entry is 19.
constexpr int kIdleMode = 1;
constexpr int kDetailsEntry = 18;
constexpr int kCreaturesEntry = 19;

// Every word gets seed * 1000 + its index, so seed 4 gives 4000, 4001, 4002… and each record's
// values can be told apart.
Values KnownValues(int seed) {
    Values values{};
    for (std::size_t word = 0; word < values.size(); ++word)
        values[word] = seed * 1000 + static_cast<int>(word);
    return values;
}

class Swd4wListsTest : public Swd4Fixture {
  protected:
    // The side story with item and magic tables whose numbers are known:
    // the built-in ones hold few.
    void StartWithTestTables(std::int32_t shift = 0) {
        StartSwd4wGame(shift);
        // The codes 3001, 3002 and 3004 fill pick rows 0–2, the rows the free-area test selects in
        // one go.
        static const std::string items =
            FormatRecordTable<kSwd4RecordValues>({{3001, "草药", KnownValues(1)},
                                                  {3002, "金创药", KnownValues(2)},
                                                  {3004, "还魂丹", KnownValues(4)}});
        static const std::string magic = FormatRecordTable<kSwd4RecordValues>(
            {{6001, "狐噬", KnownValues(6)}, {6002, "旋空", KnownValues(7)}});
        // Every test that adds from the pick lists calls this before opening the form.
        edition.itemTable = items;
        edition.magicTable = magic;
    }

    // A list at `head` of nodes of the game's own, each holding its code.
    void ItemList(Address head, const std::vector<std::pair<Address, int>>& nodes) {
        Address link = head;
        for (const auto& [node, code] : nodes) {
            Poke32(link, node);
            Poke32(node, code);
            link = node + kNext;
        }
        Poke32(link, 0);
    }
    // The 天书's creatures, linked both ways in the given order.
    void Creatures(const std::vector<std::pair<Address, int>>& nodes) {
        // The first node's previous link and the last node's next link are both 0.
        Poke32(kCreatureHead, nodes.empty() ? 0 : nodes.front().first);
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            const Address node = nodes[i].first;
            Poke16(node, nodes[i].second);
            Poke32(node + kCreaturePrevious, i == 0 ? 0 : nodes[i - 1].first);
            Poke32(node + kCreatureNext, i + 1 < nodes.size() ? nodes[i + 1].first : 0);
        }
    }

    void OpenItems() {
        OpenAttached();
        sim::UserSelectTab(form(), kItemsTab);
    }
    void OpenTown() {
        OpenAttached();
        sim::UserSelectTab(form(), kTownTab);
    }
    std::vector<std::string> Rows(int control) {
        std::vector<std::string> rows;
        for (int row = 0; row < form().RowCount(control); ++row)
            rows.push_back(form().Cell(control, row, 0));
        return rows;
    }
    // Returns the first row whose column 0 equals the name. When there is none, it records a
    // failure and returns -1, and the test goes on.
    int PickRowNamed(int control, const std::string& name) {
        for (int row = 0; row < form().RowCount(control); ++row) {
            if (form().Cell(control, row, 0) == name)
                return row;
        }
        ADD_FAILURE() << "no row " << name;
        return -1;
    }
    // True only if every byte from `area` up to `area + size` is zero, which shows that no
    // creature node was written there.
    bool Untouched(Address area, std::uint32_t size) {
        const Bytes bytes = sim::Peek(game, area, size);
        return std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b == 0; });
    }
};

// ---- 物品●法术 ----

// The idle mode's head names a node the game keeps nothing in: it is never
// shown, and never taken for a node that holds free-area room.
TEST_F(Swd4wListsTest, ModesShowTheirListsAndEnableOnlyWhatTheyAddFrom) {
    StartWithTestTables();
    ItemList(kOwnedItems, {{kSwd4Heap, 3001}});
    ItemList(kIdleItems, {{kSwd4Heap + 0x1000, 3002}});
    ItemList(kMagicLists, {{kSwd4Heap + 0x2000, 6002}});
    OpenItems();
    // `picks`, `items` and `creatures` are the expected enabled states of the pick list and the
    // two add buttons.
    struct Case {
        int mode;
        std::vector<std::string> codes;
        const char* firstPick;
        bool picks, items, creatures;
    };
    // Each mode is followed by the idle mode. The idle mode shows no rows and disables all three
    // controls, but its pick list still shows the previous mode's first entry: 草药 after mode 2 and
    // 狐噬 after mode 3.
    const Case cases[] = {
        {2, {"3001"}, "草药", true, true, true},    {kIdleMode, {}, "草药", false, false, false},
        {3, {"6002"}, "狐噬", true, false, false},  {kIdleMode, {}, "狐噬", false, false, false},
        {0, {"3001"}, "草药", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        sim::UserSelect(form(), kItemMode, c.mode);
        std::vector<std::string> codes;
        // Column 1 holds each node's code.
        for (int row = 0; row < form().RowCount(kItemGrid); ++row)
            codes.push_back(form().Cell(kItemGrid, row, 1));
        EXPECT_EQ(codes, c.codes);
        EXPECT_EQ(form().Cell(kPickList, 0, 0), c.firstPick);
        EXPECT_EQ(form().Enabled(kPickList), c.picks);
        EXPECT_EQ(form().Enabled(kItemsButton), c.items);
        EXPECT_EQ(form().Enabled(kCreaturesButton), c.creatures);
    }
    // The loop ended on mode 0.
    EXPECT_EQ(form().Text(kItemMode), "物品＝所有物品");
    sim::UserSelect(form(), kItemMode, kIdleMode);
    EXPECT_EQ(form().Text(kItemMode), "物品＝(空闲中)");
    sim::UserClick(form(), kOwnAll);
    // ItemList wrote only the 4-byte code at offset 0, so offset 6 reads 0 unless 全拥有 wrote to the
    // idle node.
    EXPECT_EQ(Peek16(kSwd4Heap + 0x1000 + 6), 0) << "the idle list is not written either";
}

TEST_F(Swd4wListsTest, TreasureValuesAreShownEditedAndOwnedAs32Bits) {
    StartWithTestTables();
    // Chain: the word at kTreasureHolder names `holder`, `holder + 0x70` names the first node, and
    // the node's own +0x70 ends the list with 0.
    const Address holder = kSwd4Heap + 0x8000;
    const Address node = kSwd4Heap;
    Poke32(kTreasureHolder, holder);
    Poke32(holder + 0x70, node);
    // The code is 16 bits at 0x0C. The two values are 32 bits at 0x14 and 0x18.
    Poke16(node + 0x0C, 3001);
    // 70000 does not fit in 16 bits, and the negative value checks the sign, so both cells show
    // whether all 32 bits were read.
    Poke32(node + 0x14, 70000);
    Poke32(node + 0x18, -70000);
    Poke32(node + 0x70, 0);
    OpenItems();
    sim::UserSelect(form(), kItemMode, kTreasureMode);
    ASSERT_EQ(form().RowCount(kItemGrid), 1);
    EXPECT_EQ(form().Cell(kItemGrid, 0, 2), "草药");
    EXPECT_EQ(form().Cell(kItemGrid, 0, 3), "70000");
    EXPECT_EQ(form().Cell(kItemGrid, 0, 4), "-70000");

    // Editing column 3 writes 0x14 at once and the cell keeps the new number.
    sim::UserEditCell(form(), kItemGrid, 0, 3, "80000");
    EXPECT_EQ(Peek32(node + 0x14), 80000);
    EXPECT_EQ(form().Cell(kItemGrid, 0, 3), "80000");
    // The two count boxes feed 全拥有: the first goes to 0x14 and the second to 0x18.
    sim::UserType(form(), kFirstCountBox, "90000");
    sim::UserType(form(), kSecondCountBox, "100000");
    sim::UserClick(form(), kOwnAll);
    EXPECT_EQ(Peek32(node + 0x14), 90000);
    EXPECT_EQ(Peek32(node + 0x18), 100000);
}

// A node the idle list's head names in the free area does not push the new
// nodes up: only the lists of the other modes hold the trainer's nodes.
TEST_F(Swd4wListsTest, ThreeItemsGoIntoTheFreeAreaOneNodeSizeApartWithTheMark) {
    StartWithTestTables();
    // Code 4001 is in neither test table, yet it still counts as a row.
    ItemList(kOwnedItems, {{kSwd4Heap, 4001}});
    // The idle head already points into the free area at +0x1000, and the new nodes still start at
    // kFreeArea.
    Poke32(kIdleItems, kFreeArea + 0x1000);
    OpenItems();
    sim::UserSelect(form(), kItemMode, kAddMode);
    sim::UserSelectRows(form(), kPickList, {0, 1, 2});

    const Address slots[] = {0x51E400, 0x51E690, 0x51E920};
    const int codes[] = {3001, 3002, 3004};
    // The first new node is hung on the next field of the owned list's last node.
    EXPECT_EQ(Peek32(kSwd4Heap + kNext), static_cast<std::int32_t>(slots[0]));
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Peek32(slots[i]), codes[i]);
        // Every new node gets -1 at 0x12E.
        EXPECT_EQ(Peek16(slots[i] + 0x12E), -1);
        EXPECT_EQ(Peek32(slots[i] + kNext), i < 2 ? static_cast<std::int32_t>(slots[i + 1]) : 0);
    }
    EXPECT_EQ(sim::Peek(game, slots[0] + 0x10B, 2), Bytes(2, 0)) << "no 無 mark";
    // One game node plus three added nodes.
    EXPECT_EQ(form().RowCount(kItemGrid), 4);
    EXPECT_TRUE(sim::Notices().empty());
}

// The side story's data moved up: its list heads and its money move with
// the hero's name, its free area stays.
TEST_F(Swd4wListsTest, MovedDataMovesTheListsAndMoneyButNotTheFreeArea) {
    // A shift of 0x48 moves the side story's data.
    StartWithTestTables(0x48);
    // At() applies the shift, so the magic list sits at its moved head.
    ItemList(At(kMagicLists), {{kSwd4Heap, 6002}});
    OpenItems();
    EXPECT_EQ(form().Text(kStatusLabel), "轩辕剑肆外传游戏版本可能不对，谨慎修改");
    sim::UserSelect(form(), kItemMode, kFirstMagicMode);
    ASSERT_EQ(Rows(kItemGrid), std::vector<std::string>{"1"});
    EXPECT_EQ(form().Cell(kItemGrid, 0, 1), "6002");
    // Row 0 of the magic picks is 6001. Its node still goes to the unshifted kFreeArea, linked
    // from the moved list's node.
    sim::UserSelectRows(form(), kPickList, {0});
    EXPECT_EQ(Peek32(kSwd4Heap + kNext), static_cast<std::int32_t>(kFreeArea));
    EXPECT_EQ(Peek32(kFreeArea), 6001);
    EXPECT_EQ(Peek32(kMagicLists), 0) << "the reference place holds other data";

    sim::UserSelectTab(form(), kAttributesTab);
    sim::UserType(form(), kFirstMoney, "321");
    // The first money box writes the shifted address.
    EXPECT_EQ(Peek32(At(0xBD3CFC)), 321);
}

TEST_F(Swd4wListsTest, TheDumpReadsTheFirstCharactersMagic) {
    StartWithTestTables();
    ItemList(kOwnedItems, {{kSwd4Heap, 3001}});
    ItemList(kMagicLists, {{kSwd4Heap + 0x1000, 6001}});
    OpenItems();
    const std::size_t sounds = SoundCount();
    sim::UserClick(form(), kDumpButton);
    const std::string dump = form().Text(kDumpBox);
    // The dump starts with the magic code and holds no owned-item code, so it reads the magic list
    // and not the item list.
    EXPECT_EQ(dump.rfind("6001|", 0), 0u) << dump;
    EXPECT_EQ(dump.find("3001|"), std::string::npos);
    EXPECT_EQ(SoundCount(), sounds + 1);
    EXPECT_TRUE(LastSoundIs(data::sounds::on()));
}

// ---- 天书 ----

TEST_F(Swd4wListsTest, TheBuildingBoxHasEighteenWorkshopsTheDetailsAndTheCreatures) {
    StartSwd4wGame();
    // Table 4 holds the six 芸狐 lists, one code each.
    const Address table = kSwd4Heap + 0x4000;
    Poke32(kProductTables + 16, table);
    // Each block is 8 bytes, with a 16-bit count at +4 and a code at +6. Only block 4 holds 3001;
    // the others hold 4321.
    for (std::uint32_t block = 0; block < 6; ++block) {
        Poke16(table + 8 * block + 4, 1);
        Poke16(table + 8 * block + 6, block == 4 ? 3001 : 4321);
    }
    OpenTown();
    // 18 workshops plus the details and creatures entries.
    ASSERT_EQ(form().ItemCount(kBuilding), 20);
    sim::UserSelect(form(), kBuilding, 16);
    EXPECT_EQ(form().Text(kBuilding), "芸狐＝机关工房特殊2级");
    // 4321 from the other five blocks does not appear, so the entry reads one block only.
    EXPECT_EQ(Rows(kProductList), std::vector<std::string>{"草药"}) << "the fifth block of the fifth table";
    sim::UserSelect(form(), kBuilding, kDetailsEntry);
    EXPECT_EQ(form().Text(kBuilding), "天书＝详细修改");
    sim::UserSelect(form(), kBuilding, kCreaturesEntry);
    EXPECT_EQ(form().Text(kBuilding), "天书＝活物修改");
}

// The holder's value is the first building; a building has no 等级, so
// neither the box nor its label shows, and the works lie lower.
TEST_F(Swd4wListsTest, TheDetailsShowNoLevel) {
    StartSwd4wGame();
    const Address building = kSwd4Heap + 0x10000;
    Poke32(kBuildingHolder, building);
    // Building code 7 sits at offset 0. The next link of 0 makes this the only building.
    Poke32(building, 7);
    Poke32(building + kNextBuilding, 0);
    // The works are 4-byte words, so 0x18C is kFirstWork and 0x18C + 3 * 4 = 0x198 is kFirstWork +
    // 3.
    Poke32(building + 0x18C, 11);
    Poke32(building + 0x198, 14);
    OpenTown();
    sim::UserSelect(form(), kBuilding, kDetailsEntry);
    // Code 7 has no name and is shown with 未知.
    EXPECT_EQ(Rows(kProductList), std::vector<std::string>{"7＝未知"});
    EXPECT_EQ(form().Text(kFirstWork), "11");
    EXPECT_EQ(form().Text(kFirstWork + 3), "14");
    EXPECT_TRUE(form().Visible(kFirstWork));
    EXPECT_FALSE(form().Visible(kBuildingLevel));
    EXPECT_FALSE(form().Visible(kFirstDetailLabel + 1));
    EXPECT_EQ(form().Text(kBuildingLevel), "");
}

TEST_F(Swd4wListsTest, TheCreatureEntryListsTheCreaturesAndPicksFromTheLivingTable) {
    StartSwd4wGame();
    // Code 30000 has no entry in the living table and is shown as 未知.
    Creatures({{kSwd4Heap, 1}, {kSwd4Heap + 0x100, 3}, {kSwd4Heap + 0x200, 30000}});
    OpenTown();
    sim::UserSelect(form(), kBuilding, kCreaturesEntry);
    EXPECT_EQ(Rows(kProductList), (std::vector<std::string>{"车芸", "桓远之", "未知"}));
    // The pick list holds every record of the living table, starting with 没有.
    EXPECT_EQ(form().RowCount(kTownPickList),
              static_cast<int>(ParseRecordTable<kSwd4RecordValues>(data::swd4w::living()).size()));
    EXPECT_EQ(form().Cell(kTownPickList, 0, 0), "没有");
    EXPECT_TRUE(form().Enabled(kTownPickList));
    EXPECT_FALSE(form().Enabled(kTownItemsButton));
    EXPECT_FALSE(form().Enabled(kTownCreaturesButton));
    EXPECT_FALSE(form().Visible(kDetailsGroup));

    // Entry 0 is a workshop, and its picks are items again.
    sim::UserSelect(form(), kBuilding, 0);
    EXPECT_EQ(form().Cell(kTownPickList, 0, 0), "草药") << "a workshop adds items again";
    EXPECT_TRUE(form().Enabled(kTownItemsButton));
}

// The creature list may already hold the trainer's nodes from an earlier
// run: a new one goes above the highest of them, never over one. A node
// outside the creature area does not count.
TEST_F(Swd4wListsTest, NewCreaturesGoAboveTheHighestCreatureNodeInTheArea) {
    struct Case {
        const char* what;
        // `first` is where the first new node is expected; the second follows 0x30 above it.
        std::vector<Address> before; // after the game's own node, in list order
        Address first;
    };
    // After a restart the highest node is +0x90, even though it is listed before +0x30, so the new
    // node goes to 0x90 + 0x30 = 0xC0. A node past kCreatureAreaEnd is ignored and the area starts
    // over.
    const Case cases[] = {
        {"a fresh game", {}, kCreatureArea},
        {"after a restart", {kCreatureArea + 0x90, kCreatureArea + 0x30}, kCreatureArea + 0xC0},
        {"a node beyond the area", {kCreatureAreaEnd + 0x100}, kCreatureArea},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Resetting the trainer and calling SetUp gives each case its own process and form.
        trainer.reset();
        SetUp(); // a fresh game for every case
        StartSwd4wGame();
        std::vector<std::pair<Address, int>> nodes = {{kSwd4Heap, 1}};
        for (Address node : c.before)
            nodes.push_back({node, 2});
        Creatures(nodes);
        OpenTown();
        sim::UserSelect(form(), kBuilding, kCreaturesEntry);
        const int ying = PickRowNamed(kTownPickList, "嬴诗");
        const int huan = PickRowNamed(kTownPickList, "桓远之");
        const std::size_t sounds = SoundCount();
        // Picking both rows adds 嬴诗 with code 2 and then 桓远之 with code 3.
        sim::UserSelectRows(form(), kTownPickList, {ying, huan});

        // New nodes are appended after the last node in list order, not after the highest address.
        const Address last = nodes.back().first;
        const Address second = c.first + 0x30;
        EXPECT_EQ(Peek32(last + kCreatureNext), static_cast<std::int32_t>(c.first));
        EXPECT_EQ(Peek16(c.first), 2);
        EXPECT_EQ(Peek32(c.first + kCreaturePrevious), static_cast<std::int32_t>(last));
        EXPECT_EQ(Peek32(c.first + kCreatureNext), static_cast<std::int32_t>(second));
        EXPECT_EQ(Peek16(second), 3);
        EXPECT_EQ(Peek32(second + kCreaturePrevious), static_cast<std::int32_t>(c.first));
        EXPECT_EQ(Peek32(second + kCreatureNext), 0);
        const std::vector<std::string> rows = Rows(kProductList);
        ASSERT_EQ(rows.size(), nodes.size() + 2);
        EXPECT_EQ(rows.back(), "桓远之");
        EXPECT_TRUE(sim::Notices().empty());
        // One sound for both adds.
        EXPECT_EQ(SoundCount(), sounds + 1);
        EXPECT_TRUE(LastSoundIs(data::sounds::on()));
    }
}

TEST_F(Swd4wListsTest, ACreatureIsNotAddedWhereItCouldNotBeLinkedSafely) {
    struct Case {
        const char* what;
        std::vector<std::pair<Address, int>> creatures;
        bool cycle; // the last node leads back to the first
        const char* notice;
    };
    // In the full case the highest node is at kCreatureAreaEnd - 0x30, so the next one would fall
    // at kCreatureAreaEnd, outside the area.
    const Case cases[] = {
        {"an empty list", {}, false, "天书里还没有活物，不能添加；请先在游戏里得到一个活物"},
        {"a list without an end",
         {{kSwd4Heap, 1}, {kSwd4Heap + 0x100, 2}},
         true,
         "游戏的活物列表正在变化，没有添加，请稍后再试"},
        {"a full area", {{kSwd4Heap, 1}, {kCreatureAreaEnd - 0x30, 2}}, false, "活物添加已经到达上限"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        trainer.reset();
        SetUp(); // a fresh game for every case
        StartSwd4wGame();
        Creatures(c.creatures);
        // Creatures ended the list with 0; this closes the loop.
        if (c.cycle)
            Poke32(c.creatures.back().first + kCreatureNext, c.creatures.front().first);
        OpenTown();
        sim::UserSelect(form(), kBuilding, kCreaturesEntry);
        sim::UserSelectRows(form(), kTownPickList, {PickRowNamed(kTownPickList, "嬴诗")});
        ASSERT_EQ(sim::Notices().size(), 1u);
        EXPECT_EQ(sim::Notices().back().text, c.notice);
        EXPECT_EQ(sim::Notices().back().title, "注意");
        // These are the first 0x60 bytes, room for two nodes.
        EXPECT_TRUE(Untouched(kCreatureArea, 0x60));
        EXPECT_EQ(Peek32(kCreatureHead), c.creatures.empty() ? 0 : static_cast<std::int32_t>(kSwd4Heap));
    }
}

TEST_F(Swd4wListsTest, ReleasingOverTheCreatureListRemovesNothing) {
    StartSwd4wGame();
    Creatures({{kSwd4Heap, 1}, {kSwd4Heap + 0x100, 2}});
    // 0x130 bytes cover both nodes: the second starts at +0x100 and its next link ends at +0x12C.
    const Bytes before = sim::Peek(game, kSwd4Heap, 0x130);
    OpenTown();
    sim::UserSelect(form(), kBuilding, kCreaturesEntry);
    // Picking a row in the creature list leaves both the nodes and the head unchanged.
    sim::UserSelectRows(form(), kProductList, {0});
    EXPECT_EQ(sim::Peek(game, kSwd4Heap, 0x130), before);
    EXPECT_EQ(Peek32(kCreatureHead), static_cast<std::int32_t>(kSwd4Heap));
    EXPECT_EQ(Rows(kProductList), (std::vector<std::string>{"车芸", "嬴诗"}));
}

} // namespace
} // namespace kelvane::testing
