// What the SWD5-engine items grid learns from the game's own containers:
// names from the inventory's item objects, whole records from SWDHC's
// creature pot, and how the learned rows are shown, added and shared.

#include "TestHost.h"
#include "data/Builtin.h"
#include "system/System.h"
#include "system/sim/SimForm.h"
#include "system/sim/SimSystem.h"
#include "text/ChineseText.h"
#include "trainers/LearnedRecords.h"
#include "trainers/WritePlan.h"
#include "trainers/swd5/CreaturePot.h"
#include "trainers/swd5/Edition.h"
#include "trainers/swd5/ItemGrid.h"
#include "trainers/swd5/ItemsTab.h"
#include "trainers/swd5/Session.h"

#include <gtest/gtest.h>

#include <memory>

namespace kelvane {
namespace {

using namespace swd5;
using PotValues = RecordValues<kCreatureRecordValues>;

// Every address the tests poke lies in the 0x10000-byte heap region that StartGame maps. Item
// objects start here, 0x40 bytes apart, so 64 of them fit before they would reach kPot at +0x1000.
constexpr Address kHeap = 0x02000000;
constexpr Address kItemPointers = kHeap + 0x8000;
constexpr Address kPot = kHeap + 0x1000;
// Default-built SwdhcItemAddresses. StartSwdhc takes its inventory vector from here, and SetPot
// takes the creature pot's three-word descriptor address from here too, so both always agree with
// the variant the grid is given.
const SwdhcItemAddresses kAt{};
// The header line the SWDHC store is expected to begin with. The expected file contents in these
// tests are built by appending sections to it.
const std::string kPotHead = "Kelvane learned records|SWDHC|2\r\n";

// Word i of a record is seed*1000 + i. For example, seed 2 gives 2000, 2001, 2002, and so on. Each
// seed therefore gives a record whose values differ from every other seed's, and a test can tell
// from the bytes which record was copied.
PotValues SeedValues(std::int32_t seed) {
    PotValues values{};
    for (std::size_t word = 0; word < values.size(); ++word)
        values[word] = seed * 1000 + static_cast<std::int32_t>(word);
    return values;
}

// The same values, each followed by '|'. For seed 1 this is "1000|1001|...|", the form a record's
// values take in a store line.
std::string ValuesText(std::int32_t seed) {
    std::string text;
    for (std::int32_t value : SeedValues(seed))
        text += std::to_string(value) + "|";
    return text;
}

// Names are poked into the simulated game as Big5 bytes, so every GBK literal the tests use passes
// through here first.
std::string Big5(const std::string& gbk) {
    return ConvertChineseText(gbk, ChineseConversion::GbkToBig5);
}

// The items grid alone in a window of its edition's tab, on a simulated
// game whose window the session found and checked.
class Swd5LearningTest : public ::testing::Test {
  protected:
    void TearDown() override { Close(); }
    // The grid is reset before the form and the session, because it was constructed from both of
    // them.
    void Close() {
        grid.reset();
        form.reset();
        session.reset();
    }

