/*
 * Runs one parameterised GoogleTest suite against Swd2Trainer for two game editions, each
 * described by a GameFacts record of memory offsets and expected texts. Each test starts the
 * emulated DOSBox through the fixture and pokes bytes into the emulated game memory. It then
 * builds the trainer on an owner form and advances the simulated clock so its timers fire. Finally
 * it drives the form through the sim helpers and reads back memory or widget text. Field, ItemSlot
 * and SpellSlot work out addresses on their own, apart from the trainer's tables. Game bytes and
 * the battle state are mostly poked before OpenTrainer so that the trainer's first refresh already
 * sees them.
 */
#include "DosBoxFixture.h"

#include "input/VirtualKeys.h"
#include "trainers/dos/Swd2Trainer.h"

#include <gtest/gtest.h>

#include <functional>

namespace kelvane::testing {
namespace {

using namespace swd2;

// What the tests know of each game, written out independently of the
// trainer's own tables: offsets from the emulated memory's base.
struct GameFacts {
    const char* name;
    // Returns the trainer's edition table, which is passed to the Swd2Trainer constructor and
    // parsed by the tests for its item and spell catalogues.
    const Swd2Edition& (*edition)();
    const char* caption;
    // Offset of the 16-bit word that SetBattle writes: 3 in battle, peaceState otherwise.
    std::uint32_t stateWord;
    int peaceState;
    // Added to the record, herb and item offsets while in battle. Swd2w's value wraps so that
    // adding it subtracts 0xFD0: records 0x1528D become 0x142BD in battle.
    std::uint32_t battleShift; // modulo 2^32
    // Offset of character 0's record. Records lie 0x9F bytes apart, as Field computes.
    std::uint32_t records;
    // First of the 16-bit item slots, which are numbered from 1.
    std::uint32_t itemList;
    // First of the 16-bit herb counts, so the fifth herb is at herbs + 8.
    std::uint32_t herbs;
    // First of the 16-bit enemy words, so the tenth enemy is at enemies + 18. No battle shift is
    // applied to these.
    std::uint32_t enemies;
    // Offset of the 16-bit encounter counter that the encounter cheats rewrite.
    std::uint32_t counter;
    // Offset where the release text is poked. The trainer reads it to tell whether the expected
    // edition is running.
    std::uint32_t markOffset;
    // Swd2's value is built with an explicit length of 13 so that its embedded trailing zero byte
    // is kept in the string.
    std::string mark; // BIG5, as the game holds it
    // The three texts below are the expected status label and notice for a matching edition and
    // for a mismatched one.
    const char* runningStatus;
    const char* mayNotBeStatus;
    const char* mayNotBeNotice;
    const char* firstCharacter;
};

// Swd2 keeps its battle records 0xD0 bytes past the peace-time ones.
const GameFacts kSwd2{"Swd2",
                      Swd2Game,
                      "轩辕剑贰修改器",
                      0x1369A,
                      70,
                      0xD0,
                      0xFCF6,
                      0xFF72,
                      0xFFD6,
                      0x13097,
                      0x13698,
                      0x119D2,
                      std::string("\xB0\x67\xC2\xDC\xB5\x55\xAE\xB1\xA1\x40\xA1\x40\0", 13), // 迷蹤猴拳　　
                      "DOSBOX版本轩辕剑贰已经运行",
                      "游戏可能不是轩辕剑贰，谨慎修改",
                      "DOSBOX已经运行，但游戏可能不是轩辕剑贰，谨慎修改",
                      "何  然"};
// Swd2w keeps its battle records 0xFD0 bytes before the peace-time ones, written as an unsigned
// negation.
const GameFacts kSwd2w{"Swd2w",
                       Swd2wGame,
                       "轩辕剑贰外传枫之舞修改器",
                       0x18485,
                       112,
                       0u - 0xFD0u,
                       0x1528D,
                       0x15509,
                       0x1565D,
                       0x1675A,
                       0x18481,
                       0x3D2E6,
                       "\xBB\xC8\xB6\xF4\xA1\x40", // 銀塊 and a blank: only the first four bytes count
                       "DOSBOX版本轩辕剑贰外传枫之舞已经运行",
                       "游戏可能不是轩辕剑贰外传枫之舞，谨慎修改",
                       "DOSBOX已经运行，但游戏可能不是轩辕剑贰外传枫之舞，谨慎修改",
                       "辅子彻"};

// Each instance receives a pointer to one of the two GameFacts through GetParam.
class Swd2TrainerTest : public DosBoxFixture, public ::testing::WithParamInterface<const GameFacts*> {
  protected:
    // Creates the owner form after the DOSBox fixture is ready. The battle-state test calls this
    // again for each case, replacing the owner.
    void SetUp() override {
        DosBoxFixture::SetUp();
        owner = ui::CreateForm(ui::WindowSpec{}, nullptr);
    }
    // Every helper reads its offsets from here, so each test runs unchanged for both editions.
    const GameFacts& game() const { return *GetParam(); }

