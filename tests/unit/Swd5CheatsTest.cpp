// The SWD5 trainer's "战斗●其它" tab: patches of the game's code that never
// stack and never land on code they do not know, the LockTimers in and out
// of battle, the exclusions, the boxes beside the cheats, the minimap, and
// the hotkeys and sounds with their options.

#include "Swd5Fixture.h"

#include "input/VirtualKeys.h"
#include "launcher/CodePatch.h"

#include <algorithm>

namespace kelvane::testing {
namespace {

using namespace swd5;

// A battle as the game builds it: the object, the arrays of unit pointers,
// the units and the blocks that name a party unit's character.
constexpr Address kBattle = kSwd5Heap + 0x1000;
constexpr Address kPartyArray = kSwd5Heap + 0x2000;
constexpr Address kEnemyArray = kSwd5Heap + 0x2100;
constexpr Address kFieldWalk = kSwd5Heap + 0x6000;
constexpr Address kLabelBlock = kSwd5Heap + 0x7000;
constexpr Address kFrameObject = kSwd5Heap + 0x8000;
constexpr Address kMapObject = kSwd5Heap + 0x8100;

constexpr Address PartyUnit(int unit) {
    return kSwd5Heap + 0x3000 + 0x200 * static_cast<std::uint32_t>(unit);
}
constexpr Address EnemyUnit(int unit) {
    return kSwd5Heap + 0x4000 + 0x200 * static_cast<std::uint32_t>(unit);
}
constexpr Address CharacterBlock(int unit) {
    return kSwd5Heap + 0x5000 + 0x10 * static_cast<std::uint32_t>(unit);
}

class Swd5CheatsTest : public Swd5Fixture {
  protected:
    // The party's units hold the characters of these codes; 0 leaves a unit
    // out. Five enemies.
    void BuildBattle(std::initializer_list<std::int32_t> codes) {
        Poke32(addresses.battlePointer, kBattle);
        Poke32(kBattle + 0xD4, kPartyArray);
        Poke32(kBattle + 0xD8, kEnemyArray);
        int unit = 0;
        for (std::int32_t code : codes) {
            if (code != 0) {
                Poke32(kPartyArray + 4 * static_cast<std::uint32_t>(unit), PartyUnit(unit));
                Poke32(PartyUnit(unit) + 0x58, CharacterBlock(unit));
                Poke32(CharacterBlock(unit) + 4, code);
            }
            ++unit;
        }
        for (int enemy = 0; enemy < 5; ++enemy)
            Poke32(kEnemyArray + 4 * static_cast<std::uint32_t>(enemy), EnemyUnit(enemy));
    }
    void SetBattle(bool running) { Poke32(addresses.gameMode, running ? 7 : 1); }
    void PressKey(int key) {
        sim::SetKeyDown(key, true);
        sim::AdvanceClock(30);
        sim::SetKeyDown(key, false);
        sim::AdvanceClock(30);
    }
    Address OneHit() const { return addresses.oneHitPatchByte; }
    Address NoEncounters() const { return addresses.noEncounterPatchBase + 1; }
    bool IsOn(int cheat) { return form().Checked(CheatControl(cheat)); }
    std::string Caption(int cheat) { return form().Text(CheatControl(cheat)); }
};

TEST_F(Swd5CheatsTest, TheRelativePatchesAddToTheirByteAndPutBackTheByteFound) {
    StartGame(Release::Simplified104);
    Poke(OneHit(), {0x50});
    Poke(NoEncounters(), {0xFE});
    Poke(addresses.encounterByte, {9});
    OpenAttached();
    ASSERT_EQ(NoEncounters(), 0x4178C7u);
    sim::UserClick(form(), CheatControl(kOneHit));
    sim::UserClick(form(), CheatControl(kNoEncounters));
    EXPECT_EQ(PeekByte(OneHit()), 0x60);
    EXPECT_EQ(PeekByte(NoEncounters()), 0x02) << "the byte wraps as the game's code does";
    EXPECT_EQ(PeekByte(addresses.encounterByte), 0);
    EXPECT_EQ(Caption(kOneHit), "杀怪中＝F1");
    EXPECT_EQ(Caption(kNoEncounters), "跑路中＝F2");
    EXPECT_TRUE(IsOn(kOneHit));

    Poke(addresses.encounterByte, {9});
    sim::UserClick(form(), CheatControl(kOneHit));
    sim::UserClick(form(), CheatControl(kNoEncounters));
    EXPECT_EQ(PeekByte(OneHit()), 0x50);
    EXPECT_EQ(PeekByte(NoEncounters()), 0xFE);
    EXPECT_EQ(PeekByte(addresses.encounterByte), 0);
    EXPECT_EQ(Caption(kOneHit), "一击必杀＝F1");
    EXPECT_EQ(Caption(kNoEncounters), "不遇敌＝F2");
    EXPECT_EQ(SoundCount(), 4u);
}

// The first window is closed with both patches on: the next one finds them
// on, and switching off puts back the bytes the first one found, not the
// patched bytes less their difference twice.
TEST_F(Swd5CheatsTest, AWindowOpenedAgainShowsTheRelativePatchesOnAndNeverAddsTwice) {
    StartGame();
    Poke(OneHit(), {0x50});
    Poke(NoEncounters(), {0x30});
    OpenAttached();
    sim::UserClick(form(), CheatControl(kOneHit));
    sim::UserClick(form(), CheatControl(kNoEncounters));
    trainer.reset();

    OpenAttached();
    EXPECT_EQ(Caption(kOneHit), "杀怪中＝F1");
    EXPECT_EQ(Caption(kNoEncounters), "跑路中＝F2");
    EXPECT_FALSE(form().Enabled(CheatControl(kLevelling)));
    EXPECT_EQ(PeekByte(OneHit()), 0x60);
    EXPECT_EQ(PeekByte(NoEncounters()), 0x34);
    sim::UserClick(form(), CheatControl(kOneHit));
    sim::UserClick(form(), CheatControl(kNoEncounters));
    EXPECT_EQ(PeekByte(OneHit()), 0x50);
    EXPECT_EQ(PeekByte(NoEncounters()), 0x30);
    EXPECT_TRUE(form().Enabled(CheatControl(kLevelling)));

    // Switched on from a window that shows it off, a patch already on stays
    // as it is.
    sim::UserClick(form(), CheatControl(kOneHit));
    trainer.reset();
    trainer = std::make_unique<Swd5Trainer>(edition, *owner, host);
    sim::UserClick(form(), CheatControl(kOneHit)); // before any tick: the game is not yet known
    EXPECT_EQ(PeekByte(OneHit()), 0x60);
    EXPECT_FALSE(IsOn(kOneHit));
    sim::AdvanceClock(1000);
    EXPECT_TRUE(IsOn(kOneHit));
}

// The id of a game that ended goes to a new game whose own byte happens to
// equal the old patched one: the new game is not taken for patched.
TEST_F(Swd5CheatsTest, ANewGameUnderAnEndedGamesIdIsNotTakenForPatched) {
    StartGame();
    Poke(OneHit(), {0x50});
    OpenAttached();
    sim::UserClick(form(), CheatControl(kOneHit));
    const std::uint32_t id = game;
    sim::EndProcess(game);
    sim::AdvanceClock(1000);
    StartGame(Release::Simplified104a, nullptr, id);
    Poke(OneHit(), {0x60});
    sim::AdvanceClock(1000);
    EXPECT_FALSE(IsOn(kOneHit));
    sim::UserClick(form(), CheatControl(kOneHit));
    EXPECT_EQ(PeekByte(OneHit()), 0x70);
    sim::UserClick(form(), CheatControl(kOneHit));
    EXPECT_EQ(PeekByte(OneHit()), 0x60);
}

// Without the game's window the two are switched off, as the captions say;
// the game's code cannot be reached, and shows them on again once its
// window is back.
TEST_F(Swd5CheatsTest, AGameWindowThatGoesSwitchesF1AndF2OffUntilItIsBack) {
    StartGame();
    Poke(OneHit(), {0x50});
    Poke(NoEncounters(), {0x30});
    OpenAttached();
    sim::UserClick(form(), CheatControl(kOneHit));
    sim::UserClick(form(), CheatControl(kNoEncounters));
    sim::UserClick(form(), CheatControl(kLockLife));
    sim::RemoveWindow(window);
    sim::AdvanceClock(1000);
    EXPECT_EQ(Caption(kOneHit), "一击必杀＝F1");
    EXPECT_EQ(Caption(kNoEncounters), "不遇敌＝F2");
    EXPECT_TRUE(IsOn(kLockLife)) << "the other cheats keep their state";
    EXPECT_EQ(PeekByte(OneHit()), 0x60);

    window = sim::AddWindow({game, 7, "Swd5", "Swd5", true});
    sim::AdvanceClock(1000);
    EXPECT_TRUE(IsOn(kOneHit));
    EXPECT_TRUE(IsOn(kNoEncounters));
    EXPECT_EQ(PeekByte(OneHit()), 0x60);
    EXPECT_EQ(PeekByte(NoEncounters()), 0x34);
}

TEST_F(Swd5CheatsTest, TheOneHitBoxIsOutOfReachInBattleButItsKeyStillWorks) {
    StartGame();
    Poke(OneHit(), {0x50});
    SetBattle(true);
    OpenAttached();
    sim::SetForeground(window);
    sim::AdvanceClock(1000);
    EXPECT_FALSE(form().Enabled(CheatControl(kOneHit)));
    PressKey(vk::F(1));
    EXPECT_TRUE(IsOn(kOneHit));
    EXPECT_EQ(PeekByte(OneHit()), 0x60);
    SetBattle(false);
    sim::AdvanceClock(1000);
    EXPECT_TRUE(form().Enabled(CheatControl(kOneHit)));

    SetBattle(true);
    sim::AdvanceClock(1000);
    sim::EndProcess(game); // in the middle of a battle
    sim::AdvanceClock(1000);
    EXPECT_TRUE(form().Enabled(CheatControl(kOneHit)));
}

TEST_F(Swd5CheatsTest, NoEncountersAndLevellingExcludeEachOther) {
    StartGame();
    Poke(NoEncounters(), {0x30});
    OpenAttached();
    sim::SetForeground(window);
    sim::AdvanceClock(1000);
    sim::UserClick(form(), CheatControl(kLevelling));
    EXPECT_EQ(Caption(kLevelling), " 练级中＝F3");
    EXPECT_FALSE(form().Enabled(CheatControl(kNoEncounters)));
    const std::size_t sounds = SoundCount();
    PressKey(vk::F(2));
    EXPECT_FALSE(IsOn(kNoEncounters));
    EXPECT_EQ(PeekByte(NoEncounters()), 0x30);
    EXPECT_EQ(SoundCount(), sounds);

    sim::UserClick(form(), CheatControl(kLevelling));
    EXPECT_EQ(Caption(kLevelling), " 练级＝F3");
    sim::UserClick(form(), CheatControl(kNoEncounters));
    EXPECT_FALSE(form().Enabled(CheatControl(kLevelling)));
    PressKey(vk::F(3));
    EXPECT_EQ(form().TimerPeriod(kFirstCheatTimer + kLevelling), 0);
}

// The scene-code box writes its byte at once; the levelling timer writes
// the code as a word before it, outside battles only.
TEST_F(Swd5CheatsTest, LevellingWritesTheSceneCodeOutsideBattles) {
    StartGame();
    OpenAttached();
    EXPECT_EQ(form().Text(kSceneCode), "1");
    sim::UserType(form(), kSceneCode, "23");
    EXPECT_EQ(PeekByte(addresses.encounterByte), 23);
    sim::UserClick(form(), CheatControl(kLevelling));
    sim::AdvanceClock(1000);
    EXPECT_EQ(Peek32(addresses.encounterByte - 4), 23);
    SetBattle(true);
    Poke32(addresses.encounterByte - 4, 5);
    sim::AdvanceClock(2000);
    EXPECT_EQ(Peek32(addresses.encounterByte - 4), 5);
}

TEST_F(Swd5CheatsTest, FreeSaveSwitchesItsCodeTheSaveMenuAndTheLeaveButtonsLabel) {
    StartGame();
    Poke32(addresses.buttonLabelHolder, kLabelBlock);
    PokeText(kLabelBlock + 0x14C, Big5("离开"));
    OpenAttached();
    sim::UserClick(form(), CheatControl(kFreeSave));
    EXPECT_EQ(Caption(kFreeSave), "存档中＝F4");
    EXPECT_EQ(PeekByte(addresses.freeSaveCodeByte1), 0x01);
    EXPECT_EQ(PeekByte(addresses.freeSaveCodeByte2), 0x0B);
    EXPECT_EQ(PeekByte(addresses.saveMenuFlag), 1);
    const std::string save = Big5("储存");
    EXPECT_EQ(Peek(kLabelBlock + 0x14C, 5), Bytes(save.begin(), save.end() + 1));

    Poke(addresses.saveMenuFlag, {0});
    sim::UserClick(form(), CheatControl(kFreeSave));
    EXPECT_EQ(Caption(kFreeSave), "自由存档＝F4");
    EXPECT_EQ(PeekByte(addresses.freeSaveCodeByte1), 0x04);
    EXPECT_EQ(PeekByte(addresses.freeSaveCodeByte2), 0x0A);
    EXPECT_EQ(PeekByte(addresses.saveMenuFlag), 1);
    const std::string leave = Big5("离开");
    EXPECT_EQ(Peek(kLabelBlock + 0x14C, 5), Bytes(leave.begin(), leave.end() + 1));
}

// A site that holds neither the game's bytes nor the patch's is code of
// another build: nothing is written there, the notice names the cheat, and
// the caption stays.
TEST_F(Swd5CheatsTest, AnAbsolutePatchIsWrittenOnlyOverBytesItKnows) {
    struct Case {
        int cheat;
        Address AddressSet::*site;
        Bytes foreign;
        const char* name;
    };
    for (const Case& c :
         {Case{kFreeSave, &AddressSet::freeSaveCodeByte2, {0x90}, "自由存档"},
          Case{kMoneyKept, &AddressSet::moneyPatchByte, {0x90}, "金钱不减"},
          Case{kBothSidesOneHit, &AddressSet::bothSidesOneHitPatchWord, {0x2B, 0x90}, "一击必杀1"}}) {
        SCOPED_TRACE(c.name);
        SetUp();
        StartGame();
        Poke(addresses.*c.site, c.foreign);
        const Bytes before = Peek(0x400000, 0x100000);
        OpenAttached();
        sim::UserClick(form(), CheatControl(c.cheat));
        EXPECT_FALSE(IsOn(c.cheat));
        EXPECT_EQ(Caption(c.cheat), edition.cheats[static_cast<std::size_t>(c.cheat)].off);
        EXPECT_EQ(Peek(0x400000, 0x100000), before);
        ASSERT_EQ(NoticeCount(), 1u);
        EXPECT_EQ(sim::Notices()[0].title, "注意");
        EXPECT_EQ(sim::Notices()[0].text,
                  ForeignPatchNotice(edition.cheats[static_cast<std::size_t>(c.cheat)].off));
        EXPECT_EQ(SoundCount(), 0u);
        trainer.reset();
    }
}

// The traditional 1.04 release's tables give two places for the free save's
// first byte; the one that holds one of its two bytes is used, and where
// both or neither do, nothing is written.
TEST_F(Swd5CheatsTest, TraditionalFreeSaveUsesThePlaceWhoseByteFits) {
    constexpr Address kFirst = 0x4614B8;
    constexpr Address kSecond = 0x4618D8;
    struct Case {
        std::uint8_t first;
        std::uint8_t second;
        Address used; // 0: refused
    };
    for (const Case& c : {Case{0x04, 0x00, kFirst}, Case{0x00, 0x04, kSecond}, Case{0x57, 0x01, kSecond},
                          Case{0x04, 0x01, 0}, Case{0x00, 0x00, 0}}) {
        SCOPED_TRACE(::testing::Message() << int{c.first} << " " << int{c.second});
        SetUp();
        StartGame(Release::Traditional104);
        Poke(kFirst, {c.first});
        Poke(kSecond, {c.second});
        OpenAttached();
        const bool shownOn = IsOn(kFreeSave);
        sim::UserClick(form(), CheatControl(kFreeSave));
        if (c.used == 0) {
            EXPECT_EQ(NoticeCount(), 1u);
            EXPECT_EQ(PeekByte(kFirst), c.first);
            EXPECT_EQ(PeekByte(kSecond), c.second);
            EXPECT_EQ(PeekByte(0x45F71D), 0x0A);
        } else {
            EXPECT_EQ(NoticeCount(), 0u);
            EXPECT_EQ(IsOn(kFreeSave), !shownOn);
            EXPECT_EQ(PeekByte(c.used), shownOn ? 0x04 : 0x01);
            EXPECT_EQ(PeekByte(c.used == kFirst ? kSecond : kFirst), c.used == kFirst ? c.second : c.first);
        }
        trainer.reset();
    }
}

// The money patch's byte and the both-sides word, switched on and off in
// each simplified release; a game whose code holds a patch shows it on.
TEST_F(Swd5CheatsTest, MoneyAndBothSidesPatchesWriteEachSimplifiedReleasesBytes) {
    struct Case {
        Release release;
        Address money;
        std::uint8_t moneyOff;
        Address word;
    };
    for (const Case& c : {Case{Release::Simplified104, 0x486F8E, 0x29, 0x433122},
                          Case{Release::Simplified104a, 0x48789E, 0x2B, 0x4330A2}}) {
        SCOPED_TRACE(c.money);
        SetUp();
        StartGame(c.release);
        Poke(c.word, {0x29, 0xC9});
        OpenAttached();
        EXPECT_EQ(Caption(kBothSidesOneHit), "杀怪中＝J");
        EXPECT_FALSE(IsOn(kMoneyKept));
        sim::UserClick(form(), CheatControl(kMoneyKept));
        EXPECT_EQ(PeekByte(c.money), 0x01);
        EXPECT_EQ(Caption(kMoneyKept), "放心购买＝H");
        sim::UserClick(form(), CheatControl(kMoneyKept));
        EXPECT_EQ(PeekByte(c.money), c.moneyOff);
        sim::UserClick(form(), CheatControl(kBothSidesOneHit));
        EXPECT_EQ(Peek(c.word, 2), (Bytes{0x2B, 0xCB}));
        sim::UserClick(form(), CheatControl(kBothSidesOneHit));
        EXPECT_EQ(Peek(c.word, 2), (Bytes{0x29, 0xC9}));
        trainer.reset();
    }
}

// Every LockTimer at its period; outside a battle none writes; in a battle
// each holds its value, for the characters fighting only.
TEST_F(Swd5CheatsTest, TheBattleLocksHoldTheirValuesOnlyInBattle) {
    StartGame();
    BuildBattle({3, 0, 15, 99});
    for (int character : {0, 2, 14}) {
        Poke32(Record(character, 0x24), 10);
        Poke32(Record(character, 0x28), 500 + character);
        for (std::uint32_t offset : {0x2Cu, 0x30u, 0x34u}) {
            Poke16(Record(character, offset), 1);
            Poke16(Record(character, offset + 2), 90 + character);
        }
    }
    Poke32(kBattle + 0x104, 40);
    Poke32(kBattle + 0x108, 11);
    PokeFloat(PartyUnit(0) + 0xEC, 150.5f);
    PokeFloat(PartyUnit(2) + 0xEC, 200.5f);
    PokeFloat(PartyUnit(3) + 0xEC, 199.9f);
    PokeFloat(EnemyUnit(0) + 0xF0, 0.9f);
    PokeFloat(EnemyUnit(4) + 0xF0, 5.0f);
    SetBattle(false);
    const Bytes heap = Peek(kSwd5Heap, kSwd5HeapSize);
    const Bytes records = Peek(addresses.nameTableBase, 15 * kSwd5Stride);
    OpenAttached();
    for (int cheat = kLockLife; cheat <= kEnemyMomentumLow; ++cheat) {
        sim::UserClick(form(), CheatControl(cheat));
        EXPECT_EQ(form().TimerPeriod(kFirstCheatTimer + cheat), cheat == kEnemiesWait ? 500 : 1000) << cheat;
    }
    EXPECT_EQ(Caption(kLockLife), "已锁生命＝F5");
    EXPECT_EQ(Caption(kEnemyMomentumLow), "灰头土脸＝F12");
    sim::AdvanceClock(3000);
    EXPECT_EQ(Peek(kSwd5Heap, kSwd5HeapSize), heap);
    EXPECT_EQ(Peek(addresses.nameTableBase, 15 * kSwd5Stride), records);

    SetBattle(true);
    sim::AdvanceClock(1000);
    for (int character : {2, 14}) {
        SCOPED_TRACE(character);
        EXPECT_EQ(Peek32(Record(character, 0x24)), 500 + character);
        for (std::uint32_t offset : {0x2Cu, 0x30u, 0x34u})
            EXPECT_EQ(Peek16(Record(character, offset)), 90 + character);
    }
    EXPECT_EQ(Peek32(Record(0, 0x24)), 10) << "a unit of no character is nobody's";
    EXPECT_EQ(Peek32(kBattle + 0x104), 100);
    EXPECT_EQ(Peek32(kBattle + 0x108), 0);
    EXPECT_EQ(PeekFloat(PartyUnit(0) + 0xEC), 200.0f);
    EXPECT_EQ(PeekFloat(PartyUnit(2) + 0xEC), 200.5f);
    EXPECT_EQ(PeekFloat(PartyUnit(3) + 0xEC), 200.0f);
    EXPECT_EQ(PeekFloat(EnemyUnit(0) + 0xF0), 0.9f);
    EXPECT_EQ(PeekFloat(EnemyUnit(4) + 0xF0), 0.0f);
    Poke32(kBattle + 0x108, 10);
    sim::AdvanceClock(1000);
    EXPECT_EQ(Peek32(kBattle + 0x108), 10);
}

// The two counter cheats refuse each other without disabling the other's
// box, and work outside battles only.
TEST_F(Swd5CheatsTest, TheEncounterCounterCheatsExcludeEachOtherAndKeepTheirLimits) {
    StartGame();
    Poke32(addresses.fieldWalkBlock, kFieldWalk);
    const Address counter = kFieldWalk + 0x50;
    OpenAttached();
    sim::UserClick(form(), CheatControl(kCounterAway));
    EXPECT_TRUE(form().Enabled(CheatControl(kCounterLevelling)));
    sim::UserClick(form(), CheatControl(kCounterLevelling));
    EXPECT_FALSE(IsOn(kCounterLevelling));
    for (auto [before, after] : {std::pair{51, 0}, std::pair{50, 50}}) {
        Poke32(counter, before);
        sim::AdvanceClock(1000);
        EXPECT_EQ(Peek32(counter), after);
    }
    sim::UserClick(form(), CheatControl(kCounterAway));
    sim::UserClick(form(), CheatControl(kCounterLevelling));
    EXPECT_TRUE(IsOn(kCounterLevelling));
    for (auto [before, after] : {std::pair{599, 1000}, std::pair{600, 600}}) {
        Poke32(counter, before);
        sim::AdvanceClock(1000);
        EXPECT_EQ(Peek32(counter), after);
    }
    SetBattle(true);
    Poke32(counter, 3);
    sim::AdvanceClock(1000);
    EXPECT_EQ(Peek32(counter), 3);
}

TEST_F(Swd5CheatsTest, TheMomentumBoxesShowAndWriteTheBattlesMomentumOnlyInBattle) {
    StartGame();
    BuildBattle({1});
    Poke32(kBattle + 0x104, 33);
    Poke32(kBattle + 0x108, 44);
    OpenAttached();
    EXPECT_EQ(form().Text(kPartyMomentumBox), "气势");
    sim::UserType(form(), kPartyMomentumBox, "70");
    EXPECT_EQ(Peek32(kBattle + 0x104), 33);
    sim::UserLeave(form(), kPartyMomentumBox);
    SetBattle(true);
    sim::AdvanceClock(1000);
    EXPECT_EQ(form().Text(kPartyMomentumBox), "33");
    EXPECT_EQ(form().Text(kEnemyMomentumBox), "44");
    sim::UserType(form(), kEnemyMomentumBox, "5");
    EXPECT_EQ(Peek32(kBattle + 0x108), 5);
    EXPECT_EQ(Peek32(kBattle + 0x104), 33);
}

TEST_F(Swd5CheatsTest, EachMinimapSliderWritesItsValues) {
    struct Case {
        Slider slider;
        int position;
        Address address;
        Bytes written;
    };
    StartGame();
    const Address block = addresses.minimapBlock;
    Poke32(block + 4, kFrameObject);
    Poke32(block + 8, kMapObject);
    OpenAttached();
    for (const Case& c : {Case{kFrameSize, 20, kFrameObject + 0x84, {160, 0, 0, 0, 120, 0, 0, 0}},
                          Case{kMapSize, 100, kMapObject + 0x84, {0x20, 3, 0, 0, 0x58, 2, 0, 0}},
                          Case{kOpacity, 10, block + 0x33, {235}},
                          Case{kMinimapPlace, 5, block + 0x24, {0x02, 3, 0, 0, 0x4B, 2, 0, 0}},
                          Case{kColour1, 127, block + 0x30, {1}}, Case{kColour2, 0, block + 0x31, {255}}}) {
        SCOPED_TRACE(c.slider);
        sim::UserMoveSlider(form(), SliderControl(c.slider), c.position);
        EXPECT_EQ(Peek(c.address, c.written.size()), c.written);
    }
}

TEST_F(Swd5CheatsTest, HotkeysAreTheGamesWhileItIsInFrontAndTheOptionIsChecked) {
    StartGame();
    Poke(OneHit(), {0x50});
    OpenAttached();
    PressKey(vk::F(1));
    EXPECT_FALSE(IsOn(kOneHit)) << "the game is not in front";
    sim::SetForeground(window);
    sim::AdvanceClock(1000);
    PressKey(vk::F(1));
    EXPECT_TRUE(IsOn(kOneHit));
    for (int key : {vk::F(12), 0x4C}) // the last battle key, the last letter
        PressKey(key);
    EXPECT_TRUE(IsOn(kEnemyMomentumLow));
    EXPECT_TRUE(IsOn(kCounterLevelling));

    sim::UserClick(form(), kHotkeys);
    EXPECT_FALSE(form().Checked(kHotkeys));
    sim::AdvanceClock(1000);
    PressKey(vk::F(1));
    EXPECT_TRUE(IsOn(kOneHit)) << "the key no longer switches it off";
}

TEST_F(Swd5CheatsTest, SoundsPlayOnlyWhileTheirOptionIsChecked) {
    OpenAttached();
    sim::UserClick(form(), CheatControl(kLockLife));
    sim::UserSelect(form(), kCharacterList, 1);
    EXPECT_EQ(SoundCount(), 2u);
    sim::UserClick(form(), kSounds);
    sim::UserClick(form(), CheatControl(kLockLife));
    sim::UserSelect(form(), kCharacterList, 2);
    sim::UserClick(form(), kAddTen);
    EXPECT_EQ(SoundCount(), 2u);
}

} // namespace
} // namespace kelvane::testing