    // The edition has to be set before StartGame, which builds the Session from it. The addresses
    // can only be assigned afterwards, once that session exists.
    void StartSwd5() {
        sim::Reset();
        edition = Swd5Edition();
        StartGame("swd5.exe");
        session->addresses = Swd5Addresses(Release::Simplified104a);
        OpenGrid(Swd5ItemsVariant(), false);
    }
    // creatureRecords: the built-in creature RecordTable stands in for.
    void StartSwdhc(std::string_view creatureRecords = {}) {
        sim::Reset();
        edition = SwdhcEdition();
        StartGame("swdhc.exe");
        session->addresses.inventoryVector = kAt.inventoryVector;
        variant = SwdhcItemsVariant(kAt);
        variant.creatureRecords = creatureRecords;
        OpenGrid(variant, true);
    }
    // Two regions are mapped: the module range starting at 0x400000, and kHeap. The window is
    // attached and verified before any grid exists, so the grid always starts with a session whose
    // game has been checked.
    void StartGame(const char* exe) {
        game = sim::StartProcess(exe);
        sim::MapRegion(game, 0x400000, 0x500000, sim::Protection::ReadWrite);
        sim::MapRegion(game, kHeap, 0x10000, sim::Protection::ReadWrite);
        session = std::make_unique<Session>(edition);
        session->game.Attach(sim::AddWindow({game, 7, "Game", "Game", true}));
        session->game.Verify(true);
    }
    // The items controls go on tab index 1, the second tab. SWDHC gets its own set of tab
    // controls. The grid's callback is a no-op.
    void OpenGrid(const ItemsVariant& itemsVariant, bool swdhc) {
        ui::WindowSpec spec;
        spec.tabs = {"人物●属性", "物品"};
        if (swdhc)
            AddSwdhcItemsTab(spec.controls, 1);
        else
            AddItemsTab(spec.controls, 1);
        form = ui::CreateForm(spec, nullptr);
        grid = std::make_unique<ItemGrid>(*form, *session, itemsVariant, host, [] {});
    }
    // The window closed and opened again on the same game.
    void Reopen(bool swdhc) {
        // Only the window is torn down. The session and the simulated process survive, so any
        // learned rows the new grid shows must come from the store file or from the game's memory.
        // The tests empty the inventory first to rule out the game's memory.
        grid.reset();
        form.reset();
        // When swdhc is false, the variant is rebuilt rather than taken from the `variant` member,
        // because StartSwd5 never sets that member.
        OpenGrid(swdhc ? variant : Swd5ItemsVariant(), swdhc);
    }

    void Poke32(Address address, std::int64_t value) {
        // Values are narrowed to 32 bits, which is the width of the game's addresses and counts.
        sim::Poke(game, address, Int32Bytes(static_cast<std::int32_t>(value)));
    }
    void PokeName(Address address, const std::string& gbk) {
        const std::string big5 = Big5(gbk);
        Bytes name(big5.begin(), big5.end());
        // A terminating zero follows the name, so a name poked over a longer one still reads
        // correctly.
        name.push_back(0);
        sim::Poke(game, address, name);
    }
    // The inventory's item objects at the heap, 0x40 bytes apart.
    void SetInventory(const std::vector<std::pair<std::int32_t, std::string>>& items) {
        // Each object gets count 1, its code and its name. Its address then goes into the pointer
        // array at kItemPointers.
        for (std::size_t index = 0; index < items.size(); ++index) {
            const Address object = kHeap + 0x40 * static_cast<Address>(index);
            Poke32(object + kItemCount, 1);
            Poke32(object + kItemCode, items[index].first);
            PokeName(object + kItemName, items[index].second);
            Poke32(kItemPointers + 4 * static_cast<Address>(index), object);
        }
        // The vector's begin and end words bracket the pointer array. For three items, end is
        // kItemPointers + 12. An empty list writes begin == end, so the vector reads as empty even
        // though the old objects are still in memory.
        const Address vector = session->addresses.inventoryVector;
        Poke32(vector, kItemPointers);
        Poke32(vector + 4, kItemPointers + 4 * static_cast<Address>(items.size()));
    }
    struct PotRecord {
        std::int32_t code;
        std::string name;
        std::int32_t seed;
    };
    // The pot's records at kPot, with room for `room` more behind them.
    void SetPot(const std::vector<PotRecord>& records, int room) {
        // Each slot is zeroed first, so that bytes from an earlier SetPot cannot survive. Each
        // record then gets its code at offset 0, count 2, its name and its seeded values.
        for (std::size_t index = 0; index < records.size(); ++index) {
            const Address at = kPot + kCreatureRecordSize * static_cast<Address>(index);
            sim::Poke(game, at, Bytes(kCreatureRecordSize, 0));
            Poke32(at, records[index].code);
            Poke32(at + kCreatureCount, 2);
            PokeName(at + kCreatureName, records[index].name);
            sim::Poke(game, at + kCreatureValues, ImageFromValues(SeedValues(records[index].seed)));
        }
        // The descriptor holds begin, end and capacity end. For example, three records with room 2
        // put the capacity end at kPot + 5 records, so the first record the trainer appends lands
        // at kPot + 3 records.
        const Address end = kPot + kCreatureRecordSize * static_cast<Address>(records.size());
        Poke32(kAt.creaturePot, kPot);
        Poke32(kAt.creaturePot + 4, end);
        Poke32(kAt.creaturePot + 8, end + kCreatureRecordSize * static_cast<Address>(room));
    }