    // DOSBox running the game (its release text in place), the trainer
    // attached and refreshed once.
    ui::Form& OpenAttached(bool inBattle = false) {
        // The mark and the state word are written before the trainer exists, so its first attach
        // tick sees a running, matching game.
        StartDosBox();
        PokeGameBytes(game().markOffset, game().mark);
        SetBattle(inBattle);
        return OpenTrainer();
    }
    // The 2000 ms let at least one attach tick and refresh run; the refresh timer period is 1000
    // ms once attached.
    ui::Form& OpenTrainer() {
        trainer = std::make_unique<Swd2Trainer>(game().edition(), *owner, host);
        sim::AdvanceClock(2000);
        return trainer->form();
    }
    // Only the state word changes here; the battle records must be poked separately by the test.
    void SetBattle(bool inBattle) { PokeGame16(game().stateWord, inBattle ? 3 : game().peaceState); }
    // Adds the battle shift when asked. For example, Swd2 character 2, field 61 gives 0xFCF6 +
    // 2×0x9F + 0x3D = 0xFE71, or 0xFF41 in battle.
    std::uint32_t Field(int character, int field, bool inBattle = false) const {
        return (inBattle ? game().battleShift : 0) + game().records +
               0x9Fu * static_cast<std::uint32_t>(character) + static_cast<std::uint32_t>(field);
    }
    // Slots are 1-based and two bytes wide, so slot 7 lies at itemList + 12.
    std::uint32_t ItemSlot(int slot) const {
        return game().itemList + 2u * static_cast<std::uint32_t>(slot - 1);
    }
    // Spell slots are single bytes from field 0x6D, so slot 50 is field 0x9E. The next byte is
    // field 0 of the following character.
    std::uint32_t SpellSlot(int character, int slot) const { return Field(character, 0x6D + slot - 1); }

