/*
 * Checks how names and value images read from a game's memory are learned, laid over built-in
 * tables, and kept in a profile file. LearnFromWalk turns a sound walk of game-built nodes into
 * rows and conflicts of a LearnedTable. WithLearned and WithLearnedNames lay those rows over
 * built-in records and code lists and mark what they took. LearnedStore loads, learns, imports and
 * saves such tables as GBK text stored as UTF-8; it refuses any file it cannot fully accept and
 * then leaves that file's bytes as they are. BuiltMemory keeps address ranges per running game
 * identity, and the last tests check that two writers of each profile file keep each other's
 * changes.
 */
#include "memory/RemoteMemory.h"
#include "system/System.h"
#include "system/sim/SimSystem.h"
#include "launcher/PlayerKeys.h"
#include "launcher/PlayerSettings.h"
#include "trainers/BuiltMemory.h"
#include "trainers/LearnedStore.h"

#include <gtest/gtest.h>

#include <functional>

namespace kelvane::testing {
namespace {

// An item image is three 32-bit words, which is 12 bytes.
constexpr std::size_t kWords = 3;
// Item codes run from 1 to 1130, and image codes from 6001 to 6999, written as hex bytes.
const LearnedTableShape kItems = WordTableShape<kWords>("items", 1, 1130, 30);
const LearnedTableShape kImages{"images", 6001, 6999, ValueForm::HexBytes, 4, 30, {}};
// SoundWalk marks [kSlots, kSlots + 0x1000) as memory the trainer built, so a node inside it
// teaches nothing.
constexpr Address kSlots = 0x10041000;

// Missing words are 0 and each word is little-endian, so Image(7) is 07 followed by eleven zero
// bytes.
Bytes Image(std::int32_t a, std::int32_t b = 0, std::int32_t c = 0) {
    return ImageFromValues<kWords>({a, b, c});
}

WalkedNode Node(Address address, int code, std::string name, std::optional<Bytes> image = std::nullopt) {
    return {address, code, std::move(name), std::move(image)};
}

// A walk flagged sound, with one range the trainer built.
LearnedWalk SoundWalk(std::vector<WalkedNode> nodes) {
    return {std::move(nodes), true, {{kSlots, kSlots + 0x1000}}};
}

TEST(LearnedRecordsTest, ASoundWalkTeachesEachGameBuiltNode) {
    LearnedTable table{kItems, {}, {}};
    EXPECT_TRUE(LearnFromWalk(
        table, SoundWalk({Node(0x2000000, 2, "青铜剑", Image(7)), Node(0x2000100, 3, "铁剑", Image(8, 1)),
                          Node(0x2000200, 4, "护身符")})));
    ASSERT_EQ(table.rows.size(), 3u);
    EXPECT_EQ(*table.Find(3), (LearnedRow{3, "铁剑", Image(8, 1)}));
    EXPECT_EQ(table.Find(4)->image, std::nullopt);
    EXPECT_FALSE(LearnFromWalk(table, SoundWalk({Node(0x2000000, 2, "青铜剑", Image(7))})))
        << "nothing new the second time";
}

TEST(LearnedRecordsTest, NodesThatMustNotTeachTeachNothing) {
    struct Case {
        const char* what;
        LearnedWalk walk;
    };
    LearnedWalk unsound = SoundWalk({Node(0x2000000, 2, "青铜剑", Image(7))});
    unsound.sound = false;
    // Each case breaks one rule; for example, 0 is below the first code and 1131 is past the last,
    // 1130.
    const Case cases[] = {
        {"a node the trainer built", SoundWalk({Node(kSlots + 0x200, 2, "青铜剑", Image(7))})},
        {"a walk that was not sound", unsound},
        {"a code below the table's range", SoundWalk({Node(0x2000000, 0, "青铜剑")})},
        {"a code beyond the table's range", SoundWalk({Node(0x2000000, 1131, "青铜剑")})},
        {"an empty name", SoundWalk({Node(0x2000000, 2, "")})},
        {"a control byte", SoundWalk({Node(0x2000000, 2, "青\x01剑")})},
        {"a lone lead byte", SoundWalk({Node(0x2000000, 2, "青\xC7")})},
        {"a separator", SoundWalk({Node(0x2000000, 2, "青|剑")})},
        {"a blank at the end", SoundWalk({Node(0x2000000, 2, "青铜剑 ")})},
        {"an image of another size", SoundWalk({Node(0x2000000, 2, "青铜剑", Bytes{1, 2, 3})})},
    };
    for (const Case& c : cases) {
        LearnedTable table{kItems, {}, {}};
        EXPECT_FALSE(LearnFromWalk(table, c.walk)) << c.what;
        EXPECT_TRUE(table.rows.empty()) << c.what;
    }
}

TEST(LearnedRecordsTest, DisagreeingImagesAreAConflictNeverLearnedAgain) {
    LearnedTable table{kItems, {}, {}};
    LearnFromWalk(table,
                  SoundWalk({Node(0x2000000, 5, "木剑", Image(1)), Node(0x2000100, 5, "木剑", Image(2))}));
    EXPECT_EQ(*table.Find(5), (LearnedRow{5, "木剑", std::nullopt}));
    EXPECT_EQ(table.conflicts, std::set<int>{5});

    // Once code 5 is a conflict, even an image that matches one of the two earlier ones is not
    // taken, and the walk reports nothing new.
    EXPECT_FALSE(LearnFromWalk(table, SoundWalk({Node(0x2000000, 5, "木剑", Image(1))})));
    EXPECT_EQ(table.Find(5)->image, std::nullopt);

    // Against a row learned in an earlier walk too.
    LearnFromWalk(table, SoundWalk({Node(0x2000000, 6, "竹剑", Image(1))}));
    // A disagreement with a row from an earlier walk makes a conflict just as one inside a single
    // walk does.
    LearnFromWalk(table, SoundWalk({Node(0x2000000, 6, "竹剑", Image(3))}));
    EXPECT_EQ(table.Find(6)->image, std::nullopt);
    EXPECT_EQ(table.conflicts, (std::set<int>{5, 6}));
}

TEST(LearnedRecordsTest, TheFirstNameStaysAndAMissingImageIsFilledLater) {
    LearnedTable table{kItems, {}, {}};
    LearnFromWalk(table, SoundWalk({Node(0x2000000, 7, "石剑")}));
    // The walk reports a change because the image was filled, while the name learned first stays.
    EXPECT_TRUE(LearnFromWalk(table, SoundWalk({Node(0x2000000, 7, "别名", Image(9))})));
    EXPECT_EQ(*table.Find(7), (LearnedRow{7, "石剑", Image(9)}));
}

using Record = GameRecord<kWords>;

TEST(LearnedRecordsTest, LearnedRowsFillOnlyWhatTheBuiltInTableDoesNotKnow) {
    const std::vector<Record> builtin = {
        {1, "赛特", RecordValues<kWords>{32, 0, 0}, false},
        {101, "黏怪", std::nullopt, false},
        {102, "未知物品0102", std::nullopt, false},
        {103, "未知物品0103", RecordValues<kWords>{4, 4, 4}, false},
    };
    LearnedTable table{kItems, {}, {}};
    LearnFromWalk(table,
                  SoundWalk({Node(0x2000000, 1, "假赛特", Image(99)), Node(0x2000100, 101, "别名", Image(5)),
                             Node(0x2000200, 102, "回魂丹", Image(6)), Node(0x2000300, 103, "金疮药"),
                             Node(0x2000400, 900, "新物品", Image(8)), Node(0x2000500, 50, "旧物品")}));
    // A built-in row with values and a real name keeps both (code 1). A row missing either takes
    // the learned one (101 the image, 102 name and image, 103 the name) and is flagged. Codes the
    // built-in list lacks follow in code order, 50 before 900.
    const std::vector<Record> merged = WithLearned(builtin, table);
    const std::vector<Record> expected = {
        {1, "赛特", RecordValues<kWords>{32, 0, 0}, false},
        {101, "黏怪", RecordValues<kWords>{5, 0, 0}, true},
        {102, "回魂丹", RecordValues<kWords>{6, 0, 0}, true},
        {103, "金疮药", RecordValues<kWords>{4, 4, 4}, true},
        {50, "旧物品", std::nullopt, true},
        {900, "新物品", RecordValues<kWords>{8, 0, 0}, true},
    };
    EXPECT_EQ(merged, expected);
    EXPECT_EQ(ShownName(merged[0]), "赛特");
    // ShownName marks the learned name of row 102 with a trailing "·" and leaves the untouched
    // built-in row 1 as it is.
    EXPECT_EQ(ShownName(merged[2]), "回魂丹·");
}

TEST(LearnedRecordsTest, ACodeListTakesLearnedNamesInPlaceWithTheMark) {
    LearnedTable table{kItems, {}, {}};
    LearnFromWalk(table, SoundWalk({Node(0x2000000, 1, "假赛特"), Node(0x2000100, 2, "青铜剑")}));
    // Only the placeholder name of code 2 is replaced, with the "·" mark. Code 1 keeps its
    // built-in name, and code 3 keeps its placeholder because nothing was learned for it.
    const std::vector<CodeEntry> names =
        WithLearnedNames({{1, "赛特"}, {2, "未知物品0002"}, {3, "未知物品0003"}}, table);
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names[0].name, "赛特");
    EXPECT_EQ(names[1].name, "青铜剑·");
    EXPECT_EQ(names[2].name, "未知物品0003");
}

TEST(LearnedRecordsTest, ImagesAndWordsConvertBothWays) {
    const RecordValues<kWords> values{-1073676288, 1, 720896};
    EXPECT_EQ(ValuesFromImage<kWords>(ImageFromValues<kWords>(values)), values);
    // Words are little-endian two's complement, so -2 becomes FE FF FF FF. An 11-byte image is not
    // three words and gives nothing.
    EXPECT_EQ(ImageFromValues<kWords>({-2, 0, 1}), (Bytes{0xFE, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 1, 0, 0, 0}));
    EXPECT_EQ(ValuesFromImage<kWords>(Bytes(11, 0)), std::nullopt);
}

class LearnedStoreTest : public ::testing::Test {
  protected:
    void SetUp() override { sim::Reset(); }

