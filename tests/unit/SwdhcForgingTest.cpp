/*
 * Checks the SWDHC trainer's forging part against a simulated game. It covers parsing and writing
 * the forging values, reading the forged-item records and their attribute slots, and fitting and
 * writing names. It also covers the two tabs that drive all of this from a form. SwdhcForgingTest
 * pokes bytes into the game the fixture started and peeks them back. SwdhcForgingTabsTest adds its
 * own session, attached to a simulated window and verified, plus a form holding the two tabs and
 * the two pages that read and write through that session. Each tab test acts through sim clicks,
 * typing and row selection, then checks game memory, box text and the last notice.
 */
#include "SwdhcPartFixture.h"
#include "data/Builtin.h"
#include "launcher/TableText.h"
#include "memory/HexText.h"
#include "system/sim/SimClock.h"
#include "system/sim/SimForm.h"
#include "system/sim/SimSystem.h"
#include "trainers/RowIdentity.h"
#include "trainers/WritePlan.h"
#include "trainers/swd5/Forging.h"
#include "trainers/swd5/ForgingPages.h"
#include "trainers/swd5/ForgingTab.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kelvane {
namespace {

using namespace swd5;

// Default-constructed address set; every read and write below goes through its fields.
const SwdhcItemAddresses kAt{};
constexpr Address kHeap = kSwdhcPartHeap;
// The forged-item records are laid out from here, one after another, kForgedRecordSize bytes each.
constexpr Address kForged = kHeap + 0x2000;

class SwdhcForgingTest : public SwdhcPartFixture {
  protected:
    // Copies the float's four bytes as they are in host memory, so the attribute reads below get
    // back exactly the float poked.
    void PokeFloat(Address address, float value) {
        Bytes bytes(4);
        std::memcpy(bytes.data(), &value, 4);
        sim::Poke(game, address, bytes);
    }
    // The whole forging block: kForgingValueCount 32-bit values. The cases compare it with 84-byte
    // buffers, so the count is 21 and box 20 is the last.
    Bytes ForgingBytes() const { return sim::Peek(game, kAt.forgingValues, 4 * kForgingValueCount); }
};

// One text per forging box, all alike; cases then change single boxes.
std::vector<std::string> Boxes(const std::string& text) {
    return std::vector<std::string>(kForgingValueCount, text);
}

// ---- the forging values ----

TEST(SwdhcForgingValues, EveryBoxMustHoldAWholeNumber) {
    // Each case puts `one` into box 20 while every other box holds a valid "1". `value` is what
    // box 20 must parse to, or nullopt when the whole set must be refused. Surrounding spaces and
    // a plus sign pass. A fraction, trailing letters, an empty box, or 2147483648 (one past the
    // int32 maximum) refuse all the boxes.
    const struct {
        const char* one;
        std::optional<std::int32_t> value;
    } cases[] = {{"255", 255},
                 {" -5 ", -5},
                 {"+7", 7},
                 {"", std::nullopt},
                 {"12abc", std::nullopt},
                 {"12.7", std::nullopt},
                 {"abc", std::nullopt},
                 {"2147483648", std::nullopt}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.one);
        std::vector<std::string> texts = Boxes("1");
        texts[20] = c.one;
        const std::optional<ForgingValues> values = ForgingValuesFromTexts(texts);
        // One bad box makes ForgingValuesFromTexts return nothing at all, not a set with a gap.
        ASSERT_EQ(values.has_value(), c.value.has_value());
        if (values) {
            EXPECT_EQ((*values)[20], *c.value);
        }
    }
}