    TestHost host;
    // Declared before trainer, so the trainer is destroyed first at teardown.
    std::unique_ptr<ui::Form> owner;
    std::unique_ptr<Swd2Trainer> trainer;
};

// Names each instance after the edition, giving the suffixes Swd2 and Swd2w.
INSTANTIATE_TEST_SUITE_P(BothGames, Swd2TrainerTest, ::testing::Values(&kSwd2, &kSwd2w),
                         [](const auto& test) { return std::string(test.param->name); });

// A refresh timer period of 0 shows the timer is stopped while DOSBox is absent. It restarts at
// 1000 ms on attach and stops again when the process ends.
TEST_P(Swd2TrainerTest, AttachesWhenDosBoxStartsAndTellsItsGameByTheReleaseText) {
    trainer = std::make_unique<Swd2Trainer>(game().edition(), *owner, host);
    ui::Form& form = trainer->form();
    EXPECT_NE(sim::Caption(form).find(game().caption), std::string::npos);
    sim::AdvanceClock(1000);
    EXPECT_EQ(form.Text(kStatusLabel), "DOSBOX没有运行，先运行DOSBOX");
    EXPECT_EQ(form.TimerPeriod(TrainerWindow::kRefreshTimer), 0);

    StartDosBox();
    PokeGameBytes(game().markOffset, game().mark);
    SetBattle(false);
    sim::AdvanceClock(1000);
    EXPECT_EQ(form.Text(kStatusLabel), game().runningStatus);
    EXPECT_EQ(form.TimerPeriod(TrainerWindow::kRefreshTimer), 1000);
    EXPECT_TRUE(sim::Notices().empty());

    sim::EndProcess(dosbox);
    sim::AdvanceClock(1000);
    EXPECT_EQ(form.Text(kStatusLabel), "DOSBOX没有运行，先运行DOSBOX");
    EXPECT_EQ(form.TimerPeriod(TrainerWindow::kRefreshTimer), 0);
}

TEST_P(Swd2TrainerTest, AnotherGameOutsideBattleIsNoticedOnceAndStaysUsable) {
    StartDosBox();
    // Writes the other edition's release text, so the mark no longer matches this edition.
    const GameFacts& other = &game() == &kSwd2 ? kSwd2w : kSwd2;
    PokeGameBytes(other.markOffset, other.mark); // DOSBox runs the twin
    SetBattle(false);
    ui::Form& form = OpenTrainer();
    // Five seconds of ticks must still produce exactly one notice, not one per tick.
    sim::AdvanceClock(5000);
    ASSERT_EQ(sim::Notices().size(), 1u);
    EXPECT_EQ(sim::Notices()[0].text, game().mayNotBeNotice);
    EXPECT_EQ(sim::Notices()[0].title, "注意");
    EXPECT_EQ(form.Text(kStatusLabel), game().mayNotBeStatus);

    sim::UserType(form, kFirstField + kLevelField, "9"); // modify with care, but modify
    EXPECT_EQ(PeekGame16(Field(0, kLevelField)), 9);
}

// No mark is poked and the game reports battle. After two seconds the status is expected to keep
// its initial text, with no notice.
TEST_P(Swd2TrainerTest, AMismatchDuringBattleProvesNothing) {
    StartDosBox();
    SetBattle(true);
    ui::Form& form = OpenTrainer();
    EXPECT_TRUE(sim::Notices().empty());
    EXPECT_EQ(form.Text(kStatusLabel), "DOSBOX没有运行，先运行DOSBOX"); // left as it was
}

TEST_P(Swd2TrainerTest, RefreshShowsEveryFieldAtItsWidthAndTheBattleRecords) {
    StartDosBox();
    PokeGameBytes(game().markOffset, game().mark);
    SetBattle(false);
    PokeGame16(Field(1, kLevelField), 12);
    // The battle record holds 34 and the peace record 12, so the shown value reveals which record
    // the trainer reads.
    PokeGame16(Field(1, kLevelField, true), 34);
    PokeGame8(Field(1, kByteField), 200);
    PokeGame16(Field(1, kLifeField), -5); // the word right after the byte field
    PokeGame16(Field(1, 107), 77);        // the last word
    PokeGame16(Field(1, kFirstEquipmentField + 20), 51);
    PokeGame16(Field(0, 0) - 2, 1500); // money, before the first record
    PokeGame16(game().herbs + 8, 6);   // the fifth herb
    ui::Form& form = OpenTrainer();
    EXPECT_EQ(form.Text(kCharacterList), game().firstCharacter);

    sim::UserSelect(form, kCharacterList, 1);
    EXPECT_EQ(form.Text(kFirstField + kLevelField), "12");
    EXPECT_EQ(form.Text(kFirstField + kByteField), "200");
    EXPECT_EQ(form.Text(kFirstField + kLifeField), "-5");
    EXPECT_EQ(form.Text(kFirstField + 107), "77");
    EXPECT_EQ(form.Text(kFirstField + kFirstEquipmentField + 20), "51");
    EXPECT_EQ(form.Text(kMoney), "1500");
    EXPECT_EQ(form.Text(kFirstHerb + 4), "6");

    // Advancing the clock lets the trainer re-read the state word and switch to the battle
    // records.
    SetBattle(true); // the records move; the next attach tick follows them
    sim::AdvanceClock(2000);
    EXPECT_EQ(form.Text(kFirstField + kLevelField), "34");
}

TEST_P(Swd2TrainerTest, TypedValuesLandInTheShownRecordAtTheFieldsWidth) {
    ui::Form& form = OpenAttached();
    sim::UserSelect(form, kCharacterList, 2);
    PokeGame8(Field(2, kLifeField), 0x11);
    // Character 2 is shown, so every field write below should hit Field(2, …).
    sim::UserType(form, kFirstField + 61, "345"); // 力量 a, at an odd offset
    sim::UserType(form, kFirstField + kByteField, "300");
    sim::UserType(form, kMoney, "4321");
    sim::UserType(form, kFirstHerb + 2, "9");
    EXPECT_EQ(PeekGame16(Field(2, 61)), 345);
    // 300 is cut to a byte: 0x12C & 0xFF = 44.
    EXPECT_EQ(PeekGame8(Field(2, kByteField)), 300 & 0xFF);
    EXPECT_EQ(PeekGame8(Field(2, kLifeField)), 0x11); // the byte field's neighbour is untouched
    EXPECT_EQ(PeekGame16(Field(0, 0) - 2), 4321);
    EXPECT_EQ(PeekGame16(game().herbs + 4), 9);
    // Character 0's record is not the one shown, so it must stay zero.
    EXPECT_EQ(PeekGame16(Field(0, 61)), 0);
}

// Within the second after a battle begins or ends, before the next attach
// tick sees it, what is typed or added lands where the game now keeps it,
// not in the place it has just left.
TEST_P(Swd2TrainerTest, ActsFindTheRecordsWhereTheBattleStateNowKeepsThem) {
    // Catalogue rows are indices into these parsed lists, so row 2 adds items[2].code.
    const std::vector<CodeEntry> items = ParseCodeList(game().edition().items);
    const std::vector<CodeEntry> spells = ParseCodeList(game().edition().spells);
    // The where member maps the battle flag to the expected address. The width member chooses
    // between a byte read and a word read.
    struct Case {
        const char* what;
        std::function<void(ui::Form&)> prepare; // before the battle state changes
        std::function<void(ui::Form&)> act;
        std::function<std::uint32_t(bool inBattle)> where;
        int width;
        int written;
    };
    const auto none = [](ui::Form&) {};
    const Case cases[] = {
        {"a field", none, [](ui::Form& f) { sim::UserType(f, kFirstField + kLevelField, "42"); },
         [this](bool inBattle) { return Field(0, kLevelField, inBattle); }, 2, 42},
        {"money", none, [](ui::Form& f) { sim::UserType(f, kMoney, "4321"); },
         [this](bool inBattle) { return Field(0, 0, inBattle) - 2; }, 2, 4321},
        {"a herb", none, [](ui::Form& f) { sim::UserType(f, kFirstHerb + 1, "9"); },
         [this](bool inBattle) { return (inBattle ? game().battleShift : 0) + game().herbs + 2; }, 2, 9},
        {"an item added", [](ui::Form& f) { sim::UserSelect(f, kKindList, kItemsKind); },
         [](ui::Form& f) { sim::UserSelectRows(f, kCatalogue, {2}); },
         [this](bool inBattle) { return (inBattle ? game().battleShift : 0) + ItemSlot(1); }, 2, items[2].code},
        {"a spell added", [](ui::Form& f) { sim::UserSelect(f, kKindList, 1); },
         [](ui::Form& f) { sim::UserSelectRows(f, kCatalogue, {5}); },
         [this](bool inBattle) { return Field(1, 0x6D, inBattle); }, 1, spells[5].code},
    };
    // Each case opens in the opposite battle state and then flips the state word without advancing
    // the clock. The act must therefore read the state itself rather than rely on the last tick.
    for (const bool battleBegins : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (battleBegins ? ", a battle begun" : ", a battle ended"));
            // Destroys the old trainer before SetUp replaces the owner form it was built on.
            trainer.reset();
            SetUp();
            ui::Form& form = OpenAttached(!battleBegins);
            c.prepare(form);
            SetBattle(battleBegins);
            c.act(form);
            const auto peek = [&](bool inBattle) {
                return c.width == 1 ? PeekGame8(c.where(inBattle)) : PeekGame16(c.where(inBattle));
            };
            EXPECT_EQ(peek(battleBegins), c.written) << "where the game keeps it now";
            // The fresh fixture starts with this location at zero, so any write to the stale
            // address shows up here.
            EXPECT_EQ(peek(!battleBegins), 0) << "the place the game has left";
        }
    }
}

