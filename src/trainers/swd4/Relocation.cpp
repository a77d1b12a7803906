#include "trainers/swd4/Relocation.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace kelvane::swd4 {

namespace {

constexpr std::uint64_t kAddressSpaceEnd = std::uint64_t{1} << 32;

// The first offset below `candidates` at which `bytes` hold the name and then
// the end of its text: a zero byte, or the end of the region when the bytes
// reach it.
std::optional<std::size_t> FirstNameIn(const Bytes& bytes, std::size_t candidates, bool reachRegionEnd,
                                       const std::string& name) {
    const auto same = [](std::uint8_t byte, char expected) {
        return byte == static_cast<std::uint8_t>(expected);
    };
    for (auto from = bytes.begin();; ++from) {
        from = std::search(from, bytes.end(), name.begin(), name.end(), same);
        if (from == bytes.end())
            return std::nullopt;
        const auto offset = static_cast<std::size_t>(from - bytes.begin());
        if (offset >= candidates)
            return std::nullopt;
        const std::size_t after = offset + name.size();
        if (after == bytes.size() ? reachRegionEnd : bytes[after] == 0)
            return offset;
    }
}

// The lowest address in [first, last] at which the name check passes.
//
// Read literally, the check copies each candidate's whole rest of region
// (megabytes of game heap) only to compare its first few bytes. A candidate
// matches exactly when its region holds the name there, followed by a zero or
// by the region's end; so the candidates' bytes plus the name's length and
// one byte beyond the last are read once, region by region. A region reads
// whole or not at all (its pages are alike), so an unreadable region fails
// here exactly where each candidate's own read would.
std::optional<Address> LowestHeroName(const GameSession& game, std::uint64_t first, std::uint64_t last,
                                      const std::string& name) {
    // A text ends at its first zero, so it never equals a name holding one.
    if (name.empty() || name.find('\0') != std::string::npos)
        return std::nullopt;
    const std::uint64_t needed = std::min(last + name.size() + 1, kAddressSpaceEnd);
    std::uint64_t position = first;
    while (position <= last) {
        const auto address = static_cast<Address>(position);
        const std::optional<MemoryRegion> region = game.ProbeRegion(address);
        if (!region || region->base + region->size <= position) {
            // This address holds no text, and nothing is known beyond it: the
            // next one is asked anew.
            ++position;
            continue;
        }
        const std::uint64_t regionEnd = region->base + region->size;
        if (region->committed) {
            const std::uint64_t end = std::min(regionEnd, needed);
            const Bytes bytes = game.ProbeBytes(address, static_cast<std::uint32_t>(end - position));
            const auto candidates = static_cast<std::size_t>(std::min(last + 1, end) - position);
            if (auto offset = FirstNameIn(bytes, candidates, end == regionEnd, name))
                return static_cast<Address>(position + *offset);
        }
        position = regionEnd;
    }
    return std::nullopt;
}

} // namespace

bool HeroNameAt(const GameSession& game, Address address, const std::string& name) {
    return LowestHeroName(game, address, address, name).has_value();
}

std::optional<Address> FindHeroName(const GameSession& game, Address expected, const std::string& name) {
    const std::uint64_t first = expected > kHeroNameReach ? expected - kHeroNameReach : 0;
    const std::uint64_t last = std::min(std::uint64_t{expected} + kHeroNameReach, kAddressSpaceEnd - 1);
    return LowestHeroName(game, first, last, name);
}

} // namespace kelvane::swd4
