#pragma once

// What the end-to-end tests of one trainer share: its stand-in game started
// with a scenario, Kelvane started beside it, the trainer opened from the
// Launcher as the player opens it, and keys pressed in the game.

#include "Desktop.h"
#include "KelvaneProcess.h"
#include "StandInProcess.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace kelvane::e2e {

// A trainer and the stand-in of its game.
struct TrainerUnderTest {
    const char* exe;         // the stand-in's executable name
    const char* windowClass; // its game window's class
    int launcherButton;
    const char* caption; // the trainer window's
};

class TrainerE2e : public ::testing::Test {
  protected:
    // The game started with the scenario, then Kelvane with the trainer open.
    void Start(const TrainerUnderTest& chosen, const std::string& scenario);
    // Kelvane started and the trainer opened from its Launcher.
    void StartKelvane();
    // As the player quits: the Launcher closed, its trainers with it.
    void QuitKelvane();
    void TearDown() override;

    ProcessId pid() const { return game->processId(); }
    // Waits for the control to show the text (GBK).
    bool Shows(int control, const char* text) const;
    // Holds the key down in the game through the attach tick that registers
    // the keys for the game in front, until the condition is met; a held
    // key switches once.
    template <typename Condition>
    bool PressInGameUntil(std::initializer_list<const char*> keys, Condition condition) {
        if (!FocusWindow(reinterpret_cast<HWND>(gameWindow)))
            return false;
        return PressKeysUntil(keys, condition);
    }

    TrainerUnderTest underTest{};
    std::unique_ptr<StandInProcess> game;
    WindowHandle gameWindow = 0;
    std::unique_ptr<KelvaneProcess> kelvane;
    HWND launcher = nullptr;
    HWND trainer = nullptr;
};

} // namespace kelvane::e2e
