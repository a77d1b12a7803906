#pragma once

// Runs a trainer's operation under every fault the simulated system can
// inject: the Nth read failing, the Nth write failing and the game vanishing
// before its Nth access, for N from 1 until N passes the accesses the
// operation makes. Each run starts afresh from the same state; the checks
// are those every operation owes the game whatever fails under it.

#include "base/Types.h"
#include "system/sim/SimClock.h"
#include "system/sim/SimForm.h"
#include "system/sim/SimSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <functional>
#include <iterator>
#include <map>
#include <ostream>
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
    // A player's act, which puts back what it wrote when it fails: it is
    // also run with a second fault inside that putting back. A timer tick
    // writes without an operation around it.
    bool act = true;
};

// A table's row, its steps given the fixture they run in, so that each row
// can be a test of its own: the rows of one table then spread over the
// shards that run the tests.
template <typename Fixture> struct FaultRow {
    std::string name;
    std::function<void(Fixture&)> prepare;
    std::function<void(Fixture&)> run;
    bool act = true;
};

template <typename Fixture> FaultOperation OperationOf(const FaultRow<Fixture>& row, Fixture& fixture) {
    Fixture* const in = &fixture;
    return {row.name, [in, prepare = row.prepare] { prepare(*in); }, [in, run = row.run] { run(*in); }, row.act};
}

template <typename Fixture> std::vector<FaultRow<Fixture>> ActsOf(const std::vector<FaultRow<Fixture>>& rows) {
    std::vector<FaultRow<Fixture>> acts;
    std::copy_if(rows.begin(), rows.end(), std::back_inserter(acts), [](const auto& row) { return row.act; });
    return acts;
}

// The row's name as gtest takes it: its words run together, each begun in
// capitals ("SWD4B life lock tick" is SWD4BLifeLockTick).
template <typename Fixture> std::string RowTestName(const ::testing::TestParamInfo<FaultRow<Fixture>>& info) {
    std::string name;
    bool wordStarts = true;
    for (const char c : info.param.name) {
        const bool letterOrDigit = std::isalnum(static_cast<unsigned char>(c)) != 0;
        if (letterOrDigit)
            name += wordStarts ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
        wordStarts = !letterOrDigit;
    }
    return name;
}

template <typename Fixture> void PrintTo(const FaultRow<Fixture>& row, std::ostream* out) {
    *out << row.name;
}

using MemoryImage = sim::MemorySnapshot;

inline std::string FaultKind(sim::Fault fault, std::size_t nth) {
    static const char* const kinds[] = {"read", "write", "vanish before access"};
    return std::string(kinds[static_cast<int>(fault)]) + " " + std::to_string(nth);
}

inline std::string FaultName(const std::string& operation, sim::Fault fault, std::size_t nth) {
    return operation + ", " + FaultKind(fault, nth);
}

// Whether a node a faulted run left reachable holds what it may: by default
// what it held before the operation or what a run without a fault left.
using NodeCheck =
    std::function<bool(const ListImage& before, const ListImage& done, Address node, const Bytes& left)>;

inline bool AsBeforeOrAsAfter(const ListImage& before, const ListImage& done, Address node,
                              const Bytes& left) {
    return (before.count(node) != 0 && before.at(node) == left) ||
           (done.count(node) != 0 && done.at(node) == left);
}

// The whole game is left as before the operation or as a run without a
// fault leaves it. Memory the trainer allocated in the game stays allocated
// when an operation is put back (the game may already hold a pointer to
// it), so a region the game did not have before is no change to anything
// the game held.
inline void ExpectWholeOrNothing(const MemoryImage& before, const MemoryImage& done, const MemoryImage& left,
                                 const std::string& where) {
    const MemoryImage held = left.RegionsOf(before);
    EXPECT_TRUE(held == before || left == done)
        << where << ": the game is half changed; against before, " << held.FirstDifference(before)
        << "; against after, " << left.FirstDifference(done);
}

// Every node a faulted run leaves reachable holds, after its next pointer,
// what `acceptable` allows, and a node that a run without a fault keeps
// stays reachable.
inline void ExpectListsHold(const ListImage& before, const ListImage& done, const ListImage& left,
                            const NodeCheck& acceptable, const std::string& where) {
    for (const auto& [node, bytes] : left) {
        EXPECT_TRUE(acceptable(before, done, node, bytes))
            << where << ": node " << std::hex << node << " linked half written";
    }
    for (const auto& kept : before) {
        if (done.count(kept.first) != 0) {
            EXPECT_EQ(left.count(kept.first), 1u) << where << ": node " << std::hex << kept.first << " cut off";
        }
    }
}

// `lists` gives the game's lists (or slots) as they stand. Whatever fails,
// the whole game and each of its lists are left as before the operation or
// as a run without a fault leaves them, timer ticks included (the ticks
// after a fault write again what a failed one left out). After a vanishing
// nothing may land in the program given the game's id, neither during the
// operation nor on the ticks that follow it.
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
            ExpectWholeOrNothing(beforeImage, doneImage, sim::MemoryImage(game()), where);
            ExpectListsHold(before, done, lists(), acceptable, where);
        }
    }
}

// Whether the player was told, since `from`, that an act or its taking
// back could not put everything back.
inline bool ToldThatPartMayBeLeft(std::size_t from) {
    const std::vector<sim::Notice>& notices = sim::Notices();
    return std::any_of(notices.begin() + static_cast<std::ptrdiff_t>(std::min(from, notices.size())),
                       notices.end(), [](const sim::Notice& notice) {
                           return notice.text.find("游戏中可能还留有") != std::string::npos;
                       });
}

// An act whose Nth read or write fails, and then, while it puts back what
// it wrote, the Kth access after that meets the second fault, for every N
// and every K that comes while the act runs. Nothing may land in the
// program that took a vanished game's id, nothing may crash, and a game
// left half changed is one the player was told about.
inline void RunWithAFaultInTheRollback(const std::function<std::uint32_t()>& game, const FaultOperation& operation,
                                       sim::Fault second) {
    operation.prepare();
    operation.run();
    const MemoryImage doneImage = sim::MemoryImage(game());
    for (sim::Fault first : {sim::Fault::ReadFails, sim::Fault::WriteFails}) {
        for (std::size_t nth = 1;; ++nth) {
            bool firstHappened = false;
            for (std::size_t kth = 1;; ++kth) {
                const std::string where = FaultName(operation.name, first, nth) + ", then " + FaultKind(second, kth);
                operation.prepare();
                const MemoryImage beforeImage = sim::MemoryImage(game());
                const std::size_t notices = sim::Notices().size();
                sim::ArmFault(game(), first, nth);
                sim::ArmSecondFault(second, kth);
                operation.run();
                firstHappened = sim::FaultHappened();
                if (!sim::SecondFaultHappened())
                    break;
                const MemoryImage left = sim::MemoryImage(game());
                if (second != sim::Fault::ProcessVanishes && !ToldThatPartMayBeLeft(notices))
                    ExpectWholeOrNothing(beforeImage, doneImage, left, where + " (and nothing told)");
                sim::AdvanceClock(3000);
                EXPECT_EQ(sim::WritesAfterVanishing(), 0u) << where;
            }
            if (!firstHappened)
                break;
        }
    }
}

} // namespace kelvane::testing
