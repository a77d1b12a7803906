#pragma once

// A game in the simulated system whose memory is the fuzz input: the first
// bytes steer the target (where its heads lie, how far it may walk), the
// rest is one region of the game's memory at kImageBase, readable and
// writable, with nothing mapped around it. The session is attached and
// verified, as a trainer's is after its release check.

#include "ControlBytes.h"
#include "base/Types.h"
#include "memory/GameSession.h"
#include "system/sim/SimSystem.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kelvane::fuzz {

// Above the lowest address the games' lists accept as a node.
inline constexpr Address kImageBase = 0x00500000;

class FuzzGame {
  public:
    FuzzGame(const std::uint8_t* data, std::size_t size, std::size_t controlBytes)
        : control_(data, std::min(size, controlBytes)) {
        sim::Reset();
        const std::size_t used = std::min(size, controlBytes);
        Bytes memory(data + used, data + size);
        if (memory.empty())
            memory.push_back(0);
        const std::uint32_t process = sim::StartProcess("game.exe");
        sim::MapRegion(process, kImageBase, static_cast<std::uint32_t>(memory.size()),
                       sim::Protection::ReadWrite);
        sim::Poke(process, kImageBase, memory);
        size_ = static_cast<std::uint32_t>(memory.size());
        session_.Attach(sim::AddWindow({process, 1, "Game", "Game", true}));
        session_.Verify(true);
    }

    const GameSession& session() const { return session_; }
    // An address the control bytes choose: mostly inside the image, now
    // and then just past it.
    Address ChosenAddress() {
        return kImageBase + control_.InRange<std::uint32_t>(0, size_ + 8);
    }
    template <typename T> T Chosen(T lowest, T highest) {
        return control_.InRange<T>(lowest, highest);
    }

  private:
    ControlBytes control_;
    std::uint32_t size_ = 0;
    GameSession session_;
};

} // namespace kelvane::fuzz
