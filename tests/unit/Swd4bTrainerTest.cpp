// The combined trainer of both SWD4-engine games: which game it attaches
// to and how the status box shows it, the boxes of either game's records,
// "×10", each cheat's tick, the keys, the refusals between cheats, and the
// game-specific cheats that leave the other game alone.

#include "TestHost.h"
#include "data/Builtin.h"
#include "input/Hotkeys.h"
#include "launcher/TrainerWindow.h"
#include "system/sim/SimClock.h"
#include "system/sim/SimForm.h"
#include "system/sim/SimSystem.h"
#include "trainers/swd4/Swd4bTrainer.h"
#include "trainers/swd4/Swd4bWindow.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kelvane::testing {
namespace {

using namespace swd4b;

// Each game's addresses, written out here on their own so that a slip in
// the trainer's table shows.
struct GameLayout {
    // Image name of the simulated game process.
    const char* exe;
    // Used twice in the window spec StartGame adds.
    const char* windowClass;
    // Address of record 0; each later record lies stride bytes further on.
    Address characters;
    std::uint32_t stride;
    // The cases take statShift off a stat's record offset and, for the level byte, add levelShift
    // back, giving -0x32 + 8 for SWD4W and no shift for SWD4.
    std::uint32_t statShift;
    std::uint32_t levelShift;
    Address money;
};
constexpr GameLayout kSwd4Layout{"swd4.exe", "SWD4", 0xC0E03C, 0x5A4, 0, 0, 0xC0F208};
constexpr GameLayout kSwd4wLayout{"swdmd.exe", "SWDMD", 0xBD304C, 0x5FC, 0x32, 8, 0xBD3CFC};

// Any game other than Swd4 gets the SWD4W layout.
const GameLayout& LayoutOf(Game game) {
    return game == Game::Swd4 ? kSwd4Layout : kSwd4wLayout;
}

// Record address with no shift applied: SWD4W row 2, offset 0 is 0xBD304C + 2 × 0x5FC = 0xBD3C44.
// Callers add stat and level shifts themselves.
Address RecordOf(Game game, int character, std::uint32_t offset) {
    const GameLayout& layout = LayoutOf(game);
    return layout.characters + layout.stride * static_cast<std::uint32_t>(character) + offset;
}

// Base of the second mapped region, 0x10000 bytes long; the cases of the pointer-following cheats
// point into it.
constexpr Address kHeap = 0x02000000;

// A value in a game: 1, 2 or 4 bytes wide.
struct Word {
    Address address;
    int width;
    std::int64_t value;
};

class Swd4bTrainerTest : public ::testing::Test {
  protected:
    void SetUp() override { Fresh(); }

    // A new simulated system with no game, for each case of a table.
    void Fresh() {
        // The old trainer is destroyed before the simulated system it was built on is reset; a new
        // owner form follows the reset, and the stored process and window handles are cleared.
        trainer.reset();
        sim::Reset();
        ResetHotkeyTable();
        owner = ui::CreateForm(ui::WindowSpec{}, nullptr);
        processes = {};
        windows = {};
    }
    void StartGame(Game game) {
        const GameLayout& layout = LayoutOf(game);
        const std::uint32_t process = sim::StartProcess(layout.exe);
        // Maps 0xB00000 bytes from 0x400000, which holds every fixed address the cases use,
        // 0x400000 itself included.
        sim::MapRegion(process, 0x400000, 0xB00000, sim::Protection::ReadWrite);
        sim::MapRegion(process, kHeap, 0x10000, sim::Protection::ReadWrite);
        processes[Index(game)] = process;
        windows[Index(game)] = sim::AddWindow({process, 7, layout.windowClass, layout.windowClass, true});
    }
    // Uses the id StartGame stored, so only a started game can be ended.
    void EndGame(Game game) { sim::EndProcess(processes[Index(game)]); }
    // The trainer, after its first attach tick.
    ui::Form& Open() {
        trainer = std::make_unique<Swd4bTrainer>(*owner, host);
        // One second lets the attach timer fire once; the tests read the form from this first tick
        // on.
        sim::AdvanceClock(1000);
        return trainer->form();
    }
    ui::Form& form() { return trainer->form(); }