// Written only in the forging mirror, and only when every box holds a
// number: an empty box would otherwise zero the forging.
TEST_F(SwdhcForgingTest, ValuesAreWrittenOnlyInTheMirrorAndWhole) {
    // Expected block after writing 255 everywhere: each value little-endian, FF 00 00 00.
    Bytes filled;
    for (int value = 0; value < kForgingValueCount; ++value)
        filled.insert(filled.end(), {0xFF, 0, 0, 0});
    std::vector<std::string> oneEmpty = Boxes("255");
    oneEmpty[3] = "";
    const struct {
        const char* what;
        std::int32_t mode;
        std::vector<std::string> texts;
        ForgingWrite result;
        Bytes after;
    } cases[] = {{"mirror open", 400, Boxes("255"), ForgingWrite::Written, filled},
                 {"battle", 7, Boxes("255"), ForgingWrite::NotInMirror, Bytes(84, 0x11)},
                 {"a box empty", 400, oneEmpty, ForgingWrite::NotNumbers, Bytes(84, 0x11)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The block is reset to a 0x11 pattern before each case, so a refused write shows as
        // untouched bytes rather than zeros.
        sim::Poke(game, kAt.forgingValues, Bytes(84, 0x11));
        Poke32(kAt.gameMode, c.mode);
        EXPECT_EQ(WriteForgingValues(session, kAt, c.texts), c.result);
        EXPECT_EQ(ForgingBytes(), c.after);
    }
}

TEST_F(SwdhcForgingTest, ValuesReadBackInBoxOrder) {
    // Box n gets n - 1, so box 0 reads -1 and box 20 reads 19. This shows that negative values
    // survive and that box order matches memory order.
    for (int box = 0; box < kForgingValueCount; ++box)
        Poke32(kAt.forgingValues + 4 * static_cast<Address>(box), box - 1);
    const std::optional<ForgingValues> values = ReadForgingValues(session, kAt);
    ASSERT_TRUE(values);
    EXPECT_EQ((*values)[0], -1);
    EXPECT_EQ((*values)[20], 19);
}

// ---- the forged items ----

TEST_F(SwdhcForgingTest, ForgedItemsAndTheirAttributesAreRead) {
    // forgedItems holds a begin and an end pointer. The end 10 bytes past two records still yields
    // two items, as only whole records count.
    Poke32(kAt.forgedItems, kForged);
    Poke32(kAt.forgedItems + 4, kForged + 2 * kForgedRecordSize + 10); // a torn end counts whole records
    // Only the second record gets a name.
    sim::Poke(game, kForged + kForgedRecordSize + kForgedName, {'S', 'w', 'o', 'r', 'd', 0});
    const Address record = kForged + kForgedRecordSize;
    // Every slot is marked empty first, so only the two filled below read as attributes.
    for (int k = 0; k < kForgedAttributes; ++k)
        Poke32(AttributeCodeAt(record, k), kNoAttribute);
    // Code 303 takes two values, so it gets both a first and a second float; code 5 gets only a
    // first.
    Poke32(AttributeCodeAt(record, 0), 303);
    PokeFloat(AttributeValueAt(record, 0, false), 12.0f);
    PokeFloat(AttributeValueAt(record, 0, true), 30.0f);
    Poke32(AttributeCodeAt(record, 1), 5);
    PokeFloat(AttributeValueAt(record, 1, false), 4.0f);

    const std::vector<ForgedItem> items = ReadForgedItems(session, kAt);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[1].record, record);
    EXPECT_EQ(items[1].name, "Sword");
    const auto attributes = ReadForgedAttributes(session, record);
    EXPECT_EQ(attributes[0].code, 303);
    EXPECT_TRUE(TakesTwoValues(attributes[0].code));
    EXPECT_EQ(attributes[0].first, 12.0f);
    EXPECT_EQ(attributes[0].second, 30.0f);
    EXPECT_EQ(attributes[1].code, 5);
    EXPECT_FALSE(TakesTwoValues(attributes[1].code));
    EXPECT_EQ(attributes[2].code, kNoAttribute);

    // An end one record before the begin yields no items.
    Poke32(kAt.forgedItems + 4, kForged - kForgedRecordSize);
    EXPECT_TRUE(ReadForgedItems(session, kAt).empty());
}

// Names are trimmed and cut to 24 bytes. With 23 x's followed by a multibyte character, that
// character would cross the 24-byte limit, so it is dropped whole and 23 bytes remain.
TEST(SwdhcForgedName, CutToTwentyFourBytesOnACharacterBoundary) {
    const struct {
        std::string typed;
        std::string name;
    } cases[] = {{std::string(30, 'x'), std::string(24, 'x')},
                 {std::string(23, 'x') + "剑", std::string(23, 'x')},
                 {"  Sword  ", "Sword"}};
    for (const auto& c : cases)
        EXPECT_EQ(ForgedName(c.typed), c.name) << c.typed;
}