// List index n adds bit n to the word, and index 0 adds nothing. For example, 0x200 with index 6
// gives 0x200 | 0x40 = 0x240.
TEST_P(Swd2TrainerTest, StatusFlagsAreAddedToTheStatusWord) {
    ui::Form& form = OpenAttached();
    sim::UserType(form, kFirstField + kStatusField, std::to_string(0x200));
    sim::UserSelect(form, kStatusList, 6); // 混乱
    EXPECT_EQ(PeekGame16(Field(0, kStatusField)), 0x240);
    sim::UserSelect(form, kStatusList, 9); // 中毒, which the character already has
    EXPECT_EQ(PeekGame16(Field(0, kStatusField)), 0x240);
    sim::UserSelect(form, kStatusList, 0); // 健康 changes nothing
    EXPECT_EQ(PeekGame16(Field(0, kStatusField)), 0x240);
    sim::UserSelect(form, kStatusList, 15); // 空白, the top bit
    // Masked to 16 bits because the top bit is now set.
    EXPECT_EQ(PeekGame16(Field(0, kStatusField)) & 0xFFFF, 0x8240);

    // The game cured one and brought another since the last refresh: the
    // flag joins what the game holds, not what the box last showed.
    PokeGame16(Field(0, kStatusField), 0x2);
    sim::UserSelect(form, kStatusList, 8); // 中蛊
    // The flag joins the word read from memory: 0x2 | 0x100 = 0x102.
    EXPECT_EQ(PeekGame16(Field(0, kStatusField)), 0x102);
}

