// The SWD5 trainer's recognition of the four releases, its gate on the
// game's memory, and the "人物●属性" tab: the record's boxes, "+10" and
// "×10", the personality, and the party with "人物判断".

#include "Swd5Fixture.h"

namespace kelvane::testing {
namespace {

using namespace swd5;

// Maps a record offset to its box, which is kFirstField plus the field's index in the edition's
// field table. It reads a fresh Swd5Edition rather than the fixture's. An offset no field has
// fails the test and returns 0.
int FieldControl(std::uint32_t offset) {
    const auto& fields = Swd5Edition().fields;
    for (std::size_t field = 0; field < fields.size(); ++field) {
        if (fields[field].offset == offset)
            return kFirstField + static_cast<int>(field);
    }
    ADD_FAILURE() << "no field at " << offset;
    return 0;
}

// Each release's addresses as its tables give them, not as the program
// computes them.
struct ReleaseCase {
    const char* label;
    Release release;
    const char* status;
    // The name table base. Record 0 starts here, so name + 0x20 is record 0's field at offset
    // 0x20.
    Address name;
    Address money;
    Address oneHit;
    Address freeSave1;
    Address freeSave2;
    bool moneyPatch; // "金钱不减" and "一击必杀1" have bytes in this release
};

// The simplified releases have moneyPatch set and the traditional ones do not. Entries 2 and 3 are
// reused by the traditional-only suite.
const ReleaseCase kReleases[] = {
    {"Simplified104a", Release::Simplified104a, "轩辕剑伍简中1.04a游戏运行中", 0x6EA600, 0x6E9E0C, 0x4330A6,
     0x4618F8, 0x45FA0D, true},
    {"Simplified104", Release::Simplified104, "轩辕剑伍简中1.04游戏运行中", 0x6EA600, 0x6E9E0C, 0x433121,
     0x4614C8, 0x45F72D, true},
    {"Traditional104a", Release::Traditional104a, "轩辕剑伍繁中1.04a运行中", 0x6EA5C0, 0x6E9DCC, 0x433096,
     0x4618E8, 0x45FFF2, false},
    {"Traditional104", Release::Traditional104, "轩辕剑伍繁中1.04运行中", 0x6EA5C0, 0x6E9DCC, 0x433111,
     0x4614B8, 0x45F71D, false},
};

class Swd5TrainerTest : public Swd5Fixture {};

class Swd5ReleaseTest : public Swd5Fixture, public ::testing::WithParamInterface<ReleaseCase> {};

// Each case is named by its label, so a failure names the release.
INSTANTIATE_TEST_SUITE_P(FourReleases, Swd5ReleaseTest, ::testing::ValuesIn(kReleases),
                         [](const auto& test) { return std::string(test.param.label); });

TEST_P(Swd5ReleaseTest, TheReleaseIsToldAndItsOwnAddressesAreUsed) {
    const ReleaseCase& c = GetParam();
    StartGame(c.release);
    // The fixture's addresses must already be this release's, before any window is open.
    ASSERT_EQ(addresses.nameTableBase, c.name);
    // The byte is seeded so the click's change to 0x60 is visible.
    Poke(c.oneHit, {0x50});
    Poke32(c.name + 0x20, 33);
    OpenAttached();
    EXPECT_EQ(form().Text(kStatusLabel), c.status);
    EXPECT_EQ(NoticeCount(), 0u);
    // The window shows record 0 when it opens, so the poked 33 appears in the offset-0x20 box.
    EXPECT_EQ(form().Text(FieldControl(0x20)), "33");

    sim::UserType(form(), kMoney, "1234");
    // Typing writes at once, with no separate apply step.
    EXPECT_EQ(Peek32(c.money), 1234);
    sim::UserClick(form(), CheatControl(kOneHit));
    EXPECT_EQ(PeekByte(c.oneHit), 0x60);
    sim::UserClick(form(), CheatControl(kFreeSave));
    EXPECT_EQ(PeekByte(c.freeSave1), 0x01);
    EXPECT_EQ(PeekByte(c.freeSave2), 0x0B);
    // Both simplified-only cheats are enabled exactly where their bytes exist.
    EXPECT_EQ(form().Enabled(CheatControl(kMoneyKept)), c.moneyPatch);
    EXPECT_EQ(form().Enabled(CheatControl(kBothSidesOneHit)), c.moneyPatch);
}

// On a traditional release the two simplified-only cheats write nothing,
// also by their keys, and say nothing of being on.
class Swd5TraditionalTest : public Swd5ReleaseTest {};

INSTANTIATE_TEST_SUITE_P(TraditionalReleases, Swd5TraditionalTest,
                         ::testing::Values(kReleases[2], kReleases[3]),
                         [](const auto& test) { return std::string(test.param.label); });

TEST_P(Swd5TraditionalTest, TheSimplifiedOnlyCheatsWriteNothing) {
    const ReleaseCase& c = GetParam();
    StartGame(c.release);
    // A snapshot of the module range, to prove below that neither the clicks nor the keys changed
    // a single byte.
    const Bytes before = Peek(0x400000, 0x100000);
    OpenAttached();
    sim::SetForeground(window);
    sim::AdvanceClock(1000);
    // Each key is held for 30 ms with the game window in front, after a second has passed on the
    // clock.
    for (int key : {0x48, 0x4A}) {
        sim::SetKeyDown(key, true);
        sim::AdvanceClock(30);
        sim::SetKeyDown(key, false);
        sim::AdvanceClock(30);
    }
    EXPECT_FALSE(form().Checked(CheatControl(kMoneyKept)));
    EXPECT_FALSE(form().Checked(CheatControl(kBothSidesOneHit)));
    EXPECT_EQ(Peek(0x400000, 0x100000), before);
}

TEST_F(Swd5TrainerTest, AVersionTextWithATrailingBlankIsRelease104) {
    // The version text carries a trailing blank, and the status reports 1.04 even though the game
    // started as 1.04a.
    StartGame(Release::Simplified104a, "v1.04a ");
    OpenAttached();
    EXPECT_EQ(form().Text(kStatusLabel), "轩辕剑伍简中1.04游戏运行中");
}

TEST_F(Swd5TrainerTest, ANameWithBlanksAroundItStillTellsTheRelease) {
    StartGame(Release::Traditional104a);
    // Big5 name bytes surrounded by blanks are still matched as the traditional 1.04a name.
    PokeText(0x6EA5C0, std::string(" ") + Big5("陆承轩") + "  ");
    OpenAttached();
    EXPECT_EQ(form().Text(kStatusLabel), "轩辕剑伍繁中1.04a运行中");
}

TEST_F(Swd5TrainerTest, WithoutTheGameTheStatusSaysSoAndNothingRefreshes) {
    // The trainer is built without OpenAttached, so it starts with no game.
    trainer = std::make_unique<Swd5Trainer>(edition, *owner, host);
    EXPECT_EQ(form().Text(kStatusLabel), "轩辕剑伍没有运行，先运行轩辕剑伍");
    sim::AdvanceClock(1000);
    // A timer period of 0 means the refresh timer is stopped while no game runs.
    EXPECT_EQ(form().TimerPeriod(TrainerWindow::kRefreshTimer), 0);
    StartGame();
    // The trainer finds the started game on its own within one second and starts the 1000 ms
    // refresh.
    sim::AdvanceClock(1000);
    EXPECT_EQ(form().Text(kStatusLabel), "轩辕剑伍简中1.04a游戏运行中");
    EXPECT_EQ(form().TimerPeriod(TrainerWindow::kRefreshTimer), 1000);

    sim::EndProcess(game);
    sim::AdvanceClock(1000);
    EXPECT_EQ(form().Text(kStatusLabel), "轩辕剑伍没有运行，先运行轩辕剑伍");
    EXPECT_EQ(form().TimerPeriod(TrainerWindow::kRefreshTimer), 0);
}

// A game whose name is at neither place, and whose data are found nowhere
// else, is said once; nothing of it is read or written, neither before a
// release was ever recognised nor after, with the addresses of the release
// found before. Once a release was recognised the status keeps its text.
TEST_F(Swd5TrainerTest, AnUnknownGameIsSaidOnceAndNeverReadOrWritten) {
    StartGame();
    // Only part of the hero's name is written, so no release can match.
    PokeText(0x6EA600, Big5("陆承"));
    Poke32(Record(0, 0x20), 44);
    OpenAttached();
    // Three seconds of refreshes still raise the notice only once.
    sim::AdvanceClock(3000);
    ASSERT_EQ(NoticeCount(), 1u);
    EXPECT_EQ(sim::Notices()[0].text, "轩辕剑伍游戏版本不对，不能进行修改");
    EXPECT_EQ(sim::Notices()[0].title, "注意");
    EXPECT_EQ(form().Text(kStatusLabel), "这个版本没有见过，也没有找到可信的数据，没有写入任何东西");
    // Record 0 holds 44, but it is not read, so the box stays empty.
    EXPECT_EQ(form().Text(FieldControl(0x20)), "");

    // With the full name written, the next refresh recognises 1.04a and reads the 44.
    PokeText(0x6EA600, Big5("陆承轩"));
    sim::AdvanceClock(1000);
    EXPECT_EQ(form().Text(kStatusLabel), "轩辕剑伍简中1.04a游戏运行中");
    EXPECT_EQ(form().Text(FieldControl(0x20)), "44");
    // The name is then cleared, yet the status keeps the recognised release's text and no second
    // notice appears.
    PokeText(0x6EA600, "");
    sim::AdvanceClock(1000);
    EXPECT_EQ(form().Text(kStatusLabel), "轩辕剑伍简中1.04a游戏运行中");
    EXPECT_EQ(NoticeCount(), 1u);

    // A snapshot of four MiB from 0x400000, compared after every control has been tried.
    const Bytes before = Peek(0x400000, 0x400000);
    sim::UserType(form(), kMoney, "999");
    sim::UserType(form(), FieldControl(0x20), "99");
    sim::UserClick(form(), kAddTen);
    sim::UserClick(form(), CheatControl(kOneHit));
    sim::UserClick(form(), CheatControl(kFreeSave));
    sim::UserClick(form(), CheatControl(kLevelling));
    sim::UserType(form(), kSceneCode, "7");
    sim::UserClick(form(), kReadParty);
    sim::UserMoveSlider(form(), SliderControl(kOpacity), 10);
    sim::AdvanceClock(3000);
    EXPECT_EQ(Peek(0x400000, 0x400000), before);
    // The cheats that were clicked must not show as on.
    EXPECT_FALSE(form().Checked(CheatControl(kOneHit)));
    EXPECT_FALSE(form().Checked(CheatControl(kFreeSave)));
}

TEST_F(Swd5TrainerTest, TheChosenCharactersRecordIsShownAndWhatIsTypedIsWrittenAtOnce) {
    StartGame();
    Poke32(Record(2, 0x24), 321);
    Poke16(Record(2, 0x2C), -7);
    Poke32(addresses.money, 5000);
    OpenAttached();
    sim::UserSelect(form(), kCharacterList, 2);
    EXPECT_EQ(form().Text(FieldControl(0x24)), "321") << "at once";
    EXPECT_EQ(form().Text(FieldControl(0x2C)), "-7");
    EXPECT_EQ(form().Text(kMoney), "5000");
    // Exactly one sound has played by the time the record is shown.
    EXPECT_EQ(SoundCount(), 1u);

    struct Case {
        int control;
        const char* typed;
        Address address;
        Bytes written;
    };
    // Each case pre-fills 0x55 so that untouched bytes would show. 70000 into the 16-bit 0x48
    // keeps only 0x1170, giving bytes 70 11. "abc" writes 0. A money of 65536 (0x10000) gives 00
    // 00 01 00, little-endian.
    for (const Case& c : {Case{FieldControl(0x3A), "-5", Record(2, 0x3A), {0xFB, 0xFF}},
                          Case{FieldControl(0x48), "70000", Record(2, 0x48), {0x70, 0x11}},
                          Case{FieldControl(0x74), "-2", Record(2, 0x74), {0xFE, 0xFF, 0xFF, 0xFF}},
                          Case{FieldControl(0x20), "abc", Record(2, 0x20), {0, 0, 0, 0}},
                          Case{kMoney, "65536", addresses.money, {0, 0, 1, 0}}}) {
        SCOPED_TRACE(c.typed);
        Poke(c.address, Bytes(c.written.size(), 0x55));
        sim::UserType(form(), c.control, c.typed);
        EXPECT_EQ(Peek(c.address, c.written.size()), c.written);
    }
}

TEST_F(Swd5TrainerTest, ThePersonalityListShowsAndWritesTheRecordsCode) {
    StartGame();
    Poke16(Record(0, 0x44), 9);
    Poke16(Record(1, 0x44), 12);
    OpenAttached();
    // Record 0's code 9 is shown as a name from the list.
    EXPECT_EQ(form().Text(kPersonalityList), "善变");
    sim::UserSelect(form(), kPersonalityList, 3);
    EXPECT_EQ(Peek16(Record(0, 0x44)), 3);
    // Row 3 was written as code 3, and the box then shows the code in two digits instead of a
    // name.
    EXPECT_EQ(form().Text(kPersonalityList), "未知个性03");
    sim::UserSelect(form(), kCharacterList, 1);
    EXPECT_EQ(form().Selection(kPersonalityList), -1) << "no row has the code 12";
}

// The boxes each button changes, and the limits of their widths: ten times
// a large 16-bit value would wrap to a negative one.
class Swd5TenTest : public Swd5Fixture, public ::testing::WithParamInterface<bool> {};

INSTANTIATE_TEST_SUITE_P(PlusAndTimes, Swd5TenTest, ::testing::Bool(),
                         [](const auto& test) { return std::string(test.param ? "TimesTen" : "PlusTen"); });

TEST_P(Swd5TenTest, EachButtonChangesItsBoxesAndStopsAtTheFieldsLimits) {
    const bool timesTen = GetParam();
    struct Field {
        std::uint32_t offset;
        bool wide;
        std::int32_t value;
        std::int32_t plusTen;
        std::int32_t timesTen;
    };
    // Values are clamped to their widths. For example, 4000×10 = 40000 becomes 32767, 32760+10
    // becomes 32767, -300000000×10 becomes INT32_MIN, and 300000000×10 becomes INT32_MAX. The
    // fields at 0x20 and 0x74 change under neither button, and the ones at 0x48 and 0x4A change
    // only under "+10".
    const Field fields[] = {
        {0x20, true, 7, 7, 7},   // 等级: neither
        {0x74, true, 7, 7, 7},   // 经验, second box: neither
        {0x78, true, 7, 17, 70}, // 经验
        {0x24, true, 300000000, 300000010, 2147483647},
        {0x28, true, -300000000, -299999990, -2147483647 - 1},
        {0x2C, false, 4000, 4010, 32767},
        {0x2E, false, -4000, -3990, -32768},
        {0x30, false, 32760, 32767, 32767},
        {0x32, false, 1, 11, 10},
        {0x34, false, 2, 12, 20},
        {0x36, false, 3, 13, 30},
        {0x38, false, 4, 14, 40},
        {0x3A, false, 5, 15, 50},
        {0x3C, false, 6, 16, 60},
        {0x3E, false, 7, 17, 70},
        {0x40, false, 8, 18, 80},
        {0x42, false, 9, 19, 90},
        {0x46, false, 10, 20, 100},
        {0x48, false, 11, 21, 11}, // 气势: "+10" only
        {0x4A, false, 12, 22, 12},
    };
    StartGame();
    for (const Field& f : fields) {
        if (f.wide)
            Poke32(Record(0, f.offset), f.value);
        else
            Poke16(Record(0, f.offset), f.value);
    }
    // 2000000000×10 overflows 32 bits, so "×10" must clamp the money to 2147483647, while "+10"
    // gives 2000000010.
    Poke32(addresses.money, 2000000000);
    OpenAttached();
    sim::UserClick(form(), timesTen ? kTimesTen : kAddTen);
    for (const Field& f : fields) {
        SCOPED_TRACE(f.offset);
        const std::int32_t expected = timesTen ? f.timesTen : f.plusTen;
        EXPECT_EQ(f.wide ? Peek32(Record(0, f.offset)) : Peek16(Record(0, f.offset)), expected);
        EXPECT_EQ(form().Text(FieldControl(f.offset)), std::to_string(expected));
    }
    EXPECT_EQ(Peek32(addresses.money), timesTen ? 2147483647 : 2000000010);
    // One click plays one sound, however many boxes it changed.
    EXPECT_EQ(SoundCount(), 1u);
}

// "人物判断": slot 1 has no empty row; a code outside 1 to 15 is an empty
// slot.
TEST_F(Swd5TrainerTest, ReadingThePartySelectsEachSlotsCharacterAndEnablesTheBoxes) {
    StartGame();
    const Address party = addresses.partyTable;
    // Slot entries are 8 bytes with the code at +4. A code c from 1 to 15 selects row c-1. The
    // codes 0, 16 and -1 select row 15, the empty row, except in slot 1, which has none and shows
    // -1.
    const std::int32_t codes[8] = {0, 15, 0, 16, 1, -1, 7, 3};
    for (int slot = 0; slot < 8; ++slot)
        Poke32(party + 8 * static_cast<std::uint32_t>(slot) + 4, codes[slot]);
    OpenAttached();
    // The slot boxes stay disabled until the party has been read.
    EXPECT_FALSE(form().Enabled(kFirstPartySlot));
    sim::UserClick(form(), kReadParty);
    const int rows[8] = {-1, 14, 15, 15, 0, 15, 6, 2};
    for (int slot = 0; slot < 8; ++slot) {
        SCOPED_TRACE(slot + 1);
        EXPECT_TRUE(form().Enabled(kFirstPartySlot + slot));
        EXPECT_EQ(form().Selection(kFirstPartySlot + slot), rows[slot]);
    }
    EXPECT_EQ(form().Text(kFirstPartySlot + 2), "空闲中");
    EXPECT_EQ(form().ItemCount(kFirstPartySlot), 15);
    EXPECT_EQ(form().ItemCount(kFirstPartySlot + 1), 16);

    // The code goes at the entry's +4 and the word after it gets the 1-based slot number, so slot
    // 4 writes 15 at +28 and 4 at +32.
    sim::UserSelect(form(), kFirstPartySlot + 3, 14); // 骨旋 into slot 4
    EXPECT_EQ(Peek32(party + 28), 15);
    EXPECT_EQ(Peek32(party + 32), 4);
    // Choosing the empty row writes code 0, and 2 follows in the next word.
    sim::UserSelect(form(), kFirstPartySlot + 1, 15); // slot 2 emptied
    EXPECT_EQ(Peek32(party + 12), 0);
    EXPECT_EQ(Peek32(party + 16), 2);
}

// Every record gets its number and a non-zero ready field; only the names
// the list knows are written, never a placeholder.
TEST_F(Swd5TrainerTest, ReadingThePartyRepairsTheRecordsWithKnownNamesOnly) {
    StartGame();
    // Record 3's ready field is already non-zero, so it must keep 5 while every other record gets
    // 100.
    Poke16(Record(3, 0x72), 5);
    // Record 14's "xx" is overwritten with the list's name. Record 5's "keep" and record 6's zeros
    // stay as they are.
    PokeText(Record(14, 0), "xx");
    PokeText(Record(5, 0), "keep");
    OpenAttached();
    sim::UserClick(form(), kReadParty);
    for (int character = 0; character < 15; ++character) {
        SCOPED_TRACE(character);
        // The word just before each record gets its 1-based number.
        EXPECT_EQ(Peek32(Record(character, 0) - 4), character + 1);
        EXPECT_EQ(Peek16(Record(character, 0x72)), character == 3 ? 5 : 100);
    }
    const std::string hero = Big5("陆承轩");
    EXPECT_EQ(Peek(Record(0, 0), hero.size() + 1), Bytes(hero.begin(), hero.end() + 1));
    const std::string last = Big5("骨旋");
    EXPECT_EQ(Peek(Record(14, 0), last.size() + 1), Bytes(last.begin(), last.end() + 1));
    EXPECT_EQ(Peek(Record(5, 0), 5), (Bytes{'k', 'e', 'e', 'p', 0}));
    EXPECT_EQ(Peek(Record(6, 0), 4), Bytes(4, 0));
}

// The name field ends where the level begins: a longer name is cut before
// the character that would not fit whole, and the level stays.
TEST_F(Swd5TrainerTest, ANameLongerThanItsFieldIsCutWhereACharacterEnds) {
    // One list entry with thirty characters, which is sixty Big5 bytes, far more than fit before
    // the level at 0x20.
    std::string list = "01    ";
    for (int i = 0; i < 10; ++i)
        list += "陆承轩";
    list += "\n15    骨旋\n";
    const std::string characters = list;
    // The edition is changed before StartGame, so the session built from it uses this list.
    edition.characterList = characters;
    StartGame();
    Poke32(Record(0, 0x20), 12);
    OpenAttached();
    sim::UserClick(form(), kReadParty);
    const Bytes name = Peek(Record(0, 0), 32);
    // With 32 bytes and a terminator needed, 31 bytes remain. That leaves room for 15 whole
    // two-byte characters, which is 30 bytes, so the zero goes at byte 30.
    EXPECT_EQ(name[30], 0);
    const std::string expected = Big5("陆承轩陆承轩陆承轩陆承轩陆承轩");
    EXPECT_EQ(Bytes(name.begin(), name.begin() + 30), Bytes(expected.begin(), expected.end()));
    EXPECT_EQ(Peek32(Record(0, 0x20)), 12);
}

TEST_F(Swd5TrainerTest, ReadingThePartyOfAGameNotYetRecognisedDoesNothing) {
    StartGame();
    // An empty name means no release is recognised.
    PokeText(0x6EA600, "");
    OpenAttached();
    sim::UserClick(form(), kReadParty);
    EXPECT_FALSE(form().Enabled(kFirstPartySlot));
    // Record 0's number word stays 0, so reading the party repaired nothing.
    EXPECT_EQ(Peek32(Record(0, 0) - 4), 0);
}

TEST_F(Swd5TrainerTest, ClosingShowsTheLauncher) {
    OpenAttached();
    sim::UserClose(form());
    // Closing posts its work, so the launcher appears only after that work runs.
    sim::RunPostedWork();
    EXPECT_EQ(host.launcherShown, 1);
    EXPECT_EQ(host.closed, 1);
}

} // namespace
} // namespace kelvane::testing