TEST_F(SwdhcForgingTest, NameIsWrittenWithTwoZerosAfterIt) {
    // The field is filled with 'q' first, so the check sees how far the write reaches: 24 name
    // bytes, two zeros, and byte 27 still 'q'.
    sim::Poke(game, kForged + kForgedName, Bytes(32, 'q'));
    ASSERT_TRUE(WriteForgedName(session, kForged, std::string(30, 'x')));
    Bytes expected(24, 'x');
    expected.insert(expected.end(), {0, 0, 'q'});
    EXPECT_EQ(sim::Peek(game, kForged + kForgedName, 27), expected);
}

// The value boxes take whole numbers: what follows the digits is dropped.
TEST(SwdhcForgedValue, TypedNumberIsTruncatedBeforeItBecomesAFloat) {
    // 12.7 is cut to 12 before conversion; 00 00 40 41 are the little-endian bytes of 12.0f. -3.9
    // becomes -3, so the cut is toward zero.
    const float value = AttributeValueFromText("12.7");
    Bytes bytes(4);
    std::memcpy(bytes.data(), &value, 4);
    EXPECT_EQ(bytes, (Bytes{0x00, 0x00, 0x40, 0x41}));
    EXPECT_EQ(AttributeValueFromText("-3.9"), -3.0f);
}

// ---- the tabs ----

// "锻造装备" and "锻造物品属性" in a window of their own.
class SwdhcForgingTabsTest : public SwdhcForgingTest {
  protected:
    // Builds a session of its own, attaches it to a simulated SwdHC window and verifies it. Then
    // it makes a form with the two forging tabs at indexes 0 and 1. Both pages share that session
    // and bump `sounds` from their callback.
    void SetUp() override {
        SwdhcForgingTest::SetUp();
        trainer = std::make_unique<Session>(Swd5Edition());
        trainer->game.Attach(sim::AddWindow({game, 8, "SwdHC", "SwdHC", true}));
        trainer->game.Verify(true);
        ui::WindowSpec spec;
        spec.tabs = {"锻造装备", "锻造物品属性"};
        AddForgingTab(spec.controls, 0);
        AddForgedItemsTab(spec.controls, 1);
        form = ui::CreateForm(spec, nullptr);
        values = std::make_unique<ForgingValuesPage>(*form, *trainer, kAt, [this] { ++sounds; });
        forged = std::make_unique<ForgedItemsPage>(*form, *trainer, kAt, data::swdhc::forging_attributes(),
                                                   [this] { ++sounds; });
    }
    // Pages go first, then the form and the session they use, in reverse of construction. One test
    // below calls TearDown and SetUp by hand between cases.
    void TearDown() override {
        forged.reset();
        values.reset();
        form.reset();
        trainer.reset();
    }
    // Empty when nothing was shown, so a case that expects no notice compares with "".
    std::string LastNoticeText() const { return sim::Notices().empty() ? "" : sim::Notices().back().text; }
    // The block expected when every value is `low`: low byte first, then three zeros.
    Bytes Filled(std::uint8_t low) const {
        Bytes bytes;
        for (int value = 0; value < kForgingValueCount; ++value)
            bytes.insert(bytes.end(), {low, 0, 0, 0});
        return bytes;
    }
    // Two forged items; the second has a two-value attribute, a one-value
    // one and empty slots.
    Address SetForgedItems() {
        // Exactly two records: begin at kForged, end two records on.
        Poke32(kAt.forgedItems, kForged);
        Poke32(kAt.forgedItems + 4, kForged + 2 * kForgedRecordSize);
        const Address record = kForged + kForgedRecordSize;
        // Both records start with all slots empty.
        for (Address item : {kForged, record}) {
            for (int k = 0; k < kForgedAttributes; ++k)
                Poke32(AttributeCodeAt(item, k), kNoAttribute);
        }
        sim::Poke(game, kForged + kForgedName, {'A', 'x', 'e', 0});
        sim::Poke(game, record + kForgedName, {'S', 'w', 'o', 'r', 'd', 0});
        Poke32(AttributeCodeAt(record, 0), 303);
        PokeFloat(AttributeValueAt(record, 0, false), 12.0f);
        PokeFloat(AttributeValueAt(record, 0, true), 30.0f);
        // Code 0 is the one-value attribute the list shows as 生命.
        Poke32(AttributeCodeAt(record, 1), 0);
        PokeFloat(AttributeValueAt(record, 1, false), 4.0f);
        return record;
    }

