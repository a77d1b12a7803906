#include "system/System.h"
#include "system/sim/SimSystem.h"
#include "trainers/LearnedStore.h"

#include <gtest/gtest.h>

namespace kelvane::testing {
namespace {

constexpr std::size_t kWords = 3;
const LearnedTableShape kItems = WordTableShape<kWords>("items", 1, 1130);
const LearnedTableShape kImages{"images", 6001, 6999, ValueForm::HexBytes, 4};
constexpr Address kSlots = 0x10041000;

Bytes Image(std::int32_t a, std::int32_t b = 0, std::int32_t c = 0) {
    return ImageFromValues<kWords>({a, b, c});
}

WalkedNode Node(Address address, int code, std::string name, std::optional<Bytes> image = std::nullopt) {
    return {address, code, std::move(name), std::move(image)};
}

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

    EXPECT_FALSE(LearnFromWalk(table, SoundWalk({Node(0x2000000, 5, "木剑", Image(1))})));
    EXPECT_EQ(table.Find(5)->image, std::nullopt);

    // Against a row learned in an earlier walk too.
    LearnFromWalk(table, SoundWalk({Node(0x2000000, 6, "竹剑", Image(1))}));
    LearnFromWalk(table, SoundWalk({Node(0x2000000, 6, "竹剑", Image(3))}));
    EXPECT_EQ(table.Find(6)->image, std::nullopt);
    EXPECT_EQ(table.conflicts, (std::set<int>{5, 6}));
}

TEST(LearnedRecordsTest, TheFirstNameStaysAndAMissingImageIsFilledLater) {
    LearnedTable table{kItems, {}, {}};
    LearnFromWalk(table, SoundWalk({Node(0x2000000, 7, "石剑")}));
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
    EXPECT_EQ(ShownName(merged[2]), "回魂丹·");
}

TEST(LearnedRecordsTest, ACodeListTakesLearnedNamesInPlaceWithTheMark) {
    LearnedTable table{kItems, {}, {}};
    LearnFromWalk(table, SoundWalk({Node(0x2000000, 1, "假赛特"), Node(0x2000100, 2, "青铜剑")}));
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
    EXPECT_EQ(ImageFromValues<kWords>({-2, 0, 1}), (Bytes{0xFE, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 1, 0, 0, 0}));
    EXPECT_EQ(ValuesFromImage<kWords>(Bytes(11, 0)), std::nullopt);
}

class LearnedStoreTest : public ::testing::Test {
  protected:
    void SetUp() override { sim::Reset(); }

    static LearnedStore Store() { return LearnedStore("TEST", "learned-test.txt", {kItems, kImages}); }
    static std::optional<std::string> OnDisk() {
        return sim::FileOnDisk(sim::ProfileFileName("learned-test.txt"));
    }
    static void PutOnDisk(const std::string& gbk) {
        sim::PutFile(sim::ProfileFileName("learned-test.txt"), *sys::Utf8FromGbk(gbk));
    }
};

TEST_F(LearnedStoreTest, WhatWasLearnedIsWrittenInTheTablesRowShapeAndReadBack) {
    LearnedStore store = Store();
    EXPECT_EQ(store.Load(), LearnedStore::State::Empty);
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(OnDisk(), std::nullopt) << "nothing learned, nothing written";

    store.Learn(0, SoundWalk({Node(0x2000000, 663, "地脉血泉", Image(-5, 1, 2)), Node(0x2000100, 2, "东方剑"),
                              Node(0x2000200, 5, "木剑", Image(1)), Node(0x2000300, 5, "木剑", Image(2))}));
    store.Learn(1, SoundWalk({Node(0x2000000, 6001, "草药", Bytes{0xBB, 0x13, 0x00, 0x0A})}));
    EXPECT_EQ(store.RowCount(), 4u);
    ASSERT_TRUE(store.Save());
    const std::string expected = "Kelvane learned records|TEST|1\r\n"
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
    const std::string head = "Kelvane learned records|TEST|1\n";
    const std::pair<const char*, std::string> cases[] = {
        {"another game", "Kelvane learned records|SWD3|1\n[items]\n"},
        {"another format", "Kelvane learned records|TEST|2\n"},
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
        EXPECT_TRUE(store.Save()) << what;
        EXPECT_EQ(OnDisk(), sys::Utf8FromGbk(text)) << what;
    }

    sim::Reset();
    sim::PutFile(sim::ProfileFileName("learned-test.txt"),
                 "Kelvane learned records|TEST|1\n[items]\n2|\xB6\xAB|?|\n");
    EXPECT_EQ(Store().Load(), LearnedStore::State::Refused) << "not UTF-8";

    sim::Reset();
    PutOnDisk(head);
    sim::MakeFileUnreadable(sim::ProfileFileName("learned-test.txt"));
    LearnedStore unreadable = Store();
    EXPECT_EQ(unreadable.Load(), LearnedStore::State::Refused);
    EXPECT_NE(unreadable.RefusalNotice().find("learned-test.txt"), std::string::npos);
}

TEST_F(LearnedStoreTest, AFailedWriteIsTriedAgainAtTheNextSave) {
    LearnedStore store = Store();
    store.Learn(0, SoundWalk({Node(0x2000000, 3, "铁剑")}));
    sim::FailNextFileReplace();
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(OnDisk(), std::nullopt);
    EXPECT_TRUE(store.Save());
    EXPECT_TRUE(OnDisk().has_value());
}

TEST_F(LearnedStoreTest, AnImportMergesThroughTheSameRules) {
    LearnedStore store = Store();
    store.Learn(0, SoundWalk({Node(0x2000000, 2, "东方剑", Image(1)), Node(0x2000100, 3, "铁剑", Image(3))}));
    const std::string shared = "Kelvane learned records|TEST|1\n"
                               "[items]\n"
                               "2|别名|9|9|9|\n" // disagrees: a conflict
                               "3|铁剑|3|0|0|\n" // agrees
                               "4|铜剑|?|\n"
                               "7|石剑|?|\n"
                               "conflict|7|\n";
    EXPECT_EQ(store.Import(*sys::Utf8FromGbk(shared)), LearnedStore::Imported::Merged);
    EXPECT_EQ(*store.table(0).Find(2), (LearnedRow{2, "东方剑", std::nullopt}));
    EXPECT_EQ(store.table(0).Find(3)->image, Image(3));
    EXPECT_EQ(store.table(0).Find(4)->name, "铜剑");
    EXPECT_EQ(store.table(0).conflicts, (std::set<int>{2, 7}));
    EXPECT_EQ(store.Import("\xEF\xBB\xBF" + *sys::Utf8FromGbk(shared)), LearnedStore::Imported::NothingNew)
        << "the same file, as an editor that writes a byte order mark saves it";

    EXPECT_TRUE(store.LearnRows(1, {{6001, "草药", Bytes{1, 2, 3, 4}}, {6002, "坏", Bytes{1}}}));
    EXPECT_EQ(store.table(1).rows.size(), 1u) << "an image of another size is not learned";
    EXPECT_FALSE(store.LearnRows(1, {{6001, "草药", Bytes{1, 2, 3, 4}}}));

    const LearnedTable before = store.table(0);
    EXPECT_EQ(store.Import(*sys::Utf8FromGbk("Kelvane learned records|SWD3|1\n[items]\n9|新|?|\n")),
              LearnedStore::Imported::Refused);
    EXPECT_EQ(store.table(0), before);
}

} // namespace
} // namespace kelvane::testing
