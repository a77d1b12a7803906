#pragma once

// A simulated 轩辕剑伍外传：云之遥 and the SWDCF trainer attached to it: the
// game's window (class and title "SwdCF"), its main module with a base and
// an image size, and in the image either the operands of the known build at
// their usual places or the code patterns elsewhere; a heap holds the
// player's field object.

#include "TestHost.h"
#include "data/Builtin.h"
#include "memory/GameSession.h"
#include "system/sim/SimClock.h"
#include "system/sim/SimForm.h"
#include "system/sim/SimSystem.h"
#include "trainers/WritePlan.h"
#include "trainers/swdcf/AddressSearch.h"
#include "trainers/swdcf/RecordTabs.h"
#include "trainers/swdcf/SignatureScan.h"
#include "trainers/swdcf/SwdcfTrainer.h"
#include "trainers/swdcf/SwdcfWindow.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace kelvane::testing {

inline constexpr Address kSwdcfBase = 0x400000;
inline constexpr std::uint32_t kSwdcfImageSize = 0x440000;
inline constexpr Address kSwdcfHeap = 0x02000000;
inline constexpr std::uint32_t kSwdcfHeapSize = 0x10000;
inline constexpr Address kSwdcfPlayer = kSwdcfHeap + 0x100;
// Where the moved build keeps its code: each pattern at its own place in
// the image, far from the usual ones.
inline constexpr Address kSwdcfMovedCode = kSwdcfBase + 0x200000;
inline constexpr std::uint32_t kSwdcfMovedStride = 0x1000;

// The address the known build's check gives for a signature, before the
// entry's adjustment: its operand for a value, its place for code.
inline Address KnownAnswer(Address base, const swdcf::Signature& signature) {
    return signature.answer == swdcf::Answer::ValueAtHit ? base + signature.expected
                                                         : base + signature.checkOffset;
}

inline Address KnownEntry(Address base, const swdcf::Signature& signature) {
    return static_cast<Address>(static_cast<std::int64_t>(KnownAnswer(base, signature)) + signature.adjust);
}

class SwdcfFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        sim::Reset();
        owner = ui::CreateForm(ui::WindowSpec{}, nullptr);
    }

    // The game's process with its module mapped and listed, but nothing in it.
    void StartProcess(const std::string& exe = "swdcf.exe",
                      const std::string& modulePath = "C:\\Games\\swdcf.exe",
                      Address moduleBase = kSwdcfBase) {
        game = sim::StartProcess(exe);
        base = moduleBase;
        sim::MapRegion(game, base, kSwdcfImageSize, sim::Protection::ReadWrite);
        sim::MapRegion(game, kSwdcfHeap, kSwdcfHeapSize, sim::Protection::ReadWrite);
        sim::SetModules(
            game, {{modulePath, base, kSwdcfImageSize}, {"C:\\Windows\\ntdll.dll", 0x7C900000, 0xB0000}});
    }
    void ShowWindow() { window = sim::AddWindow({game, 7, "SwdCF", "SwdCF", true}); }

    // The known build: every check holds at its usual place.
    void StartKnownGame(Address moduleBase = kSwdcfBase) {
        StartProcess("swdcf.exe", "C:\\Games\\swdcf.exe", moduleBase);
        for (const swdcf::Signature& signature : swdcf::kSignatures)
            Poke32(base + signature.checkOffset,
                   signature.expected + (signature.expectedFromBase ? base : 0));
        PlacePlayer(KnownEntry(base, swdcf::kSignatures[0]));
        ShowWindow();
    }

    // Another build: no check holds; pattern i lies at MovedHit(i), with
    // the operand the known build has where the search reads one. A pattern
    // not wanted is left out.
    void StartMovedGame(int without = -1) {
        StartProcess();
        for (std::size_t i = 0; i < swdcf::kSignatures.size(); ++i) {
            if (static_cast<int>(i) == without)
                continue;
            const swdcf::Signature& signature = swdcf::kSignatures[i];
            Poke(MovedHit(i), swdcf::ParsePattern(signature.pattern));
            if (signature.answer == swdcf::Answer::ValueAtHit)
                Poke32(static_cast<Address>(std::int64_t{MovedHit(i)} + signature.offset),
                       KnownAnswer(base, signature));
        }
        PlacePlayer(KnownEntry(base, swdcf::kSignatures[0]));
        ShowWindow();
    }
    Address MovedHit(std::size_t signature) const {
        return kSwdcfMovedCode + kSwdcfMovedStride * static_cast<std::uint32_t>(signature + 1);
    }
    // Where the moved build's entry for a code pattern lies.
    Address MovedEntry(std::size_t signature) const {
        const swdcf::Signature& s = swdcf::kSignatures[signature];
        return static_cast<Address>(static_cast<std::int64_t>(MovedHit(signature)) + s.offset + s.adjust);
    }

    void PlacePlayer(Address holder) { Poke32(holder, kSwdcfPlayer); }

    // The trainer opened, its first attach tick run and its search done.
    ui::Form& OpenAttached() {
        trainer = std::make_unique<SwdcfTrainer>(*owner, host);
        sim::AdvanceClock(1000 + 10);
        return trainer->form();
    }
    ui::Form& form() { return trainer->form(); }
    // The trainer opened at time 0: its attach ticks come every full second.
    void AdvanceToNextAttachTick() { sim::AdvanceClock(1000 - sim::NowMs() % 1000); }

    void Poke(Address address, const Bytes& bytes) { sim::Poke(game, address, bytes); }
    void Poke32(Address address, std::uint32_t value) {
        sim::Poke(game, address, Int32Bytes(static_cast<std::int32_t>(value)));
    }
    void PokeFloat(Address address, float value) {
        Bytes bytes(4);
        std::memcpy(bytes.data(), &value, 4);
        sim::Poke(game, address, bytes);
    }
    std::int32_t Peek32(Address address) const {
        const Bytes b = sim::Peek(game, address, 4);
        std::int32_t value = 0;
        std::memcpy(&value, b.data(), 4);
        return value;
    }
    float PeekFloat(Address address) const {
        const Bytes b = sim::Peek(game, address, 4);
        float value = 0;
        std::memcpy(&value, b.data(), 4);
        return value;
    }
    // All of the game's memory the fixture mapped.
    Bytes Everything() const {
        Bytes image = sim::Peek(game, base, kSwdcfImageSize);
        const Bytes heap = sim::Peek(game, kSwdcfHeap, kSwdcfHeapSize);
        image.insert(image.end(), heap.begin(), heap.end());
        return image;
    }

    // The sounds played so far: "+" the ON sound, "-" the OFF one.
    std::string Sounds() const {
        const std::string_view on = data::sounds::on();
        std::string sounds;
        for (const sim::PlayedSound& sound : sim::SoundsPlayed())
            sounds += sound.wave == Bytes(on.begin(), on.end()) ? '+' : '-';
        return sounds;
    }

    TestHost host;
    std::unique_ptr<ui::Form> owner;
    std::unique_ptr<SwdcfTrainer> trainer;
    std::uint32_t game = 0;
    Address base = kSwdcfBase;
    WindowHandle window = 0;
};

} // namespace kelvane::testing