    // Writes the low width bytes of value, lowest first: -5 over 2 bytes is FB FF, 77 over 1 byte
    // is 4D.
    void Poke(Game game, const Word& word) {
        Bytes bytes;
        for (int byte = 0; byte < word.width; ++byte)
            bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint64_t>(word.value) >> (8 * byte)));
        sim::Poke(processes[Index(game)], word.address, bytes);
    }
    // Signed, as the game's values are.
    std::int64_t Peek(Game game, Address address, int width) const {
        const Bytes bytes = sim::Peek(processes[Index(game)], address, static_cast<std::size_t>(width));
        std::uint64_t value = 0;
        // Builds the value from the highest byte down, so byte 0 ends in the lowest place.
        for (int byte = width - 1; byte >= 0; --byte)
            value = value << 8 | bytes[static_cast<std::size_t>(byte)];
        // Shifting the value up to bit 63 and back with a signed shift copies its top bit down, so
        // FB FF reads -5. Single bytes skip this and read 0 to 255, so a written 254 reads 254.
        const int unusedBits = 64 - 8 * width;
        return width == 1 ? static_cast<std::int64_t>(value)
                          : static_cast<std::int64_t>(value << unusedBits) >> unusedBits;
    }
    void InFront(Game game) { sim::SetForeground(windows[Index(game)]); }
    // Held over one poll of the hotkey table, then let go.
    static void Press(int key) {
        sim::SetKeyDown(key, true);
        sim::AdvanceClock(20);
        sim::SetKeyDown(key, false);
        sim::AdvanceClock(20);
    }
    // A cheat is on exactly while its timer, numbered from kFirstCheatTimer by the cheat's index,
    // has a period.
    bool IsOn(Cheat cheat) { return form().TimerPeriod(kFirstCheatTimer + cheat) != 0; }
    std::size_t Sounds() const { return sim::SoundsPlayed().size(); }
    // Compares the bytes of the last played wave with the given sound data.
    bool LastSoundIs(std::string_view wave) const {
        return !sim::SoundsPlayed().empty() &&
               sim::SoundsPlayed().back().wave == Bytes(wave.begin(), wave.end());
    }
    // Box ids follow kRecordFields order: the field at index i is box kFirstRecordBox + i. An
    // unknown offset fails the test and returns 0.
    static int FieldBox(std::uint32_t offset) {
        for (int field = 0; field < kRecordFieldCount; ++field) {
            if (kRecordFields[field].offset == offset)
                return kFirstRecordBox + field;
        }
        ADD_FAILURE() << "no box at " << offset;
        return 0;
    }

    // Slot of a game in processes and windows: 0 for SWD4, 1 for SWD4W.
    static std::size_t Index(Game game) { return game == Game::Swd4 ? 0 : 1; }

    TestHost host;
    std::unique_ptr<ui::Form> owner;
    std::unique_ptr<Swd4bTrainer> trainer;
    // Process and window of each game by Index; zero until StartGame fills them.
    std::array<std::uint32_t, 2> processes{};
    std::array<WindowHandle, 2> windows{};
};

using Colours = sim::ControlColours;
// Status box colour pairs: kRunning while a game is attached, kWaiting while none is.
constexpr Colours kRunning{0x00FF00, 0x000000};
constexpr Colours kWaiting{0x0000FF, 0x00FFFF};

TEST_F(Swd4bTrainerTest, TheStatusBoxAndTheGameSpecificControlsFollowTheGamesFound) {
    ui::Form& f = Open();
    EXPECT_EQ(f.Text(kStatusBox), "等待中");
    EXPECT_EQ(sim::Colours(f, kStatusBox), kWaiting);
    sim::AdvanceClock(1000); // the first refresh, from creation: no game reads as -1
    EXPECT_EQ(f.Text(FieldBox(record::kAttack)), "-1");
    EXPECT_EQ(f.Text(FieldBox(record::kLevel)), "0");
    EXPECT_EQ(f.Text(kFirstMoneyBox), "-1");

    struct Step {
        const char* what;
        std::function<void()> change;
        const char* status;
        bool swd4Controls; // C and V enabled, Z and 芸点 disabled
    };
    // Steps run in order, each on the state the last one left: with both games running SWD4 is
    // shown, and when it ends the trainer goes back to SWD4W.
    const Step steps[] = {
        {"SWD4W starts", [&] { StartGame(Game::Swd4w); }, "外传运行中", false},
        {"SWD4 starts too", [&] { StartGame(Game::Swd4); }, "正传运行中", true},
        {"SWD4 ends", [&] { EndGame(Game::Swd4); }, "外传运行中", false},
        {"SWD4W ends: the last game's controls stay", [&] { EndGame(Game::Swd4w); }, "等待中", false},
    };
    // A second after each change lets the attach tick see it.
    for (const Step& step : steps) {
        step.change();
        sim::AdvanceClock(1000);
        EXPECT_EQ(f.Text(kStatusBox), step.status) << step.what;
        EXPECT_EQ(sim::Colours(f, kStatusBox), std::string(step.status) == "等待中" ? kWaiting : kRunning)
            << step.what;
        EXPECT_EQ(f.Enabled(CheatControl(kCompanionLife)), step.swd4Controls) << step.what;
        EXPECT_EQ(f.Enabled(CheatControl(kMachineLife)), step.swd4Controls) << step.what;
        EXPECT_EQ(f.Enabled(CheatControl(kQuickAttributes)), !step.swd4Controls) << step.what;
        EXPECT_EQ(f.Enabled(kFirstMoneyBox + kYundian), !step.swd4Controls) << step.what;
    }
    sim::AdvanceClock(4000);
    EXPECT_EQ(f.Text(kFirstMoneyBox), "-1") << "the boxes keep refreshing";
}

