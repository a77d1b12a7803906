/*
 * These tests drive the SWD5 items tab (ItemsPage) against a simulated game process. The fixture
 * maps the game's memory, builds a Session, a Form holding only this tab, and the page, and offers
 * helpers that read and write the game's words directly: the spoils vector and area, the item
 * objects behind the inventory vector, and each character's skill record. The tests check the
 * built-in code lists, the tab's starting state, taking over a battle's spoils list, and writing
 * spoils, inventory counts and skills. Each write must be refused whenever the game's memory no
 * longer matches what the tab last read. Open must follow any change to edition, and table-driven
 * tests call SetUp again before each case.
 */
#include "TestHost.h"
#include "data/Builtin.h"
#include "launcher/TableText.h"
#include "system/System.h"
#include "system/sim/SimForm.h"
#include "system/sim/SimSystem.h"
#include "trainers/WritePlan.h"
#include "trainers/swd5/ItemsPage.h"
#include "trainers/swd5/ItemsTab.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvane {
namespace {

using namespace swd5;

// Where the simplified releases keep what the tab works on.
constexpr Address kNameTable = 0x6EA600;
// Holds a begin word, and four bytes later an end word, bounding an array of 4-byte pointers to
// item objects, as SetInventory lays it out.
constexpr Address kInventoryVector = 0x6E9DE4;
// Entries here are 8 bytes, {code, count}, so entry n sits at kSpoilsArea + 8 * n; the third entry
// is at +16.
constexpr Address kSpoilsArea = 0x730DB0;
// Three words: begin, end and reserved end. The tests also read the experience reward at +0x34 and
// the money reward at +0x38.
constexpr Address kSpoilsVector = 0x6F1664;
// StartBattle writes kBattleMode here; the refusal test shows that modes 0, 6, 8 and -1 count as
// outside a battle.
constexpr Address kGameMode = 0x6EA4A4;
// Character n's record starts 312 * n bytes after kNameTable.
constexpr std::uint32_t kRecordStride = 312;
// Offset of the skill count word inside a record; slot s follows at +4 * (s + 1). For character 1
// the count is at 0x6EA600 + 0x138 + 0x7C = 0x6EA7B4, and slot 0 is at 0x6EA7B8.
constexpr std::uint32_t kSkillRecord = 0x7C;
// Where the game keeps its item objects and its own lists in these tests.
constexpr Address kHeap = 0x02000000;
// Item objects are 0x40 bytes apart from kHeap, so 512 of them fit below this pointer table.
constexpr Address kItemPointers = kHeap + 0x8000;
// A list kept apart from kSpoilsArea, so the tab can tell the game's own list from one it took
// over.
constexpr Address kGameSpoils = kHeap + 0xC000;
// Index of "物品●技能" in spec.tabs, the second tab.
constexpr int kTab = 1;

// Three characters, which fill kSkillCharacter with three choices; code 1 also appears in the
// creature list.
const std::vector<CodeEntry> kCharacters = {{1, "陆承轩"}, {2, "第二人"}, {3, "第三人"}};

// Mirrors the three words at kSpoilsVector; the defaulted == lets one EXPECT_EQ compare all three.
struct VectorWords {
    Address begin = 0;
    Address end = 0;
    Address reservedEnd = 0;
    bool operator==(const VectorWords&) const = default;
};

// The tab alone in a window, on a simulated 轩辕剑伍 (simplified 1.04a)
// whose window the session found and whose release it recognised.
// Public, so that a table of cases can change the game through it.
class Swd5ItemsTest : public ::testing::Test {
  public:
    // The page is constructed from references to the form and session, so it is destroyed first,
    // then the form, then the session, before the simulated system is reset. Table-driven tests
    // call this again for each case.
    void SetUp() override {
        page.reset();
        form.reset();
        session.reset();
        sim::Reset();
        game = sim::StartProcess("swd5.exe");
        // Maps 0x400000 to 0x800000, which covers every fixed address above, including the whole
        // area: 0x730DB0 + 8 * 359 = 0x7318E8.
        sim::MapRegion(game, 0x400000, 0x400000, sim::Protection::ReadWrite);
        // 64 KiB covers the item objects, the pointer table at +0x8000 and the game's spoils at
        // +0xC000.
        sim::MapRegion(game, kHeap, 0x10000, sim::Protection::ReadWrite);
        // A fresh copy for each case, so list or capacity changes made before Open never carry
        // into the next case.
        edition = Swd5Edition();
    }

    ui::Form& Open() {
        // The session copies edition at this point, so a test must change edition before calling
        // Open.
        session = std::make_unique<Session>(edition);
        session->release = Release::Simplified104a;
        session->addresses = Swd5Addresses(Release::Simplified104a);
        // The handle is kept so the window-gone test can remove this window.
        window = sim::AddWindow({game, 7, "Swd5", "Swd5", true});
        session->game.Attach(window);
        session->game.Verify(true);
        ui::WindowSpec spec;
        spec.tabs = {"人物●属性", "物品●技能"};
        AddItemsTab(spec.controls, kTab);
        form = ui::CreateForm(spec, nullptr);
        // The callback only counts; the tests expect 1 after a takeover and 0 after a refusal.
        page = std::make_unique<ItemsPage>(*form, *session, kCharacters, host, [this] { ++sounds; });
        return *form;
    }
    void ShowTab() {
        // The user's tab switch comes first and TabShown second; the inventory test shows the
        // inventory is read here only once, and later reads need kReadInventory.
        sim::UserSelectTab(*form, kTab);
        page->TabShown();
    }

