/*
 * A gtest fixture for the SWD4 trainer against a simulated game process, with a host that counts
 * the trainer's calls back to it. SetUp resets the simulator and the hotkey table and creates the
 * owner form. StartGame maps the game's memory, writes the hero's name where the shifted data
 * keeps it, writes the encounter operand at its patch site and adds the game's window.
 * OpenAttached starts the game first if no test did, builds the trainer on the built-in edition
 * and advances the clock 2000 ms so its first attach and refresh have run before the test looks.
 * The Poke and Peek helpers read and write the game's memory as little-endian words.
 */
#pragma once

// A simulated 轩辕剑肆 V1.04C and the SWD4 trainer attached to it: the
// game's data at the reference layout (or moved), the settings file in the
// simulated current directory.

#include "input/Hotkeys.h"
#include "memory/ChineseText.h"
#include "system/sim/SimClock.h"
#include "system/sim/SimForm.h"
#include "system/sim/SimSystem.h"
#include "trainers/swd4/Swd4Trainer.h"
#include "trainers/swd4/Swd4Window.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace kelvane::testing {

inline constexpr Address kSwd4Hero = 0xC0E018;
inline constexpr std::uint32_t kSwd4Stride = 0x5A4;
inline constexpr Address kSwd4Money = 0xC0F208;
inline constexpr Address kSwd4Battle = 0xAA30F4;
inline constexpr std::int32_t kSwd4InBattle = 0x46BB8000;
inline constexpr Address kSwd4PatchSite = 0x4AF2F0;
inline constexpr Address kSwd4NumberWord = 0xAB8EE4;
inline constexpr const char* kShuiJingBig5 = "\xA4\xF4\xC3\xE8"; // 水鏡

// Counts the host calls the trainer makes, so a test can check that closing the trainer or going
// back to the launcher happened, and how many times.
class CountingSwd4Host : public TrainerHost {
  public:
    void ShowLauncher() override { ++launcherShown; }
    void TrainerClosed(const TrainerWindow&) override { ++closed; }
    int launcherShown = 0;
    int closed = 0;
};

class Swd4GameFixture : public ::testing::Test {
  protected:
    // Runs before each test: the simulator and the hotkey table are reset so no process, window or
    // hotkey from an earlier test is left over.
    void SetUp() override {
        sim::Reset();
        ResetHotkeyTable();
        owner = ui::CreateForm(ui::WindowSpec{}, nullptr);
    }

    // The game with its data moved by `shift` bytes from the reference
    // layout; its code holds the encounter operand unpatched.
    void StartGame(std::int32_t shift = 0) {
        // `data` is set before the hero's name is written, because At reads it; the patch site is
        // poked unshifted, since only the data moves and the code stays at its reference place.
        game = sim::StartProcess("swd4.exe");
        sim::MapRegion(game, 0x400000, 0xB00000, sim::Protection::ReadWrite);
        data = shift;
        PokeText(At(kSwd4Hero), kShuiJingBig5);
        Poke32(kSwd4PatchSite, kSwd4NumberWord);
        window = sim::AddWindow({game, 7, "SWD4", "SWD4", true});
    }
    // A data address of the reference layout, where this game keeps it.
    Address At(Address reference) const { return static_cast<Address>(static_cast<std::int64_t>(reference) + data); }
    // One record per character, 0x5A4 bytes apart from the hero's name: character 2 at offset 0x40
    // is 0xC0E018 + 0xB48 + 0x40 = 0xC0EBA0, or 0xC0EB70 with a shift of -0x30.
    Address Record(int character, std::uint32_t offset) const {
        return At(kSwd4Hero) + kSwd4Stride * static_cast<std::uint32_t>(character) + offset;
    }

    // Calling this before StartGame starts the game at the reference layout; a test that wants a
    // shifted layout must call StartGame itself first.
    ui::Form& OpenAttached() {
        if (game == 0)
            StartGame();
        trainer = std::make_unique<Swd4Trainer>(swd4::Swd4Edition(), *owner, host);
        sim::AdvanceClock(2000);
        return trainer->form();
    }
    ui::Form& form() { return trainer->form(); }

    // Both write only the low bytes: Poke16 of 70000 (0x11170) writes 0x70, 0x11, which the game
    // reads back as 4464.
    void Poke32(Address address, std::int32_t value) { sim::Poke(game, address, Le(value, 4)); }
    void Poke16(Address address, std::int32_t value) { sim::Poke(game, address, Le(value, 2)); }
    void PokeFloat(Address address, float value) {
        Bytes bytes(4);
        std::memcpy(bytes.data(), &value, 4);
        sim::Poke(game, address, bytes);
    }
    void PokeText(Address address, const std::string& text) {
        Bytes bytes(text.begin(), text.end());
        bytes.push_back(0);
        sim::Poke(game, address, bytes);
    }
    std::int32_t Peek32(Address address) const {
        const Bytes b = sim::Peek(game, address, 4);
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
                                         static_cast<std::uint32_t>(b[2]) << 16 |
                                         static_cast<std::uint32_t>(b[3]) << 24);
    }
    // Sign-extends the two bytes, so 0xFFFF reads as -1 rather than 65535.
    std::int32_t Peek16(Address address) const {
        const Bytes b = sim::Peek(game, address, 2);
        return static_cast<std::int16_t>(b[0] | b[1] << 8);
    }
    float PeekFloat(Address address) const {
        const Bytes b = sim::Peek(game, address, 4);
        float value = 0;
        std::memcpy(&value, b.data(), 4);
        return value;
    }
    std::size_t NoticeCount() const { return sim::Notices().size(); }
    std::size_t SoundCount() const { return sim::SoundsPlayed().size(); }

    // Little-endian, low byte first, keeping only `width` bytes: -1 at width 2 gives FF FF.
    static Bytes Le(std::int32_t value, int width) {
        Bytes bytes;
        for (int i = 0; i < width; ++i)
            bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (8 * i)));
        return bytes;
    }

    CountingSwd4Host host;
    std::unique_ptr<ui::Form> owner;
    std::unique_ptr<Swd4Trainer> trainer;
    std::uint32_t game = 0;
    WindowHandle window = 0;
    // The shift StartGame was given, added by At to every reference data address.
    std::int32_t data = 0;
};

} // namespace kelvane::testing
