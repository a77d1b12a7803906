/*
 * Checks the SWD1 trainer against a simulated DOSBox process whose emulated memory the fixture
 * reads and writes through PeekGame and PokeGame. Most tests follow one order: start DOSBox, build
 * the trainer on an owner form, advance the simulated clock so its attach and refresh ticks run,
 * then act as the user on the trainer's form. They then check game bytes, shown texts, sounds,
 * notices and key events. The character records, battle marker, town switch, inventory and
 * equipment are fixed offsets in that memory, named below.
 */
#include "DosBoxFixture.h"

#include "data/Builtin.h"
#include "input/VirtualKeys.h"
#include "trainers/dos/Swd1Trainer.h"

#include <gtest/gtest.h>

namespace kelvane::testing {
namespace {

using namespace swd1;

// Offsets within the emulated game memory, which PeekGame and PokeGame take relative to its base.
constexpr std::uint32_t kRecords = 0x1E54F;
constexpr std::uint32_t kBattleMarker = 0x1BAA7;
constexpr std::uint32_t kTownSwitch = 0x1BA79;
constexpr std::uint32_t kInventory = 0x1E4EF;
constexpr std::uint32_t kEquipment = 0x1E5B3;

// Address of one 16-bit word of a character record, each record 0x20 bytes long; for example
// Word(1, 2) is 0x1E54F + 0x20 + 4 = 0x1E573.
std::uint32_t Word(int character, int word) {
    return kRecords + 0x20u * static_cast<std::uint32_t>(character) + 2u * static_cast<std::uint32_t>(word);
}

class Swd1TrainerTest : public DosBoxFixture {
  protected:
    // The owner form must exist before any trainer is built, since every trainer here is
    // constructed on *owner.
    void SetUp() override {
        DosBoxFixture::SetUp();
        owner = ui::CreateForm(ui::WindowSpec{}, nullptr);
    }

    // The trainer, attached to a running DOSBox and refreshed once.
    ui::Form& OpenAttached() {
        StartDosBox();
        // Filled before the trainer opens so that its first refresh already sees 48 slots holding
        // 0x7B, which the inventory test shows as "没有物品".
        FillEmptyInventory();
        trainer = std::make_unique<Swd1Trainer>(*owner, host);
        // Two seconds cover the attach tick and one refresh tick at the 1000 ms period checked
        // below.
        sim::AdvanceClock(2000);
        return trainer->form();
    }
    void FillEmptyInventory() {
        for (std::uint32_t slot = 0; slot < 48; ++slot)
            PokeGame8(kInventory + slot, 0x7B);
    }
    std::size_t SoundCount() const { return sim::SoundsPlayed().size(); }
    // Compares the wave bytes of the most recent sound with the builtin "on" sound, so any other
    // sound, such as the one for switching off, counts as false; it needs at least one sound
    // played.
    bool LastSoundIsOn() const {
        std::string_view on = data::sounds::on();
        return sim::SoundsPlayed().back().wave == Bytes(on.begin(), on.end());
    }