    std::unique_ptr<Session> trainer;
    std::unique_ptr<ui::Form> form;
    std::unique_ptr<ForgingValuesPage> values;
    std::unique_ptr<ForgedItemsPage> forged;
    int sounds = 0;
};

TEST_F(SwdhcForgingTabsTest, FillAndWriteOnlyInTheForgingMirror) {
    // In mode 400, filling and writing put 255 in every value with no notice. In mode 7 the block
    // keeps its 0x11 pattern and the mirror notice is shown. Filling the boxes works in either
    // mode; only the write is refused.
    const struct {
        std::int32_t mode;
        Bytes after;
        const char* notice;
    } cases[] = {{400, Filled(0xFF), ""}, {7, Bytes(84, 0x11), "必须在壶镜中方能使用"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        sim::Poke(game, kAt.forgingValues, Bytes(84, 0x11));
        Poke32(kAt.gameMode, c.mode);
        sim::UserClick(*form, kForgingFillAll);
        EXPECT_EQ(form->Text(kFirstForgingValue + 20), "255");
        sim::UserClick(*form, kWriteForging);
        EXPECT_EQ(ForgingBytes(), c.after);
        EXPECT_EQ(LastNoticeText(), c.notice);
    }
}

TEST_F(SwdhcForgingTabsTest, ReadFillsTheBoxes) {
    sim::Poke(game, kAt.forgingValues, Filled(3));
    sim::UserClick(*form, kReadForging);
    EXPECT_EQ(form->Text(kFirstForgingValue), "3");
    EXPECT_EQ(form->Text(kFirstForgingValue + 20), "3");
}

// The lock takes whole boxes only, and writes while the mirror is open.
TEST_F(SwdhcForgingTabsTest, LockHoldsTheValuesInTheMirror) {
    // With the boxes still empty, the lock refuses: it stays unchecked, its timer period stays 0,
    // and the not-whole-numbers notice appears.
    sim::UserClick(*form, kForgingLock);
    EXPECT_FALSE(form->Checked(kForgingLock));
    EXPECT_EQ(form->TimerPeriod(kForgingLockTimer), 0);
    EXPECT_EQ(LastNoticeText(), "锻造数值中有不是整数的项，没有写入");

    // Once every box holds 255, the lock checks and its timer runs every 500 ms.
    sim::UserClick(*form, kForgingFillAll);
    sim::UserClick(*form, kForgingLock);
    EXPECT_TRUE(form->Checked(kForgingLock));
    EXPECT_EQ(form->TimerPeriod(kForgingLockTimer), 500);

    // Outside the mirror, a tick writes nothing; the block stays as the fixture left it, all zero.
    Poke32(kAt.gameMode, 7);
    sim::AdvanceClock(500);
    EXPECT_EQ(ForgingBytes(), Bytes(84, 0));
    // Back in mode 400, the next tick writes the locked 255s.
    Poke32(kAt.gameMode, 400);
    sim::AdvanceClock(500);
    EXPECT_EQ(ForgingBytes(), Filled(0xFF));

    // Unchecking the lock stops its timer.
    sim::UserClick(*form, kForgingLock);
    EXPECT_EQ(form->TimerPeriod(kForgingLockTimer), 0);
}

TEST_F(SwdhcForgingTabsTest, ChosenItemShowsItsAttributes) {
    const Address record = SetForgedItems();
    // TabShown reads the list, and its first row, the Axe, is shown at once.
    forged->TabShown();
    ASSERT_EQ(form->RowCount(kForgedList), 2);
    EXPECT_EQ(form->Text(kForgedNameBox), "Axe");
    // Choosing row 1 shows the record address in hex and each slot in turn. The two-value code 303
    // shows both values with its second box enabled. Code 0 shows one value with its second box
    // disabled. An empty slot shows 无 with no value.
    sim::UserSelectRows(*form, kForgedList, {1});
    EXPECT_EQ(form->Text(kForgedAddressBox), IntToHex(static_cast<std::int32_t>(record), false));
    EXPECT_EQ(form->Text(kForgedNameBox), "Sword");
    EXPECT_EQ(form->Text(kFirstAttributeFunction), "％多少机会减少仙术伤害％");
    EXPECT_EQ(form->Text(kFirstAttributeValue), "12");
    EXPECT_EQ(form->Text(kFirstAttributeSecond), "30");
    EXPECT_TRUE(form->Enabled(kFirstAttributeSecond));
    EXPECT_EQ(form->Text(kFirstAttributeFunction + 1), "生命");
    EXPECT_EQ(form->Text(kFirstAttributeValue + 1), "4");
    EXPECT_FALSE(form->Enabled(kFirstAttributeSecond + 1));
    EXPECT_EQ(form->Text(kFirstAttributeFunction + 2), "无");
    EXPECT_EQ(form->Text(kFirstAttributeValue + 2), "");
    // Showing writes nothing back.
    EXPECT_EQ(sim::Peek(game, AttributeValueAt(record, 0, false), 4), (Bytes{0x00, 0x00, 0x40, 0x41}));
}

TEST_F(SwdhcForgingTabsTest, EditsWriteIntoTheChosenRecord) {
    const Address record = SetForgedItems();
    forged->TabShown();
    sim::UserSelectRows(*form, kForgedList, {1});

    // 12.7 typed into slot 1 lands as 12.0f, by the same truncation as AttributeValueFromText.
    sim::UserType(*form, kFirstAttributeValue + 1, "12.7");
    EXPECT_EQ(sim::Peek(game, AttributeValueAt(record, 1, false), 4), (Bytes{0x00, 0x00, 0x40, 0x41}));

    // The last entry of the function list clears the slot to kNoAttribute. Row 2 writes code 303
    // and enables that slot's second box.
    const int noneRow = form->ItemCount(kFirstAttributeFunction) - 1;
    sim::UserSelect(*form, kFirstAttributeFunction, noneRow);
    EXPECT_EQ(Peek32(AttributeCodeAt(record, 0)), kNoAttribute);
    sim::UserSelect(*form, kFirstAttributeFunction + 2, 2);
    EXPECT_EQ(Peek32(AttributeCodeAt(record, 2)), 303);
    EXPECT_TRUE(form->Enabled(kFirstAttributeSecond + 2));

    // A 30-character name is cut to 24: the list cell follows at once, and the record gets 24
    // bytes plus two zeros.
    sim::UserType(*form, kForgedNameBox, std::string(30, 'n'));
    EXPECT_EQ(form->Cell(kForgedList, 1, 0), std::string(24, 'n'));
    EXPECT_EQ(sim::Peek(game, record + kForgedName, 26), [] {
        Bytes expected(24, 'n');
        expected.insert(expected.end(), {0, 0});
        return expected;
    }());
}

// A record the game has moved away since it was listed is not written.
TEST_F(SwdhcForgingTabsTest, RecordNoLongerInTheListIsNotWritten) {
    const Address record = SetForgedItems();
    forged->TabShown();
    sim::UserSelectRows(*form, kForgedList, {1});
    // Moving the end back one record takes the Sword out of the game's list; typing 99 afterwards
    // leaves its first value at 12.0f.
    Poke32(kAt.forgedItems + 4, kForged + kForgedRecordSize);
    sim::UserType(*form, kFirstAttributeValue, "99");
    EXPECT_EQ(sim::Peek(game, AttributeValueAt(record, 0, false), 4), (Bytes{0x00, 0x00, 0x40, 0x41}));
}

// When the game drops a forged item the others move down: the place chosen
// before then holds another item, whose attributes are not the player's
// target. Told once; the next keystroke writes nothing either.
TEST_F(SwdhcForgingTabsTest, AnotherItemMovedIntoTheChosenPlaceIsNotWritten) {
    // Runs twice from a fresh fixture. The first pass copies the Sword over the Axe and shortens
    // the list. The second changes only the first word of the Axe record. Either way the Axe row
    // no longer matches the record at kForged.
    for (const bool sameName : {false, true}) {
        SCOPED_TRACE(sameName ? "another item of the same name" : "the second item moved down");
        TearDown();
        SetUp();
        const Address second = SetForgedItems();
        forged->TabShown();
        ASSERT_EQ(form->Text(kForgedNameBox), "Axe");
        if (sameName) {
            Poke32(kForged, 0x1234);
        } else {
            sim::Poke(game, kForged, sim::Peek(game, second, kForgedRecordSize));
            Poke32(kAt.forgedItems + 4, kForged + kForgedRecordSize);
        }
        // A snapshot of the record at kForged, compared after both edits.
        const Bytes before = sim::Peek(game, kForged, kForgedRecordSize);
        sim::UserType(*form, kFirstAttributeValue + 1, "77");
        sim::UserType(*form, kForgedNameBox, "Club");
        // Neither the attribute nor the name edit reaches the record, and the two edits together
        // raise a single notice titled 注意.
        EXPECT_EQ(sim::Peek(game, kForged, kForgedRecordSize), before);
        ASSERT_EQ(sim::Notices().size(), 1u);
        EXPECT_EQ(sim::Notices().back().title, "注意");
    }
}

// A row chosen after the game dropped a forged item names a place that now
// holds the next item: the row is not shown with that item's bytes under
// the listed name. The list is read again, the player told, and what is
// typed then goes into the item the page shows.
TEST_F(SwdhcForgingTabsTest, ARowChosenAfterTheGameDroppedAnItemShowsTheGamesListAgain) {
    // Makes three records: the third is a copy of the Axe renamed Mace, and the end pointer covers
    // all three.
    const Address second = SetForgedItems();
    const Address third = kForged + 2 * kForgedRecordSize;
    sim::Poke(game, third, sim::Peek(game, kForged, kForgedRecordSize));
    sim::Poke(game, third + kForgedName, {'M', 'a', 'c', 'e', 0});
    Poke32(kAt.forgedItems + 4, kForged + 3 * kForgedRecordSize);
    forged->TabShown();
    ASSERT_EQ(form->RowCount(kForgedList), 3);

    // The game drops the Axe: the Sword and the Mace move down one place.
    sim::Poke(game, kForged, sim::Peek(game, second, 2 * kForgedRecordSize));
    Poke32(kAt.forgedItems + 4, kForged + 2 * kForgedRecordSize);
    // After the shift, the record at `second` holds the Mace.
    const Bytes mace = sim::Peek(game, second, kForgedRecordSize);
    // Row 1 was listed as the Sword, but another item now sits there. So the list is read again,
    // kListChanged is shown, and the page shows the new first row, the Sword.
    sim::UserSelectRows(*form, kForgedList, {1});
    EXPECT_EQ(LastNoticeText(), kListChanged);
    ASSERT_EQ(form->RowCount(kForgedList), 2);
    EXPECT_EQ(form->Cell(kForgedList, 0, 0), "Sword");
    EXPECT_EQ(form->Cell(kForgedList, 1, 0), "Mace");
    EXPECT_EQ(form->Text(kForgedNameBox), "Sword");

    // 77 goes into the Sword, now at kForged (00 00 9A 42 is 77.0f), while the Mace at `second`
    // keeps every byte.
    sim::UserType(*form, kFirstAttributeValue + 1, "77");
    EXPECT_EQ(sim::Peek(game, second, kForgedRecordSize), mace);
    EXPECT_EQ(sim::Peek(game, AttributeValueAt(kForged, 1, false), 4), (Bytes{0x00, 0x00, 0x9A, 0x42}));
}

} // namespace
} // namespace kelvane
