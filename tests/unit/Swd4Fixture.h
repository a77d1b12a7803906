#pragma once

// A simulated 轩辕剑肆 and the trainer attached to it: the game's window
// (class and title "SWD4"), its data at the reference layout with the hero's
// name 水鏡 in place, and a heap where the tests build the game's lists.

#include "data/Builtin.h"
#include "input/Hotkeys.h"
#include "system/sim/SimClock.h"
#include "system/sim/SimForm.h"
#include "system/sim/SimSystem.h"
#include "trainers/swd4/Swd4Trainer.h"
#include "trainers/swd4/Swd4Window.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

namespace kelvane::testing {

inline constexpr Address kSwd4HeroName = 0xC0E018;
inline constexpr Address kSwd4Heap = 0x02000000;
inline constexpr std::uint32_t kSwd4HeapSize = 0x100000;

class Swd4Host : public TrainerHost {
  public:
    void ShowLauncher() override {}
    void TrainerClosed(const TrainerWindow&) override {}
};

class Swd4Fixture : public ::testing::Test {
  protected:
    void SetUp() override {
        sim::Reset();
        ResetHotkeyTable();
        owner = ui::CreateForm(ui::WindowSpec{}, nullptr);
    }

    // The game's data from its image base to past its highest fixed address.
    void StartGame() {
        game = sim::StartProcess("swd4.exe");
        sim::MapRegion(game, 0x400000, 0xC00000, sim::Protection::ReadWrite);
        sim::MapRegion(game, kSwd4Heap, kSwd4HeapSize, sim::Protection::ReadWrite);
        Poke(kSwd4HeroName, {0xA4, 0xF4, 0xC3, 0xE8, 0}); // 水鏡 in BIG5
        window = sim::AddWindow({game, 7, "SWD4", "SWD4", true});
    }

    // The trainer, attached and refreshed once.
    ui::Form& OpenAttached() {
        if (game == 0)
            StartGame();
        trainer = std::make_unique<Swd4Trainer>(swd4::Swd4Edition(), *owner, host);
        sim::AdvanceClock(2000);
        return trainer->form();
    }

    ui::Form& form() { return trainer->form(); }

    void Poke(Address address, const Bytes& bytes) { sim::Poke(game, address, bytes); }
    void Poke32(Address address, std::int32_t value) {
        const auto v = static_cast<std::uint32_t>(value);
        Poke(address, {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
                       static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 24)});
    }
    void Poke16(Address address, std::int32_t value) {
        const auto v = static_cast<std::uint32_t>(value);
        Poke(address, {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8)});
    }
    std::int32_t Peek32(Address address) {
        const Bytes b = sim::Peek(game, address, 4);
        return static_cast<std::int32_t>(
            static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
            static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24);
    }
    std::int32_t Peek16(Address address) {
        const Bytes b = sim::Peek(game, address, 2);
        return static_cast<std::int16_t>(b[0] | b[1] << 8);
    }

    std::size_t SoundCount() const { return sim::SoundsPlayed().size(); }
    bool LastSoundIs(std::string_view wave) const {
        return !sim::SoundsPlayed().empty() &&
               sim::SoundsPlayed().back().wave == Bytes(wave.begin(), wave.end());
    }

    Swd4Host host;
    std::unique_ptr<ui::Form> owner;
    std::unique_ptr<Swd4Trainer> trainer;
    std::uint32_t game = 0;
    WindowHandle window = 0;
};

} // namespace kelvane::testing
