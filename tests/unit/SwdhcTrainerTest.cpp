// The SWD5 engine's second edition, 轩辕剑外传：汉之云: where its trainer
// behaves otherwise than SWD5's — one release told by 焉逢, eleven
// characters with spell attack and defence, the party read by itself, 53
// skills, cheats that write fixed bytes (F1 and J sharing one), patches for
// F10 and F11, and minimap sizes that follow the screen.

#include "Swd5Fixture.h"

#include "input/VirtualKeys.h"
#include "trainers/swd5/ForgingTab.h"
#include "trainers/swd5/ItemsTab.h"

#include <algorithm>

namespace kelvane::testing {
namespace {

using namespace swd5;

constexpr Address kHero = 0x783A1C;
constexpr std::uint32_t kStride = 372;
constexpr Address kOneHitByte = 0x43EC5A;
constexpr Address kBattle = kSwd5Heap + 0x1000;
constexpr Address kPartyArray = kSwd5Heap + 0x2000;
constexpr Address kFieldObject = kSwd5Heap + 0x6000;
constexpr Address kFrameObject = kSwd5Heap + 0x8000;
constexpr Address kMapObject = kSwd5Heap + 0x8100;

class SwdhcTest : public Swd5Fixture {
  protected:
    // Also between the cases of a table: the trainer of the last case goes
    // before the system it ran on is reset.
    void SetUp() override {
        trainer.reset();
        Swd5Fixture::SetUp();
        edition = SwdhcEdition();
        game = 0;
    }

