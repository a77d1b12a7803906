// The seam realized on an in-memory model of processes, windows and keys.

#include "system/sim/SimSystem.h"

#include "system/System.h"
#include "system/sim/SimClock.h"
#include "ui/Form.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <map>
#include <mutex>
#include <ostream>
#include <stdexcept>
#include <utility>

namespace kelvane::sim {

namespace {

// Addresses are 32-bit in this model. Every region, access and allocation must end at or below
// this bound of 4 GiB, and the sums below are done in 64 bits so that base plus size cannot wrap.
constexpr std::uint64_t kAddressSpaceEnd = std::uint64_t{1} << 32;
// GetCurrentProcess() is the handle value -1 on Windows as well.
constexpr sys::Handle kPseudoHandle = ~sys::Handle{0};
// The id of the simulation's own process. Fresh creates it again on every reset, and the pseudo
// handle always reaches it.
constexpr std::uint32_t kOwnProcessId = 4;

constexpr std::uint32_t kPageSize = MemorySnapshot::kPageSize;
// AllocateMemory places blocks only on multiples of this 64 KiB step, while their length is
// rounded only to whole pages.
constexpr std::uint64_t kAllocationGranularity = 0x10000;
using Page = MemorySnapshot::Page;

// Its pages as a snapshot keeps them: null for zeros, shared with the
// snapshots taken since the page was last written.
struct Region {
    // Size in bytes. pages holds one entry per page, and the last entry covers any partial tail.
    std::uint32_t size = 0;
    Protection protection = Protection::NoAccess;
    // A null entry reads as zeros. An entry whose use count is above one is shared with a
    // snapshot, so it is copied before any write.
    std::vector<std::shared_ptr<Page>> pages;
    // Computed in 64 bits, so a region ending exactly at the top of the address space yields
    // 0x100000000 rather than wrapping to 0.
    std::uint64_t end(Address base) const { return std::uint64_t{base} + size; }
};

Region ZeroRegion(std::uint32_t size, Protection protection) {
    // The page count rounds up: a size one byte past a page multiple gets one more page. All
    // entries start null, so the region reads as zeros and holds no page storage until written.
    return Region{size, protection, std::vector<std::shared_ptr<Page>>((std::uint64_t{size} + kPageSize - 1) / kPageSize)};
}

// Calls `visit(page, offset in page, offset in the run, count)` for each
// page that the run of `count` bytes at `offset` in the region touches.
template <typename Visit> void ForEachPage(std::size_t offset, std::size_t count, Visit visit) {
    // Each step runs to the end of the current page at most. Example: a 10-byte run starting 6
    // bytes before a page ends visits that page with done 0 and length 6, then the next page with
    // within 0, done 6 and length 4. A count of 0 visits nothing.
    for (std::size_t done = 0; done < count;) {
        const std::size_t within = (offset + done) % kPageSize;
        const std::size_t length = std::min(count - done, kPageSize - within);
        visit((offset + done) / kPageSize, within, done, length);
        done += length;
    }
}

void CopyOut(const Region& region, std::size_t offset, std::uint8_t* out, std::size_t count) {
    ForEachPage(offset, count, [&](std::size_t page, std::size_t within, std::size_t done, std::size_t length) {
        // Bound by reference, so the shared_ptr is not copied and the use count that OwnPage
        // checks is left alone.
        const std::shared_ptr<Page>& held = region.pages[page];
        if (held)
            std::memcpy(out + done, held->data() + within, length);
        else
            std::memset(out + done, 0, length);
    });
}

// A page the region alone holds, so that writing it changes no snapshot.
Page& OwnPage(Region& region, std::size_t index) {
    std::shared_ptr<Page>& held = region.pages[index];
    // A null page becomes a fresh value-initialized page. A page with other owners, such as a
    // snapshot, is replaced by a private copy, so the snapshot keeps the old bytes.
    if (!held)
        held = std::make_shared<Page>();
    else if (held.use_count() > 1)
        held = std::make_shared<Page>(*held);
    return *held;
}

void CopyIn(Region& region, std::size_t offset, const std::uint8_t* in, std::size_t count) {
    ForEachPage(offset, count, [&](std::size_t page, std::size_t within, std::size_t done, std::size_t length) {
        // Each page touched is made the region's own first, even when only one byte of it changes.
        std::memcpy(OwnPage(region, page).data() + within, in + done, length);
    });
}

// One run of a simulated program. startTime tells runs apart: a handle remembers it, and a new run
// under the same id gets a new value.
struct Process {
    std::uint32_t parentProcessId = 0;
    std::string exeName;
    std::vector<Module> modules;
    std::map<Address, Region> regions; // by base
    std::uint64_t startTime = 0;
    // The lowest address AllocateMemory considers for a new block. It is rounded up to the
    // allocation granularity before use.
    Address allocationFloor = 0x10000;
    // The blocks AllocateMemory made, each with the size asked for rather than the page-rounded
    // region size. FreeMemory accepts only these bases.
    std::vector<AllocatedBlock> allocated;
};

// The rights a handle was opened with, as Win32 checks them: a read needs
// read, a write write and operation, a region query and a start time query,
// an allocation operation.
enum Right : unsigned { kRead = 1, kWrite = 2, kOperation = 4, kQuery = 8, kAllRights = 15 };

// What a handle reaches: one run of a process, not its id. When that run
// ends the handle stays open but reaches nothing, even after a later program
// takes the id, as a Win32 handle keeps pointing at the dead process.
struct OpenHandle {
    std::uint32_t processId = 0;
    // Compared with the process's startTime on every use. This is what makes a handle to an ended
    // run reach nothing.
    std::uint64_t startTime = 0;
    // A bit set of Right values. ProcessOfHandle demands every bit the operation asks for, not
    // just one of them.
    unsigned rights = 0;
};

struct Window {
    WindowHandle handle = 0;
    WindowSpec spec;
};

// A fault that can strike only after the first one has. Its reads and writes are counted apart
// from the first fault's.
struct SecondFault {
    Fault fault = Fault::ReadFails;
    std::size_t nth = 0;
    // Counted from the access the first fault struck.
    std::size_t reads = 0;
    std::size_t writes = 0;
    bool happened = false;
};

// The single fault plan of the simulation, tied to one process id. reads and writes keep counting
// every access of that id after the fault strikes. vanished records that a ProcessVanishes fault
// replaced the process, and writesAfterVanishing then counts successful writes to that id.
struct ArmedFault {
    bool armed = false;
    std::uint32_t processId = 0;
    Fault fault = Fault::ReadFails;
    std::size_t nth = 0;
    std::size_t reads = 0;
    std::size_t writes = 0;
    bool happened = false;
    std::optional<SecondFault> second;
    bool vanished = false;
    std::size_t writesAfterVanishing = 0;
};

// The whole simulated machine. It is reached only through TheState while holding Lock.
struct State {
    std::map<std::uint32_t, Process> processes;
    // StartProcess hands out ids in steps of 4 from here: 100, 104, 108.
    std::uint32_t nextProcessId = 100;
    // Incremented before each start is stamped, so every run after the own process gets its own
    // time: 1, 2, 3.
    std::uint64_t processesStarted = 0; // each start a time of its own
    std::map<sys::Handle, OpenHandle> handles;
    // Handles go up in steps of 4 from 0x100 (0x100, 0x104), so none equals the pseudo handle.
    sys::Handle nextHandle = 0x100;
    std::vector<Window> windows; // top of the Z-order first
    // AddWindow hands out 0x10010, 0x10020 and so on, in steps of 0x10.
    WindowHandle nextWindow = 0x10010;
    WindowHandle foreground = 0;
    sys::ScreenSize screen{1024, 768};
    std::uint16_t interfaceLanguage = kChinesePrc;
    // Both maps insert false for a key on its first lookup. keysPressedSinceQuery is set by each
    // press and cleared by each AsyncKeyState query of that key.
    std::map<int, bool> keysDown;
    std::map<int, bool> keysPressedSinceQuery;
    std::vector<KeyEvent> keyEvents;
    bool processSnapshotFails = false;
    bool processNameQueryFails = false;
    // Consumed by the next AllocateMemory call, whatever that call's outcome.
    bool nextAllocationFails = false;
    // Counts only successful opens. These counters let tests check how often the program made each
    // call.
    std::size_t processOpens = 0;
    std::size_t windowEnumerations = 0;
    std::size_t processSnapshots = 0;
    std::size_t processNameQueries = 0;
    std::size_t windowDetailQueries = 0;
    std::size_t bytesRead = 0;
    ArmedFault armedFault;
};

// A function-local static, so it exists before first use. std::mutex is not recursive, so code
// already holding it passes State& to helpers instead of calling the public entry points.
std::mutex& Lock() {
    static std::mutex mutex;
    return mutex;
}

State& Fresh(State& state) {
    // Assigning a default State drops every process, handle, window, key state and fault, and
    // restarts all counters and id sequences.
    state = State{};
    // The own process: parent 1, one module, no mapped regions and start time 0.
    state.processes[kOwnProcessId] = Process{1, "Kelvane.exe", {{"C:\\Kelvane\\Kelvane.exe"}}, {}};
    return state;
}

State& TheState() {
    // Built once through Fresh on first use, so the own process exists even before any Reset.
    static State state = [] {
        State initial;
        Fresh(initial);
        return initial;
    }();
    return state;
}

Process* FindProcess(State& state, std::uint32_t processId) {
    auto found = state.processes.find(processId);
    return found == state.processes.end() ? nullptr : &found->second;
}

// For test setup calls. An unknown id is a test mistake, so it throws rather than failing quietly.
Process& ExistingProcess(State& state, std::uint32_t processId) {
    Process* process = FindProcess(state, processId);
    if (process == nullptr)
        throw std::logic_error("simulated process does not exist");
    return *process;
}

// The live process a handle reaches with the right asked for; nullptr when
// the handle is not open, lacks the right or its process has ended.
Process* ProcessOfHandle(State& state, sys::Handle handle, unsigned rights) {
    // The pseudo handle is never stored in the handle map. It carries every right and reaches the
    // own process.
    if (handle == kPseudoHandle)
        return FindProcess(state, kOwnProcessId);
    auto found = state.handles.find(handle);
    if (found == state.handles.end() || (found->second.rights & rights) != rights)
        return nullptr;
    Process* process = FindProcess(state, found->second.processId);
    // A handle whose recorded run has ended reaches nothing, even if a new process now has the
    // same id, because that process has a different start time.
    return process != nullptr && process->startTime == found->second.startTime ? process : nullptr;
}

// Visits the pieces of [address, address + size) region by region; fails
// unless every byte lies in a region that `allowed` accepts.
template <typename Visit, typename Allowed>
bool ForEachPiece(Process& process, Address address, std::size_t size, Allowed allowed, Visit visit) {
    std::uint64_t position = address;
    const std::uint64_t end = position + size;
    // A range reaching past 4 GiB fails outright. A size of 0 passes and visits no pieces.
    if (end > kAddressSpaceEnd)
        return false;
    // The whole range is checked before any piece is visited, so a failing read or write copies
    // nothing at all.
    std::vector<std::pair<Region*, std::uint64_t>> pieces;
    while (position < end) {
        // upper_bound finds the first region based above position. The region before it is the
        // only one that can hold position.
        auto next = process.regions.upper_bound(static_cast<Address>(position));
        if (next == process.regions.begin())
            return false;
        auto& [base, region] = *std::prev(next);
        // A gap, or a region whose protection is refused, fails the whole access.
        if (region.end(base) <= position || !allowed(region.protection))
            return false;
        pieces.emplace_back(&region, position - base);
        // Continues at the region's end. That is the next region's base only when the two are
        // adjacent; otherwise the next loop step finds the gap and fails.
        position = std::min(end, region.end(base));
    }
    std::uint64_t done = 0;
    for (auto& [region, offset] : pieces) {
        // Example: a 0x20-byte access starting 0x10 before the end of a region, with an adjacent
        // region after it. The first piece gets count 0x10 and done 0; the second gets offset 0,
        // count 0x10 and done 0x10.
        std::uint64_t count = std::min<std::uint64_t>(region->size - offset, size - done);
        visit(*region, static_cast<std::size_t>(offset), static_cast<std::size_t>(done),
              static_cast<std::size_t>(count));
        done += count;
    }
    return true;
}

// Reads are refused only for NoAccess regions.
bool Readable(Protection protection) {
    return protection != Protection::NoAccess;
}
bool Writable(Protection protection) {
    // Only ReadWrite regions accept writes through the seam.
    return protection == Protection::ReadWrite;
}
// Accepts every protection. Poke and Peek use it so tests can reach any mapped byte.
bool Mapped(Protection) {
    return true;
}

std::uint64_t RoundUp(std::uint64_t value, std::uint64_t unit) {
    // Example: RoundUp(0x12345, 0x10000) is 0x20000. A value already on the unit stays as it is.
    return (value + unit - 1) / unit * unit;
}

// The lowest start at or above the floor, on the granularity, where `size`
// bytes overlap no region; nothing when the address space has no such room.
std::optional<Address> FreeSpot(const Process& process, std::uint64_t size) {
    // Regions are walked in base order. Example: floor 0x10000, regions at 0x10000 (size 0x3000)
    // and at 0x30000, asking for 0x5000. The first region overlaps, so start moves to
    // RoundUp(0x13000) = 0x20000. Then 0x25000 ≤ 0x30000, so the answer is 0x20000.
    std::uint64_t start = RoundUp(process.allocationFloor, kAllocationGranularity);
    for (const auto& [base, region] : process.regions) {
        // Regions lying wholly below the candidate start cannot collide with it and are skipped.
        if (region.end(base) <= start)
            continue;
        if (start + size <= base)
            break;
        start = RoundUp(region.end(base), kAllocationGranularity);
    }
    if (start + size > kAddressSpaceEnd)
        return std::nullopt;
    return static_cast<Address>(start);
}

// The process of a handle, by id; 0 for none.
std::uint32_t ProcessIdOfHandle(const State& state, sys::Handle handle) {
    // Unlike ProcessOfHandle, this checks neither rights nor whether the run is still alive,
    // because fault counting is keyed by id.
    if (handle == kPseudoHandle)
        return kOwnProcessId;
    auto found = state.handles.find(handle);
    return found == state.handles.end() ? 0 : found->second.processId;
}

// The process goes as it does when it exits, its handles stop reaching it,
// and a program without a window takes its id and the same (zero-filled) map.
void Vanish(State& state, std::uint32_t processId) {
    // at throws for an unknown id.
    Process& old = state.processes.at(processId);
    // The successor has parent 1 and a fresh start time, which cuts off every handle opened on the
    // old run. It also starts with no allocated blocks.
    Process successor{1, "successor.exe", {{"C:\\successor.exe"}}, {}, ++state.processesStarted};
    for (const auto& [base, region] : old.regions)
        successor.regions[base] = ZeroRegion(region.size, region.protection);
    state.processes[processId] = std::move(successor);
    // The old process's windows go with it; the successor has none.
    std::erase_if(state.windows, [&](const Window& window) { return window.spec.processId == processId; });
}

// Whether a fault strikes at this access, given the reads and writes
// counted so far, this one included.
bool Strikes(Fault fault, std::size_t nth, bool write, std::size_t reads, std::size_t writes) {
    switch (fault) {
    // Example: nth 3 makes the third read fail. Writes do not move this count.
    case Fault::ReadFails:
        return !write && reads == nth;
    case Fault::WriteFails:
        return write && writes == nth;
    case Fault::ProcessVanishes:
        // Reads and writes count together: nth 3 strikes the third access of either kind.
        return reads + writes == nth;
    }
    // Reached only for a Fault value outside the cases above.
    return false;
}

// Brings a fault about that strikes now; false: the access fails.
bool Strike(State& state, std::uint32_t processId, Fault fault) {
    // Only ProcessVanishes changes the state. The other faults just fail this one access.
    if (fault == Fault::ProcessVanishes) {
        Vanish(state, processId);
        state.armedFault.vanished = true;
    }
    return false;
}

// Counts an access of the armed process's memory and brings the armed
// faults about when their turn has come; false when the access must fail.
bool AccessAllowed(State& state, std::uint32_t processId, bool write) {
    ArmedFault& armed = state.armedFault;
    // Accesses of other processes, or any access while nothing is armed, are neither counted nor
    // failed.
    if (!armed.armed || processId != armed.processId)
        return true;
    (write ? armed.writes : armed.reads) += 1;
    // The first fault strikes at most once. After that, only a second fault can fail an access.
    if (!armed.happened) {
        armed.happened = Strikes(armed.fault, armed.nth, write, armed.reads, armed.writes);
        return !armed.happened || Strike(state, processId, armed.fault);
    }
    // The second fault's counters move only on accesses after the one the first fault struck. So a
    // second fault with nth 1 strikes the next matching access.
    SecondFault* second = armed.second ? &*armed.second : nullptr;
    if (second == nullptr || second->happened)
        return true;
    (write ? second->writes : second->reads) += 1;
    second->happened = Strikes(second->fault, second->nth, write, second->reads, second->writes);
    return !second->happened || Strike(state, processId, second->fault);
}

// Linear search from the top of the Z-order down.
Window* FindWindow(State& state, WindowHandle handle) {
    auto found = std::find_if(state.windows.begin(), state.windows.end(),
                              [&](const Window& window) { return window.handle == handle; });
    return found == state.windows.end() ? nullptr : &*found;
}

} // namespace

// ---- control of the simulation ----

void ResetForms(); // SimForm.cpp
void ResetFiles(); // SimFiles.cpp

void Reset() {
    {
        // The state lock is released before the clock, form and file resets run, so none of them
        // runs while holding it.
        std::lock_guard guard(Lock());
        Fresh(TheState());
    }
    ResetClock();
    ResetForms();
    ResetFiles();
}

std::uint32_t OwnProcessId() {
    return kOwnProcessId;
}

std::uint32_t StartProcess(const std::string& exeName, std::uint32_t parentProcessId) {
    std::lock_guard guard(Lock());
    State& state = TheState();
    // StartProcess never reuses an id, even after EndProcess.
    std::uint32_t id = state.nextProcessId;
    state.nextProcessId += 4;
    // Parent as given, one module under C:\Games, and no regions yet: tests map memory with
    // MapRegion.
    state.processes[id] =
        Process{parentProcessId, exeName, {{"C:\\Games\\" + exeName}}, {}, ++state.processesStarted};
    return id;
}

std::uint32_t StartProcessWithId(std::uint32_t processId, const std::string& exeName) {
    std::lock_guard guard(Lock());
    State& state = TheState();
    // Only an id that is live now is refused. An ended id can be taken again, and its new start
    // time keeps old handles cut off.
    if (state.processes.count(processId) != 0)
        throw std::logic_error("simulated process id in use");
    state.processes[processId] =
        Process{1, exeName, {{"C:\\Games\\" + exeName}}, {}, ++state.processesStarted};
    return processId;
}

void EndProcess(std::uint32_t processId) {
    std::lock_guard guard(Lock());
    State& state = TheState();
    // Open handles to the ended process stay in the handle map, so OpenHandleCount still counts
    // them, but they reach nothing.
    state.processes.erase(processId);
    std::erase_if(state.windows, [&](const Window& window) { return window.spec.processId == processId; });
}

void SetModules(std::uint32_t processId, const std::vector<Module>& modules) {
    std::lock_guard guard(Lock());
    ExistingProcess(TheState(), processId).modules = modules;
}

void SetProcessSnapshotFails(bool fails) {
    std::lock_guard guard(Lock());
    TheState().processSnapshotFails = fails;
}

void SetProcessNameQueryFails(bool fails) {
    std::lock_guard guard(Lock());
    TheState().processNameQueryFails = fails;
}

void MapRegion(std::uint32_t processId, Address base, std::uint32_t size, Protection protection) {
    std::lock_guard guard(Lock());
    Process& process = ExistingProcess(TheState(), processId);
    // Regions are half-open ranges [base, base + size). A region ending exactly at 4 GiB is
    // allowed; a size of 0 is not.
    if (size == 0 || std::uint64_t{base} + size > kAddressSpaceEnd)
        throw std::logic_error("simulated region out of the address space");
    for (auto& [otherBase, other] : process.regions) {
        // Two ranges overlap when each starts before the other ends, so regions that only touch
        // are allowed.
        if (otherBase < std::uint64_t{base} + size && base < other.end(otherBase))
            throw std::logic_error("simulated regions overlap");
    }
    // The new region reads as zeros until it is written.
    process.regions[base] = ZeroRegion(size, protection);
}

void Poke(std::uint32_t processId, Address address, const Bytes& bytes) {
    std::lock_guard guard(Lock());
    // Poke and Peek bypass handles, rights, faults and counters, and reach a mapped region
    // whatever its protection. Unmapped bytes make them throw instead of failing.
    bool mapped = ForEachPiece(ExistingProcess(TheState(), processId), address, bytes.size(), Mapped,
                               [&](Region& region, std::size_t offset, std::size_t done, std::size_t count) {
                                   CopyIn(region, offset, bytes.data() + done, count);
                               });
    if (!mapped)
        throw std::logic_error("simulated poke outside mapped memory");
}

Bytes Peek(std::uint32_t processId, Address address, std::size_t size) {
    std::lock_guard guard(Lock());
    // Zero-filled first, then every byte is overwritten from the regions, with null pages giving
    // zeros.
    Bytes bytes(size);
    bool mapped = ForEachPiece(ExistingProcess(TheState(), processId), address, size, Mapped,
                               [&](Region& region, std::size_t offset, std::size_t done, std::size_t count) {
                                   CopyOut(region, offset, bytes.data() + done, count);
                               });
    if (!mapped)
        throw std::logic_error("simulated peek outside mapped memory");
    return bytes;
}

namespace {

const MemorySnapshot::Page& ZeroPage() {
    // The zeros that a null page entry stands for whenever pages are compared or read.
    static const MemorySnapshot::Page zeros{};
    return zeros;
}

const MemorySnapshot::Page& PageOrZeros(const std::shared_ptr<const MemorySnapshot::Page>& page) {
    return page ? *page : ZeroPage();
}

// The first offset in the region where the two differ; nullopt when alike.
std::optional<std::size_t> FirstDifferentByte(const MemorySnapshot::Region& left,
                                              const MemorySnapshot::Region& right) {
    // Precondition: right has at least as many pages as left. FirstDifference calls this only for
    // regions of equal size.
    for (std::size_t index = 0; index < left.pages.size(); ++index) {
        // The same shared page, or two null entries, counts as equal without reading any bytes.
        // Snapshots taken between writes share most of their pages.
        if (left.pages[index] == right.pages[index])
            continue;
        const MemorySnapshot::Page& a = PageOrZeros(left.pages[index]);
        const MemorySnapshot::Page& b = PageOrZeros(right.pages[index]);
        // A null page and a written page that holds only zeros count as alike.
        if (a == b)
            continue;
        // Example: pages that first differ at byte 5 give at = 5, so the result is index times the
        // page size, plus 5.
        const auto at = std::mismatch(a.begin(), a.end(), b.begin()).first - a.begin();
        return index * MemorySnapshot::kPageSize + static_cast<std::size_t>(at);
    }
    return std::nullopt;
}

std::uint8_t ByteAt(const MemorySnapshot::Region& region, std::size_t offset) {
    return PageOrZeros(region.pages[offset / MemorySnapshot::kPageSize])[offset % MemorySnapshot::kPageSize];
}

} // namespace

bool MemorySnapshot::operator==(const MemorySnapshot& other) const {
    // Equal when FirstDifference finds nothing, which it reports as an empty string.
    return FirstDifference(other).empty();
}

MemorySnapshot MemorySnapshot::RegionsOf(const MemorySnapshot& reference) const {
    // Keeps only the regions whose base the reference also has, so regions found only in this
    // snapshot drop out of later comparisons.
    MemorySnapshot kept;
    for (const auto& [base, region] : regions)
        if (reference.regions.count(base) != 0)
            kept.regions.emplace(base, region);
    return kept;
}

std::string MemorySnapshot::FirstDifference(const MemorySnapshot& other) const {
    char where[64];
    for (const auto& [base, region] : regions) {
        auto found = other.regions.find(base);
        // A region missing from the other snapshot, or of another size, is reported by its base
        // alone, before any byte is compared.
        if (found == other.regions.end() || found->second.size != region.size) {
            std::snprintf(where, sizeof where, "region %x", base);
            return where;
        }
        if (const std::optional<std::size_t> at = FirstDifferentByte(region, found->second)) {
            // Reports the absolute address (base plus region offset), then this snapshot's byte
            // and the other's, all in hex.
            std::snprintf(where, sizeof where, "byte at %zx: %02x, not %02x", base + *at, ByteAt(region, *at),
                          ByteAt(found->second, *at));
            return where;
        }
    }
    // Regions that only the other snapshot has are reported only after all of this snapshot's
    // regions have matched.
    for (const auto& [base, region] : other.regions)
        if (regions.count(base) == 0) {
            std::snprintf(where, sizeof where, "region %x", base);
            return where;
        }
    return {};
}

std::ostream& operator<<(std::ostream& out, const MemorySnapshot& snapshot) {
    out << "memory of " << snapshot.regions.size() << " regions:";
    for (const auto& [base, region] : snapshot.regions) {
        // Counts non-null pages, that is, pages written since the region was mapped, whether or
        // not they now hold zeros.
        const auto held = std::count_if(region.pages.begin(), region.pages.end(),
                                        [](const auto& page) { return page != nullptr; });
        // Base and size are printed in hex and the count in decimal; the stream is left in
        // decimal.
        out << std::hex << " " << base << "+" << region.size << std::dec << " (" << held << " pages written)";
    }
    return out;
}

MemorySnapshot MemoryImage(std::uint32_t processId) {
    std::lock_guard guard(Lock());
    MemorySnapshot image;
    for (const auto& [base, region] : ExistingProcess(TheState(), processId).regions)
        image.regions[base] = {region.size, {region.pages.begin(), region.pages.end()}};
    return image;
}

void SetAllocationFloor(std::uint32_t processId, Address floor) {
    std::lock_guard guard(Lock());
    // Only allocations made after this call see the new floor.
    ExistingProcess(TheState(), processId).allocationFloor = floor;
}

void FailNextAllocation() {
    std::lock_guard guard(Lock());
    TheState().nextAllocationFails = true;
}

std::vector<AllocatedBlock> AllocatedBlocks(std::uint32_t processId) {
    std::lock_guard guard(Lock());
    // Returns a copy of the records, taken under the lock.
    return ExistingProcess(TheState(), processId).allocated;
}

WindowHandle AddWindow(const WindowSpec& spec) {
    std::lock_guard guard(Lock());
    State& state = TheState();
    WindowHandle handle = state.nextWindow;
    state.nextWindow += 0x10;
    // Inserted at the front, so a new window goes on top of the Z-order and enumeration lists it
    // first.
    state.windows.insert(state.windows.begin(), Window{handle, spec});
    return handle;
}

void RemoveWindow(WindowHandle window) {
    std::lock_guard guard(Lock());
    // An unknown handle removes nothing. The foreground handle is left as it was, and
    // ForegroundWindow then reports 0.
    std::erase_if(TheState().windows, [&](const Window& w) { return w.handle == window; });
}

void SetForeground(WindowHandle window) {
    std::lock_guard guard(Lock());
    // Any handle is accepted. ForegroundWindow reports it only while a window with that handle
    // exists.
    TheState().foreground = window;
}

void SetScreenSize(int width, int height) {
    std::lock_guard guard(Lock());
    TheState().screen = {width, height};
}

void SetUserInterfaceLanguage(std::uint16_t languageId) {
    std::lock_guard guard(Lock());
    TheState().interfaceLanguage = languageId;
}

namespace {

void SetKeyDownLocked(State& state, int virtualKey, bool down) {
    // A release clears only keysDown. The pressed flag from an earlier press stays until
    // AsyncKeyState reads it.
    state.keysDown[virtualKey] = down;
    if (down)
        state.keysPressedSinceQuery[virtualKey] = true;
}

} // namespace

void SetKeyDown(int virtualKey, bool down) {
    std::lock_guard guard(Lock());
    SetKeyDownLocked(TheState(), virtualKey, down);
}

const std::vector<KeyEvent>& SentKeyEvents() {
    std::lock_guard guard(Lock());
    return TheState().keyEvents;
}

std::size_t ProcessOpenCount() {
    std::lock_guard guard(Lock());
    return TheState().processOpens;
}

std::size_t OpenHandleCount() {
    std::lock_guard guard(Lock());
    // Counts every handle still in the map, including those whose process has ended.
    return TheState().handles.size();
}

std::size_t WindowEnumerationCount() {
    std::lock_guard guard(Lock());
    return TheState().windowEnumerations;
}

std::size_t ProcessSnapshotCount() {
    std::lock_guard guard(Lock());
    return TheState().processSnapshots;
}

std::size_t ProcessNameQueryCount() {
    std::lock_guard guard(Lock());
    return TheState().processNameQueries;
}

std::size_t WindowDetailQueryCount() {
    std::lock_guard guard(Lock());
    return TheState().windowDetailQueries;
}

void ArmFault(std::uint32_t processId, Fault fault, std::size_t nth) {
    std::lock_guard guard(Lock());
    // Rearming resets both counts, drops any second fault, and clears vanished and
    // writesAfterVanishing.
    TheState().armedFault = ArmedFault{true, processId, fault, nth};
}

void ArmSecondFault(Fault fault, std::size_t nth) {
    std::lock_guard guard(Lock());
    ArmedFault& armed = TheState().armedFault;
    // A second fault applies to the first fault's process, so a first fault must already be armed.
    if (!armed.armed)
        throw std::logic_error("a second fault needs a first one armed");
    // Replaces any earlier second fault, with its counts starting at zero.
    armed.second = SecondFault{fault, nth};
}

std::size_t AccessesSinceArmed() {
    std::lock_guard guard(Lock());
    const ArmedFault& armed = TheState().armedFault;
    // The first fault's counters, which keep counting after it has struck.
    return armed.reads + armed.writes;
}

bool FaultHappened() {
    std::lock_guard guard(Lock());
    return TheState().armedFault.happened;
}

bool SecondFaultHappened() {
    std::lock_guard guard(Lock());
    const ArmedFault& armed = TheState().armedFault;
    return armed.second && armed.second->happened;
}

std::size_t WritesAfterVanishing() {
    std::lock_guard guard(Lock());
    return TheState().armedFault.writesAfterVanishing;
}

std::size_t BytesReadCount() {
    std::lock_guard guard(Lock());
    return TheState().bytesRead;
}

} // namespace kelvane::sim