    TestHost host;
    std::unique_ptr<ui::Form> owner;
    std::unique_ptr<Swd1Trainer> trainer;
};

TEST_F(Swd1TrainerTest, WaitsForDosBoxAndAttachesWhenItStarts) {
    trainer = std::make_unique<Swd1Trainer>(*owner, host);
    ui::Form& form = trainer->form();
    // Without a DOSBox process the trainer only waits: the refresh timer stays stopped and the
    // status label asks for DOSBox.
    sim::AdvanceClock(1000);
    EXPECT_EQ(form.Text(kStatusLabel), "DOSBOX没有运行，先运行DOSBOX");
    EXPECT_EQ(form.TimerPeriod(TrainerWindow::kRefreshTimer), 0);

    StartDosBox();
    // Poked after attach can begin but before the refresh, so the field shows 12 only after the
    // second second.
    PokeGame16(Word(0, kLevelWord), 12);
    sim::AdvanceClock(1000);
    EXPECT_EQ(form.Text(kStatusLabel), "DOSBOX已经运行");
    EXPECT_EQ(form.TimerPeriod(TrainerWindow::kRefreshTimer), 1000);
    sim::AdvanceClock(1000);
    EXPECT_EQ(form.Text(kFirstField + kLevelWord), "12");

    // Ending the process stops the refresh timer again on the next tick, back to the waiting
    // state.
    sim::EndProcess(dosbox);
    sim::AdvanceClock(1000);
    EXPECT_EQ(form.Text(kStatusLabel), "DOSBOX没有运行，先运行DOSBOX");
    EXPECT_EQ(form.TimerPeriod(TrainerWindow::kRefreshTimer), 0);
}

TEST_F(Swd1TrainerTest, ADosBoxWindowOfAnotherClassIsNotAttached) {
    dosbox = sim::StartProcess("dosbox.exe");
    // A process named dosbox.exe with a window of class SDL_app is still not taken for DOSBox.
    sim::AddWindow({dosbox, 7, "SDL_app", "DOSBox", true});
    trainer = std::make_unique<Swd1Trainer>(*owner, host);
    sim::AdvanceClock(1000);
    EXPECT_EQ(trainer->form().Text(kStatusLabel), "DOSBOX没有运行，先运行DOSBOX");
}

TEST_F(Swd1TrainerTest, RefreshShowsTheSelectedCharacterAndTheSharedMoney) {
    StartDosBox();
    PokeGame16(Word(0, kMoneyWord), 1234);
    PokeGame16(Word(1, kMoneyWord), 999);
    // A negative value is stored as a 16-bit word and shown back signed as "-5".
    PokeGame16(Word(1, kHealthWord), -5);
    PokeGame16(Word(1, kStatusWord), 3);
    // Equipment takes 5 bytes per character, so character 1's slot 2 is kEquipment + 5 + 2.
    PokeGame8(kEquipment + 5 + 2, 38); // 宁采臣's right-hand sword: 轩辕剑
    trainer = std::make_unique<Swd1Trainer>(*owner, host);
    ui::Form& form = trainer->form();
    sim::AdvanceClock(2000);
    sim::UserSelect(form, kCharacterList, 1);
    EXPECT_EQ(form.Selection(kFirstEquipmentList + 2), 38); // at once, on selection
    sim::AdvanceClock(1000);
    // Money is read from character 0's record even with character 1 selected, while health and
    // status come from character 1.
    EXPECT_EQ(form.Text(kFirstField + kMoneyWord), "1234");
    EXPECT_EQ(form.Text(kFirstField + kHealthWord), "-5");
    EXPECT_EQ(form.Selection(kStatusList), 3);
    EXPECT_EQ(PeekGame16(Word(0, kMoneyWord)), 1234); // showing writes nothing back
}

TEST_F(Swd1TrainerTest, TypedValuesAreWrittenAtOnceAtTheFieldsWidth) {
    ui::Form& form = OpenAttached();
    sim::UserType(form, kFirstField + kHealthWord, "999");
    EXPECT_EQ(PeekGame16(Word(0, kHealthWord)), 999);
    sim::UserType(form, kFirstField + kLevelWord, "abc");
    // Text that is not a number writes 0.
    EXPECT_EQ(PeekGame16(Word(0, kLevelWord)), 0);
    sim::UserType(form, kFirstField + kLevelWord, "70000");
    // Values are cut to 16 bits: 70000 becomes 70000 - 65536 = 4464.
    EXPECT_EQ(PeekGame16(Word(0, kLevelWord)), 70000 - 65536);

    sim::UserSelect(form, kCharacterList, 1);
    sim::AdvanceClock(1000);
    sim::UserType(form, kFirstField + kMoneyWord, "500");
    // Money typed with character 1 selected still goes to character 0's word and leaves character
    // 1's at 0.
    EXPECT_EQ(PeekGame16(Word(0, kMoneyWord)), 500);
    EXPECT_EQ(PeekGame16(Word(1, kMoneyWord)), 0);
    sim::UserType(form, kFirstField + kHealthWord, "77");
    EXPECT_EQ(PeekGame16(Word(1, kHealthWord)), 77);
}

TEST_F(Swd1TrainerTest, ListSelectionsWriteTheirPositionAndSoundOn) {
    ui::Form& form = OpenAttached();
    const std::size_t sounds = SoundCount();
    sim::UserSelect(form, kStatusList, 2);
    EXPECT_EQ(PeekGame16(Word(0, kStatusWord)), 2);
    sim::UserSelect(form, kCharacterList, 2);
    // Character 2's slot 4 lies at kEquipment + 2 * 5 + 4, and the list position 122 is written as
    // the item byte.
    sim::UserSelect(form, kFirstEquipmentList + 4, 122);
    EXPECT_EQ(PeekGame8(kEquipment + 10 + 4), 122);
    // Three sounds: the status choice, the character choice and the equipment choice each play the
    // "on" sound.
    EXPECT_EQ(SoundCount(), sounds + 3);
    EXPECT_TRUE(LastSoundIsOn());
}

// The Launcher's pointer leads to another memory here, so that following it
// instead of the trainers' own shows another level.
TEST_F(Swd1TrainerTest, TheBaseComesFromTheTrainersPointerOrTheTypedCell) {
    StartDosBox();
    PokeGame16(Word(0, kLevelWord), 7);
    // The Launcher's cell points 0x200 above the base, where level 13 waits; the expected 7 shows
    // the trainer does not follow it.
    Poke32(kLauncherCell, kEmulatedBase + 0x200);
    PokeGame16(0x200 + Word(0, kLevelWord), 13);
    Poke32(0x401234, kEmulatedBase + 0x100); // a cell of another DOSBox build
    PokeGame16(0x100 + Word(0, kLevelWord), 42);
    trainer = std::make_unique<Swd1Trainer>(*owner, host);
    ui::Form& form = trainer->form();
    const std::pair<const char*, const char*> cases[] = {
        {"", "7"}, {"0x401234", "42"}, {"401234", "42"}, {"", "7"}, // cleared: the pointer again
    };
    for (const auto& [typed, level] : cases) {
        // A typed cell address reads the base from that cell, with or without the 0x prefix, and
        // an emptied box returns to the trainer's own pointer.
        sim::UserType(form, kBaseOverride, typed);
        sim::AdvanceClock(2000);
        EXPECT_EQ(form.Text(kFirstField + kLevelWord), level) << "typed \"" << typed << '"';
    }
}

TEST_F(Swd1TrainerTest, InventoryReadsAddsIntoEmptySlotsAndRemoves) {
    ui::Form& form = OpenAttached();
    // Only slots 46 and 47 stay empty, so at most two new items fit.
    for (std::uint32_t slot = 0; slot < 46; ++slot)
        PokeGame8(kInventory + slot, 0); // 嘉果 in all but the last two slots
    sim::UserSelectTab(form, 1);
    ASSERT_EQ(form.RowCount(kCurrentItems), 48);
    EXPECT_EQ(form.Cell(kCurrentItems, 0, 0), "嘉果");
    EXPECT_EQ(form.Cell(kCurrentItems, 47, 0), "没有物品");

    // Of the three catalogue rows only the first two find free slots, filling 46 and 47 in order.
    sim::UserSelectRows(form, kCatalogue, {30, 38, 122}); // three items, two free slots
    EXPECT_EQ(PeekGame8(kInventory + 46), 30);
    EXPECT_EQ(PeekGame8(kInventory + 47), 38);
    EXPECT_EQ(form.Cell(kCurrentItems, 46, 0), "桃木剑");
    EXPECT_EQ(form.Cell(kCurrentItems, 47, 0), "轩辕剑");

    // Selecting rows in the current list empties those slots to 0x7B; slot 46, not selected, keeps
    // its item.
    sim::UserSelectRows(form, kCurrentItems, {0, 47});
    EXPECT_EQ(PeekGame8(kInventory), 0x7B);
    EXPECT_EQ(PeekGame8(kInventory + 47), 0x7B);
    EXPECT_EQ(form.Cell(kCurrentItems, 47, 0), "没有物品");
    EXPECT_EQ(PeekGame8(kInventory + 46), 30);
}

TEST_F(Swd1TrainerTest, MoreThan48SelectedItemsAreRefusedWithANotice) {
    ui::Form& form = OpenAttached();
    std::vector<int> rows(49);
    // 49 rows, one more than the 48 slots, so the whole selection is refused and slot 0 keeps its
    // 0x7B.
    for (int row = 0; row < 49; ++row)
        rows[static_cast<std::size_t>(row)] = row;
    sim::UserSelectRows(form, kCatalogue, rows);
    ASSERT_EQ(sim::Notices().size(), 1u);
    EXPECT_EQ(sim::Notices()[0].text, "游戏最多能拥有48种物品");
    EXPECT_EQ(sim::Notices()[0].title, "注意");
    EXPECT_EQ(PeekGame8(kInventory), 0x7B);
}

TEST_F(Swd1TrainerTest, SearchFindsTheNextMatchAndWrapsToTheFirstRow) {
    ui::Form& form = OpenAttached();
    sim::UserType(form, kSearchText, "点水");
    sim::UserClick(form, kSearchButton);
    EXPECT_EQ(form.SelectedRows(kCatalogue), std::vector<int>{128});
    EXPECT_EQ(sim::ScrolledToRow(form, kCatalogue), 128);
    // A second search with no further match after row 128 starts again at the top and selects row
    // 0.
    sim::UserClick(form, kSearchButton);
    EXPECT_EQ(form.SelectedRows(kCatalogue), std::vector<int>{0});

    // Matching is by containment, so 无名物品1 also finds 无名物品10 at row 27 after the first match at
    // 18.
    sim::UserType(form, kSearchText, "无名物品1");
    sim::UserClick(form, kSearchButton);
    EXPECT_EQ(form.SelectedRows(kCatalogue), std::vector<int>{18});
    sim::UserClick(form, kSearchButton);
    EXPECT_EQ(form.SelectedRows(kCatalogue), std::vector<int>{27}); // 无名物品10
}

// A 16-bit value in the emulated memory.
struct GameWord {
    std::uint32_t offset;
    int value;
};

// The same word in each of the three character records; offsets in bytes, as
// the game lays a record out, not as the trainer numbers its words.
std::vector<GameWord> EveryCharacter(std::uint32_t offset, int value) {
    std::vector<GameWord> words;
    for (std::uint32_t character = 0; character < 3; ++character)
        words.push_back({kRecords + 0x20 * character + offset, value});
    return words;
}
std::vector<GameWord> EveryEnemy(int value) {
    std::vector<GameWord> words;
    for (std::uint32_t enemy = 0; enemy < 8; ++enemy)
        words.push_back({0x20CD4 + 2 * enemy, value == 0 ? 0 : value + static_cast<int>(enemy)});
    return words;
}
std::vector<GameWord> Join(std::initializer_list<std::vector<GameWord>> parts) {
    std::vector<GameWord> words;
    for (const auto& part : parts)
        words.insert(words.end(), part.begin(), part.end());
    return words;
}

// Byte offsets inside one 0x20-byte record, as EveryCharacter adds them.
constexpr std::uint32_t kHealthMaxAt = 22;
constexpr std::uint32_t kManaMaxAt = 24;
constexpr std::uint32_t kHealthAt = 26;
constexpr std::uint32_t kManaAt = 28;
constexpr std::uint32_t kStatusAt = 30;
constexpr int kInBattle = 0x23;

// One tick of each timed cheat, with DOSBox in front, against the marker
// byte that is both the battle mark and, outside battle, the encounter
// counter: every condition and every bound of the counter.
TEST_F(Swd1TrainerTest, EachTimedCheatActsOnlyInItsGameStateAndWithinItsBounds) {
    struct Case {
        const char* what;
        int cheat;
        int marker;
        std::vector<GameWord> before;
        std::vector<GameWord> after; // including words the cheat must leave alone
        int markerAfter;
        bool pressesUp;
    };
    // Health and mana below their maxima, so a lock that acts raises health to 300 or mana to 90
    // and one that does not leaves 10 and 5.
    const std::vector<GameWord> hurt = Join({EveryCharacter(kHealthAt, 10), EveryCharacter(kHealthMaxAt, 300),
                                             EveryCharacter(kManaAt, 5), EveryCharacter(kManaMaxAt, 90)});
    // Read from the table: 练级 raises any marker below 34 to 34 and leaves 40 alone, pressing Up
    // outside battle; 不遇敌 zeroes markers 1 to 33, keeps 0, and leaves 34 and 200; the health and
    // mana locks act only in battle, while status and enemies act in either state.
    const Case cases[] = {
        {"体力 lock outside battle", kCheatHealth, 20, hurt, EveryCharacter(kHealthAt, 10), 20, false},
        {"体力 lock in battle", kCheatHealth, kInBattle, hurt,
         Join({EveryCharacter(kHealthAt, 300), EveryCharacter(kManaAt, 5)}), kInBattle, false},
        {"法力 lock outside battle", kCheatMana, 20, hurt, EveryCharacter(kManaAt, 5), 20, false},
        {"法力 lock in battle", kCheatMana, kInBattle, hurt,
         Join({EveryCharacter(kManaAt, 90), EveryCharacter(kHealthAt, 10)}), kInBattle, false},
        {"status outside battle", kCheatStatus, 20, EveryCharacter(kStatusAt, 4),
         EveryCharacter(kStatusAt, 0), 20, false},
        {"status in battle", kCheatStatus, kInBattle, EveryCharacter(kStatusAt, 4),
         EveryCharacter(kStatusAt, 0), kInBattle, false},
        {"enemies outside battle", kCheatEnemies, 20, EveryEnemy(100), EveryEnemy(0), 20, false},
        {"enemies in battle", kCheatEnemies, kInBattle, EveryEnemy(100), EveryEnemy(0), kInBattle, false},
        {"练级 below 34", kCheatLevelling, 20, {}, {}, 34, true},
        {"练级 at 33", kCheatLevelling, 33, {}, {}, 34, true},
        {"练级 at 40", kCheatLevelling, 40, {}, {}, 40, true},
        {"练级 in battle", kCheatLevelling, kInBattle, {}, {}, kInBattle, false},
        {"不遇敌 at 1", kCheatNoBattles, 1, {}, {}, 0, false},
        {"不遇敌 at 33", kCheatNoBattles, 33, {}, {}, 0, false},
        {"不遇敌 at 0", kCheatNoBattles, 0, {}, {}, 0, false},
        {"不遇敌 at 34", kCheatNoBattles, 34, {}, {}, 34, false},
        {"不遇敌 at 200", kCheatNoBattles, 200, {}, {}, 200, false},
        {"不遇敌 in battle", kCheatNoBattles, kInBattle, {}, {}, kInBattle, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The old trainer is dropped before SetUp replaces the owner form it was built on and
        // resets the system.
        trainer.reset();
        SetUp(); // a fresh system for every case
        ui::Form& form = OpenAttached();
        PokeGame8(kBattleMarker, c.marker);
        for (const GameWord& word : c.before)
            PokeGame16(word.offset, word.value);
        // DOSBox must be in front for 练级 to send its key; the other cheats are checked the same
        // way so only the game state differs.
        sim::SetForeground(dosboxWindow);
        sim::UserClick(form, c.cheat);
        sim::AdvanceClock(1000);
        for (const GameWord& word : c.after)
            EXPECT_EQ(PeekGame16(word.offset), word.value) << std::hex << "at 0x" << word.offset;
        EXPECT_EQ(PeekGame8(kBattleMarker), c.markerAfter);
        const auto& keys = sim::SentKeyEvents();
        EXPECT_EQ(!keys.empty(), c.pressesUp);
        // Guarded so an empty key list fails the count check above instead of reading past the
        // end.
        if (c.pressesUp && !keys.empty()) {
            EXPECT_EQ(keys[0].virtualKey, vk::kUp);
        }
    }
}

TEST_F(Swd1TrainerTest, SwitchingTwiceLeavesTheLockStoppedAndSoundsOnOffOnOff) {
    ui::Form& form = OpenAttached();
    const std::size_t sounds = SoundCount();
    std::vector<bool> on;
    // Four clicks alternate on and off, each with its sound, so the lock ends stopped.
    for (int click = 0; click < 4; ++click) {
        sim::UserClick(form, kCheatMana);
        on.push_back(LastSoundIsOn());
        EXPECT_EQ(form.Checked(kCheatMana), click % 2 == 0);
    }
    EXPECT_EQ(on, (std::vector<bool>{true, false, true, false}));
    EXPECT_EQ(SoundCount(), sounds + 4);
    EXPECT_EQ(form.TimerPeriod(kCheatLockTimer + 2), 0);
}

TEST_F(Swd1TrainerTest, LevellingAndAvoidingBattlesExcludeEachOther) {
    ui::Form& form = OpenAttached();
    sim::UserClick(form, kCheatNoBattles);
    // 不遇敌 runs on its own timer every 500 ms, and 练级's timer, one below it, stays stopped.
    EXPECT_EQ(form.TimerPeriod(kCheatLockTimer + 6), 500);
    EXPECT_FALSE(form.Enabled(kCheatLevelling));
    // The program enables the box itself to stand for a click that gets through; the trainer still
    // refuses it.
    trainer->form().SetEnabled(kCheatLevelling, true); // even a click that gets through is refused
    sim::UserClick(form, kCheatLevelling);
    EXPECT_EQ(form.TimerPeriod(kCheatLockTimer + 5), 0);

    PokeGame8(kBattleMarker, 20);
    // One 500 ms tick of 不遇敌 is enough to zero a marker of 20.
    sim::AdvanceClock(500);
    EXPECT_EQ(PeekGame8(kBattleMarker), 0);

    sim::UserClick(form, kCheatNoBattles);
    EXPECT_TRUE(form.Enabled(kCheatLevelling));
    sim::UserClick(form, kCheatLevelling);
    sim::AdvanceClock(1000);
    // 练级 still raises the marker to 34 while DOSBox is behind; only the key press waits for the
    // foreground.
    EXPECT_EQ(PeekGame8(kBattleMarker), 34);
    EXPECT_TRUE(sim::SentKeyEvents().empty()); // DOSBox is not in front: no key is pressed

    sim::SetForeground(dosboxWindow);
    sim::AdvanceClock(1000);
    ASSERT_GE(sim::SentKeyEvents().size(), 2u);
    EXPECT_EQ(sim::SentKeyEvents()[0].virtualKey, 0x26);
    EXPECT_EQ(sim::SentKeyEvents()[1].flags, 3u); // up arrow released, extended key
}

TEST_F(Swd1TrainerTest, TownEncountersKeepTheirStateInTheGame) {
    ui::Form& form = OpenAttached();
    PokeGame8(kTownSwitch, 1);
    sim::UserClick(form, kCheatTownBattles);
    EXPECT_TRUE(form.Checked(kCheatTownBattles));
    EXPECT_EQ(PeekGame8(kTownSwitch), 0);
    EXPECT_TRUE(LastSoundIsOn());
    sim::UserClick(form, kCheatTownBattles);
    EXPECT_FALSE(form.Checked(kCheatTownBattles));
    EXPECT_EQ(PeekGame8(kTownSwitch), 1);
    EXPECT_FALSE(LastSoundIsOn());
}

TEST_F(Swd1TrainerTest, HotkeysWorkOnlyWhileDosBoxIsInFront) {
    ui::Form& form = OpenAttached();
    // DOSBox is not yet in front, so the hotkey is not registered and Shift+F1 does nothing.
    PressKeys({vk::kShift, vk::kF1});
    EXPECT_FALSE(form.Checked(kCheatHealth));

    sim::SetForeground(dosboxWindow);
    sim::AdvanceClock(1000); // the refresh tick registers the keys
    PressKeys({vk::kShift, vk::kF1});
    EXPECT_TRUE(form.Checked(kCheatHealth));
    PressKeys({vk::kF1}); // without Shift: nothing
    EXPECT_TRUE(form.Checked(kCheatHealth));
    // The town switch is set first, so Shift+F7 turning town encounters on has a state to change.
    PokeGame8(kTownSwitch, 1);
    PressKeys({vk::kShift, vk::F(7)});
    EXPECT_TRUE(form.Checked(kCheatTownBattles));

    // With no window in front the next refresh tick drops the hotkeys, so Shift+F1 no longer
    // switches the health lock back off.
    sim::SetForeground(0);
    sim::AdvanceClock(1000);
    PressKeys({vk::kShift, vk::kF1});
    EXPECT_TRUE(form.Checked(kCheatHealth));
}

// Windows reuses process ids: a cheat left on after DOSBox exited must not
// write into whatever process gets DOSBox's id next.
TEST_F(Swd1TrainerTest, CheatsLeftOnWriteNothingWhileDosBoxIsGone) {
    ui::Form& form = OpenAttached();
    sim::UserClick(form, kCheatStatus);
    const std::uint32_t oldId = dosbox;
    sim::EndProcess(dosbox);
    sim::AdvanceClock(1000);
    EXPECT_TRUE(form.Checked(kCheatStatus)); // stays on

    const std::uint32_t stranger = sim::StartProcessWithId(oldId, "notepad.exe");
    // The stranger maps the same range as DOSBox's emulated memory, so any write that still used
    // the old id would land there.
    sim::MapRegion(stranger, kEmulatedBase, kEmulatedSize, sim::Protection::ReadWrite);
    sim::Poke(stranger, kEmulatedBase + Word(0, kStatusWord), {5, 0});
    sim::AdvanceClock(3000);
    // The status cheat would zero this word, as the table shows; it stays 5, and typed values are
    // not written either.
    EXPECT_EQ(sim::Peek(stranger, kEmulatedBase + Word(0, kStatusWord), 2), (Bytes{5, 0}));
    sim::UserType(form, kFirstField + kLevelWord, "99");
    EXPECT_EQ(sim::Peek(stranger, kEmulatedBase + Word(0, kLevelWord), 2), (Bytes{0, 0}));
}

// The game may exit, and its id pass on, within the second before the next
// attach tick; a cheat tick that comes first still writes nothing.
TEST_F(Swd1TrainerTest, ACheatTickBeforeTheNextAttachTickWritesNothingIntoTheProgramWithDosBoxsId) {
    ui::Form& form = OpenAttached();
    sim::AdvanceClock(900); // the cheat's ticks fall 100 ms before the attach ticks
    sim::UserClick(form, kCheatStatus);
    sim::AdvanceClock(200);
    const std::uint32_t oldId = dosbox;
    sim::EndProcess(dosbox);
    const std::uint32_t stranger = sim::StartProcessWithId(oldId, "notepad.exe");
    sim::MapRegion(stranger, 0x400000, 0x200000, sim::Protection::ReadWrite);
    sim::MapRegion(stranger, kEmulatedBase, kEmulatedSize, sim::Protection::ReadWrite);
    // Pointing dosbox at the stranger makes PokeGame and PeekGame work in its memory, and the
    // pointer chain makes that memory look like DOSBox's.
    dosbox = stranger;
    Poke32(kTrainerPointer, kTrainerCell);
    Poke32(kTrainerCell, kEmulatedBase);
    PokeGame16(Word(0, kStatusWord), 5);
    // A window of another class, so the next attach tick rejects the process; the cheat tick that
    // comes before it must not write.
    sim::AddWindow({stranger, 9, "Notepad", "", true});
    sim::AdvanceClock(3000);
    EXPECT_EQ(PeekGame16(Word(0, kStatusWord)), 5);
}

// A base that cannot be read reads as 0xFFFFFFFF, and every offset from it
// wraps round into DOSBox's own memory below: nothing may be written there.
TEST_F(Swd1TrainerTest, WithoutAReadableBaseNothingIsWrittenAnywhere) {
    // Both ways of finding the base are tried: the trainer's own pointer, and a typed cell
    // address.
    for (const char* override : {"", "0x1234"}) {
        SCOPED_TRACE(override);
        trainer.reset();
        SetUp();
        ui::Form& form = OpenAttached();
        // A zeroed watch region below the emulated base; a base read as 0xFFFFFFFF plus any small
        // offset wraps into it.
        sim::MapRegion(dosbox, 0x10000, 0x20000, sim::Protection::ReadWrite);
        Poke32(kTrainerPointer, 0x700000); // a cell nobody can read
        sim::UserType(form, kBaseOverride, override);
        sim::AdvanceClock(1000);
        // Levelling, the status lock and a typed value are all tried, covering timed writes and
        // writes made at once.
        sim::UserClick(form, kCheatLevelling);
        sim::UserClick(form, kCheatStatus);
        sim::UserType(form, kFirstField + kLevelWord, "99");
        sim::AdvanceClock(3000);
        EXPECT_EQ(sim::Peek(dosbox, 0x10000, 0x20000), Bytes(0x20000, 0));
        // An unreadable base does not detach: the trainer still reports DOSBox as running.
        EXPECT_EQ(form.Text(kStatusLabel), "DOSBOX已经运行");
    }
}

TEST_F(Swd1TrainerTest, ClosingShowsTheLauncherAndSilencesItsHotkeys) {
    ui::Form& form = OpenAttached();
    sim::SetForeground(dosboxWindow);
    // A refresh tick with DOSBox in front first registers the hotkeys, so closing has some to
    // silence.
    sim::AdvanceClock(1000);
    sim::UserClose(form);
    // Closing reports to the host once to show the Launcher and once as closed, and hides the
    // window.
    EXPECT_EQ(host.launcherShown, 1);
    EXPECT_EQ(host.closed, 1);
    EXPECT_FALSE(form.IsVisible());
    PokeGame8(kTownSwitch, 1);
    PressKeys({vk::kShift, vk::F(7)}); // still in the table, but its window is gone
    EXPECT_EQ(PeekGame8(kTownSwitch), 1);
}

} // namespace
} // namespace kelvane::testing