    // The game with the hero's name given, its code unpatched and party
    // slot 1 holding 焉逢.
    void StartSwdhc(const std::string& hero = "焉逢") {
        addresses = SwdhcAddresses(Release::Swdhc102);
        game = sim::StartProcess("swdhc.exe");
        sim::MapRegion(game, 0x400000, 0x400000, sim::Protection::ReadWrite);
        sim::MapRegion(game, kSwd5Heap, kSwd5HeapSize, sim::Protection::ReadWrite);
        PokeText(kHero, Big5(hero));
        for (const auto& [address, byte] :
             std::initializer_list<std::pair<Address, std::uint8_t>>{{0x43EC59, 0x2B},
                                                                     {kOneHitByte, 0xEB},
                                                                     {0x4C59A1, 1},
                                                                     {0x4C5992, 1},
                                                                     {0x4D9038, 0x29},
                                                                     {0x42EC44, 0x0C},
                                                                     {0x41BA6A, 0x74}})
            Poke(address, {byte});
        PokeFloat(0x7115E4, 200.0f);
        Poke32(addresses.partyTable + 4, 1);
        window = sim::AddWindow({game, 7, "SwdHC", "SwdHC", true});
    }
    ui::Form& Open() {
        if (game == 0)
            StartSwdhc();
        return OpenAttached();
    }
    static Address HcRecord(int character, std::uint32_t offset) {
        return kHero + kStride * static_cast<std::uint32_t>(character) + offset;
    }
    void PressKey(int key) {
        sim::SetKeyDown(key, true);
        sim::AdvanceClock(30);
        sim::SetKeyDown(key, false);
        sim::AdvanceClock(30);
    }
    bool IsOn(int cheat) { return form().Checked(CheatControl(cheat)); }
    void Click(int cheat) { sim::UserClick(form(), CheatControl(cheat)); }
    // A battle whose party units name the characters of these codes.
    void BuildBattle(std::initializer_list<std::int32_t> codes) {
        Poke32(addresses.gameMode, 7);
        Poke32(addresses.battlePointer, kBattle);
        Poke32(kBattle + 0xD4, kPartyArray);
        std::uint32_t unit = 0;
        for (std::int32_t code : codes) {
            const Address unitAt = kSwd5Heap + 0x3000 + 0x200 * unit;
            const Address block = kSwd5Heap + 0x5000 + 0x10 * unit;
            Poke32(kPartyArray + 4 * unit, unitAt);
            Poke32(unitAt + 0x78, block);
            Poke32(block, code);
            ++unit;
        }
    }
};

using SwdhcTrainerTest = SwdhcTest;

// The same engine, two editions: what each game's trainer shows on attach
// and how its window is laid out.
TEST_F(SwdhcTrainerTest, EachEditionShowsItsOwnStatusTabsAndPartyRows) {
    struct Case {
        const Edition* played;
        const char* status;
        std::vector<std::string> tabs;
        int firstSlotRows;
    };
    const Case cases[] = {
        {&Swd5Edition(),
         "轩辕剑伍简中1.04a游戏运行中",
         {"人物●属性", "物品●技能", "战斗●其它", "简易攻略", "修改说明"},
         15},
        {&SwdhcEdition(),
         "轩辕剑伍外传简中1.02运行中",
         {"人物●技能", "物品●法宝", "战斗●其它", "锻造装备", "锻造物品属性", "简易攻略", "修改说明"},
         12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        SetUp();
        edition = *c.played;
        if (c.played == &SwdhcEdition())
            StartSwdhc();
        ui::Form& f = OpenAttached();
        EXPECT_EQ(f.Text(kStatusLabel), c.status);
        EXPECT_EQ(Swd5WindowSpec(*c.played).tabs, c.tabs);
        EXPECT_EQ(f.ItemCount(kFirstPartySlot), c.firstSlotRows);
        EXPECT_FALSE(f.Text(kHelp).empty());
        EXPECT_FALSE(f.Text(kWalkthrough).empty());
    }
}

// Anything but 焉逢 is another game: said once, the status line says that
// nothing trustworthy was found, and nothing is written, not even by the
// automatic "人物判断".
TEST_F(SwdhcTrainerTest, AnotherNameIsSaidOnceAndLeavesTheGameAlone) {
    StartSwdhc("陆承轩");
    ui::Form& f = Open();
    sim::AdvanceClock(3000);
    ASSERT_EQ(NoticeCount(), 1u);
    EXPECT_EQ(sim::Notices()[0].text, "轩辕剑伍外传已经运行，但是版本不对，不能修改");
    EXPECT_EQ(sim::Notices()[0].title, "注意");
    EXPECT_EQ(f.Text(kStatusLabel), "这个版本没有见过，也没有找到可信的数据，没有写入任何东西");
    EXPECT_EQ(Peek32(HcRecord(1, 0) - 4), 0);
    EXPECT_EQ(f.Selection(kFirstPartySlot), -1);
}

// Slot 1 shows no one at first, so the first refresh reads the party: codes
// outside 1 to 11 are "空闲中", and characters 2 to 11 get their numbers
// while the first is left as the game has it.
TEST_F(SwdhcTrainerTest, TheFirstRefreshReadsThePartyAndNumbersAllButTheFirstCharacter) {
    StartSwdhc();
    const std::int32_t codes[8] = {1, 0, 12, 11, -1, 2, 0, 0};
    for (std::uint32_t slot = 0; slot < 8; ++slot)
        Poke32(addresses.partyTable + 8 * slot + 4, codes[slot]);
    Poke32(HcRecord(0, 0) - 4, 77);
    PokeText(HcRecord(10, 0), "xx");
    PokeText(HcRecord(3, 0), "keep");
    ui::Form& f = Open();
    const int rows[8] = {0, 11, 11, 10, 11, 1, 11, 11};
    for (int slot = 0; slot < 8; ++slot) {
        SCOPED_TRACE(slot + 1);
        EXPECT_TRUE(f.Enabled(kFirstPartySlot + slot));
        EXPECT_EQ(f.Selection(kFirstPartySlot + slot), rows[slot]);
    }
    EXPECT_EQ(Peek32(HcRecord(0, 0) - 4), 77);
    for (int character = 1; character < 11; ++character)
        EXPECT_EQ(Peek32(HcRecord(character, 0) - 4), 2201 + character) << character;
    const std::string last = Big5("司徒蔷");
    EXPECT_EQ(Peek(HcRecord(10, 0), last.size() + 1), Bytes(last.begin(), last.end() + 1));
    EXPECT_EQ(Peek(HcRecord(3, 0), 5), (Bytes{'k', 'e', 'e', 'p', 0}));
    EXPECT_EQ(SoundCount(), 0u);

    // Read once: a slot changed in the game afterwards is not read again.
    Poke32(addresses.partyTable + 12, 5);
    sim::AdvanceClock(2000);
    EXPECT_EQ(f.Selection(kFirstPartySlot + 1), 11);
}

TEST_F(SwdhcTrainerTest, TheSpellBoxesTheElementAndTheExperienceAreThisRecordsFields) {
    StartSwdhc();
    Poke16(HcRecord(2, 0x4C), 321);
    Poke16(HcRecord(2, 0x4E), 654);
    Poke16(HcRecord(2, 0x46), 3);
    Poke32(HcRecord(2, 0x84), 9000);
    ui::Form& f = Open();
    sim::UserSelect(f, kCharacterList, 2);
    const auto boxOf = [](const char* label) {
        const auto& fields = SwdhcEdition().fields;
        const auto at = std::find_if(fields.begin(), fields.end(), [label](const AttributeField& field) {
            return std::string(field.label) == label;
        });
        return kFirstField + static_cast<int>(at - fields.begin());
    };
    EXPECT_EQ(f.Text(boxOf("仙攻")), "321");
    EXPECT_EQ(f.Text(boxOf("仙防")), "654");
    EXPECT_EQ(f.Text(boxOf("属性")), "3");
    EXPECT_EQ(f.Text(boxOf("经验")), "9000");
    sim::UserType(f, boxOf("仙防"), "-5");
    EXPECT_EQ(Peek(HcRecord(2, 0x4E), 2), (Bytes{0xFB, 0xFF}));
    sim::UserClick(f, kTimesTen);
    EXPECT_EQ(Peek16(HcRecord(2, 0x4C)), 3210);
}

// Up to 53 skills: a character with 50 and five chosen gets the first three
// chosen; a code outside the game's range shows as unknown.
TEST_F(SwdhcTrainerTest, SkillsFillUpTo53AndUnknownCodesShowAsSuch) {
    StartSwdhc();
    const Address skills = HcRecord(1, 0x88);
    Poke32(skills, 50);
    for (std::uint32_t slot = 0; slot < 50; ++slot)
        Poke32(skills + 4 * (slot + 1), slot == 0 ? 10609 : slot == 1 ? 10000 : 10001);
    ui::Form& f = Open();
    sim::UserSelect(f, kSkillCharacter, 1);
    EXPECT_EQ(f.Cell(kOwnedSkills, 0, 0), "狂暴斩");
    EXPECT_EQ(f.Cell(kOwnedSkills, 1, 0), "未知技能10000");
    EXPECT_EQ(f.Cell(kOwnedSkills, 2, 0), "奔龙探麟");
    EXPECT_EQ(f.RowCount(kAllSkills), 609);
    sim::UserSelectRows(f, kAllSkills, {4, 5, 6, 7, 8});
    EXPECT_EQ(Peek32(skills), 53);
    EXPECT_EQ(Peek32(skills + 4 * 51), 10005);
    EXPECT_EQ(Peek32(skills + 4 * 53), 10007);
    EXPECT_EQ(Peek32(skills + 4 * 54), 0);
    EXPECT_EQ(NoticeCount(), 0u);
    sim::UserSelectRows(f, kAllSkills, {0});
    EXPECT_EQ(Peek32(skills), 53);
}

using SwdhcCheatsTest = SwdhcTest;

// J patches the byte before F1's and needs F1's too: the shared byte holds
// the one-hit patch while either is on, whatever order they go off in.
TEST_F(SwdhcCheatsTest, OneHitAndBothSidesShareTheirByteWithoutSwitchingEachOtherOff) {
    struct Step {
        int cheat;
        Bytes after; // at 0x43EC59
    };
    const std::vector<std::vector<Step>> orders = {
        {{kOneHit, {0x2B, 0xED}},
         {kBothSidesOneHit, {0x29, 0xED}},
         {kBothSidesOneHit, {0x2B, 0xED}},
         {kOneHit, {0x2B, 0xEB}}},
        {{kBothSidesOneHit, {0x29, 0xED}}, {kBothSidesOneHit, {0x2B, 0xEB}}},
        {{kBothSidesOneHit, {0x29, 0xED}},
         {kOneHit, {0x29, 0xED}},
         {kOneHit, {0x29, 0xED}},
         {kBothSidesOneHit, {0x2B, 0xEB}}},
    };
    for (const auto& order : orders) {
        SetUp();
        Open();
        for (std::size_t step = 0; step < order.size(); ++step) {
            SCOPED_TRACE(step);
            Click(order[step].cheat);
            EXPECT_EQ(Peek(0x43EC59, 2), order[step].after);
        }
        EXPECT_FALSE(IsOn(kOneHit));
        EXPECT_FALSE(IsOn(kBothSidesOneHit));
    }
}

// The fixed-byte cheats write exactly their bytes both ways.
TEST_F(SwdhcCheatsTest, EachFixedPatchWritesItsBytesAndPutsTheGamesBack) {
    struct Case {
        int cheat;
        Address address;
        Bytes on;
        Bytes off;
    };
    const Case cases[] = {
        {kOneHit, kOneHitByte, {0xED}, {0xEB}},
        {kFreeSave, 0x4C59A1, {0}, {1}},
        {kFreeSave, 0x4C5992, {0}, {1}},
        {kPartyActsAtOnce, 0x7115E4, {0x00, 0x00, 0x80, 0x3F}, {0x00, 0x00, 0x48, 0x43}},
        {kEnemiesWait, 0x42EC44, {0x10}, {0x0C}},
        {kMoneyKept, 0x4D9038, {0x01}, {0x29}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cheat);
        SetUp();
        Open();
        Click(c.cheat);
        EXPECT_TRUE(IsOn(c.cheat));
        EXPECT_EQ(Peek(c.address, c.on.size()), c.on);
        Click(c.cheat);
        EXPECT_FALSE(IsOn(c.cheat));
        EXPECT_EQ(Peek(c.address, c.off.size()), c.off);
    }
}

// Bytes the patch does not know are another build's code: refused, noticed.
TEST_F(SwdhcCheatsTest, AFixedPatchOverForeignBytesIsRefused) {
    StartSwdhc();
    Poke(kOneHitByte, {0x90});
    Open();
    Click(kBothSidesOneHit);
    EXPECT_FALSE(IsOn(kBothSidesOneHit));
    EXPECT_EQ(Peek(0x43EC59, 2), (Bytes{0x2B, 0x90}));
    EXPECT_EQ(NoticeCount(), 1u);
}

TEST_F(SwdhcCheatsTest, LevellingWritesTheSceneCodeAs16BitsAndLWrites600) {
    StartSwdhc();
    Poke(0x784C58, {0xAA, 0xAA, 0xAA, 0xAA});
    Poke32(addresses.fieldWalkBlock, kFieldObject);
    Poke32(kFieldObject + 0x5C, 12);
    ui::Form& f = Open();
    sim::UserType(f, kSceneCode, "258");
    EXPECT_EQ(Peek(0x784C58, 4), (Bytes{0xAA, 0xAA, 0xAA, 0xAA}));
    Click(kLevelling);
    sim::AdvanceClock(1000);
    EXPECT_EQ(Peek(0x784C58, 4), (Bytes{0x02, 0x01, 0xAA, 0xAA}));
    Click(kCounterLevelling);
    sim::AdvanceClock(1000);
    EXPECT_EQ(Peek32(kFieldObject + 0x5C), 600);
}

// A battle's character comes from its unit's block; the F1 box stays in
// reach while the battle runs.
TEST_F(SwdhcCheatsTest, TheLocksFindTheBattlesCharactersThroughTheirUnits) {
    StartSwdhc();
    Poke32(HcRecord(4, 0x24), 10);
    Poke32(HcRecord(4, 0x28), 900);
    Poke32(HcRecord(0, 0x24), 10);
    Poke32(HcRecord(0, 0x28), 900);
    BuildBattle({5, 12});
    Open();
    Click(kLockLife);
    sim::AdvanceClock(1000);
    EXPECT_EQ(Peek32(HcRecord(4, 0x24)), 900);
    EXPECT_EQ(Peek32(HcRecord(0, 0x24)), 10);
    EXPECT_TRUE(form().Enabled(CheatControl(kOneHit)));
}

// Sizes step by a hundredth of the screen, the place by 8 and 6 pixels;
// "颜色3" writes nothing and the walking speed is three times the position.
TEST_F(SwdhcCheatsTest, TheSlidersFollowTheScreenAndSetTheWalkingSpeed) {
    sim::SetScreenSize(1280, 1024);
    StartSwdhc();
    Poke32(0x78D7F8 + 0x08, kMapObject);
    Poke32(0x78D7F8 + 0x0C, kFrameObject);
    Poke32(addresses.fieldWalkBlock, kFieldObject);
    const Address block = addresses.minimapBlock;
    Poke(block + 0x30, {7, 7, 7, 7});
    ui::Form& f = Open();
    sim::UserMoveSlider(f, SliderControl(kFrameSize), 50);
    EXPECT_EQ(Peek32(kFrameObject + 0x98), 50 * 12);
    EXPECT_EQ(Peek32(kFrameObject + 0x9C), 50 * 10);
    sim::UserMoveSlider(f, SliderControl(kMapSize), 100);
    EXPECT_EQ(Peek32(kMapObject + 0x98), 1200);
    sim::UserMoveSlider(f, SliderControl(kMinimapPlace), 5);
    EXPECT_EQ(Peek32(block + 0x24), 770);
    EXPECT_EQ(Peek32(block + 0x28), 587);
    sim::UserMoveSlider(f, SliderControl(kColour3), 100);
    EXPECT_EQ(Peek(block + 0x30, 4), (Bytes{7, 7, 7, 7}));
    sim::UserMoveSlider(f, SliderControl(kWalkingSpeed), 4);
    EXPECT_EQ(PeekFloat(kFieldObject + 0x34), 12.0f);
}

// The trainer's own forging tab reaches the game at the edition's address:
// the values go in while the forging mirror is open.
// A game opened with patches already in its code (a trainer closed with
// cheats on) shows them on; a click then puts the game's bytes back. J's
// patch holds F1's byte too, which is J's then, not F1's.
TEST_F(SwdhcCheatsTest, PatchesFoundAtAttachShowTheirCheatsOn) {
    const struct {
        const char* what;
        std::vector<std::pair<Address, Bytes>> patched;
        std::vector<int> on;
        std::vector<int> off;
        std::pair<Address, Bytes> afterClick; // the first cheat on, clicked off
    } cases[] = {
        {"F10",
         {{0x7115E4, {0x00, 0x00, 0x80, 0x3F}}},
         {kPartyActsAtOnce},
         {},
         {0x7115E4, {0x00, 0x00, 0x48, 0x43}}},
        {"F11", {{0x42EC44, {0x10}}}, {kEnemiesWait}, {}, {0x42EC44, {0x0C}}},
        {"H", {{0x4D9038, {0x01}}}, {kMoneyKept}, {}, {0x4D9038, {0x29}}},
        {"F4", {{0x4C59A1, {0}}, {0x4C5992, {0}}}, {kFreeSave}, {}, {0x4C59A1, {1}}},
        {"J", {{0x43EC59, {0x29, 0xED}}}, {kBothSidesOneHit}, {kOneHit}, {0x43EC59, {0x2B, 0xEB}}},
        {"F1", {{0x43EC59, {0x2B, 0xED}}}, {kOneHit}, {kBothSidesOneHit}, {0x43EC59, {0x2B, 0xEB}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        StartSwdhc();
        for (const auto& [address, bytes] : c.patched)
            Poke(address, bytes);
        Open();
        for (int cheat : c.on)
            EXPECT_TRUE(IsOn(cheat)) << cheat;
        for (int cheat : c.off)
            EXPECT_FALSE(IsOn(cheat)) << cheat;
        Click(c.on.front());
        EXPECT_FALSE(IsOn(c.on.front()));
        EXPECT_EQ(Peek(c.afterClick.first, c.afterClick.second.size()), c.afterClick.second);
        EXPECT_EQ(NoticeCount(), 0u);
    }
}

// The hotkey table is the whole program's: a key another trainer window
// registered is cleared by this trainer's tick before it registers its own.
TEST_F(SwdhcCheatsTest, AnotherWindowsKeyIsClearedBeforeTheGamesKeysAreRegistered) {
    Open();
    sim::SetForeground(window);
    int foreignFirings = 0;
    RegisterHotkey([&foreignFirings](std::int32_t) { ++foreignFirings; }, 0x5A, 0);
    sim::AdvanceClock(1000);
    PressKey(0x5A);
    EXPECT_EQ(foreignFirings, 0);
    PressKey(vk::F(1));
    EXPECT_TRUE(IsOn(kOneHit));
}

TEST_F(SwdhcTrainerTest, TheForgingTabWritesAtTheEditionsAddressInTheMirror) {
    Open();
    Poke32(addresses.gameMode, 400);
    sim::UserClick(form(), kForgingFillAll);
    sim::UserClick(form(), kWriteForging);
    Bytes filled;
    for (int value = 0; value < 21; ++value)
        filled.insert(filled.end(), {0xFF, 0, 0, 0});
    EXPECT_EQ(Peek(0x7976CC, 84), filled);
}

} // namespace
} // namespace kelvane::testing
