#include "trainers/swd4/TownMemory.h"

#include "trainers/WritePlan.h"

#include <algorithm>
#include <unordered_set>

namespace kelvane::swd4 {

namespace {

std::int32_t Int16At(const Bytes& bytes, std::size_t offset) {
    return static_cast<std::int16_t>(bytes[offset] | bytes[offset + 1] << 8);
}

// The block's count, when it is one a building can have; a failed read
// gives -1, which is none.
std::optional<int> SlotCount(const GameSession& game, Address block) {
    const std::int32_t count = game.ReadInt16(block + kProductCount);
    if (count < 0 || count > kMaxProductSlots)
        return std::nullopt;
    return count;
}

} // namespace

std::optional<ProductBlock> ReadProductBlock(const GameSession& game, Address tables, ProductPlace place) {
    const std::int32_t table = game.ReadInt32(tables + 4 * static_cast<std::uint32_t>(place.table), 0, true);
    if (!IsDataPointer(table))
        return std::nullopt;
    ProductBlock block{static_cast<Address>(table), {}};
    std::optional<int> count = SlotCount(game, block.address);
    for (int before = 0; before < place.block && count; ++before) {
        block.address += kFirstProduct + 2 * static_cast<std::uint32_t>(*count);
        count = SlotCount(game, block.address);
    }
    if (!count)
        return std::nullopt;
    if (*count == 0)
        return block;
    // A length of 0 would read to the end of the region: only a block with
    // slots is read, all of them at once.
    const auto length = static_cast<std::uint32_t>(2 * *count);
    const Bytes bytes = game.ReadBytes(block.address + kFirstProduct, length);
    if (bytes.size() != length)
        return std::nullopt;
    for (std::size_t slot = 0; slot < length / 2; ++slot)
        block.codes.push_back(Int16At(bytes, 2 * slot));
    return block;
}

std::vector<std::int32_t> WithoutSlots(const std::vector<std::int32_t>& codes,
                                       const std::vector<int>& slots) {
    std::vector<std::int32_t> kept;
    for (std::size_t slot = 0; slot < codes.size(); ++slot) {
        if (std::find(slots.begin(), slots.end(), static_cast<int>(slot)) == slots.end())
            kept.push_back(codes[slot]);
    }
    kept.resize(codes.size(), 0);
    return kept;
}

std::optional<int> FirstEmptySlot(const std::vector<std::int32_t>& codes) {
    const auto empty = std::find(codes.begin(), codes.end(), 0);
    if (empty == codes.end())
        return std::nullopt;
    return static_cast<int>(empty - codes.begin());
}

// The slots from the first that changes to the last go in one write: a
// removal moves products up, and a move cut short would hold one twice.
bool WriteProducts(const GameSession& game, const ProductBlock& block,
                   const std::vector<std::int32_t>& codes) {
    const std::size_t slots = std::min(codes.size(), block.codes.size());
    std::size_t first = 0;
    while (first < slots && codes[first] == block.codes[first])
        ++first;
    std::size_t end = slots;
    while (end > first && codes[end - 1] == block.codes[end - 1])
        --end;
    if (first == end)
        return true;
    Bytes bytes;
    for (std::size_t slot = first; slot < end; ++slot) {
        const Bytes code = Int16Bytes(codes[slot]);
        bytes.insert(bytes.end(), code.begin(), code.end());
    }
    return game.WriteBytes(block.Slot(static_cast<int>(first)), bytes);
}

// A failed read of a next pointer gives 0, which ends the walk; a node is
// taken only when its first word can be read.
std::vector<Address> BuildingNodes(const GameSession& game, Address holder, const TownLayout& town,
                                   std::size_t maxNodes) {
    std::vector<Address> nodes;
    std::unordered_set<Address> seen;
    std::int32_t next = game.ReadInt32(holder + town.firstBuilding, 0, true);
    while (IsDataPointer(next) && nodes.size() < maxNodes) {
        const auto node = static_cast<Address>(next);
        if (!seen.insert(node).second || game.ReadBytes(node + building::kNumber, 4).size() != 4)
            break;
        nodes.push_back(node);
        next = game.ReadInt32(node + town.nextBuilding, 0, true);
    }
    return nodes;
}

std::optional<Address> BuildingAt(const GameSession& game, Address holder, const TownLayout& town,
                                  int position) {
    if (position < 0)
        return std::nullopt;
    const std::vector<Address> nodes =
        BuildingNodes(game, holder, town, static_cast<std::size_t>(position) + 1);
    if (nodes.size() <= static_cast<std::size_t>(position))
        return std::nullopt;
    return nodes[static_cast<std::size_t>(position)];
}

} // namespace kelvane::swd4