// Each game's record of the chosen row, its stat and level shifts and each
// box's width, shown and written.
TEST_F(Swd4bTrainerTest, TheBoxesShowAndWriteTheChosenRowsRecordInEitherGame) {
    struct Case {
        Game game;
        int row;
        std::uint32_t offset; // in the record, before the shifts
        int width;
        std::uint32_t shift; // what the game moves the field by
        const char* typed;
        std::int64_t written;
    };
    // The cases trace the conversion: "123456.9" keeps its whole part, "abc" writes 0, 70000 in 2
    // bytes reads back 4464 and 300 in the level byte 44. SWD4W's stat fields lie 0x32 bytes
    // before the record offset and its level byte 0x32 - 8 before.
    const Case cases[] = {
        {Game::Swd4, 1, record::kLife, 4, 0, "123456.9", 123456},
        {Game::Swd4w, 2, record::kLife, 4, 0, "abc", 0},
        {Game::Swd4, 2, record::kSpirit, 2, 0, "70000", 70000 - 65536},
        {Game::Swd4w, 1, record::kAttack, 2, static_cast<std::uint32_t>(-0x32), "-5", -5},
        {Game::Swd4w, 0, record::kMagicDefence, 2, static_cast<std::uint32_t>(-0x32), "321", 321},
        {Game::Swd4, 0, record::kLevel, 1, 0, "300", 300 - 256},
        {Game::Swd4w, 2, record::kLevel, 1, static_cast<std::uint32_t>(-0x32 + 8), "42", 42},
    };
    for (const Case& c : cases) {
        Fresh();
        StartGame(c.game);
        // The record offset plus the shift; a negative shift is stored as an unsigned number and
        // wraps round in the add.
        const Address address = RecordOf(c.game, c.row, c.offset) + c.shift;
        // Poked before Open, so the value is in place for the first attach.
        Poke(c.game, {address, c.width, 77});
        ui::Form& f = Open();
        sim::UserSelectRows(f, kCharacterList, {c.row});
        const int box = FieldBox(c.offset);
        EXPECT_EQ(f.Text(box), "77") << c.typed << ": shown at once for the chosen row";
        sim::UserType(f, box, c.typed);
        EXPECT_EQ(Peek(c.game, address, c.width), c.written) << c.typed;
        // The byte after the field must stay 0: a 1-byte write of 300 must not spill its high
        // byte.
        EXPECT_EQ(Peek(c.game, address + static_cast<Address>(c.width), 1), 0)
            << c.typed << ": wider than its field";
    }
}

// The two games' records differ in size: the row chosen while one runs
// must find its record in the other.
TEST_F(Swd4bTrainerTest, ARowChosenWithOneGameFindsItsRecordInTheOther) {
    StartGame(Game::Swd4w);
    ui::Form& f = Open();
    sim::UserSelectRows(f, kCharacterList, {2});
    // SWD4 starting takes over from SWD4W, and the row chosen under SWD4W is then read with SWD4's
    // stride.
    StartGame(Game::Swd4);
    Poke(Game::Swd4, {RecordOf(Game::Swd4, 2, record::kLife), 4, 4321});
    sim::AdvanceClock(1000);
    EXPECT_EQ(f.Text(FieldBox(record::kLife)), "4321");
    sim::UserType(f, FieldBox(record::kLifeLimit), "5000");
    EXPECT_EQ(Peek(Game::Swd4, RecordOf(Game::Swd4, 2, record::kLifeLimit), 4), 5000);
}

