#pragma once

// A simulated 轩辕剑伍 of one of its four releases and the SWD5 trainer
// attached to it: the game's window (class and title "Swd5"), the hero's
// name 陸承軒 in BIG5 where the release keeps it, the version text, the
// game's own bytes at the absolute patch sites, and a heap where tests build
// a battle. A test may hand the trainer an edition of its own.

#include "TestHost.h"
#include "input/Hotkeys.h"
#include "launcher/RelativePatch.h"
#include "system/sim/SimClock.h"
#include "system/sim/SimForm.h"
#include "system/sim/SimSystem.h"
#include "text/ChineseText.h"
#include "trainers/WritePlan.h"
#include "trainers/swd5/ItemsTab.h"
#include "trainers/swd5/Swd5Trainer.h"
#include "trainers/swd5/Swd5Window.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace kelvane::testing {

inline constexpr Address kSwd5Version = 0x6BDC48;
inline constexpr std::uint32_t kSwd5Stride = 312;
// Where the tests build what the game allocates: a battle, the field-walk
// block, the minimap's objects, the menu-label block.
inline constexpr Address kSwd5Heap = 0x02000000;
inline constexpr std::uint32_t kSwd5HeapSize = 0x100000;
inline constexpr Address kSwdhcHero = 0x783A1C;

class Swd5Fixture : public ::testing::Test {
  protected:
    void SetUp() override {
        sim::Reset();
        ResetHotkeyTable();
        owner = ui::CreateForm(ui::WindowSpec{}, nullptr);
        edition = swd5::Swd5Edition();
    }

    // The game of the release, with the version text given (the release's
    // own when none is), in a process of the id given (a new one when none is).
    void StartGame(swd5::Release release = swd5::Release::Simplified104a, const char* version = nullptr,
                   std::uint32_t processId = 0) {
        played = release;
        addresses = swd5::Swd5Addresses(release);
        game =
            processId == 0 ? sim::StartProcess("swd5.exe") : sim::StartProcessWithId(processId, "swd5.exe");
        sim::MapRegion(game, 0x400000, 0x400000, sim::Protection::ReadWrite);
        sim::MapRegion(game, kSwd5Heap, kSwd5HeapSize, sim::Protection::ReadWrite);
        PokeText(addresses.nameTableBase, Big5("陆承轩"));
        const bool a = release == swd5::Release::Simplified104a || release == swd5::Release::Traditional104a;
        PokeText(kSwd5Version, version != nullptr ? version : a ? "v1.04a" : "v1.04");
        PokeUnpatchedCode();
        window = sim::AddWindow({game, 7, "Swd5", "Swd5", true});
    }
    // SWDHC 1.02 with 焉逢 in the party's first slot, and the trainer to open
    // on its edition.
    void StartSwdhc() {
        edition = swd5::SwdhcEdition();
        addresses = swd5::SwdhcAddresses(swd5::Release::Swdhc102);
        game = sim::StartProcess("swdhc.exe");
        sim::MapRegion(game, 0x400000, 0x400000, sim::Protection::ReadWrite);
        sim::MapRegion(game, kSwd5Heap, kSwd5HeapSize, sim::Protection::ReadWrite);
        PokeText(kSwdhcHero, Big5("焉逢"));
        Poke32(addresses.partyTable + 4, 1);
        window = sim::AddWindow({game, 7, "SwdHC", "SwdHC", true});
    }
    // The hero holding 甲 and 乙 of a skill table of three; before the
    // trainer opens, which takes the table from the edition.
    void GiveTheHeroTwoOfThreeSkills() {
        edition.skillList = "10001   甲\n10002   乙\n10003   丙\n";
        Poke32(HeroSkills(), 2);
        Poke32(HeroSkills() + 4, 10001);
        Poke32(HeroSkills() + 8, 10002);
    }
    // In the hero's record: the skill count, then the slots.
    Address HeroSkills() const { return Record(0, 0x7C); }
    // In battle, the game's own spoils list (one entry) taken over by the
    // items tab shown.
    void TakeOverTheGamesSpoils() {
        Poke32(addresses.gameMode, swd5::kBattleMode);
        const Address gameSpoils = kSwd5Heap + 0x8000;
        Poke32(gameSpoils, 6001);
        Poke32(gameSpoils + 4, 1);
        Poke32(addresses.spoilsVector, gameSpoils);
        Poke32(addresses.spoilsVector + 4, gameSpoils + 8);
        Poke32(addresses.spoilsVector + 8, gameSpoils + 16);
        sim::UserClick(form(), swd5::kTakeSpoils);
    }
    // What an unpatched game holds at the sites of the absolute patches.
    void PokeUnpatchedCode() {
        Poke(addresses.freeSaveCodeByte1, {0x04});
        Poke(addresses.freeSaveCodeByte2, {0x0A});
        if (swd5::IsSimplified(played)) {
            Poke(addresses.moneyPatchByte,
                 {played == swd5::Release::Simplified104a ? std::uint8_t{0x2B} : std::uint8_t{0x29}});
            Poke(addresses.bothSidesOneHitPatchWord, {0x2B, 0xCB});
        }
    }

    // The trainer, attached and refreshed once.
    ui::Form& OpenAttached() {
        if (game == 0)
            StartGame();
        trainer = std::make_unique<Swd5Trainer>(edition, *owner, host);
        sim::AdvanceClock(2000);
        return trainer->form();
    }
    ui::Form& form() { return trainer->form(); }

    static std::string Big5(const std::string& gbk) {
        return ConvertChineseText(gbk, ChineseConversion::GbkToBig5);
    }
    Address Record(int character, std::uint32_t offset) const {
        return addresses.nameTableBase + kSwd5Stride * static_cast<std::uint32_t>(character) + offset;
    }

    void Poke(Address address, const Bytes& bytes) { sim::Poke(game, address, bytes); }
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
    Bytes Peek(Address address, std::size_t size) const { return sim::Peek(game, address, size); }
    std::uint8_t PeekByte(Address address) const { return sim::Peek(game, address, 1)[0]; }
    std::int32_t Peek32(Address address) const {
        const Bytes b = sim::Peek(game, address, 4);
        return static_cast<std::int32_t>(
            static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
            static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24);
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

    TestHost host;
    std::unique_ptr<ui::Form> owner;
    swd5::Edition edition;
    std::unique_ptr<Swd5Trainer> trainer;
    swd5::Release played = swd5::Release::Simplified104a;
    swd5::AddressSet addresses{};
    std::uint32_t game = 0;
    WindowHandle window = 0;
};

} // namespace kelvane::testing
