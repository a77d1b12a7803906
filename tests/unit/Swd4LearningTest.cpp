// What the SWD4-engine trainers learn from the game's own item and magic
// nodes, and how the learned rows are kept, shown, added and imported.

#include "Swd4Fixture.h"

#include "system/System.h"
#include "text/ChineseText.h"
#include "trainers/LearnedRecords.h"
#include "trainers/swd4/ItemLists.h"
#include "trainers/swd4/Swd4Learning.h"

#include <algorithm>

namespace kelvane::testing {
namespace {

using namespace swd4;
using Values = RecordValues<kSwd4RecordValues>;

// Drives a simulated SWD4 game through Swd4Fixture. Each test pokes game nodes into memory,
// attaches the trainer and opens the items tab or a list mode, then checks the learned-records
// store on disk, the pick list and the notices. GameNode writes one whole node and links it to the
// next, and OwnedItems points the owned-items reference at the head of a chain. Store reads the
// profile file back as GBK, so it compares against the literals here, and gives nullopt while no
// store has been written or it cannot be converted.
constexpr int kBuiltinItemRows = 3; // 3001 草药, 9928 机关屋, 9929 紫云塔
// The SWD4 store's profile file name; the side story keeps learned-swd4w.txt instead, as the
// export test checks.
const std::string kStore = "learned-swd4.txt";
// Every store begins with this header line, ended by CRLF like every other line of the store.
const std::string kHead = "Kelvane learned records|SWD4|2\r\n";

// 54 words that differ from one seed to another; the first is not 0, as a
// game node's first word may not be.
Values SeedValues(std::int32_t seed) {
    Values values{};
    // Word w holds seed*1000 + w + 1, so seed 2 gives 2001, 2002, … 2054.
    for (std::size_t word = 0; word < values.size(); ++word)
        values[word] = seed * 1000 + static_cast<std::int32_t>(word) + 1;
    return values;
}

// The store's text for SeedValues(seed): each value followed by a bar, so seed 1 gives
// "1001|1002|…|1054|". A full row reads code|name| and then this.
std::string ValuesText(std::int32_t seed) {
    std::string text;
    for (std::int32_t value : SeedValues(seed))
        text += std::to_string(value) + "|";
    return text;
}

class Swd4LearningTest : public Swd4Fixture {
  protected:
    // A node of the game's own, whole: code, counts, the name in BIG5, the
    // record's words and the next node.
    void GameNode(Address node, Address next, int code, const std::string& name, std::int32_t seed) {
        // The code fills the node's first 32-bit word; the record values go separately at
        // kNodeRecordValues.
        Poke32(node, code);
        Poke16(node + 6, 1);
        // Names are written as BIG5, while the store and the pick list are compared as GBK.
        PokeText(node + kNodeName, ConvertChineseText(name, ChineseConversion::GbkToBig5));
        // ImageFromValues lays the words out as bytes, so the node's record is exactly
        // SeedValues(seed).
        Poke(node + kNodeRecordValues, ImageFromValues<kSwd4RecordValues>(SeedValues(seed)));
        // The link sits at the edition's next offset: 0 ends the chain, and a node pointing at
        // itself makes a cycle.
        Poke32(node + edition.listNodes.next, next);
    }
    // 0 empties the owned list, which the add tests use so that the trainer's new node becomes its
    // head.
    void OwnedItems(Address first) { Poke32(edition.reference[kOwnedItems], first); }
    std::string PeekName(Address node) {
        // Reads the whole fixed-size name field and keeps the bytes before the first zero, or all
        // of them if there is none.
        const Bytes field = sim::Peek(game, node + kNodeName, kNodeNameBytes);
        return {field.begin(), std::find(field.begin(), field.end(), std::uint8_t{0})};
    }
    void OpenItemsTab() { sim::UserSelectTab(form(), kItemsTab); }
    std::optional<std::string> Store(const std::string& file = kStore) {
        const std::optional<std::string> utf8 = sim::FileOnDisk(sim::ProfileFileName(file));
        return utf8 ? sys::GbkFromUtf8(*utf8) : std::nullopt;
    }
    // Column 0 of the pick list holds the shown name, including any mark such as the learned row's
    // trailing dot.
    std::vector<std::string> PickNames() {
        std::vector<std::string> names;
        for (int row = 0; row < form().RowCount(kPickList); ++row)
            names.push_back(form().Cell(kPickList, row, 0));
        return names;
    }
    // Empty when no notice was raised, so a missing notice fails the comparison instead of reading
    // past the end.
    std::string LastNotice() { return sim::Notices().empty() ? "" : sim::Notices().back().text; }
};

// Items and a creature share 所有物品; each teaches its own table. The node
// in the free area was built by the trainer.
TEST_F(Swd4LearningTest, GameNodesTeachTheirTablesAndAFreeAreaNodeNothing) {
    StartGame();
    // The chain runs 4002, 500, 4001, then the free-area node, yet the store lists 4001 before
    // 4002: rows are not kept in chain order.
    GameNode(kSwd4Heap, kSwd4Heap + 0x1000, 4002, "乙", 2);
    // Code 500 is taught under [living], not [items].
    GameNode(kSwd4Heap + 0x1000, kSwd4Heap + 0x2000, 500, "丙", 3);
    GameNode(kSwd4Heap + 0x2000, kSwd4FreeArea, 4001, "甲", 1);
    // This node lies in the free area, where the trainer builds its own nodes, so 4003 never
    // reaches the store.
    GameNode(kSwd4FreeArea, 0, 4003, "丁", 4);
    OwnedItems(kSwd4Heap);
    OpenAttached();
    OpenItemsTab();

    // Every section header is written even when it is empty; each row is code|name|values, ended
    // by CRLF.
    EXPECT_EQ(Store(), kHead + "[items]\r\n4001|甲|" + ValuesText(1) + "\r\n4002|乙|" + ValuesText(2) +
                           "\r\n[magic]\r\n[living]\r\n500|丙|" + ValuesText(3) + "\r\n");
    const std::vector<std::string> picks = PickNames();
    // The built-in rows come first, then one row for each learned item.
    ASSERT_EQ(picks.size(), kBuiltinItemRows + 2u);
    EXPECT_EQ(picks[kBuiltinItemRows], "甲·");
    EXPECT_EQ(picks[kBuiltinItemRows + 1], "乙·");
    EXPECT_EQ(form().Cell(kItemGrid, 0, 2), "乙") << "the grid shows the game's node as it is";

    // The creature table is reached in add mode through the creatures button; there the learned 丙
    // is the last row.
    sim::UserSelect(form(), kItemMode, kAddMode);
    sim::UserClick(form(), kCreaturesButton);
    EXPECT_EQ(PickNames().back(), "丙·");
}

TEST_F(Swd4LearningTest, AMagicListTeachesMagicAndAnUnsoundWalkNothing) {
    StartGame();
    GameNode(kSwd4Heap, 0, 5100, "戊", 5);
    // The magic list's head is read through kSwd4MagicLists, apart from the owned items.
    Poke32(kSwd4MagicLists, kSwd4Heap);
    GameNode(kSwd4Heap + 0x1000, kSwd4Heap + 0x1000, 4005, "己", 6); // a cycle
    OwnedItems(kSwd4Heap + 0x1000);
    OpenAttached();
    OpenItemsTab();
    // Opening the items tab walks only the owned list. The cycle makes that walk fail, and nothing
    // is written, not even the header.
    EXPECT_EQ(Store(), std::nullopt) << "the owned list never ends";

    // Choosing the first magic mode walks the magic list, which ends properly, so the store is
    // written; the owned cycle still teaches nothing.
    sim::UserSelect(form(), kItemMode, kFirstMagicMode);
    EXPECT_EQ(Store(), kHead + "[items]\r\n[magic]\r\n5100|戊|" + ValuesText(5) + "\r\n[living]\r\n");
    EXPECT_EQ(PickNames().back(), "戊·");
}

TEST_F(Swd4LearningTest, DisagreeingNodesTeachNoValuesAndAddingIsRefused) {
    StartGame();
    GameNode(kSwd4Heap, kSwd4Heap + 0x1000, 4001, "甲", 1);
    // Same code and name as the node before it but other values: the row keeps ? for its values,
    // and a conflict line records the code.
    GameNode(kSwd4Heap + 0x1000, 0, 4001, "甲", 2);
    OwnedItems(kSwd4Heap);
    OpenAttached();
    OpenItemsTab();
    EXPECT_EQ(Store(), kHead + "[items]\r\n4001|甲|?|\r\nconflict|4001|\r\n[magic]\r\n[living]\r\n");

    // With the owned list empty, an added node would become its head, so a refused add leaves the
    // head at 0.
    OwnedItems(0);
    sim::UserSelect(form(), kItemMode, kAddMode);
    // Row kBuiltinItemRows is the first learned row, 甲.
    sim::UserSelectRows(form(), kPickList, {kBuiltinItemRows});
    EXPECT_EQ(LastNotice(), "甲的记录数值未知，不能添加");
    EXPECT_EQ(Peek32(kSwd4OwnedItems), 0);
}

TEST_F(Swd4LearningTest, ABuiltInKnownRowWinsAndItsUnknownValuesAreFilled) {
    // A built-in table in which 3001 has values and 3002 has none.
    const std::string items =
        FormatRecordTable<kSwd4RecordValues>({{3001, "草药", SeedValues(7)}, {3002, "金创药", std::nullopt}});
    // Set before StartGame, so this table is the one the trainer starts with.
    edition.itemTable = items;
    StartGame();
    GameNode(kSwd4Heap, kSwd4Heap + 0x1000, 3001, "甲", 1);
    GameNode(kSwd4Heap + 0x1000, 0, 3002, "乙", 2);
    OwnedItems(kSwd4Heap);
    OpenAttached();
    OpenItemsTab();
    // Built-in names win over the game's. 3001 stays unmarked because its row was fully known,
    // while 3002 gets the learned mark because its values came from the game.
    EXPECT_EQ(PickNames(), (std::vector<std::string>{"草药", "金创药·"}));

    OwnedItems(0);
    sim::UserSelect(form(), kItemMode, kAddMode);
    sim::UserSelectRows(form(), kPickList, {0, 1});
    // The second added node follows the first in the free area, 0x250 bytes further on.
    const Address second = kSwd4FreeArea + 0x250;
    // The four bytes at 0x34 are compared with word 1 of SeedValues(7), the built-in record.
    EXPECT_EQ(sim::Peek(game, kSwd4FreeArea + 0x34, 4), Int32Bytes(SeedValues(7)[1]))
        << "草药's built-in values";
    const Bytes learned = ImageFromValues<kSwd4RecordValues>(SeedValues(2));
    // 53 words from 0x34 on match the learned image without its first word.
    EXPECT_EQ(sim::Peek(game, second + 0x34, 4 * 53), Bytes(learned.begin() + 4, learned.end()))
        << "金创药's learned values past the first word";
    EXPECT_EQ(ConvertChineseText(PeekName(second), ChineseConversion::Big5ToSimplifiedGbk), "金创药")
        << "the built-in name, without the mark";
}

// As the game builds its own nodes, a new node's first word stays 0; past
// it, the name and the record are the game node's bytes.
TEST_F(Swd4LearningTest, ALearnedItemIsBuiltAsTheGameHadIt) {
    StartGame();
    GameNode(kSwd4Heap, 0, 4001, "剑", 1);
    OwnedItems(kSwd4Heap);
    // The game node's bytes from the name field up to 0x108, taken before the trainer attaches.
    const Bytes gameNode = sim::Peek(game, kSwd4Heap + kNodeName, 0x108 - kNodeName);
    OpenAttached();
    OpenItemsTab();

    OwnedItems(0);
    sim::UserSelect(form(), kItemMode, kAddMode);
    sim::UserSelectRows(form(), kPickList, {kBuiltinItemRows});
    // The trainer builds its node at the very start of the free area and makes it the owned list's
    // head.
    EXPECT_EQ(Peek32(kSwd4OwnedItems), static_cast<std::int32_t>(kSwd4FreeArea));
    EXPECT_EQ(Peek16(kSwd4FreeArea), 4001);
    Bytes built = sim::Peek(game, kSwd4FreeArea + kNodeName, 0x108 - kNodeName);
    // The four bytes from 0x24 to 0x28 past the name field are left out; everything else matches
    // the game node byte for byte.
    EXPECT_EQ(Bytes(built.begin(), built.begin() + 0x24), Bytes(gameNode.begin(), gameNode.begin() + 0x24));
    EXPECT_EQ(Bytes(built.begin() + 0x28, built.end()), Bytes(gameNode.begin() + 0x28, gameNode.end()));

    // Owned mode walks the list again, now headed by the trainer's node; the store still holds
    // only 剑 from the game's node.
    sim::UserSelect(form(), kItemMode, kOwnedMode);
    EXPECT_EQ(Store(), kHead + "[items]\r\n4001|剑|" + ValuesText(1) + "\r\n[magic]\r\n[living]\r\n")
        << "the trainer's node taught nothing";
}

// A "读取物品" text, as the dump box shows it, saved as GBK or as UTF-8,
// under any name.
TEST_F(Swd4LearningTest, ImportTakesTheDumpTextAndRefusesAnyOtherLine) {
    // Two rows, one item and one magic, in the store's row form but with no header or sections.
    const std::string dump = "4001|甲|" + ValuesText(1) + "\r\n5100|戊|" + ValuesText(5) + "\r\n";
    const std::string path = "C:\\Users\\玩家\\Downloads\\肆 物品.txt";
    // The refusal notice shared by the cases that import nothing.
    const std::string refused = path + "不是轩辕剑肆的记录文件，没有导入";
    struct Case {
        const char* what;
        std::string file;
        std::string notice;
    };
    // A code that no table has is refused on its own, and so is a UTF-8 line holding a character
    // GBK cannot hold. A file one byte past kLargestStoreFile gets the size notice, while a short
    // row or another edition's store refuses the whole file.
    const Case cases[] = {
        {"GBK", dump, "从" + path + "导入2条，拒绝0条"},
        {"UTF-8", *sys::Utf8FromGbk(dump), "从" + path + "导入2条，拒绝0条"},
        {"a code of no table", dump + "9999|乙|" + ValuesText(2) + "\r\n", "从" + path + "导入2条，拒绝1条"},
        {"UTF-8 with a character GBK lacks (가)",
         *sys::Utf8FromGbk(dump) + "4002|\xEA\xB0\x80|" + ValuesText(2) + "\r\n", "从" + path + "导入2条，拒绝1条"},
        {"larger than any store", std::string(kLargestStoreFile + 1, '1'),
         path + "超过64 MB，不是轩辕剑肆的记录文件，没有导入"},
        {"a line cut short", dump + "4002|乙|1|2|\r\n", refused},
        {"another game's store", "Kelvane learned records|SWD4W|2\r\n[items]\r\n[magic]\r\n[living]\r\n",
         refused},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a fresh trainer and profile: reset, SetUp again and game set to 0
        // before attaching, so only the import can fill the store.
        trainer.reset();
        SetUp();
        game = 0;
        OpenAttached();
        sim::PutFile(path, c.file);
        sim::AnswerFileDialog(path);
        sim::UserClick(form(), kImportRecords);
        EXPECT_EQ(LastNotice(), c.notice);
        // A merge shows as the two-rows-imported notice; every other case must leave no store at
        // all.
        const bool merged = c.notice.find("导入2条") != std::string::npos;
        // Imported rows go under their own [imported items] and [imported magic] sections, each
        // after its learned section.
        EXPECT_EQ(Store(), merged
                               ? std::optional(kHead + "[items]\r\n[imported items]\r\n4001|甲|" +
                                               ValuesText(1) + "\r\n[magic]\r\n[imported magic]\r\n5100|戊|" +
                                               ValuesText(5) + "\r\n[living]\r\n")
                               : std::nullopt);
        // Only the imported item reaches the item pick list; the magic row does not.
        EXPECT_EQ(PickNames().size(), kBuiltinItemRows + (merged ? 1u : 0u));
        if (merged) {
            // Imported rows carry the ※ mark instead of the learned dot.
            EXPECT_EQ(PickNames().back(), "甲※");
        }
    }
}

TEST_F(Swd4LearningTest, ExportWritesTheStoreAndTheSideStoryKeepsItsOwn) {
    // The side story writes its own store and never the SWD4 one.
    StartSwd4wGame();
    GameNode(kSwd4Heap, 0, 4001, "甲", 1);
    OwnedItems(kSwd4Heap);
    OpenAttached();
    OpenItemsTab();
    EXPECT_EQ(Store(), std::nullopt);
    const std::optional<std::string> own = Store("learned-swd4w.txt");
    ASSERT_TRUE(own.has_value());
    // That store's header carries the SWD4W tag.
    EXPECT_TRUE(own->starts_with("Kelvane learned records|SWD4W|2\r\n[items]\r\n4001|甲|"));

    const std::string path = "C:\\Users\\玩家\\Documents\\轩辕剑肆外传记录.txt";
    sim::AnswerFileDialog(path);
    sim::UserClick(form(), kExportRecords);
    // The save dialog is offered the side story's own export name.
    EXPECT_EQ(sim::FileDialogs().back().suggestedName, "轩辕剑肆外传记录.txt");
    EXPECT_EQ(LastNotice(), "已导出到" + path);
    // The exported file equals the store on disk, byte for byte.
    EXPECT_EQ(sim::FileOnDisk(path), sim::FileOnDisk(sim::ProfileFileName("learned-swd4w.txt")));
}

} // namespace
} // namespace kelvane::testing
