/*
 * Measures the cost of loading the SWD3 trainer's grid of owned items. It builds a scenario of 100
 * linked item nodes and runs it in a StandInProcess named swd3.exe. It then starts Kelvane, opens
 * the trainer from the Launcher and waits until the status label shows the attached release. After
 * that it clicks the owned-items mode button `loads` times, writing a flushed mark to stderr
 * before and after each click. Each load must leave exactly 100 rows in the list view; the
 * function returns 0 when all do and 1 at the first failure.
 */
#include "GridCost.h"

#include "Desktop.h"
#include "KelvaneProcess.h"
#include "StandInProcess.h"

#include "trainers/swd3/ListNodes.h"
#include "trainers/swd3/Swd3Inventory.h"
#include "trainers/swd3/Swd3Window.h"

#include <commctrl.h>

#include <cstdio>
#include <memory>
#include <string>

namespace kelvane::e2e {

namespace {

constexpr int kSwd3Button = 1002;
const char* const kLauncherCaption = "轩辕剑系列修改器";
const char* const kTrainerCaption = "轩辕剑叁修改器";
const char* const kStatus = "繁中v1.03DVD";

constexpr int kRows = 100;
// The word at this address holds the first node's address, and each node starts with the address
// of the next one.
constexpr Address kOwnedItemList = 0x4A9940;
constexpr Address kFirstNode = 0x600000;
constexpr std::uint32_t kNodeStride = 0x100;

// The supported release with 100 owned items, each a node with a code, two
// counts and a BIG5 name, linked in address order.
std::string HundredItemScenario() {
    std::string scenario = "class SoftstarSwd3\n"
                           "title " +
                           HexPairs("\xB0\x61\xC1\xD5\xBC\x43\xB0\xD1 DVD") +
                           "\n"
                           "alloc 10030000 20000\n"
                           "lifetime 3600\n" +
                           BytesLine(0x4A7370, HexPairs(std::string("v1.02DVD", 9))) +
                           BytesLine(kOwnedItemList, WordPairs(kFirstNode));
    for (int row = 0; row < kRows; ++row) {
        const Address node = kFirstNode + static_cast<Address>(row) * kNodeStride;
        // The last node gets 0 as its next address, which ends the list; for row 98 the next
        // address is 0x600000 + 99 * 0x100 = 0x606300.
        const std::uint32_t next = row + 1 < kRows ? node + kNodeStride : 0;
        const std::uint16_t code = static_cast<std::uint16_t>(row + 1);
        char values[32];
        // The code goes in low byte first, so row 0 (code 1) gives " 01 00 03 00 00 00 ". The four
        // fixed bytes that follow are the same for every node.
        std::snprintf(values, sizeof values, " %02X %02X 03 00 00 00 ", code & 0xFF, code >> 8);
        scenario += BytesLine(node, WordPairs(next) + values + HexPairs("\xAA\xF7\xAB\x7E")); // 物品
    }
    return scenario;
}

void Mark(const char* what, int load) {
    std::fprintf(stderr, "grid load %d %s\n", load, what);
    std::fflush(stderr);
}

} // namespace

int MeasureGridLoads(int loads) {
    StandInProcess game("swd3.exe", HundredItemScenario());
    // A result of 0 or below means the window never appeared.
    if (game.WaitForWindow("SoftstarSwd3") <= 0) {
        std::puts("the stand-in did not start");
        return 1;
    }
    KelvaneProcess kelvane;
    HWND launcher = kelvane.WaitForWindow(kLauncherCaption, 20000);
    if (launcher == nullptr) {
        std::puts("the Launcher did not appear");
        return 1;
    }
    Click(launcher, kSwd3Button);
    HWND trainer = kelvane.WaitForWindow(kTrainerCaption, 5000);
    if (trainer == nullptr ||
        !WaitFor([&] { return ControlText(trainer, swd3::kStatusLabel) == Wide(kStatus); }, 5000)) {
        std::puts("the SWD3 trainer did not open or did not attach");
        return 1;
    }
    // The mode buttons are found by offset from kFirstModeButton, so a GridMode value of 1 gives
    // kFirstModeButton itself.
    const int ownedItems = swd3::kFirstModeButton + static_cast<int>(swd3::GridMode::OwnedItems) - 1;
    for (int load = 1; load <= loads; ++load) {
        // Both marks are flushed at once, so in the combined error output they bracket exactly the
        // trace lines caused by this click.
        Mark("begins", load);
        Click(trainer, ownedItems); // returns once the handler has loaded the grid
        Mark("ends", load);
        const int rows =
            static_cast<int>(SendMessageW(GetDlgItem(trainer, swd3::kGrid), LVM_GETITEMCOUNT, 0, 0));
        if (rows != kRows) {
            std::printf("load %d showed %d rows, not %d\n", load, rows, kRows);
            return 1;
        }
    }
    std::printf("%d loads of a %d-row grid\n", loads, kRows);
    return 0;
}

} // namespace kelvane::e2e
