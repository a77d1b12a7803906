#pragma once

// A simulated 轩辕剑外传：汉之云 whose window a session found and checked,
// with its image and a heap mapped: where the tests of one SWDHC part (its
// items, its forging) start, without a trainer window around them.

#include "memory/GameSession.h"
#include "system/sim/SimSystem.h"
#include "trainers/WritePlan.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace kelvane {

// Where these tests keep what the game would allocate.
inline constexpr Address kSwdhcPartHeap = 0x02000000;

class SwdhcPartFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        sim::Reset();
        game = sim::StartProcess("swdhc.exe");
        sim::MapRegion(game, 0x400000, 0x500000, sim::Protection::ReadWrite);
        sim::MapRegion(game, kSwdhcPartHeap, 0x10000, sim::Protection::ReadWrite);
        session.Attach(sim::AddWindow({game, 7, "SwdHC", "SwdHC", true}));
        session.Verify(true);
    }

    void Poke32(Address address, std::int64_t value) {
        sim::Poke(game, address, Int32Bytes(static_cast<std::int32_t>(value)));
    }
    std::int32_t Peek32(Address address) const {
        const Bytes b = sim::Peek(game, address, 4);
        return static_cast<std::int32_t>(
            static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
            static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24);
    }

    std::uint32_t game = 0;
    GameSession session;
};

} // namespace kelvane
