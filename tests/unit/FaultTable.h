#pragma once

// Runs a trainer's operation under every fault the simulated system can
// inject: the Nth read failing, the Nth write failing and the game vanishing
// before its Nth access, for N from 1 until N passes the accesses the
// operation makes. Each run starts afresh from the same state; the checks
// are those every operation owes the game whatever fails under it.

#include "base/Types.h"
#include "system/sim/SimClock.h"
#include "system/sim/SimSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace kelvane::testing {

// The nodes of a game list as reached from the word at `head` through the
// next pointer at `next` in each node, each node's bytes with that pointer
// left out (a node linked in after it changes it); a cycle or a pointer
// outside mapped memory ends the walk, as it ends the trainer's.
using ListImage = std::map<Address, Bytes>;

inline ListImage WalkList(std::uint32_t game, Address head, std::uint32_t nodeSize, std::uint32_t next = 0) {
    ListImage nodes;
    const auto word = [&](Address at) {
        const Bytes b = sim::Peek(game, at, 4);
        return static_cast<Address>(b[0]) | static_cast<Address>(b[1]) << 8 |
               static_cast<Address>(b[2]) << 16 | static_cast<Address>(b[3]) << 24;
    };
    try {
        for (Address node = word(head); node != 0 && nodes.count(node) == 0; node = word(node + next)) {
            Bytes bytes = sim::Peek(game, node, nodeSize);
            std::fill_n(bytes.begin() + next, 4, std::uint8_t{0});
            nodes[node] = bytes;
        }
    } catch (const std::logic_error&) {
    }
    return nodes;
}

// A game's fixed slots (an inventory of codes, say), each slot's bytes: a
// faulted add or delete must leave each slot as before or as after.
inline ListImage SlotImage(std::uint32_t game, Address first, int count, std::uint32_t width) {
    ListImage slots;
    for (int slot = 0; slot < count; ++slot) {
        const Address at = first + width * static_cast<std::uint32_t>(slot);
        slots[at] = sim::Peek(game, at, width);
    }
    return slots;
}

struct FaultOperation {
    std::string name;
    // Brings a fresh simulated system to the moment before the operation.
    std::function<void()> prepare;
    std::function<void()> run;
    // A player's act is one operation: whatever fails, the whole game is
    // left as before it or as a run without a fault leaves it. Timer ticks
    // are no operations and answer only for their lists.
    bool act = true;
};

using MemoryImage = std::map<Address, Bytes>;

// The image's regions that the reference image has too. Memory the trainer
// allocated in the game stays allocated when an operation is put back (the
// game may already hold a pointer to it), so a region the game did not have
// before is not a change to anything the game held.
inline MemoryImage RegionsOf(const MemoryImage& image, const MemoryImage& reference) {
    MemoryImage kept;
    for (const auto& [base, bytes] : image)
        if (reference.count(base) != 0)
            kept.emplace(base, bytes);
    return kept;
}

// The first byte where two images of one game differ, for the message.
inline std::string FirstDifference(const MemoryImage& left, const MemoryImage& right) {
    for (const auto& [base, bytes] : left) {
        auto other = right.find(base);
        if (other == right.end() || other->second.size() != bytes.size())
            return "region " + std::to_string(base);
        for (std::size_t i = 0; i < bytes.size(); ++i)
            if (bytes[i] != other->second[i]) {
                char where[64];
                std::snprintf(where, sizeof where, "byte at %zx: %02x, not %02x", base + i, bytes[i],
                              other->second[i]);
                return where;
            }
    }
    return "regions differ";
}

inline std::string FaultName(const std::string& operation, sim::Fault fault, std::size_t nth) {
    static const char* const kinds[] = {"read", "write", "vanish before access"};
    return operation + ", " + kinds[static_cast<int>(fault)] + " " + std::to_string(nth);
}

// `lists` gives the game's lists (or slots) as they stand; every node a
// faulted run leaves reachable must hold, after its next pointer, what it
// held before the operation or what it holds after a run without a fault,
// and a node that run keeps must stay reachable. After a vanishing nothing
// may land in the program given the game's id, neither during the
// operation nor on the ticks that follow it.
// Whether a node a faulted run left reachable holds what it may: by default
// what it held before the operation or what a run without a fault left.
using NodeCheck =
    std::function<bool(const ListImage& before, const ListImage& done, Address node, const Bytes& left)>;

inline bool AsBeforeOrAsAfter(const ListImage& before, const ListImage& done, Address node,
                              const Bytes& left) {
    return (before.count(node) != 0 && before.at(node) == left) ||
           (done.count(node) != 0 && done.at(node) == left);
}

inline void RunUnderEveryFault(const std::function<std::uint32_t()>& game, const FaultOperation& operation,
                               const std::function<ListImage()>& lists,
                               const NodeCheck& acceptable = AsBeforeOrAsAfter) {
    operation.prepare();
    operation.run();
    const ListImage done = lists();
    sim::AdvanceClock(3000);
    const MemoryImage doneImage = sim::MemoryImage(game());
    for (sim::Fault fault : {sim::Fault::ReadFails, sim::Fault::WriteFails, sim::Fault::ProcessVanishes}) {
        for (std::size_t nth = 1;; ++nth) {
            const std::string where = FaultName(operation.name, fault, nth);
            operation.prepare();
            const ListImage before = lists();
            const MemoryImage beforeImage = sim::MemoryImage(game());
            sim::ArmFault(game(), fault, nth);
            operation.run();
            if (!sim::FaultHappened())
                break;
            sim::AdvanceClock(3000); // the trainer's ticks after the fault
            if (fault == sim::Fault::ProcessVanishes) {
                EXPECT_EQ(sim::WritesAfterVanishing(), 0u) << where;
                continue;
            }
            const ListImage left = lists();
            if (operation.act) {
                const MemoryImage leftImage = sim::MemoryImage(game());
                EXPECT_TRUE(RegionsOf(leftImage, beforeImage) == beforeImage || leftImage == doneImage)
                    << where << ": the game is half changed; against before, "
                    << FirstDifference(RegionsOf(leftImage, beforeImage), beforeImage) << "; against after, "
                    << FirstDifference(leftImage, doneImage);
            }
            for (const auto& [node, bytes] : left) {
                EXPECT_TRUE(acceptable(before, done, node, bytes))
                    << where << ": node " << std::hex << node << " linked half written";
            }
            for (const auto& kept : before) {
                if (done.count(kept.first) != 0) {
                    EXPECT_EQ(left.count(kept.first), 1u)
                        << where << ": node " << std::hex << kept.first << " cut off";
                }
            }
        }
    }
}

} // namespace kelvane::testing