// Each equipment list selects the row equal to the slot's code. An unknown code such as 9999
// leaves the list with no selection (-1). List n maps to the word at kFirstEquipmentField + 2n.
TEST_P(Swd2TrainerTest, EquipmentListsFollowTheSlotCodesAndWriteTheChosenCode) {
    StartDosBox();
    PokeGameBytes(game().markOffset, game().mark);
    SetBattle(false);
    PokeGame16(Field(0, kFirstEquipmentField), 1);        // 头
    PokeGame16(Field(0, kFirstEquipmentField + 2), 2);    // 身
    PokeGame16(Field(0, kFirstEquipmentField + 4), 9999); // no such item
    PokeGame16(Field(1, kFirstEquipmentField), 3);
    ui::Form& form = OpenTrainer();
    EXPECT_EQ(form.Selection(kFirstEquipmentList), 1);
    EXPECT_EQ(form.Selection(kFirstEquipmentList + 1), 2);
    EXPECT_EQ(form.Selection(kFirstEquipmentList + 2), -1);

    sim::UserSelect(form, kFirstEquipmentList + 3, 5);
    // A choice writes its code to memory and also updates the matching field box.
    EXPECT_EQ(form.Text(kFirstField + kFirstEquipmentField + 6), "5");
    EXPECT_EQ(PeekGame16(Field(0, kFirstEquipmentField + 6)), 5);

    sim::UserSelect(form, kCharacterList, 1);
    EXPECT_EQ(form.Selection(kFirstEquipmentList), 3);
    // After switching characters, the write must go to character 1's record, not character 0's.
    sim::UserSelect(form, kFirstEquipmentList + 3, 7); // lands with the character now shown
    EXPECT_EQ(PeekGame16(Field(1, kFirstEquipmentField + 6)), 7);
}

TEST_P(Swd2TrainerTest, ItemsGoIntoTheFirstEmptySlotAndRemovedSlotsReadEmpty) {
    StartDosBox();
    PokeGameBytes(game().markOffset, game().mark);
    SetBattle(false);
    for (int slot = 1; slot <= 50; ++slot)
        PokeGame16(ItemSlot(slot), slot == 7 ? 0 : 1);
    PokeGame16(ItemSlot(12), 9999);
    ui::Form& form = OpenTrainer();
    sim::UserSelect(form, kKindList, kItemsKind);
    ASSERT_EQ(form.RowCount(kCurrentList), 50);
    // Rows are 0-based, while the shown slot numbers are 1-based and two digits wide.
    EXPECT_EQ(form.Cell(kCurrentList, 6, 0), "07＝没有");
    EXPECT_EQ(form.Cell(kCurrentList, 11, 0), "12＝其它");

    const std::vector<CodeEntry> items = ParseCodeList(game().edition().items);
    // Two items are chosen but only one slot is free, so only items[2] is expected to land.
    sim::UserSelectRows(form, kCatalogue, {2, 3}); // two items, one free slot
    EXPECT_EQ(PeekGame16(ItemSlot(7)), items[2].code);
    EXPECT_EQ(form.Cell(kCurrentList, 6, 0), "07＝" + items[2].name);

    // Selecting a row in the current list clears that slot to 0.
    sim::UserSelectRows(form, kCurrentList, {11});
    EXPECT_EQ(PeekGame16(ItemSlot(12)), 0);
    EXPECT_EQ(form.Cell(kCurrentList, 11, 0), "12＝没有");
}