TEST_F(Swd4bTrainerTest, TimesTenMultipliesWhatIsShownAndWritesIt) {
    StartGame(Game::Swd4w);
    // The side story's money, 芸点 16 bytes on, attack 0x32 before its offset, the next-level word
    // and the level byte; only the first three are multiplied.
    Poke(Game::Swd4w, {kSwd4wLayout.money, 4, 123});
    Poke(Game::Swd4w, {kSwd4wLayout.money + 16, 4, 40}); // 芸点
    Poke(Game::Swd4w, {RecordOf(Game::Swd4w, 2, record::kAttack - 0x32), 2, 75});
    Poke(Game::Swd4w, {RecordOf(Game::Swd4w, 2, record::kNextLevel), 4, 3600});
    Poke(Game::Swd4w, {RecordOf(Game::Swd4w, 2, record::kLevel - 0x32 + 8), 1, 14});
    ui::Form& f = Open();
    sim::UserSelectRows(f, kCharacterList, {2});
    // ×10 plays no sound.
    const std::size_t sounds = Sounds();
    sim::UserClick(f, kTimesTen);
    EXPECT_EQ(f.Text(kFirstMoneyBox), "1230");
    EXPECT_EQ(Peek(Game::Swd4w, kSwd4wLayout.money, 4), 1230) << "at the money block, whatever the row";
    EXPECT_EQ(Peek(Game::Swd4w, kSwd4wLayout.money + 16, 4), 400);
    EXPECT_EQ(Peek(Game::Swd4w, RecordOf(Game::Swd4w, 2, record::kAttack - 0x32), 2), 750);
    EXPECT_EQ(Peek(Game::Swd4w, RecordOf(Game::Swd4w, 2, record::kNextLevel), 4), 3600);
    EXPECT_EQ(Peek(Game::Swd4w, RecordOf(Game::Swd4w, 2, record::kLevel - 0x32 + 8), 1), 14);
    EXPECT_EQ(Sounds(), sounds);

    StartGame(Game::Swd4); // its word where SWD4W keeps 芸点 is not the player's to change
    Poke(Game::Swd4, {kSwd4Layout.money + 16, 4, 9});
    // A tick lets the trainer move to SWD4 before the second click.
    sim::AdvanceClock(1000);
    sim::UserClick(f, kTimesTen);
    EXPECT_EQ(Peek(Game::Swd4, kSwd4Layout.money + 16, 4), 9);
}

