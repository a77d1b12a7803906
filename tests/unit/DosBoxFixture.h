#pragma once

// A simulated DOSBox with the emulated memory at a known base, for the DOS
// trainers' tests.

#include "TestHost.h"
#include "input/Hotkeys.h"
#include "launcher/TrainerWindow.h"
#include "system/sim/SimClock.h"
#include "system/sim/SimForm.h"
#include "system/sim/SimSystem.h"

#include <gtest/gtest.h>

namespace kelvane::testing {

// The trainers and the Launcher each follow their own fixed pointer. Each
// pointer leads to a cell of its own, so that a test can tell which one a
// reader followed by giving one cell another base.
inline constexpr Address kTrainerPointer = 0x40F2C9;
inline constexpr Address kLauncherPointer = 0x41A2E9;
inline constexpr Address kTrainerCell = 0x500000;
inline constexpr Address kLauncherCell = 0x500010;
inline constexpr Address kEmulatedBase = 0x10000000;
inline constexpr std::uint32_t kEmulatedSize = 0x100000;

class DosBoxFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        sim::Reset();
        ResetHotkeyTable();
    }

    // DOSBox as the Launcher and the trainers find it: dosbox.exe owning a
    // visible window of class "Mainframe", both pointer chains leading to the
    // emulated memory.
    void StartDosBox(std::uint32_t processId = 0) {
        dosbox = processId == 0 ? sim::StartProcess("dosbox.exe")
                                : sim::StartProcessWithId(processId, "dosbox.exe");
        sim::MapRegion(dosbox, 0x400000, 0x200000, sim::Protection::ReadWrite);
        sim::MapRegion(dosbox, kEmulatedBase, kEmulatedSize, sim::Protection::ReadWrite);
        Poke32(kTrainerPointer, kTrainerCell);
        Poke32(kLauncherPointer, kLauncherCell);
        Poke32(kTrainerCell, kEmulatedBase);
        Poke32(kLauncherCell, kEmulatedBase);
        dosboxWindow = sim::AddWindow({dosbox, 7, "Mainframe", "DOSBox 0.74, Cpu speed: 3000 cycles", true});
    }

    // What SWD1 holds once a game is loaded, where its trainer looks for
    // the game's signs: three character records, each with its 体力
    // maximum and in health, and an empty inventory.
    void PokeSwd1Game() {
        for (std::uint32_t character = 0; character < 3; ++character) {
            PokeGame16(0x1E54F + 0x20 * character + 22, 100); // 体力 maximum
            PokeGame16(0x1E54F + 0x20 * character + 30, 0);   // 健康
        }
        for (std::uint32_t slot = 0; slot < 48; ++slot)
            PokeGame8(0x1E4EF + slot, 0x7B);
    }

    void Poke32(Address address, std::uint32_t value) {
        sim::Poke(dosbox, address,
                  {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
                   static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)});
    }
    void PokeGame16(std::uint32_t offset, int value) {
        sim::Poke(dosbox, kEmulatedBase + offset,
                  {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8)});
    }
    void PokeGame8(std::uint32_t offset, int value) {
        sim::Poke(dosbox, kEmulatedBase + offset, {static_cast<std::uint8_t>(value)});
    }
    void PokeGameBytes(std::uint32_t offset, const std::string& bytes) {
        sim::Poke(dosbox, kEmulatedBase + offset, Bytes(bytes.begin(), bytes.end()));
    }
    int PeekGame16(std::uint32_t offset) {
        Bytes bytes = sim::Peek(dosbox, kEmulatedBase + offset, 2);
        return static_cast<std::int16_t>(bytes[0] | bytes[1] << 8);
    }
    int PeekGame8(std::uint32_t offset) { return sim::Peek(dosbox, kEmulatedBase + offset, 1)[0]; }

    // Holds the keys down over one poll of the hotkey table, then lets go.
    static void PressKeys(std::initializer_list<int> keys) {
        for (int key : keys)
            sim::SetKeyDown(key, true);
        sim::AdvanceClock(20);
        for (int key : keys)
            sim::SetKeyDown(key, false);
        sim::AdvanceClock(20);
    }

    std::uint32_t dosbox = 0;
    WindowHandle dosboxWindow = 0;
};

} // namespace kelvane::testing