TEST_P(Swd2TrainerTest, SpellsAreBytesInTheChosenCharactersList) {
    ui::Form& form = OpenAttached();
    // Character 1 is used here, picked by kind index 1, while the default spell list belongs to
    // character 0.
    PokeGame8(SpellSlot(1, 1), 3);
    PokeGame8(SpellSlot(1, 2), 250); // a code the spell list lacks
    sim::UserSelectTab(form, 1);
    sim::UserSelect(form, kKindList, 1);
    EXPECT_EQ(form.Cell(kCurrentList, 1, 0), "02＝其它");
    const std::vector<CodeEntry> spells = ParseCodeList(game().edition().spells);
    // The spell lands in slot 3, the first zero byte, and slot 4 stays empty.
    sim::UserSelectRows(form, kCatalogue, {5});
    EXPECT_EQ(PeekGame8(SpellSlot(1, 3)), spells[5].code);
    EXPECT_EQ(PeekGame8(SpellSlot(1, 4)), 0);
    EXPECT_EQ(PeekGame8(SpellSlot(0, 1)), 0);
    EXPECT_EQ(form.Cell(kCurrentList, 2, 0), "03＝" + spells[5].name);
}

// All 50 slots are nonzero, so the added spell must be dropped.
TEST_P(Swd2TrainerTest, AFullListDropsFurtherAdditions) {
    ui::Form& form = OpenAttached();
    for (int slot = 1; slot <= 50; ++slot)
        PokeGame8(SpellSlot(0, slot), 1);
    sim::UserSelectTab(form, 1);
    sim::UserSelectRows(form, kCatalogue, {4});
    for (int slot = 1; slot <= 50; ++slot)
        EXPECT_EQ(PeekGame8(SpellSlot(0, slot)), 1);
    // Field(1, 0) is the byte right after character 0's fiftieth spell slot.
    EXPECT_EQ(PeekGame8(Field(1, 0)), 0); // and nothing spills past the list
}

TEST_P(Swd2TrainerTest, TheKindSelectorSwapsTheCatalogueBetweenTheTwoTables) {
    ui::Form& form = OpenAttached();
    const auto items = ParseCodeList(game().edition().items);
    const auto spells = ParseCodeList(game().edition().spells);
    // The catalogue starts on the spell table before any kind is chosen.
    EXPECT_EQ(static_cast<std::size_t>(form.RowCount(kCatalogue)), spells.size());
    sim::UserSelect(form, kKindList, kItemsKind);
    EXPECT_EQ(static_cast<std::size_t>(form.RowCount(kCatalogue)), items.size());
    EXPECT_EQ(form.Cell(kCatalogue, 0, 0), items[0].name);
    sim::UserSelect(form, kKindList, 2);
    EXPECT_EQ(static_cast<std::size_t>(form.RowCount(kCatalogue)), spells.size());
    // A spell kind is labelled with the name of the character at the same index.
    EXPECT_EQ(form.Text(kKindList), std::string("法术＝") + game().edition().characters[2]);
}

// Each cheat checkbox is turned on while at peace, and two seconds later nothing has changed.
TEST_P(Swd2TrainerTest, BattleCheatsActOnlyInBattle) {
    ui::Form& form = OpenAttached();
    for (int character = 0; character < 4; ++character) {
        PokeGame16(Field(character, kLifeMaxField), 300);
        PokeGame16(Field(character, kLifeField), 10);
        PokeGame16(Field(character, kStaminaMaxField), 80);
        PokeGame16(Field(character, kStatusField), 0x40);
    }
    PokeGame16(game().enemies + 18, 500); // the tenth enemy
    for (int cheat : {kCheatLife, kCheatStamina, kCheatStatus, kCheatEnemies})
        sim::UserClick(form, cheat);
    sim::AdvanceClock(2000);
    EXPECT_EQ(PeekGame16(Field(3, kLifeField)), 10);
    EXPECT_EQ(PeekGame16(Field(3, kStatusField)), 0x40);
    EXPECT_EQ(PeekGame16(game().enemies + 18), 500);

    // In battle the records lie elsewhere; the cheats follow them.
    for (int character = 0; character < 4; ++character) {
        PokeGame16(Field(character, kLifeMaxField, true), 300);
        PokeGame16(Field(character, kLifeField, true), 10);
        PokeGame16(Field(character, kStaminaMaxField, true), 80);
        PokeGame16(Field(character, kStatusField, true), 0x40);
    }
    SetBattle(true);
    sim::AdvanceClock(2000);
    // In battle, life is raised to its maximum, stamina to its maximum, and status and the enemy
    // word are cleared. This happens only at the shifted addresses.
    EXPECT_EQ(PeekGame16(Field(3, kLifeField, true)), 300);
    EXPECT_EQ(PeekGame16(Field(3, kStaminaField, true)), 80);
    EXPECT_EQ(PeekGame16(Field(3, kStatusField, true)), 0);
    EXPECT_EQ(PeekGame16(game().enemies + 18), 0);
    EXPECT_EQ(PeekGame16(Field(3, kLifeField)), 10); // the peace-time record is left alone
}