// What each cheat's LockTimer leaves in the game after its ticks; the
// cheat is switched on with a click, with the game's values in place.
TEST_F(Swd4bTrainerTest, EachCheatsTicksWriteWhatItKeepsInTheGameAttached) {
    struct Case {
        const char* what;
        Game game;
        Cheat cheat;
        int ticks;
        std::vector<Word> before;
        std::vector<Word> after;
        // Chosen before the click; F1's first case picks row 2 and all three records are still
        // filled.
        int row = 0; // the row chosen first
    };
    // Life and life-limit words of record c; F1 sets each life to its limit.
    const auto life = [](Game game, int c, std::int64_t value) {
        return Word{RecordOf(game, c, record::kLife), 4, value};
    };
    const auto limit = [](Game game, int c, std::int64_t value) {
        return Word{RecordOf(game, c, record::kLifeLimit), 4, value};
    };
    // Enemy and gauge units lie one stride apart, 0x1C7C in SWD4W and 0x1AAC in SWD4, so 0x9176B0
    // is one stride below SWD4W's first enemy at 0x91932C. F5 sets positive enemy lives to 0, F6
    // sets them to 1, and values already 0 or below stay.
    const Game s4 = Game::Swd4;
    // SWD4W's F1 and the C cheat follow a pointer and copy the word at +4 into the word at the
    // pointed-to offset. A pointer of 0x400000 leads into mapped memory, yet it is not followed,
    // so the word there keeps its value.
    const Game s4w = Game::Swd4w;
    // F11 doubles, on each of two ticks, only values from 1 to 31999: 20000 and 31999 are doubled
    // once, 1 and 100 twice, and 32000 and -5 stay. F12's 16-bit entries stop at 32767, so 20000
    // ends there while 5 goes to 20.
    const std::vector<Case> cases = {
        {"F1 with row 2 chosen: all three characters and SWD4's escort records",
         s4,
         kLockLife,
         1,
         {life(s4, 0, 1),
          limit(s4, 0, 800),
          life(s4, 1, 1),
          limit(s4, 1, 801),
          life(s4, 2, 1),
          limit(s4, 2, 802),
          {0xAC063C, 4, 5},
          {0xAC0640, 4, 300},
          {0xAC087C, 4, 7},
          {0xAC0880, 4, 400}},
         {life(s4, 0, 800), life(s4, 1, 801), life(s4, 2, 802), {0xAC063C, 4, 300}, {0xAC087C, 4, 400}},
         2},
        {"F1: SWD4W's escorts by pointer, one at the image base not followed",
         s4w,
         kLockLife,
         1,
         {life(s4w, 0, 1),
          limit(s4w, 0, 900),
          {0x915A00, 4, kHeap},
          {kHeap + 0x560, 4, 3},
          {kHeap + 0x564, 4, 250},
          {0x91767C, 4, 0x400000},
          {0x400560, 4, 4},
          {0x400564, 4, 260}},
         {life(s4w, 0, 900), {kHeap + 0x560, 4, 250}, {0x400560, 4, 4}}},
        {"F2",
         s4w,
         kLockSpirit,
         1,
         {{RecordOf(s4w, 1, 0x28), 2, 10}, {RecordOf(s4w, 1, 0x2A), 2, 200}},
         {{RecordOf(s4w, 1, 0x28), 2, 200}}},
        {"F3",
         s4,
         kLockStamina,
         1,
         {{RecordOf(s4, 2, 0x2C), 2, 1}, {RecordOf(s4, 2, 0x2E), 2, 90}},
         {{RecordOf(s4, 2, 0x2C), 2, 90}}},
        {"F4: a 16-bit write",
         s4w,
         kLockRage,
         1,
         {{RecordOf(s4w, 2, 0x08), 2, 30}, {RecordOf(s4w, 2, 0x0A), 2, 7}},
         {{RecordOf(s4w, 2, 0x08), 2, 100}, {RecordOf(s4w, 2, 0x0A), 2, 7}}},
        {"F5: SWD4W's enemies, never the party's unit 4 one stride below",
         s4w,
         kWinAtOnce,
         1,
         {{0x91932C, 4, 500},
          {0x91AFA8, 4, 1},
          {0x91CC24, 4, 0},
          {0x91E8A0, 4, 2},
          {0x92051C, 4, -3},
          {0x9176B0, 4, 600}},
         {{0x91932C, 4, 0},
          {0x91AFA8, 4, 1},
          {0x91CC24, 4, 0},
          {0x91E8A0, 4, 0},
          {0x92051C, 4, -3},
          {0x9176B0, 4, 600}}},
        {"F6: SWD4's enemies",
         s4,
         kOneBlow,
         1,
         {{0x958FC0, 4, 500},
          {0x95AA6C, 4, 1},
          {0x95C518, 4, 0},
          {0x95DFC4, 4, 2},
          {0x95FA70, 4, 7},
          {0x957514, 4, 600}},
         {{0x958FC0, 4, 1},
          {0x95AA6C, 4, 1},
          {0x95C518, 4, 0},
          {0x95DFC4, 4, 1},
          {0x95FA70, 4, 1},
          {0x957514, 4, 600}}},
        {"F7: the party's five gauges, not unit 5's",
         s4,
         kActAtOnce,
         1,
         {{0x94FA04, 4, 0}, {0x94FA04 + 4 * 0x1AAC, 4, 1500}, {0x94FA04 + 5 * 0x1AAC, 4, 300}},
         {{0x94FA04, 4, 1000},
          {0x94FA04 + 0x1AAC, 4, 1000},
          {0x94FA04 + 4 * 0x1AAC, 4, 1000},
          {0x94FA04 + 5 * 0x1AAC, 4, 300}}},
        {"F8: the enemies' five gauges, not unit 4's",
         s4w,
         kEnemiesIdle,
         1,
         {{0x90EEA0 + 5 * 0x1C7C, 4, 500}, {0x90EEA0 + 9 * 0x1C7C, 4, 0}, {0x90EEA0 + 4 * 0x1C7C, 4, 700}},
         {{0x90EEA0 + 5 * 0x1C7C, 4, 1}, {0x90EEA0 + 9 * 0x1C7C, 4, 1}, {0x90EEA0 + 4 * 0x1C7C, 4, 700}}},
        {"F9: a 16-bit step counter",
         s4,
         kNoEncounters,
         1,
         {{0xAC3DA8, 2, 300}, {0xAC3DAA, 2, 9}},
         {{0xAC3DA8, 2, 0}, {0xAC3DAA, 2, 9}}},
        {"F10", s4w, kEncounters, 1, {{0xA88D30, 2, 5}}, {{0xA88D30, 2, 1000}}},
        {"F11: doubled below 32000, and left there",
         s4,
         kBattleExperience,
         2,
         {{0x969298, 4, 20000},
          {0x96929C, 4, 1},
          {0x9692A0, 4, 32000},
          {0x969340, 4, -5},
          {0x969344, 4, 31999},
          {0x969354, 4, 100}},
         {{0x969298, 4, 40000},
          {0x96929C, 4, 4},
          {0x9692A0, 4, 32000},
          {0x969340, 4, -5},
          {0x969344, 4, 63998},
          {0x969354, 4, 400}}},
        {"F12: the second pair's 32-bit entries are doubled below 32000, their low word never past 32767",
         s4w,
         kFasterMagic,
         2,
         {{0x92A394, 4, 100},
          {0x92A398, 4, 40000},
          {0xA7B46E, 2, 20000},
          {0xA7B470, 2, 0},
          {0xA7B472, 2, 5},
          {0xA7B474, 2, 0}},
         {{0x92A394, 4, 400},
          {0x92A398, 4, 40000},
          {0xA7B46E, 2, 32767},
          {0xA7B470, 2, 0},
          {0xA7B472, 2, 20},
          {0xA7B474, 2, 0}}},
        {"F12: 经验2, what 经验1 is measured against, is never doubled; an entry holding it stays",
         s4,
         kFasterMagic,
         2,
         {{0xAB8F76, 2, 100}, {0xAB8F78, 2, 100}, {0xAB8F7A, 2, 16384}, {0xAB8F7C, 2, 0}},
         {{0xAB8F76, 2, 100}, {0xAB8F78, 2, 100}, {0xAB8F7A, 2, 32767}, {0xAB8F7C, 2, 0}}},
        {"Z: the 等级 byte and the byte at +4",
         s4w,
         kQuickAttributes,
         1,
         {{RecordOf(s4w, 1, 0x6C), 1, 14},
          {RecordOf(s4w, 1, 0x6D), 1, 5},
          {RecordOf(s4w, 1, 0x04), 4, 0x0E10}},
         {{RecordOf(s4w, 1, 0x6C), 1, 1},
          {RecordOf(s4w, 1, 0x6D), 1, 5},
          {RecordOf(s4w, 1, 0x04), 4, 0x0E01}}},
        {"X", s4, kQuickLevels, 1, {{RecordOf(s4, 2, 0x04), 4, 3500}}, {{RecordOf(s4, 2, 0x04), 4, 1}}},
        {"C",
         s4,
         kCompanionLife,
         1,
         {{0x950A30, 4, kHeap}, {kHeap + 0x4E0, 4, 5}, {kHeap + 0x4E4, 4, 700}},
         {{kHeap + 0x4E0, 4, 700}}},
        {"C: a pointer at the image base is not followed",
         s4,
         kCompanionLife,
         1,
         {{0x950A30, 4, 0x400000}, {0x4004E0, 4, 5}, {0x4004E4, 4, 700}},
         {{0x4004E0, 4, 5}}},
        {"V",
         s4,
         kMachineLife,
         1,
         {{0x94EF84, 4, kHeap + 0x1000},
          {kHeap + 0x14E0, 4, 1},
          {kHeap + 0x14E4, 4, 500},
          {kHeap + 0x14EC, 2, 2},
          {kHeap + 0x14EE, 2, 60},
          {kHeap + 0x14F0, 2, 3},
          {kHeap + 0x14F2, 2, 70}},
         {{kHeap + 0x14E0, 4, 500}, {kHeap + 0x14EC, 2, 60}, {kHeap + 0x14F0, 2, 70}}},
        {"N", s4w, kStretchMinimap, 1, {{0x9F8024, 4, 5}}, {{0x9F8020, 4, 10}, {0x9F8024, 4, 10}}},
        {"B: SWD4's battle count", s4, kBattleCounts, 0, {}, {{0xB3E944, 1, 254}}},
        {"B: SWD4W's enemy groups",
         s4w,
         kBattleCounts,
         0,
         {{0xB038D4, 1, 7}},
         {{0xB038D4, 1, 0}, {0xBD3D08, 1, 254}}},
    };
    // Values are poked after Open, so the first attach sees none of them; the click and the ticks
    // see them all. Cases with no ticks, the two B ones, act on the click alone.
    for (const Case& c : cases) {
        Fresh();
        StartGame(c.game);
        ui::Form& f = Open();
        for (const Word& word : c.before)
            Poke(c.game, word);
        sim::UserSelectRows(f, kCharacterList, {c.row});
        // An empty onCaption means the button keeps its off caption when clicked, as B's does.
        const std::string onCaption = kCheatButtons[c.cheat].onCaption;
        sim::UserClick(f, CheatControl(c.cheat));
        EXPECT_EQ(f.Text(CheatControl(c.cheat)),
                  onCaption.empty() ? kCheatButtons[c.cheat].offCaption : onCaption)
            << c.what;
        EXPECT_TRUE(LastSoundIs(data::sounds::on())) << c.what;
        // One tick a second, so F11 and F12 with two ticks double twice.
        sim::AdvanceClock(1000 * c.ticks);
        for (const Word& word : c.after)
            EXPECT_EQ(Peek(c.game, word.address, word.width), word.value)
                << c.what << " at " << std::hex << word.address;
    }
}

