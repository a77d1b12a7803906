#include "AddCost.h"

#include "Desktop.h"
#include "StandInProcess.h"

#include "memory/GameSession.h"
#include "memory/Operation.h"
#include "memory/RemoteMemory.h"
#include "text/ChineseText.h"
#include "trainers/GameList.h"
#include "trainers/RecordTable.h"
#include "trainers/WritePlan.h"
#include "trainers/swd3/Edition.h"
#include "trainers/swd3/ListNodes.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

namespace kelvane::e2e {

namespace {

constexpr Address kOwnedItemList = 0x4A9940;
constexpr Address kFirstNode = 0x600000;
constexpr Address kLastNode = 0x600100;
// Matches the scenario's "alloc 10030000 20000" line, so the snapshot covers the whole allocated
// slot area.
constexpr Address kSlotArea = 0x10030000;
constexpr std::uint32_t kSlotAreaBytes = 0x20000;

// The supported release with two owned items, as the end-to-end tests start it.
std::string TwoItemScenario() {
    // The list head points at kFirstNode, whose first word points at kLastNode, whose first word
    // of zero ends the list; the version text is built with length 9 so its terminating NUL is
    // written too.
    return "class SoftstarSwd3\n"
           "title " +
           HexPairs("\xB0\x61\xC1\xD5\xBC\x43\xB0\xD1 DVD") + "\n" + "alloc 10030000 20000\n" +
           "lifetime 3600\n" + BytesLine(0x4A7370, HexPairs(std::string("v1.02DVD", 9))) +
           BytesLine(kOwnedItemList, WordPairs(kFirstNode)) +
           BytesLine(kFirstNode, WordPairs(kLastNode) + "05 00 03 00 00 00") +
           BytesLine(0x6000E0, WordPairs(0x600200)) + BytesLine(kLastNode, "00 00 00 00 06 00 04 00 00 00");
}

// What an add reads and writes, in the trainer's order: the list walked to
// its end, the node and its block headers written, the last node linked to
// it. The number of writes, or nullopt when the game refused any of it.
std::optional<std::size_t> AddItem(const GameSession& game, const swd3::Edition& edition,
                                   const Swd3Record& record) {
    // The walk is bounded by kMaxListNodes, and the new node is linked after the last node it
    // found.
    const ListWalk list = WalkListFrom(game, kOwnedItemList, swd3::kMaxListNodes);
    // With no real end or no nodes there is no last node to link from, so the add is refused.
    if (!list.ReachedRealEnd() || list.nodes.empty())
        return std::nullopt;
    const std::optional<Address> slot = SlotInArea(edition.itemSlots, edition.itemSlotBase, list.nodes, 0);
    if (!slot)
        return std::nullopt;
    NodeContents node;
    node.code = record.code;
    node.count = 99;
    // The name is fitted to kNodeNameBytes first and then converted from GBK to Big5.
    node.big5Name = ConvertChineseText(FittedName(record.name, kNodeNameBytes), ChineseConversion::GbkToBig5);
    node.values = *record.values;
    node.namePointerOffset = edition.textPointer;
    node.namePointer = *slot - kSmallBlockData;
    const Address previous = list.nodes.back();
    // The block headers for the new slot use the word read now from 0x20 below the previous node.
    WritePlan links = HeapBlockWrites(*slot, {previous - 0x20, game.ReadInt32(previous - 0x20), true});
    // The previous node's first word, its next pointer as the scenario lays out, is set to the new
    // slot.
    links.push_back({previous, Int32Bytes(static_cast<std::int32_t>(*slot))});
    const WritePlan contents = NodeWrites(*slot, node);
    // The contents are written before the link, and a failed contents write skips the link, so the
    // last node never points at an unwritten node.
    if (!ApplyWrites(game, contents) || !ApplyWrites(game, links))
        return std::nullopt;
    return contents.size() + links.size();
}

// Tick difference scaled to microseconds: 3000 ticks at a 10 MHz frequency give 1e6 × 3000 /
// 10,000,000 = 300 µs.
double Microseconds(LARGE_INTEGER from, LARGE_INTEGER to) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return 1e6 * static_cast<double>(to.QuadPart - from.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// The times are sorted, and times[size/2] is taken as the median; with 4 times that is index 2,
// the upper middle. Each kind has one time per round, and the driver passes only rounds above
// zero.
void Report(const char* kind, std::vector<double> times) {
    std::sort(times.begin(), times.end());
    const double mean = std::accumulate(times.begin(), times.end(), 0.0) / static_cast<double>(times.size());
    std::printf("%-22s median %8.1f us  mean %8.1f us  min %8.1f us  max %8.1f us  (%zu adds)\n", kind,
                times[times.size() / 2], mean, times.front(), times.back(), times.size());
}

} // namespace

int MeasureAddCost(int rounds) {
    StandInProcess stand("swd3.exe", TwoItemScenario());
    const WindowHandle window = stand.WaitForWindow("SoftstarSwd3");
    if (window <= 0) {
        std::puts("the stand-in did not start");
        return 1;
    }
    const swd3::Edition& edition = swd3::Swd3Edition();
    const std::vector<Swd3Record> items = ParseRecordTable<kSwd3RecordValues>(edition.itemRecords);
    // Only a record whose values are present can fill node.values.
    const auto record =
        std::find_if(items.begin(), items.end(), [](const Swd3Record& r) { return r.values; });
    if (record == items.end()) {
        std::puts("no item with known values");
        return 1;
    }
    GameSession game;
    game.Attach(window);
    game.Verify(true);

    const ProcessId pid = stand.processId();
    // 0x24 bytes from 0x20 below the head up to and including the head word, and 0x250 bytes from
    // 0x50 below the first node, which also cover the headers at previous − 0x20.
    const Bytes lowBefore = ungated::ReadBytes(pid, kOwnedItemList - 0x20, 0x24);
    const Bytes nodesBefore = ungated::ReadBytes(pid, kFirstNode - 0x50, 0x250);
    const Bytes slotsBefore = ungated::ReadBytes(pid, kSlotArea, kSlotAreaBytes);
    const auto putBack = [&] {
        return ungated::WriteBytes(pid, kOwnedItemList - 0x20, lowBefore) &&
               ungated::WriteBytes(pid, kFirstNode - 0x50, nodesBefore) &&
               ungated::WriteBytes(pid, kSlotArea, slotsBefore);
    };

    std::vector<double> plain, journaled;
    std::size_t writes = 0;
    for (int round = 0; round < rounds; ++round) {
        // Even rounds run the operation first and odd rounds run the plain add first, so neither
        // kind always comes first.
        for (const bool asOperation : {round % 2 == 0, round % 2 != 0}) {
            if (!putBack()) {
                std::puts("the stand-in could not be put back");
                return 1;
            }
            const auto add = [&]() -> std::optional<std::size_t> {
                if (!asOperation)
                    return AddItem(game, edition, *record);
                Operation operation(game);
                const std::optional<std::size_t> made = AddItem(game, edition, *record);
                // An add made inside the operation counts only if the operation completes.
                return operation.Complete() ? made : std::nullopt;
            };
            LARGE_INTEGER start, end;
            QueryPerformanceCounter(&start);
            const std::optional<std::size_t> added = add();
            QueryPerformanceCounter(&end);
            if (!added) {
                std::puts("an add failed");
                return 1;
            }
            // Every add makes the same writes, so the count from the last add is the one printed.
            writes = *added;
            (asOperation ? journaled : plain).push_back(Microseconds(start, end));
        }
    }
    std::printf("one add: %zu writes, each read first when made as one operation\n", writes);
    Report("without the journal", plain);
    Report("as one operation", journaled);
    return 0;
}

} // namespace kelvane::e2e
