// Whole user paths through Kelvane.exe under Wine against a stand-in SWD3W:
// F2 pressed in the game switches a code patch while the game is in front
// and no battle runs, and a skill added for the second character is built
// in that character's own slot area.

#include "Desktop.h"
#include "KelvaneProcess.h"
#include "StandInProcess.h"

#include "memory/RemoteMemory.h"
#include "text/ChineseText.h"
#include "trainers/swd3/Swd3Window.h"

#include <gtest/gtest.h>

#include <memory>

namespace kelvane::e2e {
namespace {

// The tests read and write the game as it is, whatever the trainer knows of it.
using namespace ungated;

using namespace swd3;

constexpr int kSwd3wButton = 1008;
const char* const kLauncherCaption = "轩辕剑系列修改器";
const char* const kTrainerCaption = "轩辕剑叁外传修改器";

constexpr Address kLifePatch = 0x495473;
constexpr Address kBattleState = 0x4E57FA;
constexpr Address kSkillSlotBase = 0x30042040;
constexpr std::uint32_t kSkillArea = 0x1500;
// The characters' skill list objects and the second character's one skill,
// in the stand-in's low memory.
constexpr Address kFirstObject = 0x600000;
constexpr Address kSecondObject = 0x600010;
constexpr Address kSecondsSkill = 0x600100;

std::string Word(std::uint32_t value) {
    return HexPairs(std::string{static_cast<char>(value), static_cast<char>(value >> 8),
                                static_cast<char>(value >> 16), static_cast<char>(value >> 24)});
}

// The supported release: its window, release text, slot areas (with the
// probes the trainer reads), no battle (the battle word reads 0 during one),
// the unpatched life code, and the skill lists: the first character has
// none, the second 无空幽石 (6172).
std::string Swd3wScenario() {
    return "class SoftstarSwd3\n"
           "title " +
           HexPairs("\xB0\x61\xC1\xD5\xBC\x43\xB0\xD1 \xA5\x7E\xB6\xC7") +
           "\n"
           "alloc 30040000 10000\n"
           "bytes 4BDE50 " +
           HexPairs(std::string("v2.03", 6)) +
           "\n"
           "bytes 4E57FA 01 00\n"
           "bytes 495473 29\n"
           "bytes 4C1B28 " +
           Word(kFirstObject) + Word(kSecondObject) +
           "\n"
           "bytes 600010 " +
           Word(kSecondsSkill) +
           "\n"
           "bytes 600100 00 00 00 00 1C 18 00 00\n";
}

class Swd3wE2e : public ::testing::Test {
  protected:
    void SetUp() override {
        game = std::make_unique<StandInProcess>("swd3w.exe", Swd3wScenario());
        gameWindow = game->WaitForWindow("SoftstarSwd3");
        ASSERT_GT(gameWindow, 0) << "the stand-in SWD3W did not start";
        kelvane = std::make_unique<KelvaneProcess>();
        launcher = kelvane->WaitForWindow(kLauncherCaption, kPatienceMs);
        ASSERT_NE(launcher, nullptr) << "the Launcher did not appear";
        Click(launcher, kSwd3wButton);
        trainer = kelvane->WaitForWindow(kTrainerCaption, kPatienceMs);
        ASSERT_NE(trainer, nullptr) << "the SWD3W trainer did not open";
        ASSERT_TRUE(WaitFor([&] { return ControlText(trainer, kStatusLabel) == Wide("繁中v2.03DVD"); }));
    }
    void TearDown() override {
        kelvane.reset();
        game.reset();
    }
    ProcessId pid() const { return game->processId(); }
    int LifeByte() const { return ReadByte(pid(), kLifePatch); }

    std::unique_ptr<StandInProcess> game;
    WindowHandle gameWindow = 0;
    std::unique_ptr<KelvaneProcess> kelvane;
    HWND launcher = nullptr;
    HWND trainer = nullptr;
};

TEST_F(Swd3wE2e, F2InTheGameSwitchesLifeOnAndOffButNotDuringABattle) {
    ASSERT_TRUE(FocusWindow(reinterpret_cast<HWND>(gameWindow)));
    // Held through the attach tick that registers the hotkeys while the game
    // is in front; a held key switches once.
    EXPECT_TRUE(PressKeysUntil({"F2"}, [&] { return LifeByte() == 0x01; }));
    EXPECT_TRUE(IsChecked(trainer, CheatControl(kCheatLife)));
    Screenshot("swd3w-f2-on");
    EXPECT_TRUE(PressKeysUntil({"F2"}, [&] { return LifeByte() == 0x29; }));
    EXPECT_FALSE(IsChecked(trainer, CheatControl(kCheatLife)));

    // The tick that disables the cheats for the battle has taken the keys
    // away first, with the game still in front.
    WriteInt16(pid(), kBattleState, 0);
    ASSERT_TRUE(
        WaitFor([&] { return IsWindowEnabled(GetDlgItem(trainer, CheatControl(kCheatLife))) == FALSE; }));
    ASSERT_EQ(ForegroundProcess(), static_cast<DWORD>(pid()));
    KeysHeld held({"F2"});
    EXPECT_TRUE(HoldsFor([&] { return LifeByte() == 0x29; }, kTwoTicksMs)) << "F2 acted during a battle";
    EXPECT_FALSE(IsChecked(trainer, CheatControl(kCheatLife)));
    Screenshot("swd3w-f2-battle");
}

TEST_F(Swd3wE2e, ASkillAddedForTheSecondCharacterLandsInItsArea) {
    Screenshot("swd3w-attributes");
    ClickAt(TabCenter(kelvane->process(), trainer, kGhostTab));
    Screenshot("swd3w-ghost");
    ClickAt(TabCenter(kelvane->process(), trainer, 2));
    ASSERT_TRUE(WaitFor([&] { return IsWindowEnabled(GetDlgItem(trainer, kSkillCharacter)) != FALSE; }));
    SelectEntry(trainer, kSkillCharacter, 1);
    ClickAt(ListRowCenter(kelvane->process(), trainer, kSkillPickList, 0)); // 【金象之术】
    const Address s = kSkillSlotBase + kSkillArea + 0x50;                   // the area's first slot
    ASSERT_TRUE(WaitFor([&] { return ReadInt32(pid(), kSecondsSkill) == static_cast<std::int32_t>(s); }));
    Screenshot("swd3w-skills");

    EXPECT_EQ(ReadInt32(pid(), s), 0);
    EXPECT_EQ(ReadInt32(pid(), s + 4), 6001);
    const std::string big5 = ConvertChineseText("【金象之术】", ChineseConversion::GbkToBig5);
    Bytes name(big5.begin(), big5.end());
    name.push_back(0);
    EXPECT_EQ(ReadBytes(pid(), s + 0x0C, static_cast<std::uint32_t>(name.size())), name);
    EXPECT_EQ(ReadInt32(pid(), s + 0xB0), static_cast<std::int32_t>(s + 0x0C));
    const std::int32_t values[17] = {128, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1114112, 0, 0, 0};
    for (int field = 0; field < 17; ++field)
        EXPECT_EQ(ReadInt32(pid(), s + 0x2C + 4 * static_cast<Address>(field)), values[field])
            << "record field " << field + 3;
    EXPECT_EQ(ReadInt32(pid(), kFirstObject), 0) << "the first character's list is untouched";
}

} // namespace
} // namespace kelvane::e2e