TEST_F(Swd4bTrainerTest, SwitchingOffShowsTheOffCaptionAndStopsTheTimer) {
    StartGame(Game::Swd4);
    ui::Form& f = Open();
    sim::UserClick(f, CheatControl(kStretchMinimap));
    // N runs on a 500 ms timer of its own.
    EXPECT_EQ(f.TimerPeriod(kFirstCheatTimer + kStretchMinimap), 500);
    sim::UserClick(f, CheatControl(kStretchMinimap));
    EXPECT_EQ(f.Text(CheatControl(kStretchMinimap)), "小地图拉伸=N");
    EXPECT_EQ(f.TimerPeriod(kFirstCheatTimer + kStretchMinimap), 0);
    EXPECT_TRUE(LastSoundIs(data::sounds::off()));
}

// The money lock keeps what its box shows. A game found anew shows its own
// money first, so neither what no game gave nor the other game's money is
// written into it.
TEST_F(Swd4bTrainerTest, TheMoneyLockKeepsTheBoxsNumberAndNeverAnotherGamesMoney) {
    StartGame(Game::Swd4w);
    Poke(Game::Swd4w, {kSwd4wLayout.money, 4, 15000});
    ui::Form& f = Open();
    // Switched on with 15000 showing, then the box is typed to 5000; the lock keeps the box's
    // number, not the money it found when switched on.
    sim::UserClick(f, kMoneyLock);
    EXPECT_TRUE(f.Checked(kMoneyLock));
    EXPECT_EQ(f.Text(kMoneyLock), "金钱=H");
    sim::UserType(f, kFirstMoneyBox, "5000");
    Poke(Game::Swd4w, {kSwd4wLayout.money, 4, 10});
    sim::AdvanceClock(1000);
    EXPECT_EQ(Peek(Game::Swd4w, kSwd4wLayout.money, 4), 5000);
    // The player goes to the other game: the box loses the keyboard focus,
    // and the refresh shows that game's money in it.
    sim::UserLeave(f, kFirstMoneyBox);

    // SWD4 takes over; its own 500 reaches the box before the lock writes, so it is still there
    // after three ticks.
    StartGame(Game::Swd4);
    Poke(Game::Swd4, {kSwd4Layout.money, 4, 500});
    sim::AdvanceClock(3000);
    EXPECT_EQ(Peek(Game::Swd4, kSwd4Layout.money, 4), 500);

    EndGame(Game::Swd4);
    EndGame(Game::Swd4w);
    sim::AdvanceClock(3000); // the box shows -1 meanwhile
    StartGame(Game::Swd4);
    // The SWD4 found anew keeps its 800 rather than the -1 the box showed with no game.
    Poke(Game::Swd4, {kSwd4Layout.money, 4, 800});
    sim::AdvanceClock(3000);
    EXPECT_EQ(Peek(Game::Swd4, kSwd4Layout.money, 4), 800);
}