    // Takes int64 so callers can pass Address values as well as negative counts and modes; the
    // value is cut to 32 bits before the bytes are written.
    void Poke32(Address address, std::int64_t value) {
        sim::Poke(game, address, Int32Bytes(static_cast<std::int32_t>(value)));
    }
    std::int32_t Peek32(Address address) const {
        // Assembles the four bytes little-endian, the same order Int32Bytes is read back in by
        // these tests.
        const Bytes b = sim::Peek(game, address, 4);
        return static_cast<std::int32_t>(
            static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
            static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24);
    }
    void PokeVector(const VectorWords& words) {
        Poke32(kSpoilsVector, words.begin);
        Poke32(kSpoilsVector + 4, words.end);
        Poke32(kSpoilsVector + 8, words.reservedEnd);
    }
    VectorWords SpoilsVector() const {
        return {static_cast<Address>(Peek32(kSpoilsVector)), static_cast<Address>(Peek32(kSpoilsVector + 4)),
                static_cast<Address>(Peek32(kSpoilsVector + 8))};
    }
    // Reads from the area's start, whatever the vector's end says, so a test can see the zero
    // entry just past what was written.
    std::vector<SpoilsEntry> AreaEntries(int count) const {
        std::vector<SpoilsEntry> entries;
        for (int entry = 0; entry < count; ++entry) {
            const Address at = kSpoilsArea + 8 * static_cast<Address>(entry);
            entries.push_back({Peek32(at), Peek32(at + 4)});
        }
        return entries;
    }

    void StartBattle() { Poke32(kGameMode, kBattleMode); }
    // In battle, the game's own spoils list taken over by "物品添加".
    void TakeOver() {
        // Points the game's list at one entry (end = begin + 8) with room for two, then clicks, so
        // a test sees the tab replace a list the game made.
        StartBattle();
        PokeVector({kGameSpoils, kGameSpoils + 8, kGameSpoils + 16});
        sim::UserClick(*form, kTakeSpoils);
    }

    // The inventory holds items at the heap, one object a 0x40 bytes.
    struct Item {
        // Written to the object's +0x0C word; count goes to +4 and the name to +0x10.
        std::int32_t code;
        std::int32_t count;
        std::string big5Name;
    };
    // Objects and pointers past the new size are left as they were; shrinking the inventory
    // changes only the end word, which the reread test relies on.
    void SetInventory(const std::vector<Item>& items) {
        for (std::size_t index = 0; index < items.size(); ++index) {
            const Address object = ItemObject(index);
            Poke32(object + 4, items[index].count);
            Poke32(object + 0x0C, items[index].code);
            Bytes name(items[index].big5Name.begin(), items[index].big5Name.end());
            // The zero terminator ends the name; the bytes are passed unchanged, so callers supply
            // Big5.
            name.push_back(0);
            sim::Poke(game, object + 0x10, name);
            Poke32(kItemPointers + 4 * static_cast<Address>(index), object);
        }
        Poke32(kInventoryVector, kItemPointers);
        // End = pointers + 4 * size; two items give kItemPointers + 8.
        Poke32(kInventoryVector + 4, kItemPointers + 4 * static_cast<Address>(items.size()));
    }
    static Address ItemObject(std::size_t index) { return kHeap + 0x40 * static_cast<Address>(index); }

    static Address SkillRecordOf(int character) {
        return kNameTable + kRecordStride * static_cast<Address>(character) + kSkillRecord;
    }
    // The count is written on its own, apart from the codes, so a test can set a count above,
    // below or outside the codes it supplies.
    void SetSkills(int character, std::int32_t count, const std::vector<std::int32_t>& codes) {
        Poke32(SkillRecordOf(character), count);
        for (std::size_t slot = 0; slot < codes.size(); ++slot)
            Poke32(SkillRecordOf(character) + 4 * (static_cast<Address>(slot) + 1), codes[slot]);
    }
    // Reads slots regardless of the count word, so tests can check that nothing was written past
    // it.
    std::vector<std::int32_t> SlotCodes(int character, int slots) const {
        std::vector<std::int32_t> codes;
        for (int slot = 0; slot < slots; ++slot)
            codes.push_back(Peek32(SkillRecordOf(character) + 4 * (static_cast<Address>(slot) + 1)));
        return codes;
    }

    std::vector<std::string> Column(int control, int column) const {
        std::vector<std::string> cells;
        for (int row = 0; row < form->RowCount(control); ++row)
            cells.push_back(form->Cell(control, row, column));
        return cells;
    }
    // nullopt when no notice was shown; otherwise the newest one.
    std::optional<sim::Notice> LastNotice() const {
        if (sim::Notices().empty())
            return std::nullopt;
        return sim::Notices().back();
    }

