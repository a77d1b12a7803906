#pragma once

// A simulated 轩辕剑肆 V1.04C and the SWD4 trainer attached to it: the game's
// window (class and title "SWD4"), its data at the reference layout or moved
// by a few bytes, the hero's name 水鏡, the unpatched encounter operand, and a
// heap where the tests build the game's lists. A test may start the side
// story 轩辕剑肆外传 instead (window "SWDMD", hero 車芸, the trainer on its
// edition), and may hand the trainer an edition of its own (tables with
// known numbers, a smaller free area).

#include "TestHost.h"
#include "data/Builtin.h"
#include "input/Hotkeys.h"
#include "system/sim/SimClock.h"
#include "system/sim/SimForm.h"
#include "system/sim/SimSystem.h"
#include "trainers/WritePlan.h"
#include "trainers/swd4/Swd4Trainer.h"
#include "trainers/swd4/Swd4Window.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace kelvane::testing {

inline constexpr Address kSwd4HeroName = 0xC0E018;
inline constexpr std::uint32_t kSwd4Stride = 0x5A4;
inline constexpr Address kSwd4OwnedItems = 0xC0F46C;
inline constexpr Address kSwd4CurrentItems = 0xCB179C;
inline constexpr Address kSwd4MagicLists = 0xC0DDC4; // + 0x5A4 a character
inline constexpr Address kSwd4TreasureHolder = 0xA31D24;
inline constexpr Address kSwd4FreeArea = 0x55F220;
inline constexpr Address kSwd4Money = 0xC0F208;
inline constexpr Address kSwd4Battle = 0xAA30F4;
inline constexpr std::int32_t kSwd4InBattle = 0x46BB8000;
inline constexpr Address kSwd4PatchSite = 0x4AF2F0;
inline constexpr Address kSwd4NumberWord = 0xAB8EE4;
inline constexpr Address kSwd4wHeroName = 0xBD3028;
inline constexpr Address kSwd4wPatchSite = 0x47DF42;
inline constexpr Address kSwd4wNumberWord = 0xA7B3D4;
// The head word of the side story's 天书 creature list.
inline constexpr Address kSwd4wCreatureHead = 0xEAA1E0;
// Where the game keeps its own nodes in these tests.
inline constexpr Address kSwd4Heap = 0x02000000;
inline constexpr std::uint32_t kSwd4HeapSize = 0x100000;

class Swd4Fixture : public ::testing::Test {
  protected:
    void SetUp() override {
        sim::Reset();
        ResetHotkeyTable();
        owner = ui::CreateForm(ui::WindowSpec{}, nullptr);
        edition = swd4::Swd4Edition();
    }

    // The game with its data `shift` bytes from the reference layout, from
    // the image base to past its highest fixed address.
    void StartGame(std::int32_t shift = 0) {
        StartGameProcess("swd4.exe", shift);
        PokeText(At(kSwd4HeroName), "\xA4\xF4\xC3\xE8"); // 水鏡 in BIG5
        Poke32(kSwd4PatchSite, kSwd4NumberWord);
        window = sim::AddWindow({game, 7, "SWD4", "SWD4", true});
    }
    // The side story with its data `shift` bytes from its reference layout,
    // and the trainer to open on its edition.
    // The side story's 天书 holding two creatures (codes 1 and 3), nodes of
    // the game's own heap linked both ways.
    void PokeTwoSwd4wCreatures() {
        constexpr std::uint32_t previous = 0x24;
        constexpr std::uint32_t next = 0x28;
        const Address first = kSwd4Heap;
        const Address second = kSwd4Heap + 0x100;
        Poke32(kSwd4wCreatureHead, first);
        Poke16(first, 1);
        Poke32(first + previous, 0);
        Poke32(first + next, second);
        Poke16(second, 3);
        Poke32(second + previous, first);
        Poke32(second + next, 0);
    }
    void StartSwd4wGame(std::int32_t shift = 0) {
        edition = swd4::Swd4wEdition();
        StartGameProcess("swdmd.exe", shift);
        PokeText(At(kSwd4wHeroName), "\xA8\xAE\xAA\xE5"); // 車芸 in BIG5
        Poke32(kSwd4wPatchSite, kSwd4wNumberWord);
        window = sim::AddWindow({game, 7, "SWDMD", "SWDMD", true});
    }
    void StartGameProcess(const char* exe, std::int32_t shift) {
        game = sim::StartProcess(exe);
        sim::MapRegion(game, 0x400000, 0xB00000, sim::Protection::ReadWrite);
        sim::MapRegion(game, kSwd4Heap, kSwd4HeapSize, sim::Protection::ReadWrite);
        data = shift;
    }
    // A data address of the reference layout, where this game keeps it.
    Address At(Address reference) const {
        return static_cast<Address>(static_cast<std::int64_t>(reference) + data);
    }
    Address Record(int character, std::uint32_t offset) const {
        return At(kSwd4HeroName) + kSwd4Stride * static_cast<std::uint32_t>(character) + offset;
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

    void Poke(Address address, const Bytes& bytes) { sim::Poke(game, address, bytes); }
    // Signed and unsigned words alike: the bits are what the game holds.
    void Poke32(Address address, std::int64_t value) {
        sim::Poke(game, address, Int32Bytes(static_cast<std::int32_t>(static_cast<std::uint32_t>(value))));
    }
    void Poke16(Address address, int value) { sim::Poke(game, address, Int16Bytes(value)); }
    void PokeText(Address address, const std::string& text) {
        Bytes bytes(text.begin(), text.end());
        bytes.push_back(0);
        sim::Poke(game, address, bytes);
    }
    void PokeFloat(Address address, float value) {
        Bytes bytes(4);
        std::memcpy(bytes.data(), &value, 4);
        sim::Poke(game, address, bytes);
    }
    std::int32_t Peek32(Address address) const {
        const Bytes b = sim::Peek(game, address, 4);
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
                                         static_cast<std::uint32_t>(b[2]) << 16 |
                                         static_cast<std::uint32_t>(b[3]) << 24);
    }
    int Peek16(Address address) const {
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
    bool LastSoundIs(std::string_view wave) const {
        return !sim::SoundsPlayed().empty() && sim::SoundsPlayed().back().wave == Bytes(wave.begin(), wave.end());
    }

    TestHost host;
    std::unique_ptr<ui::Form> owner;
    swd4::Edition edition;
    std::unique_ptr<Swd4Trainer> trainer;
    std::uint32_t game = 0;
    WindowHandle window = 0;
    std::int32_t data = 0; // how far the game's data lies from the reference layout
};

} // namespace kelvane::testing
