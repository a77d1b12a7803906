// The SWDCF trainer's record tabs "物品", "活物" and "神魔": the game's
// containers shown and edited, records added into memory allocated in the
// game, the containers emptied and dumped, the searches.

#include "SwdcfRecordBytes.h"

#include "data/Builtin.h"
#include "system/System.h"
#include "system/sim/SimForm.h"
#include "system/sim/SimSystem.h"
#include "text/ChineseText.h"
#include "trainers/RowIdentity.h"
#include "trainers/WritePlan.h"
#include "trainers/swdcf/CodeRecords.h"
#include "trainers/swdcf/GameRecords.h"
#include "trainers/swdcf/Learning.h"
#include "trainers/swdcf/RecordImages.h"
#include "trainers/swdcf/RecordPages.h"
#include "trainers/swdcf/RecordTabs.h"
#include "trainers/swdcf/Session.h"
#include "trainers/swdcf/TabTools.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kelvane::swdcf {
namespace {

// The game's records as the tests build them; these names hide the record
// types of the list engines.
using testing::CreatureRecord;
using testing::Filled;
using testing::ItemRecord;
using testing::kItemMarker;
using testing::MagicRecord;
using testing::Put;

// SetUp maps this base and image size and hands both to the session. The three container addresses
// below all fall inside it, since 0x400000 + 0x500000 = 0x900000.
constexpr Address kBase = 0x400000;
constexpr std::uint32_t kImageSize = 0x500000;
constexpr Address kItemTable = 0x7D93A0;
constexpr Address kCreatureVector = 0x8267EC;
constexpr Address kMagicList = 0x7D938C;
// Take hands out this region in 16-byte steps, and every record, array and node the tests build
// lies in it. A heap snapshot (Peek from kHeap to heapNext) therefore covers every record a test
// made.
constexpr Address kHeap = 0x02000000;
constexpr std::uint32_t kHeapSize = 0x100000;
// Every block the trainer allocates in the game must end at or below this address. The add tests
// check each block, and a case that moves the allocation floor to it must end in the no-memory
// notice.
constexpr std::uint32_t kLimit = 0x7FFF0000;

// The single notice a successful item add shows.
constexpr char kItemAdvice[] = "添加物品完成后存档再读取\r\n不然可能导致未知错误\r\n";
// The notice of an item add that also brought a magic record. It is kItemAdvice's text with a
// first part put in front, shown as one notice and not two.
constexpr char kMagicNotice[] = "你添加了没有得到过的法宝\r\n已经自动添加了法宝经验数据\r\n"
                                "添加物品完成后存档再读取\r\n不然可能导致未知错误\r\n";

// Names in the game's records are BIG5, so expected bytes of a name are built from GBK through
// this.
std::string Big5(const std::string& gbk) {
    return ConvertChineseText(gbk, ChineseConversion::GbkToBig5);
}

// An image table line holding the bytes, or "?" without them.
std::string ImageLine(int code, const std::string& name, const std::optional<Bytes>& bytes) {
    // The line has the form code|name|hex|. For example, code 7 with bytes {0x0A, 0xFF} gives
    // "7|甲|0A FF|\n"; without bytes the hex field is a single "?".
    std::string line = std::to_string(code) + "|" + name + "|";
    if (!bytes)
        return line + "?|\n";
    for (std::size_t at = 0; at < bytes->size(); ++at) {
        // The four chars fit the widest output, " XX", and its terminating zero.
        char pair[4];
        // Only the first byte goes without a leading space, so the bytes are separated by single
        // spaces and the field has no stray space at either end.
        std::snprintf(pair, sizeof pair, at == 0 ? "%02X" : " %02X", (*bytes)[at]);
        line += pair;
    }
    return line + "|\n";
}

// Pick rows of the test images.
enum ItemPick { kHerb, kSalve, kUnknownItem, kTalismanItem, kPill };
// kUnknownCreature (龟) is written with "?" and can never be added.
enum CreaturePick { kFox, kCrane, kUnknownCreature };
// kUnknownMagic is 5052, the magic row without bytes. kTalisman and kMirror carry MagicRecord
// bytes.
enum MagicPick { kTalisman, kUnknownMagic, kMirror };

// Every known row's bytes are exactly what ItemRecord, CreatureRecord or MagicRecord build for
// that code. This lets the tests compare a record written into the game with images.X[row].bytes.
RecordImages TestImages() {
    const std::string items =
        ImageLine(6001, "草药", ItemRecord(6001, "草药")) +
        ImageLine(6002, "金创药", ItemRecord(6002, "金创药")) + ImageLine(6003, "还魂丹", std::nullopt) +
        ImageLine(5051, "甲符", ItemRecord(5051, "甲符")) + ImageLine(6004, "仙丹", ItemRecord(6004, "仙丹"));
    const std::string creatures = ImageLine(101, "狐", CreatureRecord(101, "狐")) +
                                  ImageLine(102, "鹤", CreatureRecord(102, "鹤")) +
                                  ImageLine(103, "龟", std::nullopt);
    const std::string magic = ImageLine(5051, "甲符", MagicRecord(5051)) +
                              ImageLine(5052, "未知物品5052", std::nullopt) +
                              ImageLine(5053, "乙镜", MagicRecord(5053));
    // The record size given to each table is the length a hex field must have for its line to
    // carry bytes. A line one byte short or long yields no bytes at all.
    return {ParseRecordImages(items, kItemRecordSize), ParseRecordImages(creatures, kCreatureRecordSize),
            ParseRecordImages(magic, kMagicRecordSize)};
}

// The code table the pages get, in kind|code|name| lines. 5051 and 5053 are the codes the magic
// images carry bytes for.
constexpr char kTestCodes[] = "1|6001|草药|\n3|5051|甲符|\n3|5053|乙镜|\n";

// Public: the tables of spoilt games below reach the fixture from lambdas.
class SwdcfRecordsTest : public ::testing::Test {
  public:
    // Also between the cases of one test: a fresh game, no window yet.
    void SetUp() override {
        // pages goes before form because it was constructed on *form. Table cases call SetUp again
        // while both are still alive.
        pages.reset();
        form.reset();
        // Later checks of notices, allocated blocks, files and the profile store count from this
        // reset, which is why every table case starts with SetUp.
        sim::Reset();
        onSounds = 0;
        popups = true;
        learning = true;
        // Take starts over at kHeap, so the same calls give the same addresses in each case.
        heapNext = kHeap;
        // The session is rebuilt whole before the steps below attach it and fill in its addresses.
        session = Session{};
        game = sim::StartProcess("swdcf.exe");
        sim::MapRegion(game, kBase, kImageSize, sim::Protection::ReadWrite);
        sim::MapRegion(game, kHeap, kHeapSize, sim::Protection::ReadWrite);
        window = sim::AddWindow({game, 7, "SwdCF", "SwdCF", true});
        session.game.Attach(window);
        // Verify(true) is what makes the session count as attached.
        // NothingIsAddedToAGameThatIsNotAttached and the dump test call Verify(false) to turn it
        // off.
        session.game.Verify(true);
        session.moduleBase = kBase;
        // The image size bounds where a record's first word may point when an empty item table
        // gives nothing to compare with. The test of that case shrinks it.
        session.imageSize = kImageSize;
        // The containers' addresses are set directly, so the pages never search for them.
        session.addresses.itemTable = kItemTable;
        session.addresses.creatureVector = kCreatureVector;
        session.addresses.magicItemList = kMagicList;
        // Images are reset here because a few tests replace them, or one row's partial image,
        // before Open.
        images = TestImages();
    }

    // The three tabs in a window of their own, on the test images.
    void Open() {
        // The form holds only the three record tabs, and the pages are built on it directly,
        // without the trainer.
        ui::WindowSpec spec;
        spec.tabs = {"物品", "活物", "神魔"};
        AddRecordTabs(spec.controls, 0, 1, 2);
        form = ui::CreateForm(spec, nullptr);
        // The three callbacks count ON sounds and report the popups and learning flags. The
        // lambdas read the fixture's members each time they are called, not when they are built.
        pages = std::make_unique<RecordPages>(
            *form, session, ParseCodeRecords(kTestCodes), images, [this] { ++onSounds; },
            [this] { return popups; }, [this] { return learning; });
    }

    // ---- the game's memory ----
    Address Take(std::size_t size) {
        // A bump allocator that is never freed. The size is rounded up to 16, so Take(12) for a
        // node advances 16 and Take(200) advances 208; Take(0) gives the address the next call
        // also gets.
        const Address at = heapNext;
        heapNext += static_cast<std::uint32_t>((size + 15) / 16 * 16);
        return at;
    }
    Address PutBytes(const Bytes& bytes) {
        // Each call gets its own block, so records put one after another do not touch.
        const Address at = Take(bytes.size());
        sim::Poke(game, at, bytes);
        return at;
    }
    // The value goes through int32 only to reach Int32Bytes. The four bytes written are the same
    // for any uint32.
    void Poke32(Address address, std::uint32_t value) {
        sim::Poke(game, address, Int32Bytes(static_cast<std::int32_t>(value)));
    }
    // Unsigned on the way out, so addresses and counts compare with unsigned literals.
    std::uint32_t Peek32(Address address) const { return Unsigned32At(sim::Peek(game, address, 4), 0); }
    Bytes Peek(Address address, std::size_t size) const { return sim::Peek(game, address, size); }

    // The item table over the records, with room for `spare` more pointers.
    std::vector<Address> PutItems(const std::vector<Bytes>& records, std::uint32_t spare = 0) {
        // Each record gets its own block and the table holds only pointers to them, matching the
        // word layout the trainer reads.
        std::vector<Address> pointers;
        Bytes array;
        for (const Bytes& record : records) {
            pointers.push_back(PutBytes(record));
            const Bytes pointer = AddressBytes(pointers.back());
            array.insert(array.end(), pointer.begin(), pointer.end());
        }
        // The array block has room for the pointers, for spare more and for 4 more bytes. For 10
        // records and spare 5: 40 pointer bytes, end at begin + 40, capacity end at begin + 60.
        const Address begin = Take(array.size() + 4 * spare + 4);
        // An empty table writes no pointer, but begin, end and capacity are still set, all at the
        // same block.
        if (!array.empty())
            sim::Poke(game, begin, array);
        const auto end = static_cast<Address>(begin + array.size());
        // Table words: +0 begin of the pointer array, +4 end of the pointers in use, +8 end of its
        // room.
        Poke32(kItemTable, begin);
        Poke32(kItemTable + 4, end);
        Poke32(kItemTable + 8, end + 4 * spare);
        // The count at +0x24 starts equal to the number of pointers. Several tests then spoil it
        // separately to make the two disagree.
        Poke32(kItemTable + 0x24, static_cast<std::uint32_t>(records.size()));
        return pointers;
    }
    // Record index i gets code 7001 + i, name 物i, first count i and second count 2i, so each row
    // is told apart.
    std::vector<Bytes> NumberedItems(int count) {
        std::vector<Bytes> records;
        for (int index = 0; index < count; ++index)
            records.push_back(ItemRecord(7001 + index, "物" + std::to_string(index), index, 2 * index));
        return records;
    }
    // Unlike PutItems, records lie inline one after another, and spare counts bytes, not records.
    // 400 spare bytes leave room for two 200-byte records.
    Address PutCreatures(const std::vector<Bytes>& records, std::uint32_t spare = 0) {
        Bytes inline_;
        for (const Bytes& record : records)
            inline_.insert(inline_.end(), record.begin(), record.end());
        // Vector words: +0 begin, +4 end of the records, +8 end of the room. This layout matches
        // the delete-all test, where one record and 200 spare give room at begin + 400.
        const Address begin = Take(inline_.size() + spare + 4);
        if (!inline_.empty())
            sim::Poke(game, begin, inline_);
        Poke32(kCreatureVector, begin);
        Poke32(kCreatureVector + 4, static_cast<Address>(begin + inline_.size()));
        Poke32(kCreatureVector + 8, static_cast<Address>(begin + inline_.size() + spare));
        return begin;
    }
    // The circular list: its head node first, then the entries' nodes.
    std::vector<Address> PutMagic(const std::vector<Bytes>& records) {
        std::vector<Address> nodes{Take(12)};
        for (const Bytes& record : records) {
            const Address node = Take(12);
            Poke32(node + 8, PutBytes(record));
            nodes.push_back(node);
        }
        // The links close the ring both ways: the last node's next is the head and the head's
        // previous is the last. With no records the head links to itself.
        for (std::size_t at = 0; at < nodes.size(); ++at) {
            Poke32(nodes[at], nodes[(at + 1) % nodes.size()]);
            Poke32(nodes[at] + 4, nodes[(at + nodes.size() - 1) % nodes.size()]);
        }
        // List words: +0 the head node, +4 the number of entries, the head not counted.
        Poke32(kMagicList, nodes[0]);
        Poke32(kMagicList + 4, static_cast<std::uint32_t>(records.size()));
        return nodes;
    }