    std::uint32_t game = 0;
    WindowHandle window = 0;
    Edition edition{};
    std::unique_ptr<Session> session;
    std::unique_ptr<ui::Form> form;
    std::unique_ptr<ItemsPage> page;
    // Passed to the page by reference, so it must outlive the page, which it does as a
    // later-declared member.
    testing::TestHost host;
    int sounds = 0;
};

// ---- the built-in lists ----

TEST(Swd5ItemsData, ListsCarryTheKnownRowsExactlyInCodeOrderWithinTheGamesRanges) {
    // One built-in list, the known rows it must contain word for word, and the code ranges every
    // parsed code must fall within.
    struct List {
        const char* file;
        std::string_view text;
        std::vector<std::pair<int, int>> ranges;
        std::vector<std::string> rows;
    };
    const Edition& swd5 = Swd5Edition();
    const List lists[] = {
        {"items.txt",
         swd5.itemList,
         {{3001, 3061}, {4001, 4019}, {5001, 5014}, {6001, 6039}, {7001, 7064}},
         {"3001    铜剑 ", "6001    草药 ", "7064    不知名的石头 "}},
        {"creatures.txt",
         swd5.creatureList,
         {{1, 15}, {1001, 1120}, {1501, 1525}},
         {"0001    陆承轩", "1001    蛇 ", "1525    东魔王化蛇 "}},
        {"skills.txt",
         swd5.skillList,
         {{10001, 10153}, {11201, 11305}, {11401, 11493}},
         {"10001   运气蓄劲", "11201   毒唑", "11493   气势爆发"}},
    };
    for (const List& list : lists) {
        SCOPED_TRACE(list.file);
        // Stops this list's checks on empty text, because back() on an empty view is undefined.
        ASSERT_FALSE(list.text.empty());
        EXPECT_EQ(list.text.back(), '\n');
        // No carriage returns, so each row ends with a bare "\n".
        EXPECT_EQ(list.text.find('\r'), std::string_view::npos);
        for (const std::string& row : list.rows)
            EXPECT_NE(list.text.find(row + "\n"), std::string_view::npos) << "missing: " << row;
        int previous = 0;
        for (const CodeEntry& entry : ParseCodeList(list.text)) {
            EXPECT_FALSE(entry.name.empty()) << entry.code;
            // Greater-or-equal: repeated codes pass, but a code lower than the one before fails.
            EXPECT_GE(entry.code, previous) << "codes in order";
            bool inRange = false;
            // A code passes if any range holds it, with both ends included.
            for (const auto& [first, last] : list.ranges)
                inRange = inRange || (entry.code >= first && entry.code <= last);
            EXPECT_TRUE(inRange) << entry.code;
            previous = entry.code;
        }
    }
}

// ---- the tab ----

TEST_F(Swd5ItemsTest, TheTabStartsWithItsCaptionsColumnsAndTheListsFilled) {
    ui::Form& f = Open();
    EXPECT_EQ(f.Text(kSpoilsGroup), "物品读取●添加");
    EXPECT_EQ(f.Text(kQuantityGroup), "物品数量修改");
    EXPECT_EQ(f.Text(kSkillsGroup), "技能读取●添加●删除");
    EXPECT_EQ(f.ColumnCaption(kItemGrid, 1), "     物品名称");
    EXPECT_EQ(f.Text(kQuantityBox), "99");
    EXPECT_EQ(f.Text(kSetSelected), "选中=99");
    EXPECT_EQ(f.Text(kSetAll), "全部=99");
    EXPECT_EQ(f.Text(kPickSearchText), "物品名称");
    EXPECT_EQ(f.Text(kSkillSearchText), "技能名称");
    // The pick list and skill list are filled at once from the edition; the pick list and "全部"
    // stay disabled until a battle's spoils are taken over.
    EXPECT_EQ(Column(kPickList, 0), (std::vector<std::string>{"铜剑", "草药", "不知名的石头"}));
    EXPECT_EQ(f.RowCount(kAllSkills), 3);
    EXPECT_EQ(f.ItemCount(kSkillCharacter), 3);
    EXPECT_EQ(f.Selection(kSkillCharacter), 0);
    EXPECT_FALSE(f.Enabled(kPickList));
    EXPECT_FALSE(f.Enabled(kSetAll));
}

TEST_F(Swd5ItemsTest, ChangingTheQuantityRenamesTheThreeButtons) {
    ui::Form& f = Open();
    // One typed quantity renames all three buttons at once.
    sim::UserType(f, kQuantityBox, "50");
    EXPECT_EQ(f.Text(kSetSelected), "选中=50");
    EXPECT_EQ(f.Text(kSetOwned), "拥有=50");
    EXPECT_EQ(f.Text(kSetAll), "全部=50");
}

// The next row holding the text after the last hit; none left: the first.
TEST_F(Swd5ItemsTest, SearchFindsTheNextRowAndJumpsToTheFirstWhenNoneIsLeft) {
    ui::Form& f = Open();
    // Only row 2 holds "石", so the first search selects it; the second finds no later row and
    // wraps to row 0, scrolling there.
    sim::UserType(f, kPickSearchText, "石");
    sim::UserClick(f, kPickSearch);
    EXPECT_EQ(f.SelectedRows(kPickList), std::vector<int>{2});
    sim::UserClick(f, kPickSearch);
    EXPECT_EQ(f.SelectedRows(kPickList), std::vector<int>{0});
    EXPECT_EQ(sim::ScrolledToRow(f, kPickList), 0);
}

// ---- the battle's spoils ----

TEST_F(Swd5ItemsTest, TakingOverOutsideABattleIsRefusedAndWritesNothing) {
    // Each mode is tried on a fresh fixture, with the game's list set up as TakeOver would set it,
    // so only the mode decides the refusal.
    for (std::int64_t mode : {0, 6, 8, -1}) {
        SCOPED_TRACE(mode);
        SetUp();
        ui::Form& f = Open();
        Poke32(kGameMode, mode);
        PokeVector({kGameSpoils, kGameSpoils + 8, kGameSpoils + 16});
        sim::UserClick(f, kTakeSpoils);
        ASSERT_TRUE(LastNotice());
        EXPECT_EQ(LastNotice()->text, "物品添加的时机为战斗开始后到结算经验前");
        EXPECT_EQ(LastNotice()->title, "注意！");
        EXPECT_EQ(SpoilsVector(), (VectorWords{kGameSpoils, kGameSpoils + 8, kGameSpoils + 16}));
        EXPECT_EQ(sounds, 0);
        EXPECT_FALSE(f.Enabled(kPickList));
    }
}

// The reserved room covers the whole area, so the list's end never passes
// its reserved end however many entries the trainer writes.
TEST_F(Swd5ItemsTest, TakingOverEmptiesTheListIntoTheAreaWithRoomForTheWholeArea) {
    ui::Form& f = Open();
    // Rewards set before the takeover, to show the boxes are filled from the words at +0x34 and
    // +0x38.
    Poke32(kSpoilsVector + 0x34, 1200);
    Poke32(kSpoilsVector + 0x38, 345);
    TakeOver();
    // Begin and end both move to the area, emptying the list; the reserved end is 8 * 359 = 2872
    // bytes on.
    EXPECT_EQ(SpoilsVector(), (VectorWords{kSpoilsArea, kSpoilsArea, kSpoilsArea + 8 * 359}));
    EXPECT_EQ(f.RowCount(kItemGrid), 0);
    EXPECT_EQ(f.Text(kExperienceReward), "1200");
    EXPECT_EQ(f.Text(kMoneyReward), "345");
    EXPECT_TRUE(f.Enabled(kPickList));
    EXPECT_TRUE(f.Enabled(kSetAll));
    EXPECT_EQ(sounds, 1);

    // Typing in the money box writes the word straight away, with no button.
    sim::UserType(f, kMoneyReward, "9999");
    EXPECT_EQ(Peek32(kSpoilsVector + 0x38), 9999);
}

TEST_F(Swd5ItemsTest, PickedItemsBecomeEntriesWithTheQuantityAndTheEndMovesPastThem) {
    ui::Form& f = Open();
    TakeOver();
    sim::UserType(f, kQuantityBox, "5");
    // Three picks at quantity 5 give three entries, so end = area + 3 * 8 = +24.
    sim::UserSelectRows(f, kPickList, {0, 1, 2});
    EXPECT_EQ(AreaEntries(3), (std::vector<SpoilsEntry>{{3001, 5}, {6001, 5}, {7064, 5}}));
    EXPECT_EQ(SpoilsVector(), (VectorWords{kSpoilsArea, kSpoilsArea + 24, kSpoilsArea + 8 * 359}));
    EXPECT_EQ(Column(kItemGrid, 0), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(Column(kItemGrid, 1), (std::vector<std::string>{"铜剑", "草药", "不知名的石头"}));
    EXPECT_EQ(Column(kItemGrid, 2), (std::vector<std::string>{"5", "5", "5"}));

    // The creature button switches the pick list; row 2 there is code 1525, appended as the fourth
    // entry, end +32. The items button switches back.
    sim::UserClick(f, kCreaturesButton);
    EXPECT_TRUE(f.Checked(kCreaturesButton));
    sim::UserSelectRows(f, kPickList, {2});
    EXPECT_EQ(AreaEntries(4).back(), (SpoilsEntry{1525, 5}));
    EXPECT_EQ(Peek32(kSpoilsVector + 4), static_cast<std::int32_t>(kSpoilsArea + 32));
    sim::UserClick(f, kItemsButton);
    EXPECT_FALSE(f.Checked(kCreaturesButton));
    EXPECT_EQ(f.RowCount(kPickList), 3);
}

// "全部=" hands out the rows the list holds, not a fixed number of them.
TEST_F(Swd5ItemsTest, AllWritesEveryPickListRowAndEndsTheListAfterThem) {
    ui::Form& f = Open();
    TakeOver();
    // This pick, at the default 99, is dropped: "全部" writes from the area's start, so its three
    // creature entries end at +24, not +32.
    sim::UserSelectRows(f, kPickList, {0});
    sim::UserClick(f, kCreaturesButton);
    sim::UserType(f, kQuantityBox, "7");
    sim::UserClick(f, kSetAll);
    EXPECT_EQ(AreaEntries(3), (std::vector<SpoilsEntry>{{1, 7}, {1001, 7}, {1525, 7}}));
    EXPECT_EQ(Peek32(kSpoilsVector + 4), static_cast<std::int32_t>(kSpoilsArea + 24));
    EXPECT_EQ(Column(kItemGrid, 1), (std::vector<std::string>{"陆承轩", "蛇", "东魔王化蛇"}));
}

// Codes only an imported file named are never handed out unasked.
TEST_F(Swd5ItemsTest, AllHandsOutNoCodeThatOnlyAnImportedFileNamed) {
    // One built-in item, one learned item (3002) and one imported item (3003); "全部" writes 3001
    // and 3002 only, ending at +16.
    edition.itemList = "3001    铜剑\n";
    sim::PutFile(sim::ProfileFileName(edition.learnedFile),
                 *sys::Utf8FromGbk("Kelvane learned records|SWD5|2\r\n[items]\r\n3002|丙剑|?|\r\n"
                                   "[imported items]\r\n3003|丁剑|?|\r\n"));
    ui::Form& f = Open();
    TakeOver();
    EXPECT_EQ(Column(kPickList, 0), (std::vector<std::string>{"铜剑", "丙剑·", "丁剑※"}));
    sim::UserType(f, kQuantityBox, "7");
    sim::UserClick(f, kSetAll);
    EXPECT_EQ(AreaEntries(2), (std::vector<SpoilsEntry>{{3001, 7}, {3002, 7}}));
    EXPECT_EQ(Peek32(kSpoilsVector + 4), static_cast<std::int32_t>(kSpoilsArea + 16));

    // Picking the imported row asks OK/Cancel; cancelling leaves the end at +16, and accepting
    // appends 3003 as the third entry.
    sim::AnswerOkCancel(false);
    sim::UserSelectRows(f, kPickList, {2});
    ASSERT_FALSE(sim::Notices().empty());
    EXPECT_TRUE(sim::Notices().back().okCancel);
    EXPECT_EQ(Peek32(kSpoilsVector + 4), static_cast<std::int32_t>(kSpoilsArea + 16)) << "cancelled";
    sim::AnswerOkCancel(true);
    sim::UserSelectRows(f, kPickList, {2});
    EXPECT_EQ(AreaEntries(3).back(), (SpoilsEntry{3003, 7}));
}

// The area holds what the edition says; beyond it nothing is written and
// the end stays within the reserved room.
TEST_F(Swd5ItemsTest, AddingStopsWhereTheAreaIsFull) {
    // A capacity of 4 puts the reserved end at 4 * 8 = +32. Five rows are picked over two clicks,
    // yet only four are written, and the fifth entry stays {0, 0}.
    edition.spoilsCapacity = 4;
    edition.itemList = "3001    甲\n3002    乙\n3003    丙\n3004    丁\n3005    戊\n";
    ui::Form& f = Open();
    TakeOver();
    EXPECT_EQ(SpoilsVector().reservedEnd, kSpoilsArea + 32);
    sim::UserSelectRows(f, kPickList, {0, 1, 2});
    sim::UserSelectRows(f, kPickList, {3, 4});
    EXPECT_EQ(Peek32(kSpoilsVector + 4), static_cast<std::int32_t>(kSpoilsArea + 32));
    EXPECT_EQ(AreaEntries(5).back(), (SpoilsEntry{0, 0}));
    EXPECT_EQ(Column(kItemGrid, 1), (std::vector<std::string>{"甲", "乙", "丙", "丁"}));

    // "全部" also stops at the capacity and leaves the end at +32.
    sim::UserClick(f, kSetAll);
    EXPECT_EQ(Peek32(kSpoilsVector + 4), static_cast<std::int32_t>(kSpoilsArea + 32));
    EXPECT_EQ(AreaEntries(5).back(), (SpoilsEntry{0, 0}));
}

// An area the game does not let the trainer write: the list's end stays
// where it was, so the game never hands out an entry that is not there.
TEST_F(Swd5ItemsTest, TheEndMovesOnlyPastEntriesThatWereWritten) {
    constexpr Address kReadOnlyArea = 0x03000000;
    sim::MapRegion(game, kReadOnlyArea, 0x1000, sim::Protection::ReadOnly);
    ui::Form& f = Open();
    // Set after Open, on the session's own addresses, so the takeover points the list at a region
    // that cannot be written.
    session->addresses.spoilsArea = kReadOnlyArea;
    TakeOver();
    // Both ways of adding, picking and "全部", must leave the vector unmoved, show kNodeNotWritten
    // and leave the grid empty.
    for (const std::function<void()>& add :
         std::vector<std::function<void()>>{[&] {
                                                sim::UserSelectRows(f, kPickList, {0, 1});
                                            },
                                            [&] { sim::UserClick(f, kSetAll); }}) {
        add();
        EXPECT_EQ(SpoilsVector(), (VectorWords{kReadOnlyArea, kReadOnlyArea, kReadOnlyArea + 8 * 359}));
        ASSERT_TRUE(LastNotice());
        EXPECT_EQ(LastNotice()->text, kNodeNotWritten);
        EXPECT_EQ(f.RowCount(kItemGrid), 0);
    }
}

// Once the battle has ended or the game has made a list of its own, writing
// into the area is lost work at best, and moving the end tears the game's
// list: every write of the spoils is refused, with a notice, and the
// game's memory stays as it was.
TEST_F(Swd5ItemsTest, SpoilsAreWrittenOnlyInBattleWhileTheListStillLiesInTheArea) {
    struct Change {
        const char* what;
        std::int64_t mode;
        VectorWords vector;
        const char* notice;
    };
    // The list as the tab leaves it after one entry: begin at the area, end at +8, reserved room
    // for 359.
    const VectorWords ours{kSpoilsArea, kSpoilsArea + 8, kSpoilsArea + 8 * 359};
    // Each change breaks one condition for writing: not in battle; begin outside the area; an end
    // below begin; an end past the reserved end; an end at +12, not a multiple of 8; or 360
    // entries, one more than 359.
    const Change changes[] = {
        {"the battle ended", 0, ours, "物品添加的时机为战斗开始后到结算经验前"},
        {"a list of the game's own", 7, {kGameSpoils, kGameSpoils, kGameSpoils + 80}, nullptr},
        {"an end before the begin", 7, {kSpoilsArea, kSpoilsArea - 8, kSpoilsArea + 80}, nullptr},
        {"an end past the reserved end", 7, {kSpoilsArea, kSpoilsArea + 16, kSpoilsArea + 8}, nullptr},
        {"an end inside an entry", 7, {kSpoilsArea, kSpoilsArea + 12, kSpoilsArea + 80}, nullptr},
        {"more entries than the area holds",
         7,
         {kSpoilsArea, kSpoilsArea + 8 * 360, kSpoilsArea + 8 * 400},
         nullptr},
    };
    struct Action {
        const char* what;
        std::function<void(ui::Form&)> act;
    };
    const Action actions[] = {
        {"pick", [](ui::Form& f) { sim::UserSelectRows(f, kPickList, {1}); }},
        {"全部", [](ui::Form& f) { sim::UserClick(f, kSetAll); }},
        {"拥有", [](ui::Form& f) { sim::UserClick(f, kSetOwned); }},
        {"选中",
         [](ui::Form& f) {
             // Selects grid row 0 first, so "选中" has a row to act on.
             f.SelectRow(kItemGrid, 0, true);
             sim::UserClick(f, kSetSelected);
         }},
        {"cell", [](ui::Form& f) { sim::UserEditCell(f, kItemGrid, 0, kCountColumn, "42"); }},
    };
    for (const Change& change : changes) {
        for (const Action& action : actions) {
            SCOPED_TRACE(std::string(change.what) + ", " + action.what);
            SetUp();
            ui::Form& f = Open();
            TakeOver();
            sim::UserType(f, kQuantityBox, "3");
            sim::UserSelectRows(f, kPickList, {0});
            // Applied after the one good entry {3001, 3} is written, so the tab's last reading no
            // longer matches the game.
            Poke32(kGameMode, change.mode);
            PokeVector(change.vector);
            // Counts notices before the action, so exactly one new notice is required.
            const std::size_t notices = sim::Notices().size();

            action.act(f);
            EXPECT_EQ(SpoilsVector(), change.vector);
            // Entry 0 keeps its earlier write and entry 1 stays zero: the action wrote nothing
            // into the area.
            EXPECT_EQ(AreaEntries(2), (std::vector<SpoilsEntry>{{3001, 3}, {0, 0}}));
            ASSERT_EQ(sim::Notices().size(), notices + 1);
            if (change.notice)
                EXPECT_EQ(sim::Notices().back().text, change.notice);
            else
                EXPECT_EQ(sim::Notices().back().title, "注意");
        }
    }
}

// The game may have added to the list itself since the grid was filled:
// new entries go after the game's, never over them, and the grid shows
// the list as it is.
TEST_F(Swd5ItemsTest, AddingGoesAfterEntriesTheGameWroteAndShowsThem) {
    ui::Form& f = Open();
    TakeOver();
    sim::UserType(f, kQuantityBox, "2");
    sim::UserSelectRows(f, kPickList, {0});
    // The game appends {1001, 1} and {9999, 4} and moves the end to +24; the next pick must land
    // at +24, and the end must reach +32.
    Poke32(kSpoilsArea + 8, 1001);
    Poke32(kSpoilsArea + 12, 1);
    Poke32(kSpoilsArea + 16, 9999);
    Poke32(kSpoilsArea + 20, 4);
    Poke32(kSpoilsVector + 4, kSpoilsArea + 24);
    sim::UserSelectRows(f, kPickList, {1});
    EXPECT_EQ(AreaEntries(4), (std::vector<SpoilsEntry>{{3001, 2}, {1001, 1}, {9999, 4}, {6001, 2}}));
    EXPECT_EQ(Peek32(kSpoilsVector + 4), static_cast<std::int32_t>(kSpoilsArea + 32));
    // 9999 is in no list, so the grid names it by the unknown-item text followed by its code.
    EXPECT_EQ(Column(kItemGrid, 1), (std::vector<std::string>{"铜剑", "蛇", "未知物品9999", "草药"}));
    EXPECT_EQ(Column(kItemGrid, 2), (std::vector<std::string>{"2", "1", "4", "2"}));
}

TEST_F(Swd5ItemsTest, SpoilsCountsChangeByCellSelectedRowAndAllEntries) {
    ui::Form& f = Open();
    TakeOver();
    sim::UserType(f, kQuantityBox, "1");
    sim::UserSelectRows(f, kPickList, {0, 1, 2});
    // Enter writes the cell's count and moves the editor to row 1 of the same column, which also
    // selects that row for "选中".
    sim::UserEditCellAndPressEnter(f, kItemGrid, 0, kCountColumn, "30");
    EXPECT_EQ(AreaEntries(1).back(), (SpoilsEntry{3001, 30}));
    EXPECT_EQ(sim::OpenCellEditor(f, kItemGrid), (sim::CellPosition{1, kCountColumn}));

    sim::UserType(f, kQuantityBox, "8");
    sim::UserClick(f, kSetSelected); // row 1, selected by Enter
    EXPECT_EQ(AreaEntries(2).back(), (SpoilsEntry{6001, 8}));
    EXPECT_EQ(f.Cell(kItemGrid, 1, kCountColumn), "8");

    sim::UserType(f, kQuantityBox, "9");
    // "拥有" rewrites the count of every entry in the list.
    sim::UserClick(f, kSetOwned);
    EXPECT_EQ(AreaEntries(3), (std::vector<SpoilsEntry>{{3001, 9}, {6001, 9}, {7064, 9}}));
    EXPECT_EQ(Column(kItemGrid, 2), (std::vector<std::string>{"9", "9", "9"}));
}

// A row whose entry now holds another code is not written: the grid shows
// the list again instead.
TEST_F(Swd5ItemsTest, ACountGoesOnlyIntoTheEntryItsRowWasReadFrom) {
    ui::Form& f = Open();
    TakeOver();
    sim::UserType(f, kQuantityBox, "1");
    sim::UserSelectRows(f, kPickList, {0, 1});
    // Entry 1 now holds 1001 instead of 6001, so an edit of row 1 is refused and the grid is read
    // again, showing the creature's name and the game's count of 1.
    Poke32(kSpoilsArea + 8, 1001);
    sim::UserEditCell(f, kItemGrid, 1, kCountColumn, "50");
    EXPECT_EQ(AreaEntries(2).back(), (SpoilsEntry{1001, 1}));
    EXPECT_EQ(Column(kItemGrid, 1), (std::vector<std::string>{"铜剑", "蛇"}));
    EXPECT_EQ(f.Cell(kItemGrid, 1, kCountColumn), "1");
}

// ---- the inventory ----

TEST_F(Swd5ItemsTest, ShowingTheTabListsTheInventoryOnceWithNamesFromTheGame) {
    // The name bytes are given in Big5, while the grid shows them converted.
    SetInventory({{3001, 2, "\xBB\xC9\xBC\x43"}, {6001, 40, "\xAF\xF3\xC3\xC4"}}); // 銅劍, 草藥
    ui::Form& f = Open();
    ShowTab();
    EXPECT_EQ(Column(kItemGrid, 0), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(Column(kItemGrid, 1), (std::vector<std::string>{"铜剑", "草药"}));
    EXPECT_EQ(Column(kItemGrid, 2), (std::vector<std::string>{"2", "40"}));
    EXPECT_TRUE(f.Enabled(kItemGrid));
    EXPECT_FALSE(f.Enabled(kPickList));
    EXPECT_FALSE(f.Enabled(kSetAll));

    // A second ShowTab does not read again (two rows stay); only kReadInventory shows the single
    // item.
    SetInventory({{3001, 2, ""}});
    ShowTab();
    EXPECT_EQ(f.RowCount(kItemGrid), 2);
    sim::UserClick(f, kReadInventory);
    EXPECT_EQ(f.RowCount(kItemGrid), 1);
}

// A vector read while the game rewrote it, or one that is not there, shows
// what it can and never holds the window up.
TEST_F(Swd5ItemsTest, ACorruptInventoryShowsNoRowsOrAtMostItsCap) {
    struct Case {
        const char* what;
        Address begin;
        Address end;
        int rows;
    };
    // An end before begin and an unreadable pointer table give no rows; an end 0x7FFF0000 bytes
    // past begin is capped at 1000 rows.
    const Case cases[] = {
        {"end before begin", kItemPointers + 8, kItemPointers, 0},
        {"pointers not readable", 0x100, 0x108, 0},
        {"far too long", kItemPointers, kItemPointers + 0x7FFF0000, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        ui::Form& f = Open();
        Poke32(kInventoryVector, c.begin);
        Poke32(kInventoryVector + 4, c.end);
        sim::UserClick(f, kReadInventory);
        EXPECT_EQ(f.RowCount(kItemGrid), c.rows);
    }
}

TEST_F(Swd5ItemsTest, InventoryCountsChangeByCellSelectedRowAndAllItems) {
    SetInventory({{3001, 2, "A"}, {6001, 40, "B"}, {7064, 1, "C"}});
    ui::Form& f = Open();
    ShowTab();
    // Negative counts are written as typed; Enter then opens the editor on row 1.
    sim::UserEditCellAndPressEnter(f, kItemGrid, 0, kCountColumn, "-5");
    EXPECT_EQ(Peek32(ItemObject(0) + 4), -5);
    EXPECT_EQ(sim::OpenCellEditor(f, kItemGrid), (sim::CellPosition{1, kCountColumn}));
    sim::UserType(f, kQuantityBox, "77");
    sim::UserClick(f, kSetSelected);
    EXPECT_EQ(Peek32(ItemObject(1) + 4), 77);
    // "拥有" sets all three items to the quantity box's 77.
    sim::UserClick(f, kSetOwned);
    for (std::size_t item = 0; item < 3; ++item)
        EXPECT_EQ(Peek32(ItemObject(item) + 4), 77);
    EXPECT_EQ(Column(kItemGrid, 2), (std::vector<std::string>{"77", "77", "77"}));

    // The name column is not editable: the typed text is dropped and the game's name stays.
    sim::UserEditCell(f, kItemGrid, 2, kNameColumn, "typed");
    EXPECT_EQ(f.Cell(kItemGrid, 2, kNameColumn), "C");
}

// The game changed its inventory since the grid was read: the typed count
// would land in another item, so nothing is written and the grid is read
// again.
TEST_F(Swd5ItemsTest, AnInventoryCountGoesOnlyIntoTheItemItsRowWasReadFrom) {
    struct Change {
        const char* what;
        std::function<void(Swd5ItemsTest&)> change;
    };
    // Each change makes row 1 no longer match its reading: the pointer moves to object 2, the code
    // changes to 4001, or the end grows by one pointer.
    const Change changes[] = {
        {"another object at the row", [](Swd5ItemsTest& t) { t.Poke32(kItemPointers + 4, ItemObject(2)); }},
        {"another code in the object", [](Swd5ItemsTest& t) { t.Poke32(ItemObject(1) + 0x0C, 4001); }},
        {"an item more", [](Swd5ItemsTest& t) { t.Poke32(kInventoryVector + 4, kItemPointers + 12); }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        SetUp();
        SetInventory({{3001, 2, "A"}, {6001, 40, "B"}});
        // A third pointer to object 2, placed past the end, so "an item more" and "another object"
        // reach a readable object.
        Poke32(kItemPointers + 8, ItemObject(2));
        ui::Form& f = Open();
        ShowTab();
        c.change(*this);
        sim::UserEditCell(f, kItemGrid, 1, kCountColumn, "99");
        // Neither object 1 nor object 2 takes the 99, and the cell shows the reread value.
        EXPECT_EQ(Peek32(ItemObject(1) + 4), 40);
        EXPECT_EQ(Peek32(ItemObject(2) + 4), 0);
        EXPECT_NE(f.Cell(kItemGrid, 1, kCountColumn), "99");
    }
}

// ---- skills ----

TEST_F(Swd5ItemsTest, TheSkillListShowsOneRowASlotWithinTheSlotCount) {
    struct Case {
        std::int32_t count;
        std::vector<std::string> rows;
    };
    // 24 codes, enough to fill every slot for the large-count case.
    const std::vector<std::int32_t> codes(24, 11201);
    // Count 3 shows three rows, the unknown 12345 under its code; counts 0 and -1 show none; a
    // count of 30 shows only 24 rows, the slot limit.
    const Case cases[] = {
        {3, {"运气蓄劲", "未知技能12345", "毒唑"}},
        {0, {}},
        {-1, {}},
        {30, std::vector<std::string>(24, "毒唑")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        SetUp();
        // Count 3 gets its own codes; every other count gets the 24 copies of 11201.
        SetSkills(1, c.count, c.count == 3 ? std::vector<std::int32_t>{10001, 12345, 11201} : codes);
        ui::Form& f = Open();
        sim::UserSelect(f, kSkillCharacter, 1);
        EXPECT_EQ(Column(kOwnedSkills, 0), c.rows);
        EXPECT_TRUE(f.Enabled(kAllSkills));
    }
}

TEST_F(Swd5ItemsTest, AddingSkillsFillsTheSlotsUpToTheLimitInListOrder) {
    std::vector<std::int32_t> owned(22, 11201);
    // 22 of 24 slots are used, so only two of the five picks fit.
    SetSkills(0, 22, owned);
    // Word +4 * 25 past the count is slot index 24, just beyond the 24 slots; it must survive
    // untouched.
    Poke32(SkillRecordOf(0) + 4 * 25, 0x5A5A); // the word after the slots
    edition.skillList = "10001   甲\n10002   乙\n10003   丙\n10004   丁\n10005   戊\n";
    ui::Form& f = Open();
    ShowTab();
    // Rows are selected from last to first, yet the two free slots take 10001 and 10002, in list
    // order.
    sim::UserSelectRows(f, kAllSkills, {4, 3, 2, 1, 0});
    EXPECT_EQ(Peek32(SkillRecordOf(0)), 24);
    EXPECT_EQ(SlotCodes(0, 25).back(), 0x5A5A);
    EXPECT_EQ(SlotCodes(0, 24)[22], 10001);
    EXPECT_EQ(SlotCodes(0, 24)[23], 10002);
    EXPECT_EQ(f.RowCount(kOwnedSkills), 24);
}

// The count in the game decides where a skill goes, whatever the list
// showed; a count outside the slots adds nothing.
TEST_F(Swd5ItemsTest, ASkillIsAddedAtTheGamesCountAndNeverOverASkill) {
    struct Case {
        std::int32_t countInGame;
        std::int32_t countAfter;
        std::vector<std::int32_t> slotsAfter;
    };
    // A count of 2 puts list row 2 (11493) in slot 2 and makes the count 3. A count of 24 is full,
    // and 25 or -3 lie outside the slots, so the count and slots stay as they were.
    const Case cases[] = {
        {2, 3, {10001, 11201, 11493}},
        {24, 24, {10001, 11201, 0}},
        {25, 25, {10001, 11201, 0}},
        {-3, -3, {10001, 11201, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.countInGame);
        SetUp();
        SetSkills(0, 1, {10001});
        ui::Form& f = Open();
        ShowTab();
        // The count is changed after ShowTab, so the tab's list and the game disagree when adding.
        SetSkills(0, c.countInGame, {10001, 11201});
        sim::UserSelectRows(f, kAllSkills, {2});
        EXPECT_EQ(Peek32(SkillRecordOf(0)), c.countAfter);
        EXPECT_EQ(SlotCodes(0, 3), c.slotsAfter);
    }
}

TEST_F(Swd5ItemsTest, RemovingASkillMovesTheLaterSlotsDown) {
    SetSkills(2, 3, {10001, 11201, 11493});
    ui::Form& f = Open();
    sim::UserSelect(f, kSkillCharacter, 2);
    // Removing slot 0 shifts 11201 and 11493 down and lowers the count from 3 to 2; removing both
    // remaining rows then brings it to 0.
    sim::UserSelectRows(f, kOwnedSkills, {0});
    EXPECT_EQ(Peek32(SkillRecordOf(2)), 2);
    EXPECT_EQ(SlotCodes(2, 2), (std::vector<std::int32_t>{11201, 11493}));
    EXPECT_EQ(Column(kOwnedSkills, 0), (std::vector<std::string>{"毒唑", "气势爆发"}));

    sim::UserSelectRows(f, kOwnedSkills, {0, 1});
    EXPECT_EQ(Peek32(SkillRecordOf(2)), 0);
    EXPECT_EQ(f.RowCount(kOwnedSkills), 0);
}

// The game changed the slots since the list was read: the selected row may
// now stand for another skill, so none is removed and the list is read
// again.
TEST_F(Swd5ItemsTest, ASkillIsRemovedOnlyWhileItsSlotStillHoldsIt) {
    SetSkills(0, 3, {10001, 11201, 11493});
    ui::Form& f = Open();
    ShowTab();
    // Slots 0 and 1 are swapped after the read, so the selected row 0 no longer holds 10001;
    // nothing is removed and the list shows the new order.
    SetSkills(0, 3, {11201, 10001, 11493});
    sim::UserSelectRows(f, kOwnedSkills, {0});
    EXPECT_EQ(Peek32(SkillRecordOf(0)), 3);
    EXPECT_EQ(SlotCodes(0, 3), (std::vector<std::int32_t>{11201, 10001, 11493}));
    EXPECT_EQ(Column(kOwnedSkills, 0), (std::vector<std::string>{"毒唑", "运气蓄劲", "气势爆发"}));
}

TEST_F(Swd5ItemsTest, NothingIsWrittenOnceTheGamesWindowIsGone) {
    SetSkills(0, 1, {10001});
    ui::Form& f = Open();
    ShowTab();
    // With the window gone, neither adding nor removing a skill changes the count or the slots.
    sim::RemoveWindow(window);
    sim::UserSelectRows(f, kAllSkills, {1});
    sim::UserSelectRows(f, kOwnedSkills, {0});
    EXPECT_EQ(Peek32(SkillRecordOf(0)), 1);
    EXPECT_EQ(SlotCodes(0, 2), (std::vector<std::int32_t>{10001, 0}));
}

} // namespace
} // namespace kelvane