// A cheat stays on when the other game is attached: a shared one works on
// that game's addresses, one of the first game's own leaves it alone.
TEST_F(Swd4bTrainerTest, CheatsStayOnAcrossGamesAndOneGamesOwnLeaveTheOtherAlone) {
    struct Case {
        Game first;
        Cheat cheat;
        Game second;
        Word poked; // in the second game
        std::int64_t after;
    };
    // Rage is shared, so SWD4's record-0 rage goes from 30 to 100; Z belongs to SWD4W and C and V
    // to SWD4, so each leaves the other game's poked word as it is.
    const Case cases[] = {
        {Game::Swd4w, kLockRage, Game::Swd4, {RecordOf(Game::Swd4, 0, 0x08), 2, 30}, 100},
        {Game::Swd4w, kQuickAttributes, Game::Swd4, {RecordOf(Game::Swd4, 0, 0x96), 1, 12}, 12},
        {Game::Swd4, kCompanionLife, Game::Swd4w, {kHeap + 0x4E0, 4, 5}, 5},
        {Game::Swd4, kMachineLife, Game::Swd4w, {kHeap + 0x4E0, 4, 5}, 5},
    };
    for (const Case& c : cases) {
        Fresh();
        StartGame(c.first);
        ui::Form& f = Open();
        sim::UserClick(f, CheatControl(c.cheat));
        ASSERT_TRUE(IsOn(c.cheat)) << c.cheat;
        // With both running SWD4 is attached, so it is ended for SWD4W to be attached; SWD4
        // starting after SWD4W takes over on its own.
        if (c.first == Game::Swd4)
            EndGame(Game::Swd4);
        StartGame(c.second);
        // Where SWD4 keeps its pointers, the side story has one to follow.
        Poke(c.second, {0x950A30, 4, kHeap});
        Poke(c.second, {0x94EF84, 4, kHeap});
        Poke(c.second, {kHeap + 0x4E4, 4, 700});
        Poke(c.second, c.poked);
        sim::AdvanceClock(3000);
        EXPECT_TRUE(IsOn(c.cheat)) << c.cheat;
        EXPECT_EQ(Peek(c.second, c.poked.address, c.poked.width), c.after) << c.cheat;
    }
}