// The no-battles cheat resets the counter to 1 only once it exceeds 200: 201 is reset, 150 is left
// alone.
TEST_P(Swd2TrainerTest, EncounterCheatsSetTheCounterAndExcludeEachOther) {
    ui::Form& form = OpenAttached();
    PokeGame16(game().counter, 500);
    sim::UserClick(form, kCheatNoBattles);
    EXPECT_FALSE(form.Enabled(kCheatLevelling));
    sim::AdvanceClock(1000);
    EXPECT_EQ(PeekGame16(game().counter), 1);
    PokeGame16(game().counter, 150);
    sim::AdvanceClock(1000);
    EXPECT_EQ(PeekGame16(game().counter), 150); // not yet above 200
    PokeGame16(game().counter, 201);
    sim::AdvanceClock(1000);
    EXPECT_EQ(PeekGame16(game().counter), 1);

    // Unchecking no-battles enables levelling. While levelling is checked, no-battles is disabled
    // and the counter is set to 1000 each tick.
    sim::UserClick(form, kCheatNoBattles);
    sim::UserClick(form, kCheatLevelling);
    EXPECT_FALSE(form.Enabled(kCheatNoBattles));
    sim::AdvanceClock(1000);
    EXPECT_EQ(PeekGame16(game().counter), 1000);

    SetBattle(true);
    PokeGame16(game().counter, 5);
    sim::AdvanceClock(2000);
    // In battle neither encounter cheat touches the counter.
    EXPECT_EQ(PeekGame16(game().counter), 5);
}

TEST_P(Swd2TrainerTest, ShiftF1ToF6SwitchTheCheatsWhileDosBoxIsInFront) {
    ui::Form& form = OpenAttached();
    const int cheats[] = {kCheatLife, kCheatStamina, kCheatStatus, kCheatEnemies, kCheatLevelling};
    PressKeys({vk::kShift, vk::F(1)});
    // Shift+F1 is ignored while the DOSBox window is not in front.
    EXPECT_FALSE(form.Checked(kCheatLife)); // DOSBox is not in front

    sim::SetForeground(dosboxWindow);
    sim::AdvanceClock(1000);
    // Shift+F1 to F5 follow the order of the cheats array.
    for (int n = 0; n < 5; ++n) {
        PressKeys({vk::kShift, vk::F(n + 1)});
        EXPECT_TRUE(form.Checked(cheats[n])) << n + 1;
    }
    // F6 would check no-battles, but levelling, turned on by F5, keeps it off.
    PressKeys({vk::kShift, vk::F(6)}); // excluded while 练级 is on
    EXPECT_FALSE(form.Checked(kCheatNoBattles));
}

TEST_P(Swd2TrainerTest, SearchFindsTheNextCatalogueRowAndWraps) {
    ui::Form& form = OpenAttached();
    sim::UserSelect(form, kKindList, kItemsKind);
    const auto items = ParseCodeList(game().edition().items);
    const std::string& last = items.back().name;
    sim::UserType(form, kSearchText, last);
    sim::UserClick(form, kSearchButton);
    const int lastRow = static_cast<int>(items.size()) - 1;
    // The search selects the matching row and scrolls the catalogue to it.
    EXPECT_EQ(form.SelectedRows(kCatalogue), std::vector<int>{lastRow});
    EXPECT_EQ(sim::ScrolledToRow(form, kCatalogue), lastRow);
    // Searching again past the last row is expected to select row 0.
    sim::UserClick(form, kSearchButton);
    EXPECT_EQ(form.SelectedRows(kCatalogue), std::vector<int>{0});
}

} // namespace
} // namespace kelvane::testing
