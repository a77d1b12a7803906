// Whole user paths through Kelvane.exe under Wine against the stand-ins of
// both SWD4-engine games, started from the demo's scenarios: the combined
// trainer attaches to the side story alone and shows its records, to SWD4
// when both run, where F5 in the game wins the battle and spares the party,
// and waits while neither runs. Its status box's colours are checked
// natively; the screenshots show them.

#include "Desktop.h"
#include "KelvaneProcess.h"
#include "StandInProcess.h"

#include "memory/RemoteMemory.h"
#include "trainers/swd4/Swd4bWindow.h"

#include <gtest/gtest.h>

#include <memory>

namespace kelvane::e2e {
namespace {

// The tests read and write the games as they are, whatever the trainer knows of them.
using namespace ungated;

using namespace swd4b;

constexpr int kSwd4bButton = 1004;
const char* const kLauncherCaption = "轩辕剑系列修改器";
const char* const kTrainerCaption = "轩辕剑肆正外传简繁双语修改器";

// SWD4's five enemy lives, one battle unit apart; the party's five lie just
// below them.
constexpr Address kSwd4EnemyLife = 0x958FC0;
constexpr std::uint32_t kSwd4Unit = 0x1AAC;
constexpr Address kSwd4wEnemyLife = 0x91932C;

int RecordBox(std::uint32_t offset) {
    for (int field = 0; field < kRecordFieldCount; ++field) {
        if (kRecordFields[field].offset == offset)
            return kFirstRecordBox + field;
    }
    return 0;
}

class Swd4bE2e : public ::testing::Test {
  protected:
    void TearDown() override {
        kelvane.reset();
        swd4.reset();
        swd4w.reset();
    }
    // A stand-in running the demo's scenario of the game.
    std::unique_ptr<StandInProcess> StartGame(const char* scenario, const char* exeName,
                                              const char* windowClass, WindowHandle& window) {
        auto game = std::make_unique<StandInProcess>(exeName, ScenarioText(scenario));
        window = game->WaitForWindow(windowClass);
        EXPECT_GT(window, 0) << "the stand-in " << scenario << " did not start";
        return game;
    }
    void OpenTrainer() {
        kelvane = std::make_unique<KelvaneProcess>();
        HWND launcher = kelvane->WaitForWindow(kLauncherCaption, kPatienceMs);
        ASSERT_NE(launcher, nullptr) << "the Launcher did not appear";
        Click(launcher, kSwd4bButton);
        trainer = kelvane->WaitForWindow(kTrainerCaption, kPatienceMs);
        ASSERT_NE(trainer, nullptr) << "the SWD4B trainer did not open";
    }
    bool StatusBecomes(const char* status) {
        return WaitFor([&] { return ControlText(trainer, kStatusBox) == Wide(status); });
    }

    std::unique_ptr<StandInProcess> swd4;
    std::unique_ptr<StandInProcess> swd4w;
    WindowHandle swd4Window = 0;
    WindowHandle swd4wWindow = 0;
    std::unique_ptr<KelvaneProcess> kelvane;
    HWND trainer = nullptr;
};

TEST_F(Swd4bE2e, WithTheSideStoryAloneItsRecordsShowAndTimesTenMultipliesThem) {
    swd4w = StartGame("swd4w", "swd4w.exe", "SWDMD", swd4wWindow);
    OpenTrainer();
    ASSERT_TRUE(StatusBecomes("外传运行中"));
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(trainer, kFirstMoneyBox + kYundian)));
    const ProcessId sideStory = swd4w->processId();
    ClickAt(ListRowCenter(kelvane->process(), trainer, kCharacterList, 1)); // 姬良&赢诗
    // 嬴诗's 攻击: her record is the second, and the side story keeps 攻击 0x32 nearer its start.
    const Address attack = 0xBD304C + 0x5FC + 0x88 - 0x32;
    const std::int32_t shown = ReadInt16(sideStory, attack);
    ASSERT_GT(shown, 0) << "the scenario gives her an 攻击";
    const int attackBox = RecordBox(record::kAttack);
    ASSERT_TRUE(WaitFor([&] { return ControlText(trainer, attackBox) == std::to_wstring(shown); }));
    Screenshot("swd4b-side-story");

    Click(trainer, kTimesTen);
    EXPECT_TRUE(WaitFor([&] { return ReadInt16(sideStory, attack) == shown * 10; }));
    EXPECT_EQ(ControlText(trainer, attackBox), std::to_wstring(shown * 10));
}

TEST_F(Swd4bE2e, WithBothGamesF5InSwd4WinsItsBattleAndSparesTheParty) {
    swd4w = StartGame("swd4w", "swd4w.exe", "SWDMD", swd4wWindow);
    swd4 = StartGame("swd4", "swd4.exe", "SWD4", swd4Window);
    const ProcessId game4 = swd4->processId();
    const std::int32_t enemies[] = {500, 1, 0, 2, 3000};
    for (std::uint32_t unit = 0; unit < 5; ++unit) {
        WriteInt32(game4, kSwd4EnemyLife + kSwd4Unit * unit, enemies[unit]);
        WriteInt32(game4, kSwd4EnemyLife - kSwd4Unit * (5 - unit), 800 + static_cast<std::int32_t>(unit));
    }
    WriteInt32(swd4w->processId(), kSwd4wEnemyLife, 500);
    OpenTrainer();
    ASSERT_TRUE(StatusBecomes("正传运行中"));
    Screenshot("swd4b-both-games");

    ASSERT_TRUE(FocusWindow(reinterpret_cast<HWND>(swd4Window)));
    // Held through the attach tick that registers the keys while the game is
    // in front; a held key switches once.
    const std::int32_t won[] = {0, 1, 0, 0, 0};
    // The caption shows the switch at once; the battle is won on the cheat's timer.
    EXPECT_TRUE(PressKeysUntil(
        {"F5"}, [&] { return ControlText(trainer, CheatControl(kWinAtOnce)) == Wide("胜利中=F5"); }));
    EXPECT_TRUE(WaitFor([&] {
        for (std::uint32_t unit = 0; unit < 5; ++unit) {
            if (ReadInt32(game4, kSwd4EnemyLife + kSwd4Unit * unit) != won[unit])
                return false;
        }
        return true;
    }));
    EXPECT_EQ(ControlText(trainer, CheatControl(kWinAtOnce)), Wide("胜利中=F5"));
    for (std::uint32_t unit = 0; unit < 5; ++unit)
        EXPECT_EQ(ReadInt32(game4, kSwd4EnemyLife - kSwd4Unit * (5 - unit)),
                  800 + static_cast<std::int32_t>(unit))
            << "party unit " << unit;
    EXPECT_EQ(ReadInt32(swd4w->processId(), kSwd4wEnemyLife), 500) << "the side story is not attached";
}

TEST_F(Swd4bE2e, WithNoGameTheStatusBoxWaitsAndTheBoxesShowMinusOne) {
    OpenTrainer();
    ASSERT_TRUE(StatusBecomes("等待中"));
    EXPECT_TRUE(WaitFor([&] { return ControlText(trainer, kFirstMoneyBox) == L"-1"; }));
    Screenshot("swd4b-waiting");
}

} // namespace
} // namespace kelvane::e2e