// The keys are bare; a game's own cheats have keys only while it is
// attached, and no key works while the game is not in front.
TEST_F(Swd4bTrainerTest, BareKeysWorkWhileTheAttachedGameIsInFront) {
    struct Case {
        Game game;
        bool inFront;
        int key;
        std::initializer_list<int> modifiers;
        Cheat cheat;
        bool fires;
    };
    // Shift held with F1 stops it; Z works only with SWD4W attached, C and V only with SWD4.
    const Case cases[] = {
        {Game::Swd4, true, vk::F(1), {}, kLockLife, true},
        {Game::Swd4, true, vk::F(1), {vk::kShift}, kLockLife, false},
        {Game::Swd4, false, vk::F(1), {}, kLockLife, false},
        {Game::Swd4, true, vk::F(12), {}, kFasterMagic, true},
        {Game::Swd4, true, vk::kC, {}, kCompanionLife, true},
        {Game::Swd4, true, vk::kV, {}, kMachineLife, true},
        {Game::Swd4, true, vk::kZ, {}, kQuickAttributes, false},
        {Game::Swd4w, true, vk::kZ, {}, kQuickAttributes, true},
        {Game::Swd4w, true, vk::kC, {}, kCompanionLife, false},
        {Game::Swd4w, true, vk::kV, {}, kMachineLife, false},
        {Game::Swd4w, true, vk::kN, {}, kStretchMinimap, true},
        {Game::Swd4w, true, vk::kX, {}, kQuickLevels, true},
    };
    for (const Case& c : cases) {
        Fresh();
        StartGame(c.game);
        Open();
        if (c.inFront)
            InFront(c.game);
        // A tick after the window comes forward, before any key goes down.
        sim::AdvanceClock(1000);
        // Modifiers are held around the whole press.
        for (int modifier : c.modifiers)
            sim::SetKeyDown(modifier, true);
        Press(c.key);
        for (int modifier : c.modifiers)
            sim::SetKeyDown(modifier, false);
        EXPECT_EQ(IsOn(c.cheat), c.fires) << c.key << " in front " << c.inFront;
    }
}

TEST_F(Swd4bTrainerTest, TheMoneyAndBattleCountKeysActAsTheirClicks) {
    StartGame(Game::Swd4);
    ui::Form& f = Open();
    InFront(Game::Swd4);
    sim::AdvanceClock(1000);
    // H switches the money lock on as its click does.
    Press(vk::kH);
    EXPECT_TRUE(f.Checked(kMoneyLock));
    const std::size_t sounds = Sounds();
    // B has no on or off state: each press acts and plays the ON sound, and two presses leave the
    // SWD4 battle count at 254.
    Press(vk::kB);
    Press(vk::kB);
    EXPECT_EQ(Peek(Game::Swd4, 0xB3E944, 1), 254);
    EXPECT_EQ(Sounds(), sounds + 2);
    EXPECT_TRUE(LastSoundIs(data::sounds::on())) << "no state: always the ON sound";
}

// Pressing the second's key while the first is on: the second's click
// does nothing and plays nothing. 直接行动 is not refused by 机关屋生命.
TEST_F(Swd4bTrainerTest, RefusedCheatsChangeNothingAndPlayNothing) {
    struct Case {
        Cheat first;
        Cheat second;
        bool refused;
    };
    // Win-at-once and one-blow refuse each other, as do the two encounter cheats; act-at-once
    // refuses machine life, but not the other way round.
    const Case cases[] = {
        {kWinAtOnce, kOneBlow, true},       {kOneBlow, kWinAtOnce, true},
        {kNoEncounters, kEncounters, true}, {kEncounters, kNoEncounters, true},
        {kActAtOnce, kMachineLife, true},   {kMachineLife, kActAtOnce, false},
    };
    for (const Case& c : cases) {
        Fresh();
        StartGame(Game::Swd4);
        ui::Form& f = Open();
        InFront(Game::Swd4);
        sim::AdvanceClock(1000);
        sim::UserClick(f, CheatControl(c.first));
        const std::size_t sounds = Sounds();
        // The second cheat is switched by its key, with the game in front.
        Press(kCheatButtons[c.second].key);
        EXPECT_EQ(IsOn(c.second), !c.refused) << c.first << " then " << c.second;
        EXPECT_EQ(f.Text(CheatControl(c.second)),
                  c.refused ? kCheatButtons[c.second].offCaption : kCheatButtons[c.second].onCaption);
        // A refused press plays nothing; an accepted one plays one sound.
        EXPECT_EQ(Sounds(), sounds + (c.refused ? 0u : 1u));
        EXPECT_TRUE(IsOn(c.first));
    }
}

TEST_F(Swd4bTrainerTest, ClosingShowsTheLauncherAndTheHelpTabHasItsText) {
    ui::Form& f = Open();
    EXPECT_EQ(f.Text(kHelp), std::string(data::swd4b::help()));
    // Closing hides the form and shows the launcher once.
    sim::UserClose(f);
    EXPECT_EQ(host.launcherShown, 1);
    EXPECT_FALSE(f.IsVisible());
}

} // namespace
} // namespace kelvane::testing
