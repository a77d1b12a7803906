// The stand-in games the demo of tools/run-kelvane.sh starts: each must give
// its trainer a game of the supported release, or the demo shows nothing.

#include "Desktop.h"
#include "KelvaneProcess.h"
#include "StandInProcess.h"

#include <gtest/gtest.h>

#include <memory>

namespace kelvane::e2e {
namespace {

constexpr int kStatusLabel = 100; // in every trainer window

struct Demo {
    const char* scenario; // in the scenarios folder beside the tests
    const char* exeName;
    const char* windowClass;
    int button;
    const char* trainerCaption;
    const char* status;
};

const Demo kDemos[] = {
    {"swd1-in-dosbox", "dosbox.exe", "Mainframe", 1000, "轩辕剑壹修改器", "DOSBOX已经运行"},
    {"swd2-in-dosbox", "dosbox.exe", "Mainframe", 1001, "轩辕剑贰修改器", "DOSBOX版本轩辕剑贰已经运行"},
    {"swd2w-in-dosbox", "dosbox.exe", "Mainframe", 1007, "轩辕剑贰外传枫之舞修改器",
     "DOSBOX版本轩辕剑贰外传枫之舞已经运行"},
    {"swd3", "swd3.exe", "SoftstarSwd3", 1002, "轩辕剑叁修改器", "繁中v1.03DVD"},
    {"swd3w", "swd3.exe", "SoftstarSwd3", 1008, "轩辕剑叁外传修改器", "繁中v2.03DVD"},
    {"swd4", "swd4.exe", "SWD4", 1003, "轩辕剑肆修改器", "轩辕剑肆已经运行"},
    {"swd4w", "swd4w.exe", "SWDMD", 1009, "轩辕剑肆外传修改器", "肆外外传已经运行"},
    {"swd5", "swd5.exe", "Swd5", 1010, "轩辕剑伍修改器", "轩辕剑伍简中1.04a游戏运行中"},
    {"swdhc", "swdhc.exe", "SwdHC", 1005, "轩辕剑伍外传修改器", "轩辕剑伍外传简中1.02运行中"},
    {"swdcf", "swdcf.exe", "SwdCF", 1011, "云之遥修改器", "轩辕剑伍外传：云之遥，已经运行"},
};

class DemoScenariosE2e : public ::testing::TestWithParam<Demo> {};

INSTANTIATE_TEST_SUITE_P(EveryDemo, DemoScenariosE2e, ::testing::ValuesIn(kDemos), [](const auto& test) {
    std::string name = test.param.scenario;
    for (char& c : name) {
        if (c == '-')
            c = '_';
    }
    return name;
});

TEST_P(DemoScenariosE2e, TheTrainerFindsTheSupportedGame) {
    const Demo& demo = GetParam();
    const std::string scenario = ScenarioText(demo.scenario);
    ASSERT_FALSE(scenario.empty()) << "no scenario " << demo.scenario;
    StandInProcess game(demo.exeName, scenario);
    ASSERT_GT(game.WaitForWindow(demo.windowClass), 0);
    KelvaneProcess kelvane;
    HWND launcher = kelvane.WaitForWindow("轩辕剑系列修改器", kPatienceMs);
    ASSERT_NE(launcher, nullptr);
    Click(launcher, demo.button);
    HWND trainer = kelvane.WaitForWindow(demo.trainerCaption, kPatienceMs);
    ASSERT_NE(trainer, nullptr);
    EXPECT_TRUE(WaitFor([&] { return ControlText(trainer, kStatusLabel) == Wide(demo.status); }));
    // Attached: the following ticks give no notice, and a refresh fills the
    // boxes for the picture.
    EXPECT_TRUE(HoldsFor([&] { return kelvane.FindWindowWithCaption("注意") == nullptr; }, kTwoTicksMs));
    Screenshot(std::string("demo-") + demo.scenario);
}

} // namespace
} // namespace kelvane::e2e
