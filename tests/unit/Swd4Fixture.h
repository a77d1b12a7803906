#pragma once

// A simulated SWD4 game whose hero's name lies where the trainer first looks,
// and the trainer attached to it. A test may hand the trainer an edition of
// its own (tables with known numbers, a smaller free area).

#include "input/Hotkeys.h"
#include "system/sim/SimClock.h"
#include "system/sim/SimForm.h"
#include "system/sim/SimSystem.h"
#include "trainers/WritePlan.h"
#include "trainers/swd4/Swd4Trainer.h"
#include "trainers/swd4/Swd4Window.h"

#include <gtest/gtest.h>

#include <memory>

namespace kelvane::testing {

inline constexpr Address kSwd4HeroName = 0xC0E018;
inline constexpr Address kSwd4OwnedItems = 0xC0F46C;
inline constexpr Address kSwd4CurrentItems = 0xCB179C;
inline constexpr Address kSwd4MagicLists = 0xC0DDC4; // + 0x5A4 a character
inline constexpr Address kSwd4TreasureHolder = 0xA31D24;
inline constexpr Address kSwd4FreeArea = 0x55F220;
// Where the game keeps its own nodes in these tests.
inline constexpr Address kSwd4Heap = 0x02000000;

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
        edition = swd4::Swd4Edition();
    }

    // The game's process and window, its data from the image base to past
    // the last list head, a heap, and the hero's name 水鏡 in BIG5.
    void StartGame() {
        game = sim::StartProcess("swd4.exe");
        sim::MapRegion(game, 0x400000, 0x900000, sim::Protection::ReadWrite);
        sim::MapRegion(game, kSwd4Heap, 0x100000, sim::Protection::ReadWrite);
        PokeText(kSwd4HeroName, "\xA4\xF4\xC3\xE8");
        window = sim::AddWindow({game, 7, "SWD4", "SWD4", true});
    }

    // The trainer on `edition`, attached and refreshed once.
    ui::Form& OpenAttached() {
        if (game == 0)
            StartGame();
        trainer = std::make_unique<Swd4Trainer>(edition, *owner, host);
        sim::AdvanceClock(2000);
        return trainer->form();
    }

    ui::Form& form() { return trainer->form(); }

    void Poke32(Address address, std::uint32_t value) {
        sim::Poke(game, address, Int32Bytes(static_cast<std::int32_t>(value)));
    }
    void Poke16(Address address, int value) { sim::Poke(game, address, Int16Bytes(value)); }
    void PokeText(Address address, const std::string& text) {
        Bytes bytes(text.begin(), text.end());
        bytes.push_back(0);
        sim::Poke(game, address, bytes);
    }
    std::int32_t Peek32(Address address) {
        const Bytes b = sim::Peek(game, address, 4);
        return static_cast<std::int32_t>(
            static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
            static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24);
    }
    int Peek16(Address address) {
        const Bytes b = sim::Peek(game, address, 2);
        return static_cast<std::int16_t>(b[0] | b[1] << 8);
    }

    std::size_t NoticeCount() const { return sim::Notices().size(); }

    Swd4Host host;
    std::unique_ptr<ui::Form> owner;
    swd4::Edition edition;
    std::unique_ptr<Swd4Trainer> trainer;
    std::uint32_t game = 0;
    WindowHandle window = 0;
};

} // namespace kelvane::testing
