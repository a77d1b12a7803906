#include "trainers/WritePlan.h"

namespace kelvane {

Bytes Int32Bytes(std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    return {static_cast<std::uint8_t>(bits), static_cast<std::uint8_t>(bits >> 8),
            static_cast<std::uint8_t>(bits >> 16), static_cast<std::uint8_t>(bits >> 24)};
}

Bytes Int16Bytes(std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    return {static_cast<std::uint8_t>(bits), static_cast<std::uint8_t>(bits >> 8)};
}

// Stops at the first write that fails: whatever follows it (a block header
// before the link to it, say) must not land without it.
bool ApplyWrites(const GameSession& game, const WritePlan& plan) {
    for (const MemoryWrite& write : plan) {
        if (!game.WriteBytes(write.address, write.bytes))
            return false;
    }
    return true;
}

} // namespace kelvane