// ---- the seam ----

namespace kelvane::sys {

using sim::Lock;
using sim::TheState;

namespace {

Handle OpenWithRights(std::uint32_t processId, unsigned rights) {
    std::lock_guard guard(Lock());
    sim::State& state = TheState();
    const sim::Process* process = sim::FindProcess(state, processId);
    // No live process with this id gives 0, and processOpens does not count the attempt.
    if (process == nullptr)
        return 0;
    Handle handle = state.nextHandle;
    state.nextHandle += 4;
    // The handle records the process's current start time, which binds it to this run rather than
    // to the id.
    state.handles[handle] = sim::OpenHandle{processId, process->startTime, rights};
    ++state.processOpens;
    return handle;
}

} // namespace

Handle OpenProcessFullAccess(std::uint32_t processId) {
    return OpenWithRights(processId, sim::kAllRights);
}

Handle OpenProcessForMemory(std::uint32_t processId) {
    // Grants read, write, operation and query: every right that the memory calls in this file
    // check.
    return OpenWithRights(processId, sim::kRead | sim::kWrite | sim::kOperation | sim::kQuery);
}

Handle CurrentProcess() {
    // Never stored in the handle map, so CloseHandle on it removes nothing.
    return sim::kPseudoHandle;
}

void CloseHandle(Handle handle) {
    std::lock_guard guard(Lock());
    // Closing an unknown or already closed handle does nothing.
    TheState().handles.erase(handle);
}

bool ReadMemory(Handle process, Address address, void* buffer, std::size_t size) {
    std::lock_guard guard(Lock());
    sim::State& state = TheState();
    // The fault counter sees the access before rights and liveness are checked. So an access
    // through any handle to the armed id counts, even one that then fails for another reason.
    if (!sim::AccessAllowed(state, sim::ProcessIdOfHandle(state, process), false))
        return false;
    sim::Process* target = sim::ProcessOfHandle(state, process, sim::kRead);
    if (target == nullptr)
        return false;
    auto* out = static_cast<std::uint8_t*>(buffer);
    const bool read =
        sim::ForEachPiece(*target, address, size, sim::Readable,
                          [&](sim::Region& region, std::size_t offset, std::size_t done, std::size_t count) {
                              sim::CopyOut(region, offset, out + done, count);
                          });
    // bytesRead grows by the whole size only when every byte was read; a failed read adds nothing.
    if (read)
        TheState().bytesRead += size;
    return read;
}

bool WriteMemory(Handle process, Address address, const void* data, std::size_t size) {
    std::lock_guard guard(Lock());
    sim::State& state = TheState();
    const std::uint32_t processId = sim::ProcessIdOfHandle(state, process);
    if (!sim::AccessAllowed(state, processId, true))
        return false;
    // A write needs both the write right and the operation right.
    sim::Process* target = sim::ProcessOfHandle(state, process, sim::kWrite | sim::kOperation);
    if (target == nullptr)
        return false;
    const auto* in = static_cast<const std::uint8_t*>(data);
    const bool written =
        sim::ForEachPiece(*target, address, size, sim::Writable,
                          [&](sim::Region& region, std::size_t offset, std::size_t done, std::size_t count) {
                              sim::CopyIn(region, offset, in + done, count);
                          });
    sim::ArmedFault& armed = state.armedFault;
    // Counts successful writes to the armed id after a vanish. Such writes can reach only the
    // successor, since handles to the old run reach nothing.
    if (written && armed.vanished && armed.processId == processId)
        ++armed.writesAfterVanishing;
    return written;
}

// Like VirtualAllocEx: a size of 0, a handle to no live process or no room
// fails; otherwise whole pages of zeros.
std::uint64_t AllocateMemory(Handle process, std::size_t size) {
    std::lock_guard guard(Lock());
    sim::State& state = TheState();
    sim::Process* target = sim::ProcessOfHandle(state, process, sim::kOperation);
    // The failure flag is checked first, so this call uses it up even when it would have failed
    // for another reason anyway.
    if (std::exchange(state.nextAllocationFails, false) || target == nullptr || size == 0 ||
        size > sim::kAddressSpaceEnd)
        return 0;
    // Example: a size of 10 gives a one-page region, but the block records 10.
    const std::uint64_t pages = sim::RoundUp(size, sim::kPageSize);
    // FreeSpot rounds the base to the allocation granularity; the region's length stays
    // page-rounded.
    const std::optional<Address> base = sim::FreeSpot(*target, pages);
    if (!base)
        return 0;
    const auto length = static_cast<std::uint32_t>(pages);
    target->regions[*base] = sim::ZeroRegion(length, sim::Protection::ReadWrite);
    target->allocated.push_back({*base, static_cast<std::uint32_t>(size)});
    return *base;
}

// Only a block's own base frees it, as with MEM_RELEASE.
void FreeMemory(Handle process, std::uint64_t address) {
    std::lock_guard guard(Lock());
    sim::Process* target = sim::ProcessOfHandle(TheState(), process, sim::kOperation);
    if (target == nullptr)
        return;
    // An address inside a block, or the base of a region mapped by MapRegion, matches no record
    // and frees nothing.
    const auto block = std::find_if(target->allocated.begin(), target->allocated.end(),
                                    [&](const sim::AllocatedBlock& b) { return b.base == address; });
    if (block == target->allocated.end())
        return;
    target->regions.erase(block->base);
    target->allocated.erase(block);
}

// Like VirtualQueryEx: inside a region its base and size, in a gap the free
// range between the neighbouring regions.
std::optional<MemoryRegion> QueryRegion(Handle process, Address address) {
    std::lock_guard guard(Lock());
    sim::Process* target = sim::ProcessOfHandle(TheState(), process, sim::kQuery);
    if (target == nullptr)
        return std::nullopt;
    // Example: regions [0x10000, 0x20000) and [0x40000, …). Address 0x18000 gives base 0x10000,
    // size 0x10000, marked as a region. Address 0x30000 gives a free range from 0x20000 of size
    // 0x20000. Below the first region, the gap starts at 0.
    auto next = target->regions.upper_bound(address);
    std::uint64_t gapStart = 0;
    if (next != target->regions.begin()) {
        auto& [base, region] = *std::prev(next);
        if (region.end(base) > address)
            return MemoryRegion{base, region.size, true};
        gapStart = region.end(base);
    }
    // Past the last region, the gap runs to the end of the address space.
    std::uint64_t gapEnd = next == target->regions.end() ? sim::kAddressSpaceEnd : next->first;
    return MemoryRegion{gapStart, gapEnd - gapStart, false};
}

std::optional<std::uint64_t> ProcessStartTime(Handle process) {
    std::lock_guard guard(Lock());
    const sim::Process* target = sim::ProcessOfHandle(TheState(), process, sim::kQuery);
    if (target == nullptr)
        return std::nullopt;
    return target->startTime;
}

std::optional<std::vector<ProcessSnapshotEntry>> SnapshotProcesses() {
    std::lock_guard guard(Lock());
    sim::State& state = TheState();
    // Counted even when the snapshot then fails.
    ++state.processSnapshots;
    if (state.processSnapshotFails)
        return std::nullopt;
    // Windows lists the idle process first; the lookups must skip it.
    std::vector<ProcessSnapshotEntry> entries{{0, 0, "[System Process]"}};
    // Listed in id order, as the process map keeps them.
    for (const auto& [id, process] : state.processes)
        entries.push_back({process.parentProcessId, id, process.exeName});
    return entries;
}

std::optional<std::string> ProcessExeName(std::uint32_t processId) {
    std::lock_guard guard(Lock());
    sim::State& state = TheState();
    ++state.processNameQueries;
    const sim::Process* process = sim::FindProcess(state, processId);
    // Counted before the lookup. An unknown id and the failure switch both give nothing.
    if (process == nullptr || state.processNameQueryFails)
        return std::nullopt;
    return process->exeName;
}

std::optional<std::vector<ModuleSnapshotEntry>> SnapshotModules(std::uint32_t processId) {
    std::lock_guard guard(Lock());
    sim::Process* process = sim::FindProcess(TheState(), processId);
    if (process == nullptr)
        return std::nullopt;
    std::vector<ModuleSnapshotEntry> modules;
    for (const sim::Module& module : process->modules)
        modules.push_back({module.path.substr(module.path.find_last_of('\\') + 1), module.path, module.base,
                           module.imageSize});
    return modules;
}

void EnumerateTopLevelWindows(const std::function<void(WindowHandle)>& visit) {
    // Handles are copied under the lock and visited after it is released. visit may call the
    // window queries, which take the same non-recursive lock, or add and remove windows without
    // disturbing the walk.
    std::vector<WindowHandle> handles;
    {
        std::lock_guard guard(Lock());
        sim::State& state = TheState();
        ++state.windowEnumerations;
        for (const sim::Window& window : state.windows)
            handles.push_back(window.handle);
    }
    for (WindowHandle handle : handles)
        visit(handle);
}

bool IsWindowVisible(WindowHandle window) {
    std::lock_guard guard(Lock());
    sim::Window* found = sim::FindWindow(TheState(), window);
    // A handle that is no longer listed counts as hidden.
    return found != nullptr && found->spec.visible;
}

std::string WindowTextAnsi(WindowHandle window) {
    std::lock_guard guard(Lock());
    // Counted as a detail query, as WindowThreadProcessId is. WindowClassName and IsWindowVisible
    // are not counted.
    ++TheState().windowDetailQueries;
    sim::Window* found = sim::FindWindow(TheState(), window);
    // A title longer than 255 bytes comes back cut to its first 255.
    return found == nullptr ? std::string() : found->spec.title.substr(0, 255);
}

std::string WindowClassName(WindowHandle window) {
    std::lock_guard guard(Lock());
    sim::Window* found = sim::FindWindow(TheState(), window);
    return found == nullptr ? std::string() : found->spec.className.substr(0, 255);
}

WindowOwner WindowThreadProcessId(WindowHandle window) {
    std::lock_guard guard(Lock());
    ++TheState().windowDetailQueries;
    sim::Window* found = sim::FindWindow(TheState(), window);
    return found == nullptr ? WindowOwner{} : WindowOwner{found->spec.processId, found->spec.threadId};
}

WindowHandle ForegroundWindow() {
    std::lock_guard guard(Lock());
    sim::State& state = TheState();
    // Gives 0 when the recorded foreground handle names no listed window, for example after
    // RemoveWindow.
    return sim::FindWindow(state, state.foreground) != nullptr ? state.foreground : 0;
}

ScreenSize PrimaryScreenSize() {
    std::lock_guard guard(Lock());
    return TheState().screen;
}

std::uint16_t UserInterfaceLanguage() {
    std::lock_guard guard(Lock());
    return TheState().interfaceLanguage;
}

std::int16_t AsyncKeyState(int virtualKey) {
    std::lock_guard guard(Lock());
    sim::State& state = TheState();
    // operator[] creates a false entry for a key that was never set.
    const bool down = state.keysDown[virtualKey];
    // Reading clears the pressed flag, so each press is reported once. After a press and a
    // release, the first query gives 1 and the next gives 0.
    const bool pressed = std::exchange(state.keysPressedSinceQuery[virtualKey], false);
    if (down)
        return static_cast<std::int16_t>(0x8000 | (pressed ? 1 : 0));
    return pressed ? std::int16_t{1} : std::int16_t{0};
}

namespace {

struct KeyCodes {
    int virtualKey;
    unsigned scanCode;
    unsigned character;
};

// The keys the program presses or polls, with their set-1 scan codes and the
// character MapVirtualKey gives them (0: none, such as arrows and F keys).
constexpr KeyCodes kKeyCodes[] = {
    {0x08, 0x0E, 0x08}, {0x09, 0x0F, 0x09}, {0x0D, 0x1C, 0x0D}, {0x10, 0x2A, 0}, {0x11, 0x1D, 0},
    {0x12, 0x38, 0},    {0x1B, 0x01, 0x1B}, {0x20, 0x39, 0x20}, {0x25, 0x4B, 0}, {0x26, 0x48, 0},
    {0x27, 0x4D, 0},    {0x28, 0x50, 0},    {0x5B, 0x5B, 0},    {0x70, 0x3B, 0}, {0x71, 0x3C, 0},
    {0x72, 0x3D, 0},    {0x73, 0x3E, 0},    {0x74, 0x3F, 0},    {0x75, 0x40, 0}, {0x76, 0x41, 0},
    {0x77, 0x42, 0},    {0x78, 0x43, 0},    {0x79, 0x44, 0},    {0x7A, 0x57, 0}, {0x7B, 0x58, 0},
};

// Linear search. A key not in the table gives nullptr, and both callers then return 0.
const KeyCodes* FindKeyCodes(int virtualKey) {
    for (const KeyCodes& codes : kKeyCodes) {
        if (codes.virtualKey == virtualKey)
            return &codes;
    }
    return nullptr;
}

} // namespace

unsigned VirtualKeyToScanCode(int virtualKey) {
    const KeyCodes* codes = FindKeyCodes(virtualKey);
    return codes != nullptr ? codes->scanCode : 0;
}

unsigned VirtualKeyToChar(int virtualKey) {
    // Digits and capital letters map to their own codes without using the table.
    if ((virtualKey >= '0' && virtualKey <= '9') || (virtualKey >= 'A' && virtualKey <= 'Z'))
        return static_cast<unsigned>(virtualKey);
    const KeyCodes* codes = FindKeyCodes(virtualKey);
    return codes != nullptr ? codes->character : 0;
}

void SendKeyEvent(int virtualKey, unsigned scanCode, unsigned flags) {
    std::lock_guard guard(Lock());
    sim::State& state = TheState();
    // Stamped with the simulated clock's current time.
    state.keyEvents.push_back({virtualKey, scanCode, flags, sim::NowMs()});
    // Flags with the bit of value 2 clear mark the key down, and with it set mark it up. A down
    // event also sets the pressed-since-query flag.
    sim::SetKeyDownLocked(state, virtualKey, (flags & 2) == 0);
}

// A thread started inline: its only work in this program is to post to a
// window, and the posted work then runs at the next pump of the clock, as it
// would on the window's thread.
void StartDetachedThread(std::function<void()> work) {
    // Runs synchronously on the caller's thread, before StartDetachedThread returns.
    work();
}

ThreadTimer StartThreadTimer(int periodMs, std::function<void()> tick) {
    return sim::StartClockTimer(periodMs, std::move(tick));
}

void StopThreadTimer(ThreadTimer timer) {
    sim::StopClockTimer(timer);
}

std::int64_t MonotonicMs() {
    return sim::NowMs();
}

void PumpingWait(std::int64_t hundredNanoseconds) {
    ui::NestedLoop loop;
    // Converts hundred-nanosecond units to milliseconds, rounding up: 15000 gives 1 + 1 = 2, and
    // 10000 gives exactly 1. Zero or negative waits advance nothing. The clock moves while the
    // ui::NestedLoop object is alive.
    if (hundredNanoseconds > 0)
        sim::AdvanceClock(hundredNanoseconds / 10000 + (hundredNanoseconds % 10000 != 0 ? 1 : 0));
}

} // namespace kelvane::sys