    // ---- the user ----
    void Click(int control) { sim::UserClick(*form, control); }
    // Selecting rows in a pick list is what asks the pages to add the picked records. The tests
    // never press a separate add button.
    void Pick(int list, const std::vector<int>& rows) { sim::UserSelectRows(*form, list, rows); }
    // Trailing empty cells are dropped, so item rows compare with five cells, creature rows with
    // four and an unreadable record's row with its number alone.
    std::vector<std::string> Row(int grid, int row) const {
        std::vector<std::string> cells;
        for (int column = 0; column < 6; ++column)
            cells.push_back(form->Cell(grid, row, column));
        while (!cells.empty() && cells.back().empty())
            cells.pop_back();
        return cells;
    }
    // Every notice must carry the title "注意". Only the texts are returned, in the order shown.
    std::vector<std::string> NoticeTexts() const {
        std::vector<std::string> texts;
        for (const sim::Notice& notice : sim::Notices()) {
            EXPECT_EQ(notice.title, "注意");
            texts.push_back(notice.text);
        }
        return texts;
    }

    // The simulated game process; SetUp starts it again for each case.
    std::uint32_t game = 0;
    WindowHandle window = 0;
    // Next free address in the test heap, advanced only by Take.
    Address heapNext = kHeap;
    Session session;
    RecordImages images;
    std::unique_ptr<ui::Form> form;
    std::unique_ptr<RecordPages> pages;
    // How many times the pages called the ON-sound callback.
    int onSounds = 0;
    // Returned by the popups callback; several tests set it false to show that refusals still
    // appear.
    bool popups = true;
    bool learning = true;
};

// The hex field is read case-blind, with blanks, tabs and a trailing \r allowed between tokens. It
// yields bytes only when it has exactly the record size of two-digit hex tokens.
TEST(SwdcfRecordImages, ALineHasBytesOnlyWhenEveryByteIsKnown) {
    struct Case {
        const char* line;
        std::optional<Bytes> bytes;
        PartialImage partial; // kept only when some bytes are known and some not
    };
    // Rejected lines traced: three or five tokens for size 4, a token "1" or "000" that is not two
    // digits, the non-hex "0G", and a line with no hex field at all.
    const Case cases[] = {
        {"7|甲|0A ff 10 00|", Bytes{0x0A, 0xFF, 0x10, 0x00}},
        {"7|甲| 0A  FF\t10 00 |\r", Bytes{0x0A, 0xFF, 0x10, 0x00}},
        {"7|甲|?|", std::nullopt},
        {"7|甲|0A ?? 10 00|", std::nullopt, {0x0A, std::nullopt, 0x10, 0x00}},
        {"7|甲|?? ?? ?? ??|", std::nullopt},
        {"7|甲|0A FF 10|", std::nullopt},
        {"7|甲|0A FF 10 00 00|", std::nullopt},
        {"7|甲|0A FF 1 000|", std::nullopt},
        {"7|甲|0A FF 10 0G|", std::nullopt},
        {"7|甲|", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // The blank lines around the line are skipped, so exactly one image must come back.
        const std::vector<RecordImage> images = ParseRecordImages(std::string("\n") + c.line + "\n\n", 4);
        ASSERT_EQ(images.size(), 1u);
        EXPECT_EQ(images[0], (RecordImage{7, "甲", c.bytes, c.partial}));
    }
}

// The quoted rows and what the game's magic images are known to hold; no
// byte is made up, so nothing built in can be written into a game yet.
TEST(SwdcfRecordImages, TheBuiltInTablesCarryOnlyWhatIsKnown) {
    const RecordImages builtIn = BuiltinRecordImages();
    // The only built-in item is 6001, listed without bytes, so it can be picked but never built.
    EXPECT_EQ(builtIn.items, (std::vector<RecordImage>{{6001, "草药", std::nullopt}}));
    EXPECT_TRUE(builtIn.creatures.empty());

    // The built-in magic rows, in table order, are 19 codes.
    const int codes[] = {5051, 5052, 5053, 5054, 5055, 5056, 5057, 5058, 5059, 5060,
                         5061, 5062, 5063, 5064, 5065, 5067, 5068, 5070, 5071};
    ASSERT_EQ(builtIn.magicItems.size(), std::size(codes));
    // The raw built-in text has one line per row in the same order as codes.
    std::string_view text = data::swdcf::magic_images();
    for (std::size_t row = 0; row < std::size(codes); ++row) {
        const int code = codes[row];
        SCOPED_TRACE(code);
        const RecordImage& image = builtIn.magicItems[row];
        EXPECT_EQ(image.code, code);
        EXPECT_EQ(image.name, code == 5051 ? std::string("激将符") : "未知物品" + std::to_string(code));
        EXPECT_FALSE(image.bytes);

        // Each pass takes one line and drops it with its newline, walking the text row by row.
        const std::string_view line = text.substr(0, text.find('\n'));
        text.remove_prefix(line.size() + 1);
        // The search for '|' starts at size - 2 to pass over the line's final bar, so hex is the
        // last field including that bar.
        const std::string_view hex = line.substr(line.rfind('|', line.size() - 2) + 1);
        // Expected field: the code as two little-endian bytes (5051 = 0x13BB gives "BB 13"), four
        // unknown bytes, then ten fixed bytes, which is 16 of the 48.
        char known[64];
        std::snprintf(known, sizeof known, "%02X %02X ?? ?? ?? ?? 64 00 01 00 00 00 00 00 00 00 ",
                      code & 0xFF, code >> 8);
        std::string expected = known;
        // The remaining 32 bytes are unknown. The last token is followed by the closing bar
        // instead of a space.
        for (int unknown = 0; unknown < 32; ++unknown)
            expected += unknown == 31 ? "??|" : "?? ";
        EXPECT_EQ(hex, expected);
    }
}

// What the tabs list can be picked, and a pick whose bytes are not known is
// refused aloud, also with pop-ups off: silence would pass for success.
TEST_F(SwdcfRecordsTest, TheBuiltInRecordsAreListedButNeverBuiltIntoTheGame) {
    // The real built-in tables replace the test images, and with popups off the refusals must
    // still be shown.
    images = BuiltinRecordImages();
    popups = false;
    PutItems({ItemRecord(7001, "剑")});
    PutMagic({MagicRecord(5060)});
    const Bytes table = Peek(kItemTable, 0x28);
    Open();
    EXPECT_EQ(form->RowCount(kItemPickList), 1);
    EXPECT_EQ(form->Cell(kItemPickList, 0, 0), "草药");
    EXPECT_EQ(form->RowCount(kCreaturePickList), 0);
    EXPECT_EQ(form->RowCount(kMagicPickList), 19);
    EXPECT_EQ(form->Cell(kMagicPickList, 1, 0), "未知物品5052");

    Pick(kItemPickList, {0});
    Pick(kMagicPickList, {0, 1});
    // One notice per pick. A pick of several unknown rows names them all in a single notice.
    EXPECT_EQ(NoticeTexts(), (std::vector<std::string>{"草药的记录数值未知，不能添加",
                                                       "激将符、未知物品5052的记录数值未知，不能添加"}));
    // Nothing is allocated, the item table's first 0x28 bytes are unchanged, and the magic list
    // still has its one entry.
    EXPECT_TRUE(sim::AllocatedBlocks(game).empty());
    EXPECT_EQ(Peek(kItemTable, 0x28), table);
    EXPECT_EQ(Peek32(kMagicList + 4), 1u);
    // Each refused pick still calls the ON-sound callback once.
    EXPECT_EQ(onSounds, 2);
}

// The traditional screen shows the game's 髮 as 發 (both are 发 in the
// program); a name cell the player opens and leaves is never written back.
TEST_F(SwdcfRecordsTest, ANameCellLeftAsShownKeepsTheGamesCharacters) {
    PutItems({ItemRecord(7001, "髮簪")});
    Open();
    Click(kItemRefresh);
    // The game's 髮 in 髮簪 is shown as 发 in the simplified grid.
    ASSERT_EQ(Row(kItemGrid, 0)[1], "发簪");
    // The table's first word is the pointer array; its first word is the record of row 0.
    const Address record = Peek32(Peek32(kItemTable));
    const Bytes before = Peek(record, kItemRecordSize);
    ui::SwitchScript(ui::Script::Traditional);
    // The player commits exactly what the traditional screen shows. Writing it back would change
    // the game's 髮 into 發, yet the record stays byte for byte.
    sim::UserEditCell(*form, kItemGrid, 0, 1, sim::ShownCell(*form, kItemGrid, 0, 1));
    EXPECT_EQ(Peek(record, kItemRecordSize), before);
}

TEST_F(SwdcfRecordsTest, TheGridsShowTheGamesRecords) {
    PutItems({ItemRecord(6001, "草药", 5, 6), ItemRecord(7001, "國劍", 99, 0)});
    PutCreatures({CreatureRecord(101, "狐", 3), CreatureRecord(102, "鶴", 1)});
    PutMagic({MagicRecord(5051, 80, 3, 1200), MagicRecord(5099, 100, 1, 0)});
    Open();
    // The grids read the game only when a button is pressed, not when the pages open.
    EXPECT_EQ(form->RowCount(kItemGrid), 0) << "read on the buttons";

    Click(kItemRefresh);
    Click(kCreatureRefresh);
    Click(kMagicRefresh);
    EXPECT_EQ(form->RowCount(kItemGrid), 2);
    EXPECT_EQ(Row(kItemGrid, 0), (std::vector<std::string>{"1", "草药", "6001", "5", "6"}));
    // The game's 國劍 is shown simplified. Columns are row number, name, code, first count and
    // second count.
    EXPECT_EQ(Row(kItemGrid, 1), (std::vector<std::string>{"2", "国剑", "7001", "99", "0"}));
    EXPECT_EQ(form->RowCount(kCreatureGrid), 2);
    EXPECT_EQ(Row(kCreatureGrid, 0), (std::vector<std::string>{"1", "狐", "101", "3"}));
    EXPECT_EQ(Row(kCreatureGrid, 1), (std::vector<std::string>{"2", "鹤", "102", "1"}));
    EXPECT_EQ(form->RowCount(kMagicGrid), 2);
    EXPECT_EQ(Row(kMagicGrid, 0), (std::vector<std::string>{"1", "甲符", "5051", "80", "3", "1200"}));
    // Code 5099 has no row in the test code table or images, so the grid names it 未知物品 without a
    // code.
    EXPECT_EQ(Row(kMagicGrid, 1), (std::vector<std::string>{"2", "未知物品", "5099", "100", "1", "0"}));
    // One ON sound per refresh.
    EXPECT_EQ(onSounds, 3);
}

// Counts far beyond any game's, a list that loops among its entries: the
// window shows at most kMaxRecords rows and goes on working.
TEST_F(SwdcfRecordsTest, CountsFromTheGameAreCappedSoACorruptContainerNeverHangs) {
    PutItems({ItemRecord(6001, "草药")});
    // An end word far past the array and a huge count would drive an unbounded read. Each grid
    // must stop at kMaxRecords rows.
    Poke32(kItemTable + 4, 0xFFFFFF00);
    Poke32(kItemTable + 0x24, 0x7FFFFFFF);
    // The creature vector begins at the heap with an end near the top of the address space.
    Poke32(kCreatureVector, kHeap);
    Poke32(kCreatureVector + 4, 0xFFFFFF00);
    const std::vector<Address> nodes = PutMagic({MagicRecord(5051), MagicRecord(5053)});
    Poke32(nodes[2], nodes[1]); // the last entry leads back to the first, never to the head
    // Together with the loop made in 795, following the links never returns to the head, and the
    // count gives no bound either.
    Poke32(kMagicList + 4, 0x7FFFFFFF);
    Open();
    Click(kItemRefresh);
    Click(kCreatureRefresh);
    Click(kMagicRefresh);
    EXPECT_EQ(form->RowCount(kItemGrid), static_cast<int>(kMaxRecords));
    EXPECT_EQ(form->RowCount(kCreatureGrid), static_cast<int>(kMaxRecords));
    EXPECT_EQ(form->RowCount(kMagicGrid), static_cast<int>(kMaxRecords));
    // The cap still leaves row 0 read correctly from the real record.
    EXPECT_EQ(Row(kItemGrid, 0), (std::vector<std::string>{"1", "草药", "6001", "1", "0"}));
}

TEST_F(SwdcfRecordsTest, AddingItemsMovesThePointerArrayIntoNewMemoryWithTheOldPointersFirst) {
    // There is room for 5 more pointers, yet adding 3 still moves the array into newly allocated
    // memory.
    PutItems(NumberedItems(10), 5);
    const Address oldArray = Peek32(kItemTable);
    const Bytes oldPointers = Peek(oldArray, 40);
    Open();
    Pick(kItemPickList, {kHerb, kSalve, kPill});

    const Address array = Peek32(kItemTable);
    EXPECT_NE(array, oldArray);
    // The new array is sized exactly: 13 pointers make 52 bytes, with end and room both at array +
    // 52.
    EXPECT_EQ(Peek32(kItemTable + 4), array + 52);
    EXPECT_EQ(Peek32(kItemTable + 8), array + 52);
    EXPECT_EQ(Peek32(kItemTable + 0x24), 13u);
    // The old 40 bytes of pointers are copied first, unchanged, and the old array is not touched.
    EXPECT_EQ(Peek(array, 40), oldPointers);
    EXPECT_EQ(Peek(oldArray, 40), oldPointers) << "the old array is left as it was";
    const std::vector<sim::AllocatedBlock> blocks = sim::AllocatedBlocks(game);
    // Two blocks are made: one holding all three new records together, and one for the new array.
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[0].size, 3 * kItemRecordSize);
    EXPECT_EQ(blocks[1], (sim::AllocatedBlock{array, 52}));
    for (const sim::AllocatedBlock& block : blocks)
        EXPECT_LE(std::uint64_t{block.base} + block.size, kLimit);
    const int picked[] = {kHerb, kSalve, kPill};
    for (std::uint32_t added = 0; added < 3; ++added) {
        // New pointers 10, 11 and 12 lead to consecutive records in the block, in pick order, each
        // the image's bytes.
        const Address record = Peek32(array + 40 + 4 * added);
        EXPECT_EQ(record, blocks[0].base + added * kItemRecordSize);
        EXPECT_EQ(Peek(record, kItemRecordSize),
                  *images.items[static_cast<std::size_t>(picked[added])].bytes);
    }
    EXPECT_EQ(form->RowCount(kItemGrid), 13);
    // The grid is read again after the add. Row 12, the last, is the last pick, 仙丹.
    EXPECT_EQ(Row(kItemGrid, 12), (std::vector<std::string>{"13", "仙丹", "6004", "1", "0"}));
    EXPECT_EQ(NoticeTexts(), std::vector<std::string>{kItemAdvice});
    EXPECT_EQ(onSounds, 1);
}

// Codes the game holds already, in any row, and picks whose bytes are not
// known add nothing, and with nothing new nothing is moved or allocated.
TEST_F(SwdcfRecordsTest, PicksThatAddNothingNewMoveNothing) {
    // Each case rebuilds the game with 草药, 剑 and 金创药. The codes the pick rows name are compared
    // with every row, not just the first.
    struct Case {
        const char* what;
        std::vector<int> picks;
        std::vector<std::string> notices;
    };
    const std::vector<Case> cases = {
        {"held in the first row", {kHerb}, {}},
        {"held in a later row", {kSalve, kHerb}, {}},
        {"not known", {kUnknownItem, kHerb}, {"还魂丹的记录数值未知，不能添加"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // SetUp between cases gives each its own fresh process, heap and notices.
        SetUp();
        PutItems({ItemRecord(6001, "草药"), ItemRecord(7001, "剑"), ItemRecord(6002, "金创药")});
        const Bytes table = Peek(kItemTable, 0x28);
        Open();
        Pick(kItemPickList, c.picks);
        // Neither the table words nor any allocation change, whatever the picks.
        EXPECT_EQ(Peek(kItemTable, 0x28), table);
        EXPECT_TRUE(sim::AllocatedBlocks(game).empty());
        EXPECT_EQ(NoticeTexts(), c.notices);
        // One pick, so one ON sound, even though nothing was added.
        EXPECT_EQ(onSounds, 1);
    }
}

// Whatever stops an add leaves the table as the game had it, and says why,
// also with pop-ups off.
TEST_F(SwdcfRecordsTest, AnItemTableThatCannotBeGrownWholeIsLeftAsItWas) {
    // Notices for a table read as changing or incomplete, for records of another build, and for a
    // failed allocation.
    constexpr char kChanging[] = "游戏的物品数据正在变化或不完整，没有添加，请稍后再试";
    constexpr char kOtherBuild[] = "游戏中物品的记录与修改器的数据不同，可能是另一个版本的游戏，没有添加";
    constexpr char kNoMemory[] = "不能在游戏中分配内存，没有添加";
    struct Case {
        const char* what;
        std::function<void(SwdcfRecordsTest&)> spoil;
        const char* notice;
    };
    const std::vector<Case> cases = {
        {"a count the array does not hold", [](SwdcfRecordsTest& t) { t.Poke32(kItemTable + 0x24, 1); },
         kChanging},
        {"an end before the begin",
         [](SwdcfRecordsTest& t) { t.Poke32(kItemTable + 4, t.Peek32(kItemTable) - 8); }, kChanging},
        {"an array it cannot read",
         [](SwdcfRecordsTest& t) {
             // 0x30000000 lies outside both mapped regions, so the array words cannot be read.
             t.Poke32(kItemTable, 0x30000000);
             t.Poke32(kItemTable + 4, 0x30000008);
             t.Poke32(kItemTable + 8, 0x30000008);
         },
         kChanging},
        {"a record it cannot read",
         [](SwdcfRecordsTest& t) { t.Poke32(t.Peek32(kItemTable) + 4, 0x30000000); }, kChanging},
        {"records of another build",
         [](SwdcfRecordsTest& t) { t.Poke32(t.Peek32(t.Peek32(kItemTable)), kItemMarker + 4); }, kOtherBuild},
        {"no memory for the records", [](SwdcfRecordsTest&) { sim::FailNextAllocation(); }, kNoMemory},
        {"memory above the limit", [](SwdcfRecordsTest& t) { sim::SetAllocationFloor(t.game, kLimit); },
         kNoMemory},
        {"room for the records only, below the limit",
         [](SwdcfRecordsTest& t) { sim::SetAllocationFloor(t.game, kLimit - 0x10000); }, kNoMemory},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        popups = false;
        PutItems({ItemRecord(7001, "剑"), ItemRecord(7002, "刀")});
        c.spoil(*this);
        // The snapshot is taken after the spoiling, so the check is that the trainer writes
        // nothing more.
        const Bytes table = Peek(kItemTable, 0x28);
        Open();
        Pick(kItemPickList, {kHerb});
        EXPECT_EQ(Peek(kItemTable, 0x28), table);
        EXPECT_EQ(NoticeTexts(), std::vector<std::string>{c.notice});
        // Whatever was allocated before the failure must still end at or below kLimit.
        for (const sim::AllocatedBlock& block : sim::AllocatedBlocks(game))
            EXPECT_LE(std::uint64_t{block.base} + block.size, kLimit);
    }
}

// With no record of the game's to compare with, an image's build value must
// at least point into the game's image, as the game's own do.
TEST_F(SwdcfRecordsTest, AnEmptyItemTableTakesRecordsOnlyOfTheGamesBuild) {
    for (const bool inImage : {true, false}) {
        SCOPED_TRACE(inImage);
        SetUp();
        // The false case ends the image exactly at the marker's address, so the marker falls just
        // outside [base, base + size).
        session.imageSize = inImage ? kImageSize : kItemMarker - kBase;
        PutItems({});
        Open();
        Pick(kItemPickList, {kHerb});
        // Accepted means one pointer and the two blocks, records and array. Refused means neither.
        EXPECT_EQ(Peek32(kItemTable + 0x24), inImage ? 1u : 0u);
        EXPECT_EQ(sim::AllocatedBlocks(game).size(), inImage ? 2u : 0u);
    }
}

TEST_F(SwdcfRecordsTest, NothingIsAddedToAGameThatIsNotAttached) {
    PutItems({ItemRecord(7001, "剑")});
    const Bytes table = Peek(kItemTable, 0x28);
    // The session stops counting as attached after the game is set up.
    session.game.Verify(false);
    Open();
    Pick(kItemPickList, {kHerb});
    EXPECT_EQ(Peek(kItemTable, 0x28), table);
    EXPECT_TRUE(sim::AllocatedBlocks(game).empty());
    // An add to a game not attached shows no notice, yet the pick still sounds once.
    EXPECT_TRUE(sim::Notices().empty());
    EXPECT_EQ(onSounds, 1);
}

// A 法宝 item comes with its magic record when the game's list lacks it; the
// notice of it, and the advice to save, only while pop-ups are allowed.
TEST_F(SwdcfRecordsTest, AddedTalismanItemsBringTheirMagicRecordsAlong) {
    for (const bool allowed : {true, false}) {
        SCOPED_TRACE(allowed);
        SetUp();
        popups = allowed;
        PutItems({ItemRecord(7001, "剑")});
        PutMagic({MagicRecord(5053)});
        Open();
        // 甲符's code 5051 appears in the item images and the magic images, and the game's magic
        // list lacks it.
        Pick(kItemPickList, {kTalismanItem, kHerb});
        EXPECT_EQ(Peek32(kItemTable + 0x24), 3u);
        // The item count counts 剑 and both picks. The magic list gains 5051's record after 5053.
        EXPECT_EQ(Peek32(kMagicList + 4), 2u);
        EXPECT_EQ(form->RowCount(kMagicGrid), 2);
        // The new magic row carries MagicRecord's defaults: degree 100, level 1, experience 0.
        EXPECT_EQ(Row(kMagicGrid, 1), (std::vector<std::string>{"2", "甲符", "5051", "100", "1", "0"}));
        // The magic pick list selects the row of the record that came along.
        EXPECT_EQ(form->SelectedRows(kMagicPickList), std::vector<int>{kTalisman});
        // Unlike refusals, this notice appears only while pop-ups are allowed. It is asked with OK
        // and Cancel.
        EXPECT_EQ(NoticeTexts(),
                  allowed ? std::vector<std::string>{kMagicNotice} : std::vector<std::string>{});
        if (allowed) {
            EXPECT_TRUE(sim::Notices().back().okCancel) << "asked with OK and Cancel";
        }
    }
}

TEST_F(SwdcfRecordsTest, AddingCreaturesMovesTheVectorWithTheOldRecordsFirst) {
    std::vector<Bytes> thirty;
    for (int index = 0; index < 30; ++index)
        thirty.push_back(CreatureRecord(200 + index, "兽" + std::to_string(index), index));
    // 30 records fill 6000 bytes; the 400 spare bytes would hold two more, yet the add below still
    // moves the vector.
    const Address oldBegin = PutCreatures(thirty, 400);
    const Bytes old = Peek(oldBegin, 6000);
    Open();
    Pick(kCreaturePickList, {kFox, kCrane});

    const Address begin = Peek32(kCreatureVector);
    EXPECT_NE(begin, oldBegin);
    // One block of exactly 32 × 200 = 6400 bytes: end and room both land at its end.
    ASSERT_EQ(sim::AllocatedBlocks(game), (std::vector<sim::AllocatedBlock>{{begin, 6400}}));
    EXPECT_EQ(Peek32(kCreatureVector + 4), begin + 6400);
    EXPECT_EQ(Peek32(kCreatureVector + 8), begin + 6400);
    // The old 6000 bytes are copied first, then the picks in order.
    EXPECT_EQ(Peek(begin, 6000), old);
    EXPECT_EQ(Peek(begin + 6000, 200), *images.creatures[kFox].bytes);
    EXPECT_EQ(Peek(begin + 6200, 200), *images.creatures[kCrane].bytes);
    EXPECT_EQ(form->RowCount(kCreatureGrid), 32);
    EXPECT_EQ(Row(kCreatureGrid, 31), (std::vector<std::string>{"32", "鹤", "102", "1"}));
    EXPECT_EQ(NoticeTexts(),
              std::vector<std::string>{"添加活物完成后存档再读取\r\n不然可能导致未知错误\r\n"});

    // Held now, or not known: nothing moves.
    Pick(kCreaturePickList, {kFox, kUnknownCreature});
    EXPECT_EQ(Peek32(kCreatureVector), begin);
    EXPECT_EQ(sim::AllocatedBlocks(game).size(), 1u);
    EXPECT_EQ(NoticeTexts().back(), "龟的记录数值未知，不能添加");
    // Two pick acts, two ON sounds.
    EXPECT_EQ(onSounds, 2);
}

TEST_F(SwdcfRecordsTest, ACreatureVectorThatCannotBeMovedWholeIsLeftAsItWas) {
    struct Case {
        const char* what;
        std::function<void(SwdcfRecordsTest&)> spoil;
    };
    const std::vector<Case> cases = {
        {"a partial record",
         [](SwdcfRecordsTest& t) { t.Poke32(kCreatureVector + 4, t.Peek32(kCreatureVector) + 300); }},
        {"room that ends before the records",
         [](SwdcfRecordsTest& t) { t.Poke32(kCreatureVector + 8, t.Peek32(kCreatureVector) + 200); }},
        {"records it cannot read",
         [](SwdcfRecordsTest& t) {
             // The records start 200 bytes before the heap's end and reach 200 bytes past it.
             t.Poke32(kCreatureVector, kHeap + kHeapSize - 200);
             t.Poke32(kCreatureVector + 4, kHeap + kHeapSize + 200);
             t.Poke32(kCreatureVector + 8, kHeap + kHeapSize + 200);
         }},
        {"no memory", [](SwdcfRecordsTest&) { sim::FailNextAllocation(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        popups = false;
        PutCreatures({CreatureRecord(201, "兽"), CreatureRecord(202, "禽")}, 400);
        c.spoil(*this);
        const Bytes vector = Peek(kCreatureVector, 12);
        Open();
        Pick(kCreaturePickList, {kFox});
        EXPECT_EQ(Peek(kCreatureVector, 12), vector);
        EXPECT_TRUE(sim::AllocatedBlocks(game).empty());
        // With pop-ups off, each failure still shows exactly one notice.
        EXPECT_EQ(NoticeTexts().size(), 1u);
    }
}

TEST_F(SwdcfRecordsTest, AddingMagicItemsLinksWholeNodesAfterTheLast) {
    const std::vector<Address> nodes = PutMagic({MagicRecord(5060), MagicRecord(5061)});
    const Address head = nodes[0];
    Open();
    Pick(kMagicPickList, {kTalisman, kMirror});

    const std::vector<sim::AllocatedBlock> blocks = sim::AllocatedBlocks(game);
    ASSERT_EQ(blocks.size(), 1u);
    // Both new nodes come from one block, each node holding its own record.
    EXPECT_EQ(blocks[0].size, 2 * magic::kNodeSize);
    const Address first = blocks[0].base;
    const Address second = first + magic::kNodeSize;
    // The ring after the add: head, the two old entries, then the new nodes in pick order, closing
    // back to the head.
    const Address order[] = {head, nodes[1], nodes[2], first, second};
    for (std::size_t at = 0; at < 5; ++at) {
        EXPECT_EQ(Peek32(order[at]), order[(at + 1) % 5]) << at;
        // (at + 4) % 5 is the entry before at in the five-node ring, so this checks every previous
        // link.
        EXPECT_EQ(Peek32(order[at] + 4), order[(at + 4) % 5]) << at;
    }
    for (const auto& [node, pick] : {std::pair{first, kTalisman}, std::pair{second, kMirror}}) {
        // The new node's record pointer leads inside the node, 0x20 bytes in, and the 0x14 bytes
        // between the links and the record are zero.
        EXPECT_EQ(Peek32(node + 8), node + 0x20);
        EXPECT_EQ(Peek(node + 0x0C, 0x14), Bytes(0x14));
        EXPECT_EQ(Peek(node + 0x20, kMagicRecordSize),
                  *images.magicItems[static_cast<std::size_t>(pick)].bytes);
    }
    // The head stays where it was and the count grows from 2 to 4.
    EXPECT_EQ(Peek32(kMagicList), head);
    EXPECT_EQ(Peek32(kMagicList + 4), 4u);
    EXPECT_EQ(form->RowCount(kMagicGrid), 4);
    EXPECT_EQ(Row(kMagicGrid, 3), (std::vector<std::string>{"4", "乙镜", "5053", "100", "1", "0"}));
    EXPECT_EQ(NoticeTexts(),
              std::vector<std::string>{"添加法宝完成后存档再读取\r\n不然可能导致未知错误\r\n"});
}

// A list that holds the code already or none at all, or whose links do not
// close where its count says, gets no node; the last two say why.
TEST_F(SwdcfRecordsTest, AMagicListThatIsNotWholeGetsNoNode) {
    struct Case {
        const char* what;
        std::vector<Bytes> records;
        std::function<void(SwdcfRecordsTest&, const std::vector<Address>&)> spoil;
        std::size_t notices;
    };
    const auto none = [](SwdcfRecordsTest&, const std::vector<Address>&) {};
    // Only the held case adds silently. Every other case gets exactly one notice.
    const std::vector<Case> cases = {
        {"the code is held", {MagicRecord(5060), MagicRecord(5051)}, none, 0},
        {"no entries", {}, none, 1},
        {"a count beyond the links",
         {MagicRecord(5060)},
         [](SwdcfRecordsTest& t, const std::vector<Address>&) { t.Poke32(kMagicList + 4, 2); },
         1},
        {"a last entry that does not lead to the head",
         {MagicRecord(5060), MagicRecord(5061)},
         [](SwdcfRecordsTest& t, const std::vector<Address>& nodes) { t.Poke32(nodes[2], nodes[1]); },
         1},
        {"a head that does not lead back to the last",
         {MagicRecord(5060), MagicRecord(5061)},
         [](SwdcfRecordsTest& t, const std::vector<Address>& nodes) { t.Poke32(nodes[0] + 4, nodes[1]); },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        const std::vector<Address> nodes = PutMagic(c.records);
        c.spoil(*this, nodes);
        // Each node's next and previous words, taken after the spoiling, must be unchanged after
        // the pick.
        Bytes links;
        for (const Address node : nodes) {
            const Bytes bytes = Peek(node, 8);
            links.insert(links.end(), bytes.begin(), bytes.end());
        }
        const Bytes list = Peek(kMagicList, 8);
        Open();
        Pick(kMagicPickList, {kTalisman});
        Bytes after;
        for (const Address node : nodes) {
            const Bytes bytes = Peek(node, 8);
            after.insert(after.end(), bytes.begin(), bytes.end());
        }
        EXPECT_EQ(after, links);
        EXPECT_EQ(Peek(kMagicList, 8), list);
        EXPECT_TRUE(sim::AllocatedBlocks(game).empty());
        EXPECT_EQ(NoticeTexts().size(), c.notices);
    }
}

// Each editable cell writes its field; a name at most 16 bytes, cut before
// a character that would not fit whole; numbers as typed, cut to the
// field's width.
TEST_F(SwdcfRecordsTest, CellEditsWriteTheirFields) {
    struct Case {
        const char* what;
        int grid;
        int column;
        std::string typed;
        std::uint32_t offset; // in the record
        Bytes written;
        std::string shown;
    };
    const std::string nineCharacters = "一二三四五六七八九";
    const auto text = [](const std::string& gbk) {
        const std::string big5 = Big5(gbk);
        Bytes bytes(big5.begin(), big5.end());
        bytes.push_back(0);
        return bytes;
    };
    // Names are cut at 16 bytes. Twenty letters keep 16. Nine two-byte characters (18 bytes) keep
    // eight. With a leading "a", the eighth character would fill bytes 16 and 17, so it is dropped
    // and 15 bytes remain.
    const std::vector<Case> cases = {
        {"a 20-byte name", kItemGrid, 1, "abcdefghijklmnopqrst", 0x10, text("abcdefghijklmnop"),
         "abcdefghijklmnop"},
        {"an 18-byte name", kItemGrid, 1, nineCharacters, 0x10, text("一二三四五六七八"), "一二三四五六七八"},
        {"a name whose 16th byte starts a character", kItemGrid, 1, "a" + nineCharacters, 0x10,
         text("a一二三四五六七"), "a一二三四五六七"},
        {"an item code", kItemGrid, 2, "6100", 0x0C, Int32Bytes(6100), "6100"},
        {"a first count", kItemGrid, 3, "-5", 0x04, Int32Bytes(-5), "-5"},
        {"a second count that is no number", kItemGrid, 4, "abc", 0x08, Int32Bytes(0), "0"},
        {"a creature name", kCreatureGrid, 1, "白狐", 0x08, text("白狐"), "白狐"},
        {"a creature code", kCreatureGrid, 2, "150", 0x00, Int32Bytes(150), "150"},
        {"a creature count", kCreatureGrid, 3, "9", 0x04, Int32Bytes(9), "9"},
        {"a magic code", kMagicGrid, 2, "70000", 0x00, Int16Bytes(70000), "4464"},
        {"a recognition degree", kMagicGrid, 3, "55", 0x06, Int16Bytes(55), "55"},
        {"a level", kMagicGrid, 4, "7", 0x08, Int32Bytes(7), "7"},
        {"an experience", kMagicGrid, 5, "330000", 0x0C, Int32Bytes(330000), "330000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        const std::vector<Address> items = PutItems({ItemRecord(7001, "剑"), ItemRecord(7002, "刀")});
        const Address creatures = PutCreatures({CreatureRecord(201, "兽"), CreatureRecord(202, "禽")});
        const std::vector<Address> nodes = PutMagic({MagicRecord(5060), MagicRecord(5061)});
        // Row 1 of each grid: the second item's record, the second inline creature, and the record
        // of the second magic entry.
        const Address records[] = {items[1], creatures + 200, Peek32(nodes[2] + 8)};
        // Picks 0, 1 or 2 for the item, creature or magic grid, which holds as long as their ids
        // lie 100 apart.
        const Address record = records[(c.grid - kItemGrid) / 100];
        Open();
        Click(kItemRefresh);
        Click(kCreatureRefresh);
        Click(kMagicRefresh);
        sim::UserEditCell(*form, c.grid, 1, c.column, c.typed);
        EXPECT_EQ(Peek(record + c.offset, c.written.size()), c.written);
        // The cell then shows what was written, not what was typed.
        EXPECT_EQ(form->Cell(c.grid, 1, c.column), c.shown);
    }
}

// Cells that are no field of the record, and a grid the game has changed
// since it was read, write nothing: the grid shows the game again.
TEST_F(SwdcfRecordsTest, CellsThatAreNoFieldOrNoLongerTheRecordWriteNothing) {
    const std::vector<Address> items = PutItems({ItemRecord(7001, "剑"), ItemRecord(7002, "刀")});
    PutMagic({MagicRecord(5051)});
    Open();
    Click(kItemRefresh);
    Click(kMagicRefresh);
    const Bytes item = Peek(items[1], kItemRecordSize);
    // Column 0 is the row number and the magic grid's name column is no field. Both edits are
    // undone in the grid and write nothing.
    sim::UserEditCell(*form, kItemGrid, 1, 0, "9");
    sim::UserEditCell(*form, kMagicGrid, 0, 1, "乙镜");
    EXPECT_EQ(form->Cell(kItemGrid, 1, 0), "2");
    EXPECT_EQ(form->Cell(kMagicGrid, 0, 1), "甲符");

    // The game drops an item while the cell's editor is open.
    sim::UserClickCell(*form, kItemGrid, 0, 3);
    // The game keeps only the first pointer and says count 1.
    Poke32(kItemTable + 4, Peek32(kItemTable) + 4);
    Poke32(kItemTable + 0x24, 1);
    // The edit is on row 0, whose record still exists, yet nothing is written: the grid no longer
    // matches the game, so it is read again.
    sim::UserEditCell(*form, kItemGrid, 0, 3, "50");
    EXPECT_EQ(Peek(items[1], kItemRecordSize), item);
    EXPECT_EQ(Peek32(items[0] + 4), 1u);
    EXPECT_EQ(form->RowCount(kItemGrid), 1);
    EXPECT_EQ(Row(kItemGrid, 0), (std::vector<std::string>{"1", "剑", "7001", "1", "0"}));
}

// A row's cell writes into the record the row showed, never into the one
// the game has put at its place since: whether the game reordered its
// records, replaced one while keeping the count, or dropped one, the edit
// writes nothing, the grid shows the game again and the player is told.
TEST_F(SwdcfRecordsTest, ACellWritesOnlyIntoTheRecordItsRowShowed) {
    enum class Change { Reorder, Replace, Drop };
    struct Case {
        const char* what;
        int grid;
        Change change;
        int column;
        std::string typed;
        std::vector<std::string> rowAfter; // row 0 as the game holds it then
    };
    const std::vector<Case> cases = {
        {"items reordered, a count", kItemGrid, Change::Reorder, 3, "50", {"1", "刀", "7002", "1", "0"}},
        {"items reordered, a name", kItemGrid, Change::Reorder, 1, "斧", {"1", "刀", "7002", "1", "0"}},
        {"an item replaced, a code", kItemGrid, Change::Replace, 2, "7009", {"1", "枪", "7003", "1", "0"}},
        {"an item dropped, a count", kItemGrid, Change::Drop, 3, "50", {"1", "刀", "7002", "1", "0"}},
        {"creatures reordered, a count", kCreatureGrid, Change::Reorder, 3, "9", {"1", "禽", "202", "1"}},
        {"a creature replaced, a name", kCreatureGrid, Change::Replace, 1, "白狐", {"1", "鱼", "203", "1"}},
        {"a creature dropped, a code", kCreatureGrid, Change::Drop, 2, "150", {"1", "禽", "202", "1"}},
        {"magic reordered, a level", kMagicGrid, Change::Reorder, 4, "7", {"1", "乙镜", "5053", "100", "1", "0"}},
        {"magic replaced, a degree", kMagicGrid, Change::Replace, 3, "55", {"1", "未知物品", "5060", "100", "1", "0"}},
        {"magic dropped, an experience", kMagicGrid, Change::Drop, 5, "330000",
         {"1", "乙镜", "5053", "100", "1", "0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        const std::vector<Address> items = PutItems({ItemRecord(7001, "剑"), ItemRecord(7002, "刀")});
        const Address creatures = PutCreatures({CreatureRecord(201, "兽"), CreatureRecord(202, "禽")});
        const std::vector<Address> nodes = PutMagic({MagicRecord(5051), MagicRecord(5053)});
        Open();
        Click(kItemRefresh);
        Click(kCreatureRefresh);
        Click(kMagicRefresh);

        // The cell made current first, as its editor's click would: the
        // game changes while the editor is open.
        sim::UserClickCell(*form, c.grid, 0, c.column);
        // The pointer array's address; the Replace and Drop cases write through it below.
        const Address array = Peek32(kItemTable);
        switch (c.change) {
        case Change::Reorder:
            // Reorder swaps the two item pointers, swaps the two inline creature records, and
            // relinks the magic ring.
            Poke32(array, items[1]);
            Poke32(array + 4, items[0]);
            sim::Poke(game, creatures, CreatureRecord(202, "禽"));
            sim::Poke(game, creatures + 200, CreatureRecord(201, "兽"));
            // head, 乙镜, 甲符
            Poke32(nodes[0], nodes[2]);
            Poke32(nodes[2], nodes[1]);
            Poke32(nodes[1], nodes[0]);
            Poke32(nodes[0] + 4, nodes[1]);
            Poke32(nodes[1] + 4, nodes[2]);
            Poke32(nodes[2] + 4, nodes[0]);
            break;
        case Change::Replace:
            // Replace points row 0 at a new 7003 record, overwrites the first creature in place,
            // and gives the first magic node a 5060 record. The counts stay the same.
            Poke32(array, PutBytes(ItemRecord(7003, "枪")));
            sim::Poke(game, creatures, CreatureRecord(203, "鱼"));
            Poke32(nodes[1] + 8, PutBytes(MagicRecord(5060)));
            break;
        case Change::Drop:
            // Drop removes the first entry of each container and lowers its end or count.
            Poke32(array, items[1]);
            Poke32(kItemTable + 4, array + 4);
            Poke32(kItemTable + 0x24, 1);
            sim::Poke(game, creatures, CreatureRecord(202, "禽"));
            Poke32(kCreatureVector + 4, creatures + 200);
            Poke32(nodes[0], nodes[2]);
            Poke32(nodes[2] + 4, nodes[0]);
            Poke32(kMagicList + 4, 1);
            break;
        }
        // Every record lies in the test heap, so an unchanged heap shows that nothing was written
        // anywhere.
        const Bytes before = Peek(kHeap, heapNext - kHeap);
        sim::UserEditCell(*form, c.grid, 0, c.column, c.typed);
        EXPECT_EQ(Peek(kHeap, heapNext - kHeap), before);
        EXPECT_EQ(Row(c.grid, 0), c.rowAfter);
        // Each case ends with the kListChanged notice and row 0 as the game now holds it.
        EXPECT_EQ(NoticeTexts(), std::vector<std::string>{kListChanged});
    }
}

// With nothing changed, a row's cell writes again and again, its name
// and code cells included: what the row shows is what it wrote.
TEST_F(SwdcfRecordsTest, ARowKeepsWritingTheRecordWhoseNameAndCodeItChanged) {
    const std::vector<Address> items = PutItems({ItemRecord(7001, "剑"), ItemRecord(7002, "刀")});
    const Address creatures = PutCreatures({CreatureRecord(201, "兽"), CreatureRecord(202, "禽")});
    Open();
    Click(kItemRefresh);
    Click(kCreatureRefresh);
    // Name and code are edited first. The later count edit must still find the same record by what
    // the row now shows.
    sim::UserEditCell(*form, kItemGrid, 1, 1, "斧");
    sim::UserEditCell(*form, kItemGrid, 1, 2, "7009");
    sim::UserEditCell(*form, kItemGrid, 1, 3, "50");
    sim::UserEditCell(*form, kCreatureGrid, 0, 2, "150");
    sim::UserEditCell(*form, kCreatureGrid, 0, 3, "9");
    EXPECT_EQ(Peek(items[1] + 0x10, 3), testing::NameBytes("斧"));
    EXPECT_EQ(Peek32(items[1] + 0x0C), 7009u);
    EXPECT_EQ(Peek32(items[1] + 4), 50u);
    EXPECT_EQ(Peek32(creatures), 150u);
    EXPECT_EQ(Peek32(creatures + 4), 9u);
    EXPECT_EQ(Row(kItemGrid, 1), (std::vector<std::string>{"2", "斧", "7009", "50", "0"}));
    // No notice: the row's own edits never count as a change by the game.
    EXPECT_TRUE(NoticeTexts().empty());
}

// The first click of a double click finds the game changed and fills the
// grid again: the row under the mouse now shows another item, and no editor
// opens on it.
TEST_F(SwdcfRecordsTest, AGridFilledAgainByTheFirstClickOpensNoEditor) {
    // The spare slot lets a third pointer be added below without moving the array.
    const std::vector<Address> items = PutItems({ItemRecord(7001, "剑"), ItemRecord(7002, "刀")}, 1);
    const Address array = Peek32(kItemTable);
    Open();
    Click(kItemRefresh);
    // The game reorders its items and adds 枪, so the count goes from 2 to 3.
    Poke32(array, items[1]);
    Poke32(array + 4, items[0]);
    Poke32(array + 8, PutBytes(ItemRecord(7003, "枪")));
    Poke32(kItemTable + 4, array + 12);
    Poke32(kItemTable + 0x24, 3);
    const Bytes before = Peek(kHeap, heapNext - kHeap);
    // The first click of the edit finds the count changed and fills the grid again, so the typed
    // 50 goes nowhere.
    sim::UserEditCell(*form, kItemGrid, 0, 3, "50");
    EXPECT_EQ(Peek(kHeap, heapNext - kHeap), before);
    EXPECT_EQ(Row(kItemGrid, 0), (std::vector<std::string>{"1", "刀", "7002", "1", "0"}));
    EXPECT_FALSE(sim::OpenCellEditor(*form, kItemGrid));
}

TEST_F(SwdcfRecordsTest, SetAllButtonsWriteEveryRowFromTheirBox) {
    const std::vector<Address> items = PutItems({ItemRecord(7001, "剑", 1, 2), ItemRecord(7002, "刀", 3, 4)});
    const Address creatures = PutCreatures({CreatureRecord(201, "兽", 5), CreatureRecord(202, "禽", 6)});
    // Three magic entries: the set-all buttons must reach the last one too.
    const std::vector<Address> nodes =
        PutMagic({MagicRecord(5050, 10, 1, 7), MagicRecord(5051, 20, 1, 8), MagicRecord(5071, 30, 1, 9)});
    Open();
    sim::UserType(*form, kFirstCountBox, "12");
    sim::UserType(*form, kSecondCountBox, "34");
    sim::UserType(*form, kCreatureCountBox, "56");
    sim::UserType(*form, kExperienceBox, "330000");
    sim::UserType(*form, kDegreeBox, "77");
    // Each button reads its own box and writes that value into every row of its grid.
    for (const int button : {kFirstCountAll, kSecondCountAll, kCreatureCountAll, kExperienceAll, kDegreeAll})
        Click(button);

    for (const Address item : items) {
        EXPECT_EQ(Peek32(item + 4), 12u);
        EXPECT_EQ(Peek32(item + 8), 34u);
    }
    EXPECT_EQ(Peek32(creatures + 4), 56u);
    EXPECT_EQ(Peek32(creatures + 204), 56u);
    // The first entry's experience stays 7 while the other two take 330000. The degree box reaches
    // all three.
    const std::uint32_t experience[] = {7, 330000, 330000};
    for (std::size_t entry = 0; entry < 3; ++entry) {
        const Address record = Peek32(nodes[entry + 1] + 8);
        EXPECT_EQ(Peek32(record + 0x0C), experience[entry]) << entry;
        EXPECT_EQ(Peek(record + 6, 2), Int16Bytes(77)) << entry;
    }
    EXPECT_EQ(Row(kItemGrid, 1), (std::vector<std::string>{"2", "刀", "7002", "12", "34"}));
    EXPECT_EQ(Row(kCreatureGrid, 0), (std::vector<std::string>{"1", "兽", "201", "56"}));
    EXPECT_EQ(Row(kMagicGrid, 0), (std::vector<std::string>{"1", "未知物品", "5050", "77", "1", "7"}));
    // One ON sound for each of the five buttons.
    EXPECT_EQ(onSounds, 5);
}

// The count at +0x24 says more items than the pointer array holds: the
// word past the array's end is no item's, though it points at something
// that looks like one. The grid shows the array's items; nothing is written
// through the word, and while count and array disagree no item is written
// at all, which the player is told.
TEST_F(SwdcfRecordsTest, AnItemCountBeyondThePointerArrayAimsNoWrite) {
    constexpr char kNotWritten[] = "游戏的物品数据正在变化或不完整，没有修改，请稍后再试";
    // The spare slot holds a pointer past end to a real-looking 枪 record, and the count claims 3.
    std::vector<Address> records = PutItems({ItemRecord(7001, "剑"), ItemRecord(7002, "刀")}, 1);
    records.push_back(PutBytes(ItemRecord(7003, "枪")));
    Poke32(Peek32(kItemTable) + 8, records.back());
    Poke32(kItemTable + 0x24, 3);
    const auto held = [&] {
        std::vector<Bytes> bytes;
        for (const Address record : records)
            bytes.push_back(Peek(record, kItemRecordSize));
        return bytes;
    };
    const std::vector<Bytes> before = held();
    Open();
    Click(kItemRefresh);
    // The grid shows only the two items between begin and end.
    EXPECT_EQ(form->RowCount(kItemGrid), 2);
    sim::UserEditCell(*form, kItemGrid, 1, 3, "50");
    // The refused edit leaves the cell showing the game's value, 1.
    EXPECT_EQ(form->Cell(kItemGrid, 1, 3), "1");
    Click(kFirstCountAll);
    Click(kSecondCountAll);
    EXPECT_EQ(held(), before);
    // Three notices: the edit and the two set-all clicks each refuse separately.
    EXPECT_EQ(NoticeTexts(), std::vector<std::string>(3, kNotWritten));
    EXPECT_EQ(onSounds, 3);
}

TEST_F(SwdcfRecordsTest, DeleteAllEmptiesTheContainersAndNothingElse) {
    // Two pointers and three spare give room at array + 20.
    const std::vector<Address> items = PutItems({ItemRecord(7001, "剑"), ItemRecord(7002, "刀")}, 3);
    const Address begin = PutCreatures({CreatureRecord(201, "兽")}, 200);
    // A marker word at +0x24 of the vector must survive the creature delete.
    Poke32(kCreatureVector + 0x24, 0x12345678);
    const Address array = Peek32(kItemTable);
    const Bytes record = Peek(items[0], kItemRecordSize);
    Open();
    Click(kItemRefresh);
    Click(kCreatureRefresh);
    Click(kItemDeleteAll);
    Click(kCreatureDeleteAll);
    // Delete-all brings the end back to begin and the item count to 0. Begin, room and the records
    // themselves stay as they were.
    EXPECT_EQ(Peek32(kItemTable), array);
    EXPECT_EQ(Peek32(kItemTable + 4), array);
    EXPECT_EQ(Peek32(kItemTable + 8), array + 20);
    EXPECT_EQ(Peek32(kItemTable + 0x24), 0u);
    EXPECT_EQ(Peek(items[0], kItemRecordSize), record);
    // The creature vector's end goes back to begin, its room at begin + 400 is kept, and the +0x24
    // word is left alone.
    EXPECT_EQ(Peek32(kCreatureVector + 4), begin);
    EXPECT_EQ(Peek32(kCreatureVector + 8), begin + 400);
    EXPECT_EQ(Peek32(kCreatureVector + 0x24), 0x12345678u);
    EXPECT_EQ(form->RowCount(kItemGrid), 0);
    EXPECT_EQ(form->RowCount(kCreatureGrid), 0);
    // Two refreshes and two deletes give four ON sounds.
    EXPECT_EQ(onSounds, 4);
}

TEST_F(SwdcfRecordsTest, DumpsWriteTheRawRecordsInOrder) {
    const std::vector<Bytes> items = {ItemRecord(7001, "剑"), ItemRecord(7002, "刀"), ItemRecord(7003, "枪")};
    PutItems(items);
    const Address creatures = PutCreatures({CreatureRecord(201, "兽"), CreatureRecord(202, "禽")});
    std::vector<Bytes> magic;
    for (int code = 5060; code < 5065; ++code)
        magic.push_back(MagicRecord(code));
    PutMagic(magic);
    // An old file of the same name is replaced whole by the dump.
    sim::PutFile("云之遥物品.txt", "old");
    Open();
    Click(kItemDump);
    Click(kCreatureDump);
    Click(kMagicDump);

    std::string itemBytes;
    for (const Bytes& record : items)
        itemBytes.append(record.begin(), record.end());
    std::string magicBytes;
    for (const Bytes& record : magic)
        magicBytes.append(record.begin(), record.end());
    // Creature records lie inline, so the dump is the vector's 2 × 200 bytes read straight from
    // the game.
    const Bytes creatureBytes = Peek(creatures, 400);
    EXPECT_EQ(sim::FileOnDisk("云之遥物品.txt"), itemBytes);
    EXPECT_EQ(sim::FileOnDisk("云之遥活物.txt"), std::string(creatureBytes.begin(), creatureBytes.end()));
    // Five magic records of 48 bytes make 240. The size is asserted first so a short file fails
    // plainly.
    ASSERT_EQ(sim::FileOnDisk("云之遥法宝.txt").value_or("").size(), 240u);
    EXPECT_EQ(sim::FileOnDisk("云之遥法宝.txt"), magicBytes);
    // A successful dump shows no notice, only the ON sound.
    EXPECT_TRUE(sim::Notices().empty());
    EXPECT_EQ(onSounds, 3);
}

// A dump is whole or not written, and a file that could not be written is
// said so instead of the ON sound, also with pop-ups off.
TEST_F(SwdcfRecordsTest, ADumpThatCannotBeWrittenWholeSaysSoInsteadOfTheSound) {
    struct Case {
        const char* what;
        std::function<void(SwdcfRecordsTest&)> spoil;
        const char* notice;
    };
    // A failed file replace, an unreadable record, and a count one past kMaxRecords, the last two
    // reported as an incomplete read.
    const std::vector<Case> cases = {
        {"the file cannot be replaced", [](SwdcfRecordsTest&) { sim::FailNextFileReplace(); },
         "云之遥物品.txt不能写入，请检查当前文件夹"},
        {"a record cannot be read",
         [](SwdcfRecordsTest& t) { t.Poke32(t.Peek32(kItemTable) + 4, 0x30000000); },
         "游戏的物品数据读取不完整，没有写入云之遥物品.txt"},
        {"a count beyond the cap", [](SwdcfRecordsTest& t) { t.Poke32(kItemTable + 0x24, kMaxRecords + 1); },
         "游戏的物品数据读取不完整，没有写入云之遥物品.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        popups = false;
        PutItems({ItemRecord(7001, "剑"), ItemRecord(7002, "刀")});
        sim::PutFile("云之遥物品.txt", "old");
        c.spoil(*this);
        Open();
        Click(kItemDump);
        // In every case the old file stays as it was, one notice is shown and no ON sound plays.
        EXPECT_EQ(sim::FileOnDisk("云之遥物品.txt"), "old");
        EXPECT_EQ(NoticeTexts(), std::vector<std::string>{c.notice});
        EXPECT_EQ(onSounds, 0);
    }
}

TEST_F(SwdcfRecordsTest, NoDumpIsWrittenWithoutTheGameOrWithoutMagicItems) {
    PutItems({ItemRecord(7001, "剑")});
    PutMagic({});
    Open();
    // An empty magic list writes no dump file.
    Click(kMagicDump);
    // Once the game no longer counts as attached, the item dump is not written either, though both
    // clicks still sound.
    session.game.Verify(false);
    Click(kItemDump);
    EXPECT_FALSE(sim::FileOnDisk("云之遥法宝.txt"));
    EXPECT_FALSE(sim::FileOnDisk("云之遥物品.txt"));
    EXPECT_EQ(onSounds, 2);
}

TEST_F(SwdcfRecordsTest, SearchesIgnoreLetterCaseAndStartOverPastTheLast) {
    PutItems({ItemRecord(7001, "Sword"), ItemRecord(7002, "盾x"), ItemRecord(7003, "a SWORD"),
              ItemRecord(7004, "盾")});
    Open();
    Click(kItemRefresh);
    // The search box's text is set, then the given search button is pressed.
    const auto search = [&](const std::string& text, int button) {
        form->SetText(kItemSearchText, text);
        Click(button);
    };
    std::vector<std::vector<int>> found;
    // A press moves to the next match after the last one found. Past the last match it selects
    // nothing, and the press after that starts again at row 0.
    for (int press = 0; press < 4; ++press) {
        search("sWoRd", kItemGridSearch);
        found.push_back(form->SelectedRows(kItemGrid));
    }
    EXPECT_EQ(found, (std::vector<std::vector<int>>{{0}, {2}, {}, {0}}));

    // "A" matches only "a SWORD" in row 2.
    search("A", kItemGridSearch);
    EXPECT_EQ(form->SelectedRows(kItemGrid), std::vector<int>{2});

    // The pick list: 草药 金创药 还魂丹 甲符 仙丹.
    found.clear();
    // 药 appears only in 草药 and 金创药, the first two rows, so the presses go 0, 1, none, 0 again.
    for (int press = 0; press < 4; ++press) {
        search("药", kItemListSearch);
        found.push_back(form->SelectedRows(kItemPickList));
    }
    EXPECT_EQ(found, (std::vector<std::vector<int>>{{0}, {1}, {}, {0}}));
    EXPECT_EQ(sim::ScrolledToRow(*form, kItemPickList), 0);
    // One refresh and nine search presses make ten ON sounds.
    EXPECT_EQ(onSounds, 10);
}

// A click into a grid reads the game again when the game's count differs
// from the grid's rows or the clicked cell shows nothing; otherwise the grid
// stays as read.
TEST_F(SwdcfRecordsTest, AClickIntoAGridReadsItAgainWhenTheGameChanged) {
    const std::vector<Address> items = PutItems({ItemRecord(7001, "剑"), ItemRecord(7002, "刀")}, 1);
    const Address array = Peek32(kItemTable);
    Open();
    Click(kItemRefresh);
    // Only the record's name changes; the count and the clicked cell's text stay as read.
    sim::Poke(game, items[0] + 0x10, {'A', 0});
    sim::UserClickCell(*form, kItemGrid, 1, 1);
    // Neither condition holds, so row 0 still shows the name read before.
    EXPECT_EQ(form->Cell(kItemGrid, 0, 1), "剑");

    // A third item makes the game's count 3 against the grid's 2, so the next click reads again
    // and picks up the rename.
    Poke32(array + 8, PutBytes(ItemRecord(7003, "枪")));
    Poke32(kItemTable + 4, array + 12);
    Poke32(kItemTable + 0x24, 3);
    sim::UserClickCell(*form, kItemGrid, 0, 1);
    EXPECT_EQ(form->RowCount(kItemGrid), 3);
    EXPECT_EQ(form->Cell(kItemGrid, 0, 1), "A");

    // With the second pointer unreadable, row 1 shows only its number.
    Poke32(array + 4, 0x30000000);
    Click(kItemRefresh);
    EXPECT_EQ(Row(kItemGrid, 1), std::vector<std::string>{"2"});
    Poke32(array + 4, items[1]);
    // The click lands on that empty cell, which alone makes the grid read again.
    sim::UserClickCell(*form, kItemGrid, 1, 1);
    EXPECT_EQ(form->Cell(kItemGrid, 1, 1), "刀");
}

// ---- what the player's game teaches ----

// What a game's item record teaches: its bytes with the counts the built-in
// images carry.
Bytes AsLearned(Bytes record) {
    // The two counts are set to 1 and 0, ItemRecord's defaults; every other byte is the game's.
    Put(record, 0x04, Int32Bytes(1));
    Put(record, 0x08, Int32Bytes(0));
    return record;
}

// The names in column 0 of a pick list, row by row.
std::vector<std::string> PickRows(const ui::Form& form, int list) {
    std::vector<std::string> rows;
    for (int row = 0; row < form.RowCount(list); ++row)
        rows.push_back(form.Cell(list, row, 0));
    return rows;
}

// The item pick rows TestImages gives before anything is learned.
const std::vector<std::string> kTestItemPicks{"草药", "金创药", "还魂丹", "甲符", "仙丹"};

std::vector<std::string> TestItemPicksAnd(const std::vector<std::string>& more) {
    std::vector<std::string> rows = kTestItemPicks;
    rows.insert(rows.end(), more.begin(), more.end());
    return rows;
}

// The grid's read teaches each record: a built-in row whose bytes are not
// known takes the game's, a code the tables lack follows them under the
// game's name, both marked; the store in the profile folder keeps them, and
// a record added from a learned image is the game's own, counts aside.
TEST_F(SwdcfRecordsTest, TheGamesItemRecordsTeachImagesThatAddingBuildsAsTheGameHadThem) {
    // 还魂丹's row has no bytes and 7001 has no row. 草药's row already has bytes, so its record
    // teaches nothing.
    const Bytes elixir = ItemRecord(6003, "还魂丹", 5, 7);
    const Bytes sword = ItemRecord(7001, "國劍", 2, 0);
    PutItems({elixir, sword, ItemRecord(6001, "草药", 3, 3)});
    Open();
    Click(kItemRefresh);
    // Learned rows are marked with a trailing "·": 还魂丹 keeps its place, and 國劍 follows the
    // built-in rows under its simplified name.
    EXPECT_EQ(PickRows(*form, kItemPickList),
              (std::vector<std::string>{"草药", "金创药", "还魂丹·", "甲符", "仙丹", "国剑·"}));
    const std::string store = sys::ReadProfileFile("learned-swdcf.txt").bytes;
    // The profile store's header and the start of its item section.
    EXPECT_TRUE(store.starts_with("Kelvane learned records|SWDCF|2\r\n[items]\r\n")) << store;

    // The game drops every item, so both picks below are new to it.
    Poke32(kItemTable + 4, Peek32(kItemTable)); // the game dropped them all
    Poke32(kItemTable + 0x24, 0);
    // Row 5 is 国剑·. 还魂丹 had counts 5 and 7 in the game, but the added copy gets 1 and 0.
    Pick(kItemPickList, {kUnknownItem, 5});
    const Address array = Peek32(kItemTable);
    ASSERT_EQ(Peek32(kItemTable + 0x24), 2u);
    EXPECT_EQ(Peek(Peek32(array), kItemRecordSize), AsLearned(elixir));
    EXPECT_EQ(Peek(Peek32(array + 4), kItemRecordSize), AsLearned(sword));
}

TEST_F(SwdcfRecordsTest, CreatureAndMagicRecordsTeachTooAndMagicNamesComeFromTheirItems) {
    PutItems({ItemRecord(5052, "乙符")});
    PutCreatures({CreatureRecord(103, "龜", 4), CreatureRecord(104, "蛇", 1)});
    PutMagic({MagicRecord(5052, 60, 4, 999)});
    Open();
    Click(kItemRefresh);
    Click(kCreatureRefresh);
    Click(kMagicRefresh);
    // 龜 and 蛇 are learned: 龟 takes its built-in row's place and 蛇 follows it.
    EXPECT_EQ(PickRows(*form, kCreaturePickList), (std::vector<std::string>{"狐", "鹤", "龟·", "蛇·"}));
    // Magic 5052 takes the name of the game's item with the same code, 乙符, in the pick list and in
    // the grid.
    EXPECT_EQ(PickRows(*form, kMagicPickList), (std::vector<std::string>{"甲符", "乙符·", "乙镜"}));
    EXPECT_EQ(Row(kMagicGrid, 0), (std::vector<std::string>{"1", "乙符·", "5052", "60", "4", "999"}));

    // A new magic list holding only 5051, so 5052 is missing from the game again.
    PutMagic({MagicRecord(5051)});
    Pick(kMagicPickList, {kUnknownMagic});
    ASSERT_EQ(Peek32(kMagicList + 4), 2u);
    const Address node = Peek32(Peek32(kMagicList) + 4);
    // The node built from the learned image holds MagicRecord(5052) with its defaults, not the
    // game's 60, 4 and 999.
    EXPECT_EQ(Peek(Peek32(node + 8), kMagicRecordSize), MagicRecord(5052));
}

// Only records the game built, read from a sound container, teach; and
// nothing while the Launcher's option is off, when nothing is written.
TEST_F(SwdcfRecordsTest, RecordsTheTrainerBuiltOrOfAnUnsoundContainerTeachNothing) {
    struct Case {
        const char* what;
        std::function<void(SwdcfRecordsTest&)> spoil;
        bool learningOn;
    };
    const Case cases[] = {
        {"the count disagrees with the pointers", [](SwdcfRecordsTest& t) { t.Poke32(kItemTable + 0x24, 3); },
         true},
        {"a record cannot be read whole",
         [](SwdcfRecordsTest& t) { t.Poke32(t.Peek32(kItemTable) + 4, kHeap + kHeapSize - 100); }, true},
        {"the option is off", [](SwdcfRecordsTest&) {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        PutItems({ItemRecord(7001, "剑"), ItemRecord(7002, "刀")});
        c.spoil(*this);
        learning = c.learningOn;
        Open();
        Click(kItemRefresh);
        // In every case the pick list stays as built and no store file is written.
        EXPECT_EQ(PickRows(*form, kItemPickList), kTestItemPicks);
        EXPECT_EQ(sys::ReadProfileFile("learned-swdcf.txt").state, sys::FileState::Missing);
    }

    // A record the trainer added, then changed by the game into another code.
    SetUp();
    PutItems({ItemRecord(7001, "剑")});
    Open();
    Pick(kItemPickList, {kHerb});
    // The added record's pointer follows 剑's in the new array.
    const Address added = Peek32(Peek32(kItemTable) + 4);
    // The game now gives the trainer-built record code 7005. Only 剑 is learned from the refresh,
    // never 7005.
    Poke32(added + 0x0C, 7005);
    Click(kItemRefresh);
    EXPECT_EQ(PickRows(*form, kItemPickList), TestItemPicksAnd({"剑·"}));

    // Nor in a later window, or after Kelvane started again, on the same game.
    pages.reset();
    form.reset();
    Open();
    Click(kItemRefresh);
    EXPECT_EQ(PickRows(*form, kItemPickList), TestItemPicksAnd({"剑·"}));
    EXPECT_EQ(sys::ReadProfileFile("learned-swdcf.txt").bytes.find("7005"), std::string::npos);
}

// Counts are the player's and never disagree; any other byte does, and the
// code keeps its name without an image, as does a partly known built-in
// image whose known bytes the game's record contradicts. A wholly known
// built-in image is never replaced.
TEST_F(SwdcfRecordsTest, DisagreeingRecordsAreConflictsAndKnownImagesWin) {
    Bytes other = ItemRecord(7002, "刀");
    // Only byte 0x90 of this second 7002 record differs, so the two 7002 records disagree.
    other[0x90] ^= 0xFF;
    Bytes herb = ItemRecord(6001, "草药");
    // 草药's image is wholly known, so the game's differing 草药 record does not replace it.
    herb[0x90] ^= 0xFF;
    PutItems(
        {ItemRecord(7001, "剑", 1, 0), ItemRecord(7001, "剑", 9, 9), ItemRecord(7002, "刀"), other, herb});
    PartialImage partial(kMagicRecordSize);
    partial[0] = 0xBC;
    partial[1] = 0x13;
    // MagicRecord fills byte 0x20 of 5052 with (5052 × 7 + 0x20) & 0xFF = 0x44, which contradicts
    // this 0x00. The first two bytes match the code 0x13BC.
    partial[0x20] = 0x00; // the game's record has another byte there
    images.magicItems[kUnknownMagic].partial = partial;
    PutMagic({MagicRecord(5052)});
    Open();
    Click(kItemRefresh);
    Click(kMagicRefresh);
    // 刀 is still listed, under its name, though a conflict leaves it without an image.
    EXPECT_EQ(PickRows(*form, kItemPickList), TestItemPicksAnd({"剑·", "刀·"}));
    const std::string store = sys::ReadProfileFile("learned-swdcf.txt").bytes;
    // The store marks 7002 and magic 5052 as conflicts, and 7001 not.
    EXPECT_NE(store.find("conflict|7002|"), std::string::npos) << store;
    EXPECT_EQ(store.find("conflict|7001|"), std::string::npos) << store;
    EXPECT_NE(store.find("[magic]\r\nconflict|5052|\r\n"), std::string::npos) << store;

    Poke32(kItemTable + 4, Peek32(kItemTable));
    Poke32(kItemTable + 0x24, 0);
    // Rows 5 and 6 are 剑· and 刀·. Only 刀 is refused, in the first notice.
    Pick(kItemPickList, {kHerb, 5, 6});
    EXPECT_EQ(NoticeTexts().front(), "刀的记录数值未知，不能添加");
    const Address array = Peek32(kItemTable);
    ASSERT_EQ(Peek32(kItemTable + 0x24), 2u);
    // The added 草药 is the built-in image, and the added 剑 is its first record with counts 1 and 0.
    EXPECT_EQ(Peek(Peek32(array), kItemRecordSize), *images.items[kHerb].bytes);
    EXPECT_EQ(Peek(Peek32(array + 4), kItemRecordSize), ItemRecord(7001, "剑"));
}

// Learned codes follow the built-in rows in code order, so a code learned
// below the others moves them down a row. The read before an add may learn
// one: what is added is still the record the player clicked, and the
// selection stays with it. Two codes are learned, the player picks the
// second, and the read before the add learns a lower one.
TEST_F(SwdcfRecordsTest, APickAddsTheRecordClickedWhenTheReadBeforeTheAddLearnsAnother) {
    struct Case {
        const char* what;
        int list;
        int refresh;
        // The learned rows start after this many built-in rows: five items, three creatures, three
        // magic items.
        int firstLearnedRow; // the built-in rows come first
        // lower sorts before first and second, so learning it shifts both of their rows down by
        // one.
        int lower, first, second;
        std::function<void(SwdcfRecordsTest&, const std::vector<int>&)> hold;
        std::function<std::vector<int>(SwdcfRecordsTest&)> heldCodes;
    };
    const Case cases[] = {
        {"items", kItemPickList, kItemRefresh, 5, 7000, 7001, 7003,
         [](SwdcfRecordsTest& t, const std::vector<int>& codes) {
             std::vector<Bytes> records;
             for (const int code : codes)
                 records.push_back(ItemRecord(code, "剑" + std::to_string(code)));
             t.PutItems(records);
         },
         [](SwdcfRecordsTest& t) {
             std::vector<int> codes;
             // Item codes are read through the pointer array, in table order.
             for (std::uint32_t at = 0; at < t.Peek32(kItemTable + 0x24); ++at)
                 codes.push_back(static_cast<int>(t.Peek32(t.Peek32(t.Peek32(kItemTable) + 4 * at) + 0x0C)));
             return codes;
         }},
        {"creatures", kCreaturePickList, kCreatureRefresh, 3, 200, 201, 203,
         [](SwdcfRecordsTest& t, const std::vector<int>& codes) {
             std::vector<Bytes> records;
             for (const int code : codes)
                 records.push_back(CreatureRecord(code, "兽" + std::to_string(code)));
             t.PutCreatures(records);
         },
         [](SwdcfRecordsTest& t) {
             std::vector<int> codes;
             // Creature codes are read one inline 200-byte record at a time.
             for (Address at = t.Peek32(kCreatureVector); at < t.Peek32(kCreatureVector + 4); at += 200)
                 codes.push_back(static_cast<int>(t.Peek32(at)));
             return codes;
         }},
        {"magic items", kMagicPickList, kMagicRefresh, 3, 5060, 5061, 5063,
         [](SwdcfRecordsTest& t, const std::vector<int>& codes) {
             std::vector<Bytes> records;
             for (const int code : codes)
                 records.push_back(MagicRecord(code));
             t.PutMagic(records);
         },
         [](SwdcfRecordsTest& t) {
             std::vector<int> codes;
             const Address head = t.Peek32(kMagicList);
             // Magic codes are read by walking the ring from the head until it comes back.
             for (Address node = t.Peek32(head); node != head; node = t.Peek32(node))
                 codes.push_back(Int16At(t.Peek(t.Peek32(node + 8), 2), 0));
             return codes;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        // The game holds first and second; the refresh learns both.
        c.hold(*this, {c.first, c.second});
        Open();
        Click(c.refresh);
        ASSERT_EQ(form->RowCount(c.list), c.firstLearnedRow + 2);

        // The game now holds only lower, and the player picks second's row as it stands before the
        // read.
        c.hold(*this, {c.lower});
        Pick(c.list, {c.firstLearnedRow + 1});
        ASSERT_EQ(form->RowCount(c.list), c.firstLearnedRow + 3);
        // lower stays first in the game and the added record is second's, though the read before
        // the add shifted the rows.
        EXPECT_EQ(c.heldCodes(*this), (std::vector<int>{c.lower, c.second}));
        // The selection follows second's record to its new row.
        EXPECT_EQ(form->SelectedRows(c.list), std::vector<int>{c.firstLearnedRow + 2});
    }
}

// "导入记录" takes a dump, whose bytes are the game's records, or the store's
// own format, from wherever the player picks it; a dump cut short is refused.
TEST_F(SwdcfRecordsTest, DumpsAndTheStoresFileImport) {
    const Bytes sword = ItemRecord(7001, "剑", 4, 4);
    const Bytes wolf = CreatureRecord(105, "狼");
    const std::string items = "C:\\下载\\云之遥物品.txt";
    // A 200-byte creature record cut by one byte: its file is refused as no record file.
    const std::string cut = "C:\\下载\\活物 (1).txt";
    sim::PutFile(items, std::string(sword.begin(), sword.end()));
    sim::PutFile(cut, std::string(wolf.begin(), wolf.end() - 1));
    Open();
    // Each dialog is answered before the click that opens it.
    sim::AnswerFileDialog(items);
    Click(kItemImport);
    sim::AnswerFileDialog(cut);
    Click(kItemImport);
    EXPECT_EQ(NoticeTexts(), (std::vector<std::string>{"从" + items + "导入1条，拒绝0条",
                                                       cut + "不是云之遥的记录文件，没有导入"}));
    EXPECT_EQ(sim::FileDialogs().front().suggestedName, "云之遥记录.txt");
    // An imported row is marked with "※" instead of "·". Only the item row is new; the creature
    // list keeps its three rows.
    EXPECT_EQ(PickRows(*form, kItemPickList), TestItemPicksAnd({"剑※"}));
    EXPECT_EQ(form->RowCount(kCreaturePickList), 3);

    const std::string exported = "C:\\Users\\玩家\\Documents\\云之遥记录.txt";
    sim::AnswerFileDialog(exported);
    Click(kItemExport);
    const std::string text = sys::ReadFileContent(exported).bytes;
    // A fresh game, process and profile, into which the exported file is imported.
    SetUp(); // another player's game, whose files are its own
    sim::PutFile("E:\\朋友的.txt", text);
    PutItems({});
    Open();
    sim::AnswerFileDialog("E:\\朋友的.txt");
    // The store's format carries its own sections, so the creature tab's import brings in the item
    // too.
    Click(kCreatureImport);
    EXPECT_EQ(NoticeTexts(), std::vector<std::string>{"从E:\\朋友的.txt导入1条，拒绝0条"});
    // Row 5 is the imported 剑. Building it asks with OK and Cancel first.
    Pick(kItemPickList, {5});
    EXPECT_TRUE(std::any_of(sim::Notices().begin(), sim::Notices().end(), [](const sim::Notice& notice) {
        return notice.okCancel && notice.text.find("来自导入的文件") != std::string::npos;
    })) << "an imported record is built only when the player agrees";
    // The built record is the dumped one with counts 1 and 0, not 4 and 4.
    EXPECT_EQ(Peek(Peek32(Peek32(kItemTable)), kItemRecordSize), AsLearned(sword));
}

// A row's name is the one inside its image: the pick list shows the one, the
// game would get the other. The profile's own file is held to it too.
TEST_F(SwdcfRecordsTest, ARowNamedOtherwiseThanItsImageIsRefused) {
    const Bytes sword = ItemRecord(7001, "剑", 1, 0);
    std::string hex;
    // The record as the store writes it: uppercase two-digit hex separated by single spaces.
    for (const std::uint8_t byte : sword) {
        static const char kDigits[] = "0123456789ABCDEF";
        hex += std::string(hex.empty() ? "" : " ") + kDigits[byte >> 4] + kDigits[byte & 0x0F];
    }
    // The row names 7001 草药, but the image's own name bytes say 剑.
    const std::string file = "Kelvane learned records|SWDCF|2\r\n[items]\r\n7001|草药|" + hex +
                             "|\r\n[creatures]\r\n[magic]\r\n";
    const std::string path = "C:\\下载\\云之遥记录.txt";
    sim::PutFile(path, *sys::Utf8FromGbk(file));
    Open();
    sim::AnswerFileDialog(path);
    Click(kItemImport);
    // The row is counted as rejected in the import notice.
    EXPECT_EQ(NoticeTexts().back(), "从" + path + "导入0条，拒绝1条");

    SetUp();
    // The same text as the profile's own store. Opening the pages reads it and reports that its
    // format is wrong.
    sim::PutFile(sim::ProfileFileName("learned-swdcf.txt"), *sys::Utf8FromGbk(file));
    Open();
    ASSERT_FALSE(NoticeTexts().empty());
    EXPECT_NE(NoticeTexts().back().find("格式不对"), std::string::npos);
}

// An imported image must carry its row's code and an ended name; its counts
// are the built-in ones whatever the file says.
TEST(SwdcfImportCheck, AnImageIsTakenOnlyWithItsOwnCodeAndAnEndedNameAndWithBuiltInCounts) {
    Bytes unended = ItemRecord(7001, "剑");
    // The 17 bytes from 0x10 through 0x20 become 'A', leaving no zero there, so the name has no
    // end.
    std::fill(unended.begin() + 0x10, unended.begin() + 0x21, std::uint8_t{'A'});
    Bytes unendedCreature = CreatureRecord(105, "狼");
    std::fill(unendedCreature.begin() + 0x08, unendedCreature.end(), std::uint8_t{'A'});
    // Longer than an item's name field, as the game writes some.
    Bytes longCreature = CreatureRecord(105, "狼");
    // The 18 bytes from 0x08 are 'A', ended by the zero at 0x1A. Such a creature name is taken as
    // it is.
    std::fill(longCreature.begin() + 0x08, longCreature.begin() + 0x1A, std::uint8_t{'A'});
    longCreature[0x1A] = 0;
    struct Case {
        const char* what;
        RecordKind kind;
        int code;
        Bytes image;
        std::optional<Bytes> taken;
    };
    const Case cases[] = {
        {"an item with odd counts", RecordKind::Items, 7001, ItemRecord(7001, "剑", 9, 3),
         ItemRecord(7001, "剑", 1, 0)},
        {"an item of another code", RecordKind::Items, 7002, ItemRecord(7001, "剑"), std::nullopt},
        {"an item whose name has no end", RecordKind::Items, 7001, unended, std::nullopt},
        {"a creature with an odd count", RecordKind::Creatures, 105, CreatureRecord(105, "狼", 7),
         CreatureRecord(105, "狼", 1)},
        {"a creature of another code", RecordKind::Creatures, 106, CreatureRecord(105, "狼"), std::nullopt},
        {"a creature whose name has no end", RecordKind::Creatures, 105, unendedCreature, std::nullopt},
        {"a creature with an 18-byte name", RecordKind::Creatures, 105, longCreature, longCreature},
        {"a magic record with odd counts", RecordKind::MagicItems, 5052, MagicRecord(5052, 60, 4, 999),
         MagicRecord(5052)},
        {"a magic record of another code", RecordKind::MagicItems, 5053, MagicRecord(5052), std::nullopt},
        {"an image of another size", RecordKind::MagicItems, 5052, Bytes(12, 0), std::nullopt},
    };
    // Each image is taken with its counts reset to the defaults or refused as nullopt, never
    // otherwise changed.
    for (const Case& c : cases)
        EXPECT_EQ(CheckedImportImage(c.kind, c.code, c.image), c.taken) << c.what;
}

// The second byte of a GBK character may have a letter's value: it is no
// letter, so it is neither folded nor matched on its own.
TEST(SwdcfSearchText, LettersMatchInEitherCaseButOnlyAsWholeCharacters) {
    struct Case {
        const char* text;
        const char* part;
        bool found;
    };
    // "\xB0\x61" is one character whose second byte has 'a''s value: neither "a" nor "A" matches
    // it, its trail byte is not case-folded, and a lone final "\xB0" still matches itself.
    const Case cases[] = {
        {"Sword", "sWORD", true},        {"a 盾Ab", "盾aB", true},  {"盾", "", true},
        {"\xB0\x61x", "a", false},       {"\xB0\x61x", "A", false}, {"\xB0\x61x", "\xB0\x61", true},
        {"\xB0\x41", "\xB0\x61", false}, {"x\xB0", "\xB0", true},   {"ab", "abc", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + c.part);
        EXPECT_EQ(ContainsIgnoringCase(c.text, c.part), c.found);
    }
}

} // namespace
} // namespace kelvane::swdcf
