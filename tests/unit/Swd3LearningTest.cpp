// What the SWD3 trainer learns from the game's own item and skill nodes, and
// how the learned rows are kept, shown, added, exported and imported.

#include "Swd3Fixture.h"

#include "system/System.h"
#include "trainers/swd3/Swd3Learning.h"

#include <algorithm>
#include <functional>

namespace kelvane::testing {
namespace {

using namespace swd3;

constexpr int kBuiltinItemRows = 3; // 1 赛特, 101 黏怪, 663 地脉血泉
constexpr int kPickSlime = 1;
const std::string kStore = "learned-swd3.txt";
const std::string kHead = "Kelvane learned records|SWD3|2\r\n";

// Fixture for the learning tests: each test pokes game nodes into simulated memory, opens the
// trainer window attached to the game and checks three things: the profile's store file, the pick
// lists and the bytes the trainer writes back.
class Swd3LearningTest : public Swd3Fixture {
  protected:
    // 17 values whose words all differ from one seed to another.
    static RecordValues<kSwd3RecordValues> Values(std::int32_t seed) {
        // Word w of seed s is s*100+w, so seed 2 gives 200, 201, … 216. No word is shared between
        // seeds, so a row built from the wrong node's values shows up in any comparison.
        RecordValues<kSwd3RecordValues> values{};
        for (std::size_t word = 0; word < values.size(); ++word)
            values[word] = seed * 100 + static_cast<std::int32_t>(word);
        return values;
    }
    // Each value is followed by "|", so seed 1 gives "100|101|…|116|". That is the tail of a store
    // row after its code and name.
    static std::string ValuesText(std::int32_t seed) {
        std::string text;
        for (std::int32_t value : Values(seed))
            text += std::to_string(value) + "|";
        return text;
    }
    // An item node of the game's, whole: the fields the grid reads and the record.
    void ItemNode(Address node, Address next, int code, const std::string& name, std::int32_t seed) {
        GameNode(node, next, code, 5, 0, name);
        // The record is written as an image of the 17 words. Tests that peek a built node compare
        // 68 bytes, four per word.
        sim::Poke(game, node + kNodeRecordValues, ImageFromValues<kSwd3RecordValues>(Values(seed)));
    }
    // Sets the head of the game's owned-item list. Tests set it to 0 before an add so that the
    // trainer's new node becomes the whole list.
    void OwnedItems(Address first) { Poke32(kOwnedItemList, first); }
    void OpenItemsTab() { sim::UserSelectTab(form(), 1); }
    // The store is UTF-8 on disk and converted to GBK here, so it can be compared with this file's
    // GBK literals. It is nullopt when no file exists.
    std::optional<std::string> Store() {
        const std::optional<std::string> utf8 = sim::FileOnDisk(sim::ProfileFileName(kStore));
        return utf8 ? sys::GbkFromUtf8(*utf8) : std::nullopt;
    }
    // Reads column 0 of each row as shown. That includes the "√   " held mark and the "·" or "※"
    // suffix, so expected names carry them.
    std::vector<std::string> PickNames(int control) {
        std::vector<std::string> names;
        for (int row = 0; row < form().RowCount(control); ++row)
            names.push_back(form().Cell(control, row, 0));
        return names;
    }
};

TEST_F(Swd3LearningTest, ThreeGameNodesTeachThreeRowsAndATrainerBuiltNodeNothing) {
    // The fourth node sits at kItemSlotBase, where the trainer builds nodes, so it is passed over.
    // Only the three nodes below the game heap teach rows.
    StartGame();
    ItemNode(kGameHeap, kGameHeap + 0x100, 700, "甲", 1);
    ItemNode(kGameHeap + 0x100, kGameHeap + 0x200, 702, "乙", 2);
    ItemNode(kGameHeap + 0x200, kItemSlotBase, 701, "丙", 3);
    ItemNode(kItemSlotBase, 0, 703, "丁", 4); // built by the trainer in an earlier window
    OwnedItems(kGameHeap);
    OpenAttached();
    OpenItemsTab();

    // Rows are stored in code order (700, 701, 702), not in the order the list links them. The
    // [skills] section is written even when it is empty.
    EXPECT_EQ(Store(), kHead +
                           "[items]\r\n"
                           "700|甲|" +
                           ValuesText(1) + "\r\n701|丙|" + ValuesText(3) + "\r\n702|乙|" + ValuesText(2) +
                           "\r\n[skills]\r\n");
    const std::vector<std::string> picks = PickNames(kItemPickList);
    // Learned rows follow the built-in rows. The "·" suffix marks a name as learned rather than
    // built in.
    ASSERT_EQ(picks.size(), kBuiltinItemRows + 3u);
    EXPECT_EQ(std::vector<std::string>(picks.begin() + kBuiltinItemRows, picks.end()),
              (std::vector<std::string>{"甲·", "丙·", "乙·"}));
}

TEST_F(Swd3LearningTest, DisagreeingNodesTeachNoValuesAndAreKeptAsAConflict) {
    StartGame();
    // Both nodes carry code 700 but different values (seeds 1 and 2). The row keeps its name, gets
    // "?" for values, and a conflict line records the code.
    ItemNode(kGameHeap, kGameHeap + 0x100, 700, "甲", 1);
    ItemNode(kGameHeap + 0x100, 0, 700, "甲", 2);
    OwnedItems(kGameHeap);
    OpenAttached();
    OpenItemsTab();
    EXPECT_EQ(Store(), kHead + "[items]\r\n700|甲|?|\r\nconflict|700|\r\n[skills]\r\n");

    OwnedItems(0);
    sim::UserClick(form(), kFirstModeButton); // 添加物品
    // Picking the first learned row tries to build 甲. Its values are unknown, so a notice refuses
    // it and the owned list stays empty.
    sim::UserSelectRows(form(), kItemPickList, {kBuiltinItemRows});
    EXPECT_EQ(sim::Notices().back().text, "甲的记录数值未知，不能添加");
    EXPECT_EQ(Peek32(kOwnedItemList), 0);
}

TEST_F(Swd3LearningTest, ABuiltInKnownRowAlwaysWinsAndUnknownValuesAreFilled) {
    StartGame();
    // Code 1 is a built-in row with known values, so nothing from this node replaces it and its
    // name stays "赛特".
    ItemNode(kGameHeap, kGameHeap + 0x100, 1, "甲", 1); // 赛特, known
    ItemNode(kGameHeap + 0x100, 0, 101, "乙", 2);       // 黏怪, values not known
    OwnedItems(kGameHeap);
    OpenAttached();
    OpenItemsTab();
    const std::vector<std::string> picks = PickNames(kItemPickList);
    // No row is added: both codes are built in, so the count stays at the built-in rows.
    ASSERT_EQ(picks.size(), static_cast<std::size_t>(kBuiltinItemRows));
    EXPECT_EQ(picks[0], "赛特");
    EXPECT_EQ(picks[1], "黏怪·") << "its known name kept, its values learned";

    OwnedItems(0);
    sim::UserClick(form(), kFirstModeButton);
    // Both picks are built. Nodes are placed 0x100 apart from kItemSlotBase, so the second one,
    // 黏怪, is at kItemSlotBase+0x100.
    sim::UserSelectRows(form(), kItemPickList, {0, kPickSlime});
    const Address second = kItemSlotBase + 0x100;
    EXPECT_EQ(Peek32(kItemSlotBase + 0x2C), 32) << "赛特's built-in values";
    // The learned values from seed 2 fill the built-in row that had none.
    EXPECT_EQ(sim::Peek(game, second + 0x2C, 68), ImageFromValues<kSwd3RecordValues>(Values(2)));
    const std::string big5 = ConvertChineseText("黏怪", ChineseConversion::GbkToBig5);
    Bytes name(big5.begin(), big5.end());
    name.push_back(0);
    // Five bytes cover the BIG5 bytes of 黏怪 plus the terminating zero. The "·" mark stays in the
    // list and is not written to the game.
    EXPECT_EQ(sim::Peek(game, second + 0x0C, 5), name) << "黏怪 in BIG5, without the mark";
}

TEST_F(Swd3LearningTest, ALearnedItemIsBuiltAsTheGameHadIt) {
    StartGame();
    ItemNode(kGameHeap, 0, 700, "甲", 1);
    OwnedItems(kGameHeap);
    // The game's node is snapshotted before the window opens. The later build must reproduce all
    // 0x70 bytes of it.
    const Bytes gameNode = sim::Peek(game, kGameHeap, 0x70);
    OpenAttached();
    OpenItemsTab();

    OwnedItems(0); // the game's list emptied
    sim::UserClick(form(), kFirstModeButton);
    sim::UserType(form(), kQuantityBox, "5");
    sim::UserSelectRows(form(), kItemPickList, {kBuiltinItemRows});
    EXPECT_EQ(Peek32(kOwnedItemList), static_cast<std::int32_t>(kItemSlotBase));
    EXPECT_EQ(sim::Peek(game, kItemSlotBase, 0x70), gameNode);
    // Once added, the item is held, so its pick row gains the "√   " mark.
    EXPECT_EQ(form().Cell(kGrid, 0, 2), "甲·") << "the added row named as the pick list names it";
    EXPECT_EQ(form().Cell(kItemPickList, kBuiltinItemRows, 0), "√   甲·");
}

TEST_F(Swd3LearningTest, ACorruptStoreIsRefusedOnceAndKept) {
    // The header says version 1 and the lines end in LF only, where the current store uses version
    // 2 and CRLF. The file is refused.
    const std::string corrupt = "Kelvane learned records|SWD3|1\n[items]\n700|甲|1|2|\n";
    sim::PutFile(sim::ProfileFileName(kStore), corrupt);
    StartGame();
    ItemNode(kGameHeap, 0, 700, "甲", 1);
    OwnedItems(kGameHeap);
    OpenAttached();
    // The refusal gives exactly one notice, and that notice names the store file.
    ASSERT_EQ(NoticeCount(), 1u);
    EXPECT_EQ(sim::Notices()[0].title, "注意");
    EXPECT_NE(sim::Notices()[0].text.find(kStore), std::string::npos);
    OpenItemsTab();
    // The refused file is left byte for byte on disk, not overwritten by what this window learns.
    EXPECT_EQ(sim::FileOnDisk(sim::ProfileFileName(kStore)), corrupt);
    EXPECT_EQ(form().Cell(kItemPickList, kBuiltinItemRows, 0), "甲·") << "learned for this window";
    // Opening the tab does not repeat the notice.
    EXPECT_EQ(NoticeCount(), 1u);
}

TEST_F(Swd3LearningTest, WithTheOptionOffNothingIsLearnedOrWrittenButTheStoreIsUsed) {
    sim::PutFile(sim::ProfileFileName(kStore),
                 *sys::Utf8FromGbk(kHead + "[items]\r\n800|戊|?|\r\n[skills]\r\n"));
    // With learning off, node 700 is read but neither shown nor stored. Row 800 from the file
    // still appears.
    host.learning = false;
    StartGame();
    ItemNode(kGameHeap, 0, 700, "甲", 1);
    OwnedItems(kGameHeap);
    OpenAttached();
    OpenItemsTab();
    EXPECT_EQ(PickNames(kItemPickList).back(), "戊·");
    // Only the stored row is added to the built-in ones, and the store text is unchanged.
    EXPECT_EQ(form().RowCount(kItemPickList), kBuiltinItemRows + 1);
    EXPECT_EQ(Store(), kHead + "[items]\r\n800|戊|?|\r\n[skills]\r\n");
}

TEST_F(Swd3LearningTest, ASkillListTeachesAndNamesTheSkillEverywhere) {
    StartGame();
    const Address object = kGameHeap + 0x8000;
    // kSkillLists points to an object whose first word is the head of the skill list. The node's
    // word at +4 holds the skill code, 1600 here.
    Poke32(kSkillLists, object);
    Poke32(object, kGameHeap);
    GameNode(kGameHeap, 0, 0, 0, 0, "甲");
    Poke32(kGameHeap + 4, 1600);
    sim::Poke(game, kGameHeap + kNodeRecordValues, ImageFromValues<kSwd3RecordValues>(Values(7)));
    OpenAttached();
    // Tab 2 shows skills. The learned name appears both in the character's skill grid and, marked
    // as held, in the skill pick list.
    sim::UserSelectTab(form(), 2);
    EXPECT_EQ(form().Cell(kCharacterSkills, 0, 0), "甲·");
    EXPECT_EQ(PickNames(kSkillPickList).back(), "√   甲·");
    EXPECT_EQ(Store(), kHead + "[items]\r\n[skills]\r\n1600|甲|" + ValuesText(7) + "\r\n");
}

// Learned codes follow the built-in rows in code order, so reading the
// game before an add may learn a code below a picked one and move it down
// a row. What is added is the record picked; the selection stays with it,
// and so do the "√" marks when learned rows refill the list.
TEST_F(Swd3LearningTest, AnItemPickAddsTheRecordClickedWhenTheReadBeforeTheAddLearnsAnother) {
    // At first 甲 (700) and 乙 (702) are learned, so 乙 is pick row kBuiltinItemRows+1.
    StartGame();
    ItemNode(kGameHeap, kGameHeap + 0x100, 700, "甲", 1);
    ItemNode(kGameHeap + 0x100, 0, 702, "乙", 2);
    OwnedItems(kGameHeap);
    OpenAttached();
    OpenItemsTab();
    sim::UserClick(form(), kFirstModeButton); // 添加物品: what the game holds is marked

    // The game drops 乙 and gets 丙 and 丁; the player picks 乙.
    ItemNode(kGameHeap + 0x200, kGameHeap + 0x300, 701, "丙", 3);
    ItemNode(kGameHeap + 0x300, 0, 703, "丁", 4);
    // The first word of a node links to the next one. Pointing 甲 at 丙 drops 乙 from the game's
    // list.
    Poke32(kGameHeap, kGameHeap + 0x200);
    // The row clicked was 乙. The read before the add learns 701 and 703, which puts 乙 at
    // kBuiltinItemRows+2.
    sim::UserSelectRows(form(), kItemPickList, {kBuiltinItemRows + 1});
    // The new node is linked after the old tail 丁, and its code is 702, the record that was
    // clicked, not whatever now sits in the clicked row.
    EXPECT_EQ(Peek32(kGameHeap + 0x300), static_cast<std::int32_t>(kItemSlotBase));
    EXPECT_EQ(sim::Peek(game, kItemSlotBase + kNodeCode, 2), Int16Bytes(702));
    EXPECT_EQ(form().SelectedRows(kItemPickList), std::vector<int>{kBuiltinItemRows + 2});

    // The game keeps only 甲 and gets 戊: the marks of what it held stay.
    ItemNode(kGameHeap + 0x400, 0, 704, "戊", 5);
    // 甲 now links straight to 戊. Clicking the add mode again rereads the list: 戊 is learned, and
    // all five learned rows keep or gain the held mark.
    Poke32(kGameHeap, kGameHeap + 0x400);
    sim::UserClick(form(), kFirstModeButton);
    const std::vector<std::string> picks = PickNames(kItemPickList);
    EXPECT_EQ(std::vector<std::string>(picks.begin() + kBuiltinItemRows, picks.end()),
              (std::vector<std::string>{"√   甲·", "√   丙·", "√   乙·", "√   丁·", "√   戊·"}));
}

TEST_F(Swd3LearningTest, ASkillPickAddsTheSkillClickedWhenTheReadBeforeTheAddLearnsAnother) {
    StartGame();
    const Address object = kGameHeap + 0x8000;
    // A skill's code is a 32-bit word at kNodeCode, so the lambda writes it separately from
    // GameNode.
    const auto skill = [&](Address node, Address next, int code, const std::string& name, int seed) {
        GameNode(node, next, 0, 0, 0, name);
        Poke32(node + kNodeCode, static_cast<std::uint32_t>(code));
        sim::Poke(game, node + kNodeRecordValues, ImageFromValues<kSwd3RecordValues>(Values(seed)));
    };
    Poke32(kSkillLists, object);
    Poke32(object, kGameHeap);
    skill(kGameHeap, 0, 1600, "甲", 1);
    OpenAttached();
    sim::UserSelectTab(form(), 2);
    // 甲 (1600) is the only learned skill, so it is the last row.
    const int picked = form().RowCount(kSkillPickList) - 1;
    ASSERT_EQ(form().Cell(kSkillPickList, picked, 0), "√   甲·");

    // The character forgets 甲 and learns 乙 and 丙, one each side of it.
    skill(kGameHeap + 0x100, kGameHeap + 0x200, 1599, "乙", 2);
    skill(kGameHeap + 0x200, 0, 1601, "丙", 3);
    // The list becomes 乙 (1599) then 丙 (1601). Learning 1599 puts a row before 甲, so 甲 moves to
    // picked+1, and the selection moves with it.
    Poke32(object, kGameHeap + 0x100);
    sim::UserSelectRows(form(), kSkillPickList, {picked});
    // The added node is linked after the tail 丙 and carries code 1600.
    const Address added = static_cast<Address>(Peek32(kGameHeap + 0x200));
    ASSERT_NE(added, 0u);
    EXPECT_EQ(Peek32(added + kNodeCode), 1600);
    EXPECT_EQ(form().SelectedRows(kSkillPickList), std::vector<int>{picked + 1});
}

TEST_F(Swd3LearningTest, ExportAndImportGoWhereThePlayerSaysAndAnImportedRowIsAGuest) {
    StartGame();
    ItemNode(kGameHeap, 0, 700, "甲", 1);
    OwnedItems(kGameHeap);
    OpenAttached();
    OpenItemsTab();

    const std::string exported = "C:\\Users\\玩家\\Documents\\我的叁记录.txt";
    sim::AnswerFileDialog(exported);
    // Export asks for a path through a save dialog and copies the profile store to it unchanged.
    sim::UserClick(form(), kExportRecords);
    ASSERT_EQ(sim::FileDialogs().size(), 1u);
    EXPECT_TRUE(sim::FileDialogs()[0].save);
    EXPECT_EQ(sim::FileDialogs()[0].suggestedName, "轩辕剑叁记录.txt");
    EXPECT_EQ(sim::FileOnDisk(exported), sim::FileOnDisk(sim::ProfileFileName(kStore)));
    EXPECT_EQ(sim::Notices().back().text, "已导出到" + exported);

    // A friend's file, saved under another name: its 甲 disagrees with the game's.
    const std::string shared = "D:\\下载\\轩辕剑叁记录 (1).txt";
    // The file's 甲 uses seed 9 values, which differ from the game's seed 1.
    sim::PutFile(shared, *sys::Utf8FromGbk(kHead + "[items]\r\n700|甲|" + ValuesText(9) + "\r\n800|戊|" +
                                           ValuesText(8) + "\r\n[skills]\r\n"));
    sim::AnswerFileDialog(shared);
    sim::UserClick(form(), kImportRecords);
    ASSERT_EQ(sim::FileDialogs().size(), 2u);
    EXPECT_FALSE(sim::FileDialogs()[1].save);
    EXPECT_EQ(sim::FileDialogs()[1].suggestedName, "轩辕剑叁记录.txt");
    // Both rows count as taken. The game-taught 700 is kept as it was, and 800 goes into an
    // [imported items] section, shown with "※".
    EXPECT_EQ(sim::Notices().back().text, "从" + shared + "导入2条，拒绝0条");
    EXPECT_EQ(PickNames(kItemPickList).back(), "戊※");
    EXPECT_EQ(Store(), kHead + "[items]\r\n700|甲|" + ValuesText(1) + "\r\n[imported items]\r\n800|戊|" +
                           ValuesText(8) + "\r\n[skills]\r\n")
        << "the game's 甲 stays as the game taught it";

    // Building the imported 戊 asks first; Cancel builds nothing, OK builds it.
    OwnedItems(0);
    sim::UserClick(form(), kFirstModeButton); // 添加物品
    const std::size_t asked = sim::Notices().size();
    sim::AnswerOkCancel(false);
    // An imported row asks OK/Cancel before it is built. With Cancel the owned list stays 0.
    sim::UserSelectRows(form(), kItemPickList, {kBuiltinItemRows + 1});
    ASSERT_EQ(sim::Notices().size(), asked + 1);
    EXPECT_TRUE(sim::Notices().back().okCancel);
    EXPECT_EQ(Peek32(kOwnedItemList), 0);
    sim::AnswerOkCancel(true);
    // With OK the node is built from the imported seed-8 values.
    sim::UserSelectRows(form(), kItemPickList, {kBuiltinItemRows + 1});
    EXPECT_EQ(Peek32(kOwnedItemList), static_cast<std::int32_t>(kItemSlotBase));
    EXPECT_EQ(sim::Peek(game, kItemSlotBase + kNodeRecordValues, 68),
              ImageFromValues<kSwd3RecordValues>(Values(8)));
    // A row the player's game taught is built without a question.
    sim::UserSelectRows(form(), kItemPickList, {kBuiltinItemRows});
    // The count is still asked+2, so building 甲 added no notice.
    EXPECT_EQ(sim::Notices().size(), asked + 2);
}

// Each add asks once however many of its picks came only from an imported
// file; Cancel builds none of them.
TEST_F(Swd3LearningTest, AnAddOfSeveralImportedRecordsAsksOnce) {
    // The store has only imported rows: two items and two skills, all with codes above anything
    // the game teaches here.
    sim::PutFile(sim::ProfileFileName(kStore),
                 *sys::Utf8FromGbk(kHead + "[items]\r\n[imported items]\r\n800|戊|" + ValuesText(8) +
                                   "\r\n801|己|" + ValuesText(7) + "\r\n[skills]\r\n[imported skills]\r\n" +
                                   "1700|庚|" + ValuesText(6) + "\r\n1701|辛|" + ValuesText(5) + "\r\n"));
    StartGame();
    const Address object = kGameHeap + 0x8000;
    Poke32(kSkillLists, object);
    Poke32(object, kGameHeap);
    GameNode(kGameHeap, 0, 0, 0, 0, "甲");
    // The skill 1600 is learned on open, and the imported 1700 and 1701 sort after it. So in both
    // lists the last two rows are the imported ones.
    Poke32(kGameHeap + kNodeCode, 1600);
    OpenAttached();
    struct Place {
        const char* what;
        int tab;
        int pickList;
        std::function<bool()> built;
    };
    const Place places[] = {
        {"items", 1, kItemPickList, [&] { return Peek32(kOwnedItemList) != 0; }},
        {"skills", 2, kSkillPickList, [&] { return Peek32(kGameHeap) != 0; }},
    };
    const auto questions = [] {
        return std::count_if(sim::Notices().begin(), sim::Notices().end(),
                             [](const sim::Notice& notice) { return notice.okCancel; });
    };
    for (const Place& place : places) {
        SCOPED_TRACE(place.what);
        sim::UserSelectTab(form(), place.tab);
        if (place.tab == 1)
            sim::UserClick(form(), kFirstModeButton); // 添加物品
        const int last = form().RowCount(place.pickList) - 1;
        for (const bool ok : {false, true}) {
            sim::AnswerOkCancel(ok);
            const auto asked = questions();
            // One selection of two imported rows adds exactly one question. Cancel builds neither
            // of them; OK builds both.
            sim::UserSelectRows(form(), place.pickList, {last - 1, last});
            EXPECT_EQ(questions(), asked + 1);
            EXPECT_EQ(place.built(), ok);
        }
    }
}

// Rows an import took that the profile's file could not keep are lost at
// the window's close: the notice says so rather than report success.
TEST_F(Swd3LearningTest, AnImportThatCouldNotBeSavedSaysSo) {
    StartGame();
    OpenAttached();
    OpenItemsTab();
    const std::string shared = "D:\\下载\\轩辕剑叁记录.txt";
    sim::PutFile(shared, *sys::Utf8FromGbk(kHead + "[items]\r\n800|戊|" + ValuesText(8) + "\r\n[skills]\r\n"));
    sim::AnswerFileDialog(shared);
    // The import is read, but the store cannot be replaced. The notice reports the count taken
    // together with the loss.
    sim::FailNextFileReplace();
    sim::UserClick(form(), kImportRecords);
    EXPECT_EQ(sim::Notices().back().text, "从" + shared + "导入1条，但是没能保存到" + sim::ProfileFileName(kStore) +
                                              "，关闭窗口后它们就没有了；拒绝0条");
}

TEST_F(Swd3LearningTest, TheGameTeachingAnImportedCodeReplacesTheImportedRow) {
    // Row 700 arrives only as an imported row with seed 9 values.
    sim::PutFile(sim::ProfileFileName(kStore),
                 *sys::Utf8FromGbk(kHead + "[items]\r\n[imported items]\r\n700|甲|" + ValuesText(9) +
                                   "\r\n[skills]\r\n"));
    StartGame();
    ItemNode(kGameHeap, 0, 700, "甲", 1);
    OwnedItems(kGameHeap);
    OpenAttached();
    OpenItemsTab();
    // The game teaches 700 on open. The row becomes a learned "·" row with seed 1 values, and the
    // [imported items] section is no longer written.
    EXPECT_EQ(PickNames(kItemPickList).back(), "甲·");
    EXPECT_EQ(Store(), kHead + "[items]\r\n700|甲|" + ValuesText(1) + "\r\n[skills]\r\n");
}

TEST_F(Swd3LearningTest, ACancelledDialogWritesAndReadsNothingAndAStrangeFileIsRefusedByItsPath) {
    StartGame();
    OpenAttached();
    OpenItemsTab();
    const std::size_t replaces = sim::FileReplaceCount();
    // Without a queued answer each dialog ends cancelled. Both dialogs open, yet no file is
    // replaced and no notice appears.
    sim::UserClick(form(), kExportRecords); // no answer: cancelled
    sim::UserClick(form(), kImportRecords);
    EXPECT_EQ(sim::FileDialogs().size(), 2u);
    EXPECT_EQ(sim::FileReplaceCount(), replaces);
    EXPECT_EQ(NoticeCount(), 0u);

    const std::pair<std::string, std::string> strangers[] = {
        {"C:\\a\\叁外记录.txt", "Kelvane learned records|SWD3W|2\r\n[items]\r\n900|己|?|\r\n"},
        {"C:\\a\\照片.jpg", "\xFF\xD8\xFF\xE0"},
    };
    for (const auto& [path, bytes] : strangers) {
        sim::PutFile(path, bytes);
        sim::AnswerFileDialog(path);
        sim::UserClick(form(), kImportRecords);
        EXPECT_EQ(sim::Notices().back().text,
                  path + "不是" + Swd3Edition().gameName + "的记录文件，没有导入");
    }
    // A path with no file on disk gives a cannot-read notice instead.
    sim::AnswerFileDialog("C:\\a\\不在.txt");
    sim::UserClick(form(), kImportRecords);
    EXPECT_EQ(sim::Notices().back().text, "无法读取C:\\a\\不在.txt");
    // None of these imports added a row.
    EXPECT_EQ(form().RowCount(kItemPickList), kBuiltinItemRows);
}

TEST_F(Swd3LearningTest, WithoutAProfileFolderOneNoticeSaysSoAndNoWriteIsTriedAgain) {
    // Without a profile folder, opening the window gives one notice that nothing learned will be
    // saved.
    sim::MakeProfileFolderUnavailable();
    StartGame();
    ItemNode(kGameHeap, 0, 700, "甲", 1);
    OwnedItems(kGameHeap);
    OpenAttached();
    ASSERT_EQ(NoticeCount(), 1u);
    EXPECT_EQ(sim::Notices()[0].text, "找不到Kelvane在用户资料里的文件夹，本次学到的轩辕剑叁记录不会保存");
    const std::size_t replaces = sim::FileReplaceCount();
    OpenItemsTab();
    // Later actions on the window try no file replace and give no further notice. Learned rows
    // still appear for this run.
    sim::UserClick(form(), kFirstModeButton + 1);
    sim::UserClick(form(), kFirstModeButton + 2);
    EXPECT_EQ(PickNames(kItemPickList).back(), "甲·") << "learned for this run";
    EXPECT_EQ(sim::FileReplaceCount(), replaces);
    EXPECT_EQ(NoticeCount(), 1u);
}

} // namespace
} // namespace kelvane::testing