    // Column 0 of each pick list row holds the shown name, including any mark appended to it.
    std::vector<std::string> PickNames() const {
        std::vector<std::string> names;
        for (int row = 0; row < form->RowCount(kPickList); ++row)
            names.push_back(form->Cell(kPickList, row, 0));
        return names;
    }
    // The profile store is read from disk as UTF-8 and turned back into GBK, so it can be compared
    // with the GBK literals. It yields nullopt when no file is on disk.
    std::optional<std::string> Store(const std::string& file) const {
        const std::optional<std::string> utf8 = sim::FileOnDisk(sim::ProfileFileName(file));
        return utf8 ? sys::GbkFromUtf8(*utf8) : std::nullopt;
    }
    // An empty string means no notice has been shown yet.
    std::string LastNotice() const { return sim::Notices().empty() ? "" : sim::Notices().back().text; }

    // These are declared before session, form and grid, so those three are destroyed first, in
    // reverse order.
    testing::TestHost host;
    Edition edition;
    ItemsVariant variant;
    std::uint32_t game = 0;
    std::unique_ptr<Session> session;
    std::unique_ptr<ui::Form> form;
    std::unique_ptr<ItemGrid> grid;
};

// 3001 铜剑 is a built-in row: its name stays; the two codes the list lacks
// join it, marked, and stay for the next window.
TEST_F(Swd5LearningTest, TheInventoryTeachesNamesThatJoinTheItemPickList) {
    StartSwd5();
    // The number of built-in item rows. The learned rows must come on top of this count.
    const std::size_t builtin = ParseCodeList(edition.itemList).size();
    // Codes are poked out of order, and 3001 is given a name different from its built-in one.
    SetInventory({{3005, "乙剑"}, {3001, "甲剑"}, {3002, "丙剑"}});
    sim::UserClick(*form, kReadInventory);

    // The store is sorted by code and records the game's own name, even for 3001. The "?" stands
    // for values an inventory read cannot supply.
    EXPECT_EQ(
        Store("learned-swd5.txt"),
        "Kelvane learned records|SWD5|2\r\n[items]\r\n3001|甲剑|?|\r\n3002|丙剑|?|\r\n3005|乙剑|?|\r\n");
    std::vector<std::string> picks = PickNames();
    ASSERT_EQ(picks.size(), builtin + 2);
    // 3001 keeps its built-in name 铜剑 even though the inventory called it 甲剑.
    EXPECT_EQ(picks[0], "铜剑") << "a built-in known row always wins";
    // The new codes follow the built-ins in code order (3002, then 3005), each with the learned
    // mark.
    EXPECT_EQ(std::vector<std::string>(picks.end() - 2, picks.end()),
              (std::vector<std::string>{"丙剑·", "乙剑·"}));

    // Emptying the inventory before reopening means the rows that remain can only come from the
    // store.
    SetInventory({});
    Reopen(false);
    EXPECT_EQ(PickNames().back(), "乙剑·");
}

TEST_F(Swd5LearningTest, ThePotTeachesWholeRecordsAndARecordTheTrainerAddedNothing) {
    StartSwdhc();
    // The records are poked in the order 1002, 1001, 1003, with room for two more, and the store
    // still lists them sorted by code.
    SetPot({{1002, "乙(生物)", 2}, {1001, "甲(生物)", 1}, {1003, "丙(生物)", 3}}, 2);
    sim::UserClick(*form, kPotButton);
    EXPECT_EQ(Store("learned-swdhc.txt"), kPotHead + "[items]\r\n[pot]\r\n1001|甲(生物)|" + ValuesText(1) +
                                              "\r\n1002|乙(生物)|" + ValuesText(2) + "\r\n1003|丙(生物)|" +
                                              ValuesText(3) + "\r\n");
    // Pot-learned rows with no built-in counterpart show the game's names with the learned mark.
    EXPECT_EQ(PickNames(), (std::vector<std::string>{"甲(生物)·", "乙(生物)·", "丙(生物)·"}));

    // Added from the learned record, the new record is the game's own but
    // for its count.
    const Bytes gameRecord = sim::Peek(game, kPot, kCreatureRecordSize);
    // The quantity 2 equals the count SetPot gave every record. That is why the appended copy of
    // row 1 (code 1002, seed 2, the pot's first record) must match the game's first record byte
    // for byte.
    sim::UserType(*form, kQuantityBox, "2");
    sim::UserSelectRows(*form, kPickList, {1});
    // The first free slot, directly behind the three records SetPot wrote.
    const Address added = kPot + 3 * kCreatureRecordSize;
    EXPECT_EQ(sim::Peek(game, added, kCreatureRecordSize), gameRecord);

    // The trainer's record, changed by the game meanwhile, teaches nothing.
    sim::Poke(game, added + kCreatureValues, Int32Bytes(-1));
    // If the changed value were learned, it would clash with what the store holds for 1002.
    sim::UserClick(*form, kPotButton);
    EXPECT_EQ(Store("learned-swdhc.txt")->find("conflict"), std::string::npos);

    // Nor in the next window on the same game.
    Reopen(true);
    sim::UserClick(*form, kPotButton);
    EXPECT_EQ(Store("learned-swdhc.txt")->find("conflict"), std::string::npos);
}

TEST_F(Swd5LearningTest, DisagreeingPotRecordsTeachNoValuesAndABuiltInRowWins) {
    // A built-in table with two rows. 1101 has full seed-7 values. 1103 has "?", meaning its
    // values are unknown.
    std::string table = "1101|Frog(X)|";
    for (std::int32_t value : SeedValues(7))
        table += std::to_string(value) + "|";
    table += "\n1103|Newt(X)|?|\n";
    StartSwdhc(table);
    // Code 1001 appears twice with different seeds, so its values disagree. 1101 and 1103 carry
    // game names that differ from the built-in ones.
    SetPot({{1001, "甲(生物)", 1}, {1001, "甲(生物)", 2}, {1101, "丙", 3}, {1103, "丁", 4}}, 0);
    sim::UserClick(*form, kPotButton);
    // Frog(X) has no mark because both its name and its values are built-in. Newt(X) keeps its
    // built-in name but is marked, because its values were learned from the pot. 甲(生物) comes after
    // the built-ins.
    EXPECT_EQ(PickNames(), (std::vector<std::string>{"Frog(X)", "Newt(X)·", "甲(生物)·"}));
    const std::optional<std::string> store = Store("learned-swdhc.txt");
    ASSERT_TRUE(store.has_value());
    // For the disagreeing code, the store keeps "?" for the values and adds a conflict line.
    EXPECT_NE(store->find("1001|甲(生物)|?|\r\n"), std::string::npos);
    EXPECT_NE(store->find("conflict|1001|\r\n"), std::string::npos);

    // The pot is reset to one record with room for three, so the two selected rows are appended at
    // slots 1 and 2.
    SetPot({{1101, "丙", 3}}, 3);
    sim::UserSelectRows(*form, kPickList, {0, 1});
    // Only Frog's first value word is checked, and it is seed 7's word 0, which is 7000.
    EXPECT_EQ(sim::Peek(game, kPot + kCreatureRecordSize + kCreatureValues, 4), Int32Bytes(SeedValues(7)[0]))
        << "Frog's built-in values";
    // Newt's values come from the pot record 1103 that carried seed 4.
    EXPECT_EQ(sim::Peek(game, kPot + 2 * kCreatureRecordSize + kCreatureValues, 4 * kCreatureRecordValues),
              ImageFromValues(SeedValues(4)))
        << "Newt's learned values";

    sim::UserSelectRows(*form, kPickList, {2});
    // The row whose values disagreed cannot be added, and the notice says so.
    EXPECT_EQ(LastNotice(), "甲(生物)的记录数值未知，不能添加");
}

TEST_F(Swd5LearningTest, ExportWritesTheStoreAndImportMergesItsOwnFormatOnly) {
    StartSwd5();
    SetInventory({{3002, "丙剑"}});
    sim::UserClick(*form, kReadInventory);
    // The exported file lives outside the profile folder, so the copy check below compares two
    // distinct files.
    const std::string path = "C:\\Users\\玩家\\Documents\\轩辕剑伍记录.txt";
    sim::AnswerFileDialog(path);
    sim::UserClick(*form, kExportRecords);
    // The dialog suggests a file name taken from the game's name, not the profile file's name.
    EXPECT_EQ(sim::FileDialogs().back().suggestedName, "轩辕剑伍记录.txt");
    EXPECT_EQ(LastNotice(), "已导出到" + path);
    // The export is the profile store unchanged.
    EXPECT_EQ(sim::FileOnDisk(path), sim::FileOnDisk(sim::ProfileFileName("learned-swd5.txt")));

    // This header carries version 1 while the store itself writes 2, and it is still accepted
    // because its game tag is SWD5.
    sim::PutFile(path, *sys::Utf8FromGbk("Kelvane learned records|SWD5|1\r\n[items]\r\n3003|丁剑|?|\r\n"));
    sim::AnswerFileDialog(path);
    sim::UserClick(*form, kImportRecords);
    EXPECT_EQ(LastNotice(), "从" + path + "导入1条，拒绝0条");
    // An imported row takes the ※ mark and comes after the rows already known.
    EXPECT_EQ(PickNames().back(), "丁剑※");

    // A well-formed SWDHC store is refused by the SWD5 grid, and the notice names the file.
    sim::PutFile(path, "Kelvane learned records|SWDHC|2\r\n[items]\r\n[pot]\r\n");
    sim::AnswerFileDialog(path);
    sim::UserClick(*form, kImportRecords);
    EXPECT_EQ(LastNotice(), path + "不是轩辕剑伍的记录文件，没有导入");
}

TEST_F(Swd5LearningTest, TheSideStorysFileIsNamedForItsGame) {
    StartSwdhc();
    // Nothing has been learned yet, and the dialog still offers the SWDHC file name.
    sim::UserClick(*form, kExportRecords);
    ASSERT_FALSE(sim::FileDialogs().empty());
    EXPECT_EQ(sim::FileDialogs().back().suggestedName, "轩辕剑汉之云记录.txt");
}

// An imported creature record is built only when the player says so.
TEST_F(Swd5LearningTest, BuildingAnImportedPotRecordAsksOnce) {
    // Seed-6 values, used as the image of both imported records.
    std::string image;
    for (std::int32_t value : SeedValues(6))
        image += std::to_string(value) + "|";
    StartSwdhc();
    // The store is written before Reopen, so the new grid starts from its [imported pot] section.
    sim::PutFile(sim::ProfileFileName("learned-swdhc.txt"),
                 *sys::Utf8FromGbk(kPotHead + "[items]\r\n[pot]\r\n[imported pot]\r\n1001|甲(生物)|" + image +
                                   "\r\n1002|乙(生物)|" + image + "\r\n"));
    Reopen(true);
    SetPot({{1101, "丙", 3}}, 3);
    sim::UserClick(*form, kPotButton);
    // Imported rows are marked ※. The pot's own 1101 follows them with the learned mark, under the
    // game's name, because this grid has no built-in table.
    EXPECT_EQ(PickNames(), (std::vector<std::string>{"甲(生物)※", "乙(生物)※", "丙·"}));
    // The answer is queued before the selection that asks for it.
    sim::AnswerOkCancel(false);
    sim::UserSelectRows(*form, kPickList, {0, 1});
    ASSERT_FALSE(sim::Notices().empty());
    // Two imported rows selected together raise one OK/Cancel question, not one per row.
    EXPECT_EQ(std::count_if(sim::Notices().begin(), sim::Notices().end(),
                            [](const sim::Notice& notice) { return notice.okCancel; }),
              1);
    // The slot behind 1101 still has code 0, because cancelling built neither record.
    EXPECT_EQ(sim::Peek(game, kPot + kCreatureRecordSize, 4), Int32Bytes(0)) << "nothing built";
    sim::AnswerOkCancel(true);
    sim::UserSelectRows(*form, kPickList, {0, 1});
    // After OK, the first appended record carries the imported seed-6 values.
    EXPECT_EQ(sim::Peek(game, kPot + kCreatureRecordSize + kCreatureValues, 4 * kCreatureRecordValues),
              ImageFromValues(SeedValues(6)));
}

} // namespace
} // namespace kelvane