    // A fresh store each call, over the same file with game tag "TEST": table 0 is items and table
    // 1 is images.
    static LearnedStore Store() { return LearnedStore("TEST", "learned-test.txt", {kItems, kImages}); }
    static std::optional<std::string> OnDisk() {
        return sim::FileOnDisk(sim::ProfileFileName("learned-test.txt"));
    }
    static void PutOnDisk(const std::string& gbk) {
        // Tests write their text in GBK, and it is stored as UTF-8 like the store's own files.
        sim::PutFile(sim::ProfileFileName("learned-test.txt"), *sys::Utf8FromGbk(gbk));
    }
};

TEST_F(LearnedStoreTest, WhatWasLearnedIsWrittenInTheTablesRowShapeAndReadBack) {
    LearnedStore store = Store();
    EXPECT_EQ(store.Load(), LearnedStore::State::Empty);
    // Saving with nothing learned succeeds without creating a file.
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(OnDisk(), std::nullopt) << "nothing learned, nothing written";

    // The two disagreeing images of code 5 make a conflict. Table 0 ends up with 2, 5 and 663, and
    // table 1 with 6001, which gives four rows in all.
    store.Learn(0, SoundWalk({Node(0x2000000, 663, "地脉血泉", Image(-5, 1, 2)), Node(0x2000100, 2, "东方剑"),
                              Node(0x2000200, 5, "木剑", Image(1)), Node(0x2000300, 5, "木剑", Image(2))}));
    store.Learn(1, SoundWalk({Node(0x2000000, 6001, "草药", Bytes{0xBB, 0x13, 0x00, 0x0A})}));
    EXPECT_EQ(store.RowCount(), 4u);
    ASSERT_TRUE(store.Save());
    // Header is name|game|version. Rows sorted by code with ? for a missing image, then conflict
    // lines, then the next section.
    const std::string expected = "Kelvane learned records|TEST|2\r\n"
                                 "[items]\r\n"
                                 "2|东方剑|?|\r\n"
                                 "5|木剑|?|\r\n"
                                 "663|地脉血泉|-5|1|2|\r\n"
                                 "conflict|5|\r\n"
                                 "[images]\r\n"
                                 "6001|草药|BB 13 00 0A|\r\n";
    EXPECT_EQ(store.Text(), expected);
    EXPECT_EQ(OnDisk(), sys::Utf8FromGbk(expected)) << "UTF-8 on disk";

    LearnedStore again = Store();
    EXPECT_EQ(again.Load(), LearnedStore::State::Read);
    EXPECT_EQ(again.table(0), store.table(0));
    EXPECT_EQ(again.table(1), store.table(1));
}

TEST_F(LearnedStoreTest, AFileThatIsNotAStoreOfThisGameIsRefusedAndNeverOverwritten) {
    const std::string head = "Kelvane learned records|TEST|2\n";
    // Each file is refused. A first-version file may not hold imported sections, and version 3 is
    // unknown.
    const std::pair<const char*, std::string> cases[] = {
        {"another game", "Kelvane learned records|SWD3|2\n[items]\n"},
        {"another format", "Kelvane learned records|TEST|3\n"},
        {"imported rows in a file of the first version",
         "Kelvane learned records|TEST|1\n[imported items]\n2|东方剑|?|\n"},
        {"an imported section of no table", head + "[imported magic]\n"},
        {"no first line", "[items]\n2|东方剑|?|\n"},
        {"a row before any section", head + "2|东方剑|?|\n"},
        {"an unknown section", head + "[magic]\n"},
        {"a code out of range", head + "[items]\n2000|东方剑|?|\n"},
        {"a code twice", head + "[items]\n2|东方剑|?|\n2|东方剑|?|\n"},
        {"too few words", head + "[items]\n2|东方剑|1|2|\n"},
        {"a word that is no number", head + "[items]\n2|东方剑|1|x|2|\n"},
        {"bytes that are not pairs", head + "[images]\n6001|草药|BB 13 0 0A|\n"},
        {"an unknown byte", head + "[images]\n6001|草药|BB 13 ?? 0A|\n"},
        {"an empty name", head + "[items]\n2||?|\n"},
        {"a conflict that keeps its values", head + "[items]\n2|东方剑|1|2|3|\nconflict|2|\n"},
        {"a line of something else", head + "[items]\nhello\n"},
    };
    for (const auto& [what, text] : cases) {
        sim::Reset();
        PutOnDisk(text);
        LearnedStore store = Store();
        EXPECT_EQ(store.Load(), LearnedStore::State::Refused) << what;
        store.Learn(0, SoundWalk({Node(0x2000000, 3, "铁剑")}));
        // After a refusal, learning and saving still report success, and the file on disk keeps
        // its bytes.
        EXPECT_TRUE(store.Save()) << what;
        EXPECT_EQ(OnDisk(), sys::Utf8FromGbk(text)) << what;
    }

    sim::Reset();
    // Raw GBK bytes are not valid UTF-8, so this file is refused even though its first line
    // matches.
    sim::PutFile(sim::ProfileFileName("learned-test.txt"),
                 "Kelvane learned records|TEST|1\n[items]\n2|\xB6\xAB|?|\n");
    EXPECT_EQ(Store().Load(), LearnedStore::State::Refused) << "not UTF-8";

    sim::Reset();
    PutOnDisk(head);
    sim::MakeFileUnreadable(sim::ProfileFileName("learned-test.txt"));
    LearnedStore unreadable = Store();
    EXPECT_EQ(unreadable.Load(), LearnedStore::State::Refused);
    // The refusal notice names the file it could not use.
    EXPECT_NE(unreadable.RefusalNotice().find("learned-test.txt"), std::string::npos);
}

TEST_F(LearnedStoreTest, AFailedWriteIsTriedAgainAtTheNextSave) {
    LearnedStore store = Store();
    store.Learn(0, SoundWalk({Node(0x2000000, 3, "铁剑")}));
    // The first save fails and leaves no file. The learned row stays pending, so the next save
    // writes it.
    sim::FailNextFileReplace();
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(OnDisk(), std::nullopt);
    EXPECT_TRUE(store.Save());
    EXPECT_TRUE(OnDisk().has_value());
}

TEST_F(LearnedStoreTest, AnImportJoinsTheImportedRowsAndNeverTouchesWhatTheGameTaught) {
    LearnedStore store = Store();
    store.Learn(0, SoundWalk({Node(0x2000000, 2, "东方剑", Image(1)), Node(0x2000100, 3, "铁剑", Image(3))}));
    const LearnedTable taught = store.table(0);
    // Five rows are taken. Codes 2 and 3 are already taught by the game, so only 4, 7 and 5 land
    // among the imported rows, and code 7's conflict comes with them.
    const std::string shared = "Kelvane learned records|TEST|2\n"
                               "[items]\n"
                               "2|别名|9|9|9|\n" // disagrees with the game: ignored, never a conflict
                               "3|铁剑|3|0|0|\n"
                               "4|铜剑|4|0|0|\n"
                               "7|石剑|?|\n"
                               "conflict|7|\n"
                               "[imported items]\n"
                               "5|锡剑|?|\n";
    const std::optional<ImportCount> count = store.Import(*sys::Utf8FromGbk(shared));
    ASSERT_TRUE(count);
    EXPECT_EQ(count->taken, 5u);
    EXPECT_EQ(count->refused, 0u);
    EXPECT_TRUE(count->changed);
    EXPECT_EQ(store.table(0), taught) << "the game's rows stay as the game taught them";
    EXPECT_EQ(store.imported(0).rows.size(), 3u);
    EXPECT_EQ(store.imported(0).conflicts, std::set<int>{7});

    // In the merged table a taught row wins over an imported one, and rows that came from imports
    // carry the imported flag.
    const LearnedTable merged = store.Merged(0);
    EXPECT_EQ(*merged.Find(2), (LearnedRow{2, "东方剑", Image(1)}));
    EXPECT_EQ(*merged.Find(4), (LearnedRow{4, "铜剑", Image(4), true}));
    EXPECT_TRUE(merged.Find(5)->imported);

    // Two files that disagree make a conflict among the imported rows only.
    const std::optional<ImportCount> again = store.Import(
        "\xEF\xBB\xBF" + *sys::Utf8FromGbk("Kelvane learned records|TEST|1\n[items]\n4|铜剑|8|0|0|\n"));
    ASSERT_TRUE(again) << "a file of the first version, saved with a byte order mark";
    EXPECT_EQ(store.imported(0).conflicts, (std::set<int>{4, 7}));
    EXPECT_EQ(store.imported(0).Find(4)->image, std::nullopt);
    EXPECT_EQ(store.table(0), taught);

    // The game teaching a code replaces the imported row.
    store.Learn(0, SoundWalk({Node(0x2000200, 4, "铜剑", Image(6))}));
    EXPECT_EQ(store.table(0).Find(4)->image, Image(6));
    EXPECT_EQ(store.imported(0).Find(4), nullptr);
    EXPECT_FALSE(store.imported(0).conflicts.contains(4));
    EXPECT_FALSE(store.Merged(0).Find(4)->imported);

    ASSERT_TRUE(store.Save());
    LearnedStore reread = Store();
    EXPECT_EQ(reread.Load(), LearnedStore::State::Read);
    EXPECT_EQ(reread.table(0), store.table(0));
    EXPECT_EQ(reread.imported(0), store.imported(0));

    const LearnedTable before = store.imported(0);
    // A file of another game is refused and leaves the imported rows as they were.
    EXPECT_EQ(store.Import(*sys::Utf8FromGbk("Kelvane learned records|SWD3|2\n[items]\n9|新|?|\n")),
              std::nullopt);
    EXPECT_EQ(store.imported(0), before);
}

TEST_F(LearnedStoreTest, AFileOfTheFirstVersionIsReadAsThePlayersOwnAndWrittenAsTheSecond) {
    // The rows of a first-version file become the player's own rows, not imported ones, and the
    // next save writes version 2, including the empty [images] section.
    PutOnDisk("Kelvane learned records|TEST|1\r\n[items]\r\n2|东方剑|1|0|0|\r\n[images]\r\n");
    LearnedStore store = Store();
    EXPECT_EQ(store.Load(), LearnedStore::State::Read);
    EXPECT_EQ(*store.table(0).Find(2), (LearnedRow{2, "东方剑", Image(1)}));
    EXPECT_TRUE(store.imported(0).rows.empty());
    store.Learn(0, SoundWalk({Node(0x2000000, 3, "铁剑")}));
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(OnDisk(), sys::Utf8FromGbk("Kelvane learned records|TEST|2\r\n[items]\r\n2|东方剑|1|0|0|\r\n"
                                         "3|铁剑|?|\r\n[images]\r\n"));
}

TEST_F(LearnedStoreTest, AnImportedImageGoesThroughTheTablesCheck) {
    LearnedStore store = Store();
    // The first byte must be the row's code's last digit; the last is normalised to 0.
    store.CheckImportsWith(1, [](const LearnedRow& row) -> std::optional<Bytes> {
        if ((*row.image)[0] != row.code % 10)
            return std::nullopt;
        Bytes normal = *row.image;
        normal[3] = 0;
        return normal;
    });
    // 6003's single byte fits the digit rule yet is refused, and 6004 has no image and is taken,
    // so the refused count is 2.
    const ImportCount count = store.ImportRows(1, {{6001, "草药", Bytes{1, 2, 3, 4}},
                                                   {6002, "坏", Bytes{9, 2, 3, 4}},
                                                   {6003, "短", Bytes{3}},
                                                   {6004, "无值", std::nullopt}});
    EXPECT_EQ(count.taken, 2u);
    EXPECT_EQ(count.refused, 2u);
    EXPECT_EQ(store.imported(1).Find(6001)->image, (Bytes{1, 2, 3, 0}));
    EXPECT_EQ(store.imported(1).Find(6002), nullptr);
    EXPECT_EQ(store.imported(1).Find(6003), nullptr);
    EXPECT_NE(store.imported(1).Find(6004), nullptr);
    EXPECT_TRUE(store.table(1).rows.empty());
}

TEST_F(LearnedStoreTest, WithoutAProfileFolderNothingIsReadOrWrittenAndNothingIsRefused) {
    PutOnDisk("Kelvane learned records|TEST|2\r\n[items]\r\n2|东方剑|?|\r\n");
    // With no profile folder, Load reports NoProfile, and Save reports success without ever trying
    // to replace a file.
    sim::MakeProfileFolderUnavailable();
    LearnedStore store = Store();
    EXPECT_EQ(store.Load(), LearnedStore::State::NoProfile);
    store.Learn(0, SoundWalk({Node(0x2000000, 3, "铁剑")}));
    const std::size_t replaces = sim::FileReplaceCount();
    EXPECT_TRUE(store.Save());
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(sim::FileReplaceCount(), replaces) << "no write is tried again and again";
}

// A row that no game could have written is refused however it arrives: a
// code of another table inside the range, a name longer than the game's
// field, an image the table's check refuses. A good row beside it is taken.
TEST_F(LearnedStoreTest, EveryWayARowArrivesPassesTheSameChecks) {
    // Codes 500 to 599 belong to another table, and names may be at most 8 bytes, one fewer than
    // "ABCDEFGHI".
    LearnedTableShape items = kItems;
    items.othersCodes = {{500, 599}};
    items.nameBytes = 8;
    const auto store = [&items] {
        LearnedStore made("TEST", "learned-test.txt", {items, kImages});
        made.CheckImportsWith(1, [](const LearnedRow& row) -> std::optional<Bytes> {
            return (*row.image)[0] == row.code % 10 ? row.image : std::nullopt;
        });
        return made;
    };
    struct Hostile {
        const char* what;
        std::size_t table;
        LearnedRow row;
        std::string line;
    };
    const Hostile hostiles[] = {
        {"another table's code", 0, {550, "法术", Image(1)}, "550|法术|1|0|0|"},
        {"a name longer than the field", 0, {7, "ABCDEFGHI", Image(1)}, "7|ABCDEFGHI|1|0|0|"},
        {"an image the check refuses", 1, {6003, "草药", Bytes{9, 0, 0, 0}}, "6003|草药|09 00 00 00|"},
    };
    const std::string head = "Kelvane learned records|TEST|";
    for (const Hostile& hostile : hostiles) {
        SCOPED_TRACE(hostile.what);
        // For an image row, an empty items section comes first so that the images section follows
        // it in order.
        const std::string section = hostile.table == 0 ? "[items]\r\n" : "[items]\r\n[images]\r\n";
        const std::string good = hostile.table == 0 ? "2|铁剑|?|\r\n" : "6001|好|01 00 00 00|\r\n";
        const std::string file = section + good + hostile.line + "\r\n";
        const auto holds = [&hostile](const LearnedStore& s) {
            return s.table(hostile.table).Find(hostile.row.code) != nullptr ||
                   s.imported(hostile.table).Find(hostile.row.code) != nullptr;
        };
        // In either file version, the profile's file is refused whole and none of its rows is
        // held.
        for (const char* version : {"2\r\n", "1\r\n"}) {
            SCOPED_TRACE(std::string("the profile's file, version ") + version[0]);
            sim::Reset();
            PutOnDisk(head + version + file);
            LearnedStore loaded = store();
            EXPECT_EQ(loaded.Load(), LearnedStore::State::Refused);
            EXPECT_FALSE(holds(loaded));
        }
        {
            SCOPED_TRACE("an import");
            LearnedStore imported = store();
            // A line no store could hold refuses the file; an image, the row.
            const std::optional<ImportCount> count = imported.Import(*sys::Utf8FromGbk(head + "2\r\n" + file));
            // An import may refuse the whole file or only the one row; either way the bad row is
            // not held.
            if (count) {
                EXPECT_EQ(count->refused, 1u);
            }
            EXPECT_FALSE(holds(imported));
        }
        {
            SCOPED_TRACE("a dump");
            LearnedStore dumped = store();
            const ImportCount count = dumped.ImportRows(hostile.table, {hostile.row});
            EXPECT_EQ(count.refused, 1u);
            EXPECT_FALSE(holds(dumped));
        }
        // The walk is tried only for the item table.
        if (hostile.table == 0) {
            SCOPED_TRACE("a walk");
            LearnedStore walked = store();
            walked.Learn(0, SoundWalk({Node(0x2000000, hostile.row.code, hostile.row.name, hostile.row.image)}));
            EXPECT_FALSE(holds(walked));
        }
    }
}

// Two windows or two Kelvanes that read a profile file before either wrote
// it: each writes what it changed, and the other's change stays.
TEST_F(LearnedStoreTest, TwoWritersOfEachProfileFileKeepEachOthersChanges) {
    struct Writers {
        const char* file;
        std::function<void()> first;
        std::function<void()> second;
        std::function<void()> check;
    };
    // Both stores exist before either loads, so in the first step each reads the file before the
    // other has written it.
    LearnedStore firstStore = Store();
    LearnedStore secondStore = Store();
    std::optional<BuiltMemory> firstBuilt;
    std::optional<BuiltMemory> secondBuilt;
    std::optional<PlayerSettings> firstSettings;
    std::optional<PlayerSettings> secondSettings;
    const std::uint32_t game = sim::StartProcess("swdcf.exe");
    // The identity text is the process id and the process start time, joined by a colon.
    const GameIdentity running = *GameIdentity::FromText(
        std::to_string(game) + ":" + std::to_string(*ungated::ProcessStartTime(static_cast<ProcessId>(game))));
    const std::vector<Writers> writers = {
        {"learned-test.txt",
         [&] {
             firstStore.Load();
             secondStore.Load();
             firstStore.Learn(0, SoundWalk({Node(0x2000000, 2, "铁剑")}));
             EXPECT_TRUE(firstStore.Save());
         },
         [&] {
             secondStore.Learn(0, SoundWalk({Node(0x2000000, 3, "铜剑")}));
             EXPECT_TRUE(secondStore.Save());
         },
         [&] {
             LearnedStore read = Store();
             read.Load();
             EXPECT_NE(read.table(0).Find(2), nullptr);
             EXPECT_NE(read.table(0).Find(3), nullptr);
         }},
        {"built-test.txt",
         [&] {
             // Both objects are made before either adds a range.
             firstBuilt.emplace("built-test.txt");
             secondBuilt.emplace("built-test.txt");
             firstBuilt->Add(running, {0x1000, 0x1100});
         },
         [&] { secondBuilt->Add(running, {0x2000, 0x2100}); },
         [&] {
             EXPECT_EQ(BuiltMemory("built-test.txt").RangesOf(running).size(), 2u);
         }},
        {"settings.ini",
         [&] {
             // Both settings objects are loaded before either stores a value.
             firstSettings = PlayerSettings::Load();
             secondSettings = PlayerSettings::Load();
             EXPECT_TRUE(firstSettings->Store("learning", "off"));
         },
         [&] { EXPECT_TRUE(secondSettings->Store("script", "traditional")); },
         [&] {
             const PlayerSettings read = PlayerSettings::Load();
             EXPECT_EQ(read.Value("learning"), "off");
             EXPECT_EQ(read.Value("script"), "traditional");
         }},
        {"hotkeys-swd3.ini",
         [&] {
             firstSettings = PlayerSettings::Load(PlayerKeysFile("swd3"));
             secondSettings = PlayerSettings::Load(PlayerKeysFile("swd3"));
             EXPECT_TRUE(firstSettings->Store("restore", "1"));
         },
         [&] { EXPECT_TRUE(secondSettings->Store("501", "113,0")); },
         [&] {
             EXPECT_TRUE(LoadRestoreOption("swd3"));
             EXPECT_EQ(LoadPlayerKeys("swd3").size(), 1u);
         }},
    };
    // For each file: both writers read, the first writes, the second writes over it, and the check
    // reads the file anew.
    for (const Writers& each : writers) {
        SCOPED_TRACE(each.file);
        each.first();
        each.second();
        each.check();
    }
}

// Turns ranges into pairs so that gtest can compare and print them.
std::vector<std::pair<Address, Address>> Pairs(const std::vector<AddressRange>& ranges) {
    std::vector<std::pair<Address, Address>> pairs;
    for (const AddressRange& range : ranges)
        pairs.emplace_back(range.first, range.end);
    return pairs;
}

// A process restarted with the same id has another start time, so it gets another identity.
GameIdentity IdentityOf(std::uint32_t process) {
    return *GameIdentity::FromText(
        std::to_string(process) + ":" +
        std::to_string(*ungated::ProcessStartTime(static_cast<ProcessId>(process))));
}

// What the trainer built in a game stays known to later windows and runs
// while that game runs, and is forgotten once it is gone.
TEST(BuiltMemoryTest, RangesOutlastTheWindowWhileTheirGameRunsAndGoWithIt) {
    sim::Reset();
    const std::uint32_t game = sim::StartProcess("swdcf.exe");
    const std::uint32_t other = sim::StartProcess("swdcf.exe");
    const GameIdentity running = IdentityOf(game);
    // Each Add uses a new BuiltMemory, so the ranges can only reach later readers through the
    // file.
    BuiltMemory("built-test.txt").Add(running, {0x1000, 0x1100});
    BuiltMemory("built-test.txt").Add(IdentityOf(other), {0x3000, 0x3100});
    BuiltMemory("built-test.txt").Add(running, {0x2000, 0x2040});

    using Ranges = std::vector<std::pair<Address, Address>>;
    EXPECT_EQ(Pairs(BuiltMemory("built-test.txt").RangesOf(running)),
              (Ranges{{0x1000, 0x1100}, {0x2000, 0x2040}}));
    sim::EndProcess(game);
    // The new process gets the ended game's id, yet none of its ranges carry over.
    const std::uint32_t again = sim::StartProcessWithId(game, "swdcf.exe");
    EXPECT_TRUE(BuiltMemory("built-test.txt").RangesOf(IdentityOf(again)).empty())
        << "a later game given the same id is another game";
    // The file keeps its header and one line for the game still running: its identity, then the
    // range start and end in hex.
    EXPECT_EQ(sim::FileOnDisk(sim::ProfileFileName("built-test.txt")),
              "Kelvane built memory|1\r\n" + IdentityOf(other).Text() + "|3000|3100|\r\n")
        << "the ended game's ranges are dropped from the file";

    // A file that does not start with the expected header yields no ranges.
    sim::PutFile(sim::ProfileFileName("built-test.txt"), "something else\r\n");
    EXPECT_TRUE(BuiltMemory("built-test.txt").RangesOf(IdentityOf(other)).empty());
    // A start time that is not a number is rejected, and so is process id 0.
    EXPECT_EQ(GameIdentity::FromText("12:x"), std::nullopt);
    EXPECT_EQ(GameIdentity::FromText("0:5"), std::nullopt);
}

} // namespace
} // namespace kelvane::testing
