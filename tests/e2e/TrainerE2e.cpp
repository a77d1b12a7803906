#include "TrainerE2e.h"

namespace kelvane::e2e {

namespace {
const char* const kLauncherCaption = "轩辕剑系列修改器";
}

void TrainerE2e::Start(const TrainerUnderTest& chosen, const std::string& scenario) {
    underTest = chosen;
    game = std::make_unique<StandInProcess>(underTest.exe, scenario);
    gameWindow = game->WaitForWindow(underTest.windowClass);
    // A failed ASSERT returns only from Start, so StartKelvane never runs against a game that has
    // no window.
    ASSERT_GT(gameWindow, 0) << "the stand-in " << underTest.windowClass << " did not start";
    StartKelvane();
}

void TrainerE2e::StartKelvane() {
    kelvane = std::make_unique<KelvaneProcess>();
    launcher = kelvane->WaitForWindow(kLauncherCaption, kPatienceMs);
    ASSERT_NE(launcher, nullptr) << "the Launcher did not appear";
    Click(launcher, underTest.launcherButton);
    trainer = kelvane->WaitForWindow(underTest.caption, kPatienceMs);
    ASSERT_NE(trainer, nullptr) << "the trainer of " << underTest.windowClass << " did not open";
}

void TrainerE2e::QuitKelvane() {
    PostMessageW(launcher, WM_CLOSE, 0, 0);
    ASSERT_EQ(WaitForSingleObject(kelvane->process(), kPatienceMs), WAIT_OBJECT_0) << "Kelvane did not end";
    kelvane.reset();
}

void TrainerE2e::TearDown() {
    kelvane.reset();
    game.reset();
}

bool TrainerE2e::Shows(int control, const char* text) const {
    // Polls until the control's text equals the GBK text widened, and gives false if WaitFor gives
    // up.
    return WaitFor([&] { return ControlText(trainer, control) == Wide(text); });
}

} // namespace kelvane::e2e
