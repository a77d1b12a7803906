/*
 * Checks the SWDHC items part against a simulated game. It covers the built-in code lists, the
 * quantity clamp, the creature pot and how creatures are appended to it, and the magic items
 * reached through a ring of linked nodes. It also covers the 物品●法宝 tab, whose ItemGrid drives all
 * of these from a form. SwdhcItemsTest lays out a pot at kPot. SwdhcMagicTest adds the node ring
 * and its magic records. SwdhcItemsTabTest builds a session, form, variant and grid over them. Tab
 * tests act through sim clicks, typing and row selection, then check game memory, grid cells and
 * notices.
 */
#include "SwdhcPartFixture.h"
#include "TestHost.h"
#include "data/Builtin.h"
#include "launcher/TableText.h"
#include "system/System.h"
#include "system/sim/SimForm.h"
#include "system/sim/SimSystem.h"
#include "trainers/RecordTable.h"
#include "trainers/WritePlan.h"
#include "trainers/swd5/CreaturePot.h"
#include "trainers/swd5/ItemGrid.h"
#include "trainers/swd5/ItemQuantity.h"
#include "trainers/swd5/ItemsTab.h"
#include "trainers/swd5/ItemsVariant.h"
#include "trainers/swd5/MagicItems.h"
#include "trainers/swd5/SwdhcItemAddresses.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvane {
namespace {

using namespace swd5;

const SwdhcItemAddresses kAt{};
// Where the game keeps its creature records and magic nodes in these tests.
constexpr Address kHeap = kSwdhcPartHeap;
// Pot records start here. The offsets below (kPot + 800 after four records, kPot + 1200 after six)
// make a creature record 200 bytes.
constexpr Address kPot = kHeap + 0x1000;

// The creature pot and the magic nodes of the game the fixture started.
class SwdhcItemsTest : public SwdhcPartFixture {
  protected:
    // The pot is three consecutive 32-bit pointers: begin, end of the records held, and end of the
    // reserved room.
    void SetPot(Address begin, Address end, Address reservedEnd) {
        Poke32(kAt.creaturePot, begin);
        Poke32(kAt.creaturePot + 4, end);
        Poke32(kAt.creaturePot + 8, reservedEnd);
    }
    // `held` records at kPot, codes 1001 on, with room for `room` more; the
    // memory past the room holds a mark that nothing may overwrite.
    void FillPot(int held, int room) {
        // Each held record gets code 1001 + index and count 1; names stay as the fixture left
        // them.
        for (int record = 0; record < held; ++record) {
            const Address at = kPot + kCreatureRecordSize * static_cast<Address>(record);
            Poke32(at, 1001 + record);
            Poke32(at + kCreatureCount, 1);
        }
        const Address end = kPot + kCreatureRecordSize * static_cast<Address>(held);
        const Address reservedEnd = end + kCreatureRecordSize * static_cast<Address>(room);
        SetPot(kPot, end, reservedEnd);
        // Eight 0xAB bytes right after the room. Tests check them afterwards to show that nothing
        // was written past the reserved end.
        sim::Poke(game, reservedEnd, Bytes(8, 0xAB));
    }

};

// A creature table line with the numbers 1 to 39.
std::string KnownLine(int code, const std::string& name) {
    // Code, name, then values 1 to 39, each followed by '|'. The adding test expects value k of a
    // written record to hold k + 1.
    std::string line = std::to_string(code) + "|" + name + "|";
    for (int field = 1; field <= 39; ++field)
        line += std::to_string(field) + "|";
    return line + "\n";
}

// ---- the built-in lists ----

TEST(SwdhcItemsData, ListsCarryTheQuotedRowsExactlyInCodeOrder) {
    struct List {
        const char* file;
        std::string_view text;
        std::vector<std::string> rows;
    };
    // Each list must end in a newline and contain each quoted row verbatim with its newline. It
    // must also parse to strictly increasing codes, which rules out duplicates too.
    const List lists[] = {
        {"items.txt", data::swdhc::items(), {"3001    铜剑", "7017    蔡魔王的艾贝熊"}},
        {"creatures.txt", data::swdhc::creatures(), {"0001    焉逢", "2137    龙王"}},
        {"magic_items.txt", data::swdhc::magic_items(), {"5051    激将符", "5063    龙颿"}},
        {"forging_attributes.txt",
         data::swdhc::forging_attributes(),
         {"000    生命", "302    ％多少机会减少伤害％", "303    ％多少机会减少仙术伤害％",
          "304    ％多少机会减少武技伤害％", "321    ％100逃跑成功", "500    无"}},
    };
    for (const List& list : lists) {
        SCOPED_TRACE(list.file);
        ASSERT_FALSE(list.text.empty());
        EXPECT_EQ(list.text.back(), '\n');
        for (const std::string& row : list.rows)
            EXPECT_NE(list.text.find(row + "\n"), std::string_view::npos) << row;
        const std::vector<CodeEntry> entries = ParseCodeList(list.text);
        for (std::size_t entry = 1; entry < entries.size(); ++entry)
            EXPECT_LT(entries[entry - 1].code, entries[entry].code);
    }
}

// The magic grid names a row by its code; every code the grid accepts has
// a row.
TEST(SwdhcItemsData, MagicListHasOneRowPerMagicItemCode) {
    const std::vector<CodeEntry> magic = ParseCodeList(data::swdhc::magic_items());
    // The parsed list has exactly one row per code from kFirstMagicItem to kLastMagicItem, and row
    // n holds code kFirstMagicItem + n.
    ASSERT_EQ(magic.size(), static_cast<std::size_t>(kLastMagicItem - kFirstMagicItem + 1));
    for (std::size_t row = 0; row < magic.size(); ++row)
        EXPECT_EQ(magic[row].code, kFirstMagicItem + static_cast<int>(row));
}

// ---- the quantity box ----

TEST(SwdhcItemQuantity, TypedNumbersOutsideAStackAreReplaced) {
    // `shown` is the text put in place of a number outside 0 to 99: 150 and 100 become 99, and -3
    // becomes 0. 99, 0 and an empty box are left as typed (nullopt).
    const struct {
        const char* typed;
        std::optional<std::string> shown;
    } cases[] = {{"150", "99"},        {"100", "99"},       {"-3", "0"},
                 {"99", std::nullopt}, {"0", std::nullopt}, {"", std::nullopt}};
    for (const auto& c : cases)
        EXPECT_EQ(ClampedQuantityText(c.typed), c.shown) << c.typed;
}

// ---- the creature pot ----

TEST_F(SwdhcItemsTest, PotListsItsRecords) {
    FillPot(2, 0);
    // Record 1 gets a name and count 7; the read must report its address, code 1002, count and
    // name.
    sim::Poke(game, kPot + kCreatureRecordSize + kCreatureName, {'A', 'b', 0});
    Poke32(kPot + kCreatureRecordSize + kCreatureCount, 7);
    const std::optional<CreaturePot> pot = ReadCreaturePot(session, kAt.creaturePot);
    ASSERT_TRUE(pot);
    ASSERT_EQ(pot->creatures.size(), 2u);
    EXPECT_EQ(pot->creatures[1].record, kPot + kCreatureRecordSize);
    EXPECT_EQ(pot->creatures[1].code, 1002);
    EXPECT_EQ(pot->creatures[1].count, 7);
    EXPECT_EQ(pot->creatures[1].name, "Ab");
}

TEST_F(SwdhcItemsTest, PotThatReadsAsCorruptIsNeitherListedNorAddedTo) {
    // A one-line table with a known creature, so adding fails for the pot's state and not for the
    // pick.
    const std::vector<CreatureRecord> table =
        ParseRecordTable<kCreatureRecordValues>(KnownLine(1001, "Frog"));
    const struct {
        const char* what;
        Address end;
        // Three inconsistent triples, each with begin at kPot. The end is 200 bytes before begin,
        // or past the reserved end, or 300 bytes in, one and a half records. Each must make the
        // pot unreadable for both listing and adding, and the end pointer must be left as it was.
        Address reservedEnd;
    } cases[] = {{"end before begin", kPot - 200, kPot + 800},
                 {"end past reserved end", kPot + 400, kPot + 200},
                 {"end inside a record", kPot + 300, kPot + 800}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetPot(kPot, c.end, c.reservedEnd);
        EXPECT_FALSE(ReadCreaturePot(session, kAt.creaturePot));
        const PotAddOutcome outcome = AddToCreaturePot(session, kAt.creaturePot, {&table[0]}, 5);
        EXPECT_EQ(outcome.result, PotAddResult::Unreadable);
        EXPECT_EQ(static_cast<Address>(Peek32(kAt.creaturePot + 4)), c.end);
    }
}

// Two creatures added to a pot of four go at its end, one record each, and
// the end moves past them; nothing is written behind the last one.
TEST_F(SwdhcItemsTest, AddingWritesWholeRecordsAtTheEndAndMovesItLast) {
    // Four records (kPot to kPot + 800) with room for three. A 0xCD mark sits at kPot + 1200, just
    // past where two new records end, and must survive.
    FillPot(4, 3);
    sim::Poke(game, kPot + 1200, Bytes(4, 0xCD));
    const std::vector<CreatureRecord> table =
        ParseRecordTable<kCreatureRecordValues>(KnownLine(1101, "Frog(X)") + KnownLine(1102, "Toad(X)"));
    // The picks are given as Toad then Frog, with count 12. They are written in that order, so
    // Toad lands at kPot + 800 and Frog at kPot + 1000, and the end moves to kPot + 1200.
    const PotAddOutcome outcome = AddToCreaturePot(session, kAt.creaturePot, {&table[1], &table[0]}, 12);
    EXPECT_EQ(outcome.result, PotAddResult::Added);
    EXPECT_EQ(outcome.added, 2u);
    EXPECT_EQ(static_cast<Address>(Peek32(kAt.creaturePot + 4)), kPot + 1200);
    const struct {
        Address record;
        std::int32_t code;
        const char* name;
    } added[] = {{kPot + 800, 1102, "Toad(X)"}, {kPot + 1000, 1101, "Frog(X)"}};
    for (const auto& record : added) {
        SCOPED_TRACE(record.name);
        EXPECT_EQ(Peek32(record.record), record.code);
        EXPECT_EQ(Peek32(record.record + kCreatureCount), 12);
        const std::string name(record.name);
        Bytes expected(name.begin(), name.end());
        // The name field holds the name, then zeros up to kCreatureNameBytes.
        expected.resize(kCreatureNameBytes, 0);
        EXPECT_EQ(sim::Peek(game, record.record + kCreatureName, kCreatureNameBytes), expected);
        for (std::uint32_t field = 0; field < kCreatureRecordValues; ++field)
            EXPECT_EQ(Peek32(record.record + kCreatureValues + 4 * field),
                      static_cast<std::int32_t>(field + 1));
        EXPECT_EQ(Peek32(record.record + 196), 0);
    }
    EXPECT_EQ(sim::Peek(game, kPot + 1200, 4), Bytes(4, 0xCD));
}

// The reserved room bounds what is added: the rest is left out and said so;
// nothing is written into memory the game did not reserve.
TEST_F(SwdhcItemsTest, AddingStopsAtTheReservedEnd) {
    const std::vector<CreatureRecord> table =
        ParseRecordTable<kCreatureRecordValues>(KnownLine(1101, "Frog"));
    const struct {
        int room;
        std::size_t added;
    } cases[] = {{1, 1}, {0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.room);
        // Two held records, then room for one or none, against three picks. With room 1, one
        // record goes in. With room 0, nothing does. Both report NoRoom, the end equals kPot + 400
        // + 200 × room, the 0xAB mark is intact, and the notice contains the count added.
        FillPot(2, c.room);
        const Address reservedEnd = kPot + 400 + kCreatureRecordSize * static_cast<Address>(c.room);
        const PotAddOutcome outcome =
            AddToCreaturePot(session, kAt.creaturePot, {&table[0], &table[0], &table[0]}, 1);
        EXPECT_EQ(outcome.result, PotAddResult::NoRoom);
        EXPECT_EQ(outcome.added, c.added);
        EXPECT_EQ(static_cast<Address>(Peek32(kAt.creaturePot + 4)), reservedEnd);
        EXPECT_EQ(sim::Peek(game, reservedEnd, 8), Bytes(8, 0xAB));
        EXPECT_NE(PotAddNotice(outcome).find(std::to_string(c.added)), std::string::npos);
    }
}

TEST_F(SwdhcItemsTest, EmptyPotAndUnknownRecordsAddNothing) {
    const std::vector<CreatureRecord> table =
        ParseRecordTable<kCreatureRecordValues>(KnownLine(1101, "Frog") + "1102|Unknown|?|\n");
    const struct {
        const char* what;
        int held;
        std::vector<const CreatureRecord*> picks;
        PotAddResult result;
        bool notice;
    } cases[] = {
        {"empty pot", 0, {&table[0]}, PotAddResult::EmptyPot, false},
        {"unknown values after a known row", 2, {&table[0], &table[1]}, PotAddResult::UnknownValues, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FillPot(c.held, 2);
        const Address end = kPot + kCreatureRecordSize * static_cast<Address>(c.held);
        const Bytes room = sim::Peek(game, end, 2 * kCreatureRecordSize);
        const PotAddOutcome outcome = AddToCreaturePot(session, kAt.creaturePot, c.picks, 1);
        EXPECT_EQ(outcome.result, c.result);
        EXPECT_EQ(static_cast<Address>(Peek32(kAt.creaturePot + 4)), end);
        EXPECT_EQ(sim::Peek(game, end, 2 * kCreatureRecordSize), room);
        EXPECT_EQ(PotAddNotice(outcome).empty(), !c.notice);
    }
    // The notice names the creature whose values are unknown.
    EXPECT_EQ(PotAddNotice({PotAddResult::UnknownValues, 0, "Unknown"}), "Unknown的记录数值未知，不能添加");
}

// "(生物)" names may be longer than the field: cut so that the zero after
// them stays inside it and no character is split.
TEST(SwdhcCreatureRecord, NameIsFittedOnACharacterBoundary) {
    // Thirty single-byte characters, then two Chinese ones. The name field, from kCreatureName to
    // kCreatureValues, must hold only the 30 a's followed by zeros, so neither Chinese character
    // is kept in part.
    CreatureRecord creature{1101, std::string(30, 'a') + "青蛙", RecordValues<kCreatureRecordValues>{}};
    const std::optional<Bytes> record = CreatureRecordBytes(creature, 1);
    ASSERT_TRUE(record);
    ASSERT_EQ(record->size(), kCreatureRecordSize);
    const Bytes name(record->begin() + kCreatureName, record->begin() + kCreatureValues);
    EXPECT_EQ(name, [] {
        Bytes expected(30, 'a');
        expected.resize(kCreatureNameBytes, 0);
        return expected;
    }());
    // Without values, no record bytes are produced.
    creature.values.reset();
    EXPECT_FALSE(CreatureRecordBytes(creature, 1));
}

// ---- the magic items ----

class SwdhcMagicTest : public SwdhcItemsTest {
  protected:
    static constexpr Address kNodes = kHeap + 0x4000;
    static constexpr Address kRecords = kHeap + 0x6000;
    // Nodes and magic records sit in separate areas, 16 bytes apart; Node(n) and Record(n) give
    // the nth of each.
    static Address Node(int n) { return kNodes + 16 * static_cast<Address>(n); }
    static Address Record(int n) { return kRecords + 16 * static_cast<Address>(n); }

    // A ring of 14 nodes from the head (node 0, whose record holds no magic
    // item); nodes 1 to `owned` point to magic records 5051 + n - 1.
    void LinkNodes(int owned) {
        // The word at +4 of each node points to the next node, wrapping from 13 back to 0, and the
        // word at +8 points to its record. Record n holds code 5050 + n for n from 1 to `owned`,
        // else 0. kMagicLevel gets bytes n, 0, 10n, 0, read as level n and experience 10n.
        Poke32(kAt.magicItemHead, Node(0));
        for (int n = 0; n < 14; ++n) {
            Poke32(Node(n) + 4, Node((n + 1) % 14));
            Poke32(Node(n) + 8, Record(n));
            Poke32(Record(n), n >= 1 && n <= owned ? 5050 + n : 0);
            sim::Poke(game, Record(n) + kMagicLevel,
                      {static_cast<std::uint8_t>(n), 0, static_cast<std::uint8_t>(10 * n), 0});
        }
    }
    std::vector<MagicItemRow> Rows() const {
        return ReadMagicItems(session, kAt.magicItemHead, ParseCodeList(data::swdhc::magic_items()));
    }
};

TEST_F(SwdhcMagicTest, ThirteenRowsOfWhichTheOwnedOnesShowTheirRecord) {
    LinkNodes(5);
    const std::vector<MagicItemRow> rows = Rows();
    // The ring has 14 nodes, but the grid always has 13 rows; rows without an owned magic item
    // have record 0 and read 未得到法宝.
    ASSERT_EQ(rows.size(), 13u);
    for (int n = 0; n < 13; ++n) {
        SCOPED_TRACE(n);
        const MagicItemRow& row = rows[static_cast<std::size_t>(n)];
        if (n >= 1 && n <= 5) {
            EXPECT_EQ(row.record, Record(n));
            EXPECT_EQ(row.level, n);
            EXPECT_EQ(row.experience, 10 * n);
        } else {
            EXPECT_EQ(row.record, 0u);
            EXPECT_EQ(row.name, "未得到法宝");
        }
    }
    EXPECT_EQ(rows[1].name, "激将符");
}

// A link that leads nowhere ends the walk: the rest are rows without one.
TEST_F(SwdhcMagicTest, BrokenLinkLeavesTheRestEmpty) {
    LinkNodes(5);
    // Node 2's next pointer leads nowhere, so the walk stops after it: row 2 still has code 5052,
    // and rows 3 onward have no record.
    Poke32(Node(2) + 4, 0x7FFF0000);
    const std::vector<MagicItemRow> rows = Rows();
    ASSERT_EQ(rows.size(), 13u);
    EXPECT_EQ(rows[2].code, 5052);
    for (std::size_t n = 3; n < rows.size(); ++n)
        EXPECT_EQ(rows[n].record, 0u) << n;
}

// Only into the record the row was read from, while it still holds that
// magic item; a row without one writes nothing.
TEST_F(SwdhcMagicTest, StatsAreWrittenOnlyIntoTheRowsMagicItem) {
    LinkNodes(2);
    std::vector<MagicItemRow> rows = Rows();
    // Level 9 and experience -2 land in Record(1)'s two 16-bit halves: 09 00, then FE FF, the
    // two's complement of -2.
    EXPECT_TRUE(WriteMagicStat(session, rows[1], MagicStat::Level, 9));
    EXPECT_TRUE(WriteMagicStat(session, rows[1], MagicStat::Experience, -2));
    EXPECT_EQ(sim::Peek(game, Record(1) + kMagicLevel, 4), (Bytes{9, 0, 0xFE, 0xFF}));

    // Row 0 has no record, so the write is refused and nothing changes.
    EXPECT_FALSE(WriteMagicStat(session, rows[0], MagicStat::Level, 9));
    EXPECT_EQ(sim::Peek(game, Record(0) + kMagicLevel, 2), (Bytes{0, 0}));

    // Record 2 no longer holds its magic item, so the write is refused and its level stays 2.
    Poke32(Record(2), 0);
    EXPECT_FALSE(WriteMagicStat(session, rows[2], MagicStat::Level, 9));
    EXPECT_EQ(sim::Peek(game, Record(2) + kMagicLevel, 2), (Bytes{2, 0}));
}

// ---- the tab ----

// "物品●法宝" alone in a window, its grid working with SWDHC's addresses, the
// pot's creatures taken from a table of the test's own.
class SwdhcItemsTabTest : public SwdhcMagicTest {
  protected:
    // Gives the edition SWDHC's lists and spoils capacity. The session is attached and verified,
    // and its addresses are copied from kAt. The items tab goes at index 1, and the variant uses
    // the test's own creature table. The grid is built last because it takes the form, session,
    // variant and host.
    void SetUp() override {
        SwdhcMagicTest::SetUp();
        edition = Swd5Edition();
        edition.itemList = data::swdhc::items();
        edition.creatureList = data::swdhc::creatures();
        edition.spoilsCapacity = kSwdhcSpoilsCapacity;
        trainer = std::make_unique<Session>(edition);
        trainer->game.Attach(sim::AddWindow({game, 8, "SwdHC", "SwdHC", true}));
        trainer->game.Verify(true);
        trainer->addresses.inventoryVector = kAt.inventoryVector;
        trainer->addresses.spoilsVector = kAt.spoilsVector;
        trainer->addresses.spoilsArea = kAt.spoilsArea;
        trainer->addresses.gameMode = kAt.gameMode;
        ui::WindowSpec spec;
        spec.tabs = {"人物●属性", "物品●法宝"};
        AddSwdhcItemsTab(spec.controls, 1);
        form = ui::CreateForm(spec, nullptr);
        variant = SwdhcItemsVariant(kAt);
        variant.creatureRecords = kCreatureTable;
        grid = std::make_unique<ItemGrid>(*form, *trainer, variant, host, [this] { ++sounds; });
    }
    // The grid made again, reading the store as it now is.
    void ReopenGrid() {
        // The old grid is reset before the new one is made, so only one grid works the form at a
        // time.
        grid.reset();
        grid = std::make_unique<ItemGrid>(*form, *trainer, variant, host, [this] { ++sounds; });
    }
    // Grid first, then the form and the session it uses.
    void TearDown() override {
        grid.reset();
        form.reset();
        trainer.reset();
    }
    std::vector<std::string> Column(int control, int column) const {
        std::vector<std::string> cells;
        for (int row = 0; row < form->RowCount(control); ++row)
            cells.push_back(form->Cell(control, row, column));
        return cells;
    }
    std::string LastNoticeText() const { return sim::Notices().empty() ? "" : sim::Notices().back().text; }

    // Frog and Toad carry values 1 to 39; Newt has "?", so the pot must refuse it.
    inline static const std::string kCreatureTable =
        KnownLine(1101, "Frog(X)") + KnownLine(1102, "Toad(X)") + "1103|Newt(X)|?|\n";
    Edition edition{};
    ItemsVariant variant;
    std::unique_ptr<Session> trainer;
    std::unique_ptr<ui::Form> form;
    std::unique_ptr<ItemGrid> grid;
    testing::TestHost host;
    int sounds = 0;
};

TEST_F(SwdhcItemsTabTest, QuantityBoxIsClampedAndTheCaptionsFollow) {
    const struct {
        const char* typed;
        const char* shown;
    } cases[] = {{"150", "99"}, {"-3", "0"}, {"42", "42"}};
    // A number typed out of range is replaced in the box, and all three set captions follow the
    // box's current number.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        sim::UserType(*form, kQuantityBox, c.typed);
        EXPECT_EQ(form->Text(kQuantityBox), c.shown);
        EXPECT_EQ(form->Text(kSetSelected), std::string("选中=") + c.shown);
        EXPECT_EQ(form->Text(kSetOwned), std::string("拥有=") + c.shown);
        EXPECT_EQ(form->Text(kSetAll), std::string("全部=") + c.shown);
    }
}

// The spoils list carries three rewards; the boxes show and write each at
// its own offset.
TEST_F(SwdhcItemsTabTest, SpoilsRewardsAreShownAndWrittenAtTheirOwnOffsets) {
    // The three rewards sit at 0x34, 0x38 and 0x3C of the spoils vector. The items button stays
    // disabled until the spoils are taken.
    Poke32(kAt.gameMode, 7);
    Poke32(kAt.spoilsVector + 0x34, 100);
    Poke32(kAt.spoilsVector + 0x38, 200);
    Poke32(kAt.spoilsVector + 0x3C, 300);
    EXPECT_FALSE(form->Enabled(kItemsButton));
    sim::UserClick(*form, kTakeSpoils);
    EXPECT_EQ(form->Text(kExperienceReward), "100");
    EXPECT_EQ(form->Text(kMagicReward), "200");
    EXPECT_EQ(form->Text(kMoneyReward), "300");
    EXPECT_TRUE(form->Enabled(kItemsButton));
    EXPECT_TRUE(form->Enabled(kCreaturesButton));
    // Typing 250 rewrites only the magic reward; the money reward next to it keeps 300.
    sim::UserType(*form, kMagicReward, "250");
    EXPECT_EQ(Peek32(kAt.spoilsVector + 0x38), 250);
    EXPECT_EQ(Peek32(kAt.spoilsVector + 0x3C), 300);
    EXPECT_EQ(Peek32(kAt.spoilsVector + 8), static_cast<std::int32_t>(kAt.spoilsArea + 8 * 429));

    // Switching back to the inventory disables both pick buttons again.
    sim::UserClick(*form, kReadInventory);
    EXPECT_FALSE(form->Enabled(kItemsButton));
    EXPECT_FALSE(form->Enabled(kCreaturesButton));
}

// Two creatures picked for a pot of four go behind it; the grid then shows
// the six, and a count typed into one goes into its record.
TEST_F(SwdhcItemsTabTest, PotModeListsAddsAndEditsTheCreatures) {
    // A pot of four with room for two. Pot mode lists the four, disables 全部, and offers the three
    // creatures of kCreatureTable.
    FillPot(4, 2);
    sim::UserClick(*form, kPotButton);
    EXPECT_EQ(Column(kItemGrid, kNameColumn).size(), 4u);
    EXPECT_FALSE(form->Enabled(kSetAll));
    ASSERT_EQ(form->RowCount(kPickList), 3);
    // With 5 in the quantity box, picking Frog and Toad appends two records of count 5. The end
    // moves to kPot + 1200, six 200-byte records. The first four rows show empty names, since
    // FillPot gave them none.
    sim::UserType(*form, kQuantityBox, "5");
    sim::UserSelectRows(*form, kPickList, {0, 1});
    EXPECT_EQ(static_cast<Address>(Peek32(kAt.creaturePot + 4)), kPot + 1200);
    EXPECT_EQ(Column(kItemGrid, kNameColumn),
              (std::vector<std::string>{"", "", "", "", "Frog(X)", "Toad(X)"}));
    EXPECT_EQ(Column(kItemGrid, kCountColumn), (std::vector<std::string>{"1", "1", "1", "1", "5", "5"}));

    // Row 5's count goes to the sixth record's count word at kPot + 1000 + 4.
    sim::UserEditCell(*form, kItemGrid, 5, kCountColumn, "9");
    EXPECT_EQ(Peek32(kPot + 1000 + 4), 9);
}

TEST_F(SwdhcItemsTabTest, PotRefusesCreaturesWhoseRecordIsNotKnown) {
    FillPot(4, 2);
    sim::UserClick(*form, kPotButton);
    // Picking Frog together with the unknown Newt refuses both. The notice names Newt, the end
    // stays at kPot + 800, and the first free record still reads 0.
    sim::UserSelectRows(*form, kPickList, {0, 2});
    EXPECT_EQ(LastNoticeText(), "Newt(X)的记录数值未知，不能添加");
    EXPECT_EQ(static_cast<Address>(Peek32(kAt.creaturePot + 4)), kPot + 800);
    EXPECT_EQ(Peek32(kPot + 800), 0);
}

// Every click that writes an item or pot code only an imported file named
// ("※") into the spoils or the pot asks once, whichever pick list it came
// from; Cancel writes nothing. "全部" cannot ask about each and leaves such
// codes out.
TEST_F(SwdhcItemsTabTest, EveryWriteOfAnImportedOnlyCodeAsksOnceAClick) {
    // Takes the first item code from firstItemCode onward that the built-in list lacks, so it can
    // only come from the imported file.
    const std::vector<CodeEntry> builtin = ParseCodeList(edition.itemList);
    int item = edition.firstItemCode;
    while (std::any_of(builtin.begin(), builtin.end(), [item](const CodeEntry& e) { return e.code == item; }))
        ++item;
    std::string words;
    for (std::size_t word = 1; word <= kCreatureRecordValues; ++word)
        words += std::to_string(word) + "|";
    // Writes a learned-records profile in GBK with CRLF lines. It holds an imported item with that
    // code and unknown values, and an imported pot creature 1104 with a full set of values. Both
    // then appear in the pick lists marked ※.
    sim::PutFile(sim::ProfileFileName(edition.learnedFile),
                 *sys::Utf8FromGbk("Kelvane learned records|" + edition.learnedGame +
                                   "|2\r\n[items]\r\n[imported items]\r\n" + std::to_string(item) +
                                   "|甲物|?|\r\n[pot]\r\n[imported pot]\r\n1104|怪兽|" + words + "\r\n"));
    // Reopened so the grid reads the file just written.
    ReopenGrid();
    FillPot(4, 2);
    Poke32(kAt.gameMode, 7);
    const auto spoilsEnd = [this] { return static_cast<Address>(Peek32(kAt.spoilsVector + 4)); };
    const auto pickRow = [this](const std::string& name) {
        const std::vector<std::string> names = Column(kPickList, 0);
        return static_cast<int>(std::find(names.begin(), names.end(), name) - names.begin());
    };
    // `ready` brings the tab to the place, `pick` is the row to choose, and `written` says whether
    // the code reached memory.
    struct Place {
        const char* what;
        std::function<void()> ready;
        const char* pick;
        std::function<bool()> written;
    };
    const std::vector<Place> places = {
        {"物品添加 from the item list",
         [&] {
             sim::UserClick(*form, kTakeSpoils);
             sim::UserClick(*form, kItemsButton);
         },
         "甲物※", [&] { return Peek32(kAt.spoilsArea) == item; }},
        {"物品添加 from the pot's creatures",
         [&] {
             sim::UserClick(*form, kPotButton);
             sim::UserClick(*form, kTakeSpoils);
         },
         "怪兽※", [&] { return Peek32(kAt.spoilsArea) == 1104; }},
        {"the creature pot", [&] { sim::UserClick(*form, kPotButton); }, "怪兽※",
         [&] { return Peek32(kPot + 4 * kCreatureRecordSize) == 1104; }},
    };
    const auto questions = [] {
        return std::count_if(sim::Notices().begin(), sim::Notices().end(),
                             [](const sim::Notice& notice) { return notice.okCancel; });
    };
    for (const Place& place : places) {
        SCOPED_TRACE(place.what);
        // Each place runs once answering Cancel and once answering OK. Each pick must add exactly
        // one OK/Cancel question, and memory changes only on OK.
        for (const bool ok : {false, true}) {
            place.ready();
            sim::AnswerOkCancel(ok);
            const auto asked = questions();
            sim::UserSelectRows(*form, kPickList, {pickRow(place.pick)});
            EXPECT_EQ(questions(), asked + 1);
            EXPECT_EQ(place.written(), ok);
        }
    }

    // 全部 fills the spoils from the whole pick list without asking. The imported code is left out,
    // so one fewer entry than there are rows is written, capped by the spoils capacity.
    for (const int picks : {kItemsButton, kPotButton}) {
        SCOPED_TRACE(picks == kItemsButton ? "全部 from the item list" : "全部 from the pot's creatures");
        if (picks == kPotButton)
            sim::UserClick(*form, kPotButton);
        sim::UserClick(*form, kTakeSpoils);
        if (picks == kItemsButton)
            sim::UserClick(*form, kItemsButton);
        const auto asked = questions();
        const std::size_t rows = static_cast<std::size_t>(form->RowCount(kPickList));
        sim::UserClick(*form, kSetAll);
        EXPECT_EQ(questions(), asked);
        // Spoils entries are 8 bytes each, counted up to the end pointer.
        const std::size_t written = (spoilsEnd() - kAt.spoilsArea) / 8;
        EXPECT_EQ(written, std::min<std::size_t>(rows - 1, kSwdhcSpoilsCapacity));
        for (std::size_t entry = 0; entry < written; ++entry)
            EXPECT_NE(Peek32(kAt.spoilsArea + 8 * static_cast<Address>(entry)), picks == kItemsButton ? item : 1104);
    }
}

// The magic items have a grid of their own, in the item grid's place.
TEST_F(SwdhcItemsTabTest, MagicModeShowsThirteenRowsAndWritesOnlyOwnedOnes) {
    // Magic mode swaps the two grids and disables the pick list and 全部.
    LinkNodes(5);
    sim::UserClick(*form, kMagicButton);
    EXPECT_TRUE(form->Visible(kMagicGrid));
    EXPECT_FALSE(form->Visible(kItemGrid));
    EXPECT_FALSE(form->Enabled(kPickList));
    EXPECT_FALSE(form->Enabled(kSetAll));
    ASSERT_EQ(form->RowCount(kMagicGrid), 13);
    EXPECT_EQ(form->Cell(kMagicGrid, 0, kMagicNameColumn), "未得到法宝");
    EXPECT_EQ(form->Cell(kMagicGrid, 0, kMagicRecordColumn), "");
    EXPECT_EQ(form->Cell(kMagicGrid, 1, kMagicRecordColumn), std::to_string(Record(1)));
    EXPECT_EQ(form->Cell(kMagicGrid, 1, kMagicNameColumn), "激将符");

    // Row 0 has no record: editing its level writes nothing, and the cell returns to empty.
    sim::UserEditCell(*form, kMagicGrid, 0, kMagicLevelColumn, "9");
    EXPECT_EQ(sim::Peek(game, Record(0) + kMagicLevel, 2), (Bytes{0, 0}));
    EXPECT_EQ(form->Cell(kMagicGrid, 0, kMagicLevelColumn), "");
    // 300 is 0x012C, written little-endian into Record(2)'s experience.
    sim::UserEditCell(*form, kMagicGrid, 2, kMagicExperienceColumn, "300");
    EXPECT_EQ(sim::Peek(game, Record(2) + kMagicExperience, 2), (Bytes{0x2C, 0x01}));

    // Going back to the inventory puts the item grid in the magic grid's place again.
    sim::UserClick(*form, kReadInventory);
    EXPECT_FALSE(form->Visible(kMagicGrid));
    EXPECT_TRUE(form->Visible(kItemGrid));
}

} // namespace
} // namespace kelvane
