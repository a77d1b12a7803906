// The seam realized on an in-memory model of processes, windows and keys.

#include "system/sim/SimSystem.h"

#include "system/System.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <map>
#include <mutex>
#include <stdexcept>

namespace kelvane::sim {

namespace {

constexpr std::uint64_t kAddressSpaceEnd = std::uint64_t{1} << 32;
// GetCurrentProcess() is the handle value -1 on Windows as well.
constexpr sys::Handle kPseudoHandle = ~sys::Handle{0};
constexpr std::uint32_t kOwnProcessId = 4;

struct Region {
    std::uint32_t size = 0;
    Protection protection = Protection::NoAccess;
    Bytes bytes;
    std::uint64_t end(Address base) const { return std::uint64_t{base} + size; }
};

struct Process {
    std::uint32_t parentProcessId = 0;
    std::string exeName;
    std::vector<std::string> modulePaths;
    std::map<Address, Region> regions; // by base
};

struct Window {
    WindowHandle handle = 0;
    WindowSpec spec;
};

struct State {
    std::map<std::uint32_t, Process> processes;
    std::uint32_t nextProcessId = 100;
    std::map<sys::Handle, std::uint32_t> handles; // open handle -> process id
    sys::Handle nextHandle = 0x100;
    std::vector<Window> windows; // top of the Z-order first
    WindowHandle nextWindow = 0x10010;
    WindowHandle foreground = 0;
    std::map<int, bool> keysDown;
    bool processSnapshotFails = false;
    std::size_t processOpens = 0;
    std::size_t windowEnumerations = 0;
    std::size_t processSnapshots = 0;
};

std::mutex& Lock() {
    static std::mutex mutex;
    return mutex;
}

State& Fresh(State& state) {
    state = State{};
    state.processes[kOwnProcessId] = Process{1, "Kelvane.exe", {"C:\\Kelvane\\Kelvane.exe"}, {}};
    return state;
}

State& TheState() {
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

Process& ExistingProcess(State& state, std::uint32_t processId) {
    Process* process = FindProcess(state, processId);
    if (process == nullptr)
        throw std::logic_error("simulated process does not exist");
    return *process;
}

Process* ProcessOfHandle(State& state, sys::Handle handle) {
    if (handle == kPseudoHandle)
        return FindProcess(state, kOwnProcessId);
    auto found = state.handles.find(handle);
    return found == state.handles.end() ? nullptr : FindProcess(state, found->second);
}

// Visits the pieces of [address, address + size) region by region; fails
// unless every byte lies in a region that `allowed` accepts.
template <typename Visit, typename Allowed>
bool ForEachPiece(Process& process, Address address, std::size_t size, Allowed allowed, Visit visit) {
    std::uint64_t position = address;
    const std::uint64_t end = position + size;
    if (end > kAddressSpaceEnd)
        return false;
    std::vector<std::pair<Region*, std::uint64_t>> pieces;
    while (position < end) {
        auto next = process.regions.upper_bound(static_cast<Address>(position));
        if (next == process.regions.begin())
            return false;
        auto& [base, region] = *std::prev(next);
        if (region.end(base) <= position || !allowed(region.protection))
            return false;
        pieces.emplace_back(&region, position - base);
        position = std::min(end, region.end(base));
    }
    std::uint64_t done = 0;
    for (auto& [region, offset] : pieces) {
        std::uint64_t count = std::min<std::uint64_t>(region->size - offset, size - done);
        visit(*region, static_cast<std::size_t>(offset), static_cast<std::size_t>(done), static_cast<std::size_t>(count));
        done += count;
    }
    return true;
}

bool Readable(Protection protection) { return protection != Protection::NoAccess; }
bool Writable(Protection protection) { return protection == Protection::ReadWrite; }
bool Mapped(Protection) { return true; }

Window* FindWindow(State& state, WindowHandle handle) {
    auto found = std::find_if(state.windows.begin(), state.windows.end(),
                              [&](const Window& window) { return window.handle == handle; });
    return found == state.windows.end() ? nullptr : &*found;
}

} // namespace

// ---- control of the simulation ----

void Reset() {
    std::lock_guard guard(Lock());
    Fresh(TheState());
}

std::uint32_t OwnProcessId() { return kOwnProcessId; }

std::uint32_t StartProcess(const std::string& exeName, std::uint32_t parentProcessId) {
    std::lock_guard guard(Lock());
    State& state = TheState();
    std::uint32_t id = state.nextProcessId;
    state.nextProcessId += 4;
    state.processes[id] = Process{parentProcessId, exeName, {"C:\\Games\\" + exeName}, {}};
    return id;
}

void EndProcess(std::uint32_t processId) {
    std::lock_guard guard(Lock());
    State& state = TheState();
    state.processes.erase(processId);
    std::erase_if(state.windows, [&](const Window& window) { return window.spec.processId == processId; });
}

void SetModules(std::uint32_t processId, const std::vector<std::string>& paths) {
    std::lock_guard guard(Lock());
    ExistingProcess(TheState(), processId).modulePaths = paths;
}

void SetProcessSnapshotFails(bool fails) {
    std::lock_guard guard(Lock());
    TheState().processSnapshotFails = fails;
}

void MapRegion(std::uint32_t processId, Address base, std::uint32_t size, Protection protection) {
    std::lock_guard guard(Lock());
    Process& process = ExistingProcess(TheState(), processId);
    if (size == 0 || std::uint64_t{base} + size > kAddressSpaceEnd)
        throw std::logic_error("simulated region out of the address space");
    for (auto& [otherBase, other] : process.regions) {
        if (otherBase < std::uint64_t{base} + size && base < other.end(otherBase))
            throw std::logic_error("simulated regions overlap");
    }
    process.regions[base] = Region{size, protection, Bytes(size)};
}

void Poke(std::uint32_t processId, Address address, const Bytes& bytes) {
    std::lock_guard guard(Lock());
    bool mapped = ForEachPiece(ExistingProcess(TheState(), processId), address, bytes.size(), Mapped,
                               [&](Region& region, std::size_t offset, std::size_t done, std::size_t count) {
                                   std::memcpy(region.bytes.data() + offset, bytes.data() + done, count);
                               });
    if (!mapped)
        throw std::logic_error("simulated poke outside mapped memory");
}

Bytes Peek(std::uint32_t processId, Address address, std::size_t size) {
    std::lock_guard guard(Lock());
    Bytes bytes(size);
    bool mapped = ForEachPiece(ExistingProcess(TheState(), processId), address, size, Mapped,
                               [&](Region& region, std::size_t offset, std::size_t done, std::size_t count) {
                                   std::memcpy(bytes.data() + done, region.bytes.data() + offset, count);
                               });
    if (!mapped)
        throw std::logic_error("simulated peek outside mapped memory");
    return bytes;
}

WindowHandle AddWindow(const WindowSpec& spec) {
    std::lock_guard guard(Lock());
    State& state = TheState();
    WindowHandle handle = state.nextWindow;
    state.nextWindow += 0x10;
    state.windows.insert(state.windows.begin(), Window{handle, spec});
    return handle;
}

void RemoveWindow(WindowHandle window) {
    std::lock_guard guard(Lock());
    std::erase_if(TheState().windows, [&](const Window& w) { return w.handle == window; });
}

void SetForeground(WindowHandle window) {
    std::lock_guard guard(Lock());
    TheState().foreground = window;
}

void SetKeyDown(int virtualKey, bool down) {
    std::lock_guard guard(Lock());
    TheState().keysDown[virtualKey] = down;
}

std::size_t ProcessOpenCount() {
    std::lock_guard guard(Lock());
    return TheState().processOpens;
}

std::size_t OpenHandleCount() {
    std::lock_guard guard(Lock());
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

} // namespace kelvane::sim

// ---- the seam ----

namespace kelvane::sys {

using sim::Lock;
using sim::TheState;

Handle OpenProcessFullAccess(std::uint32_t processId) {
    std::lock_guard guard(Lock());
    sim::State& state = TheState();
    if (sim::FindProcess(state, processId) == nullptr)
        return 0;
    Handle handle = state.nextHandle;
    state.nextHandle += 4;
    state.handles[handle] = processId;
    ++state.processOpens;
    return handle;
}

Handle CurrentProcess() { return sim::kPseudoHandle; }

void CloseHandle(Handle handle) {
    std::lock_guard guard(Lock());
    TheState().handles.erase(handle);
}

bool ReadMemory(Handle process, Address address, void* buffer, std::size_t size) {
    std::lock_guard guard(Lock());
    sim::Process* target = sim::ProcessOfHandle(TheState(), process);
    if (target == nullptr)
        return false;
    auto* out = static_cast<std::uint8_t*>(buffer);
    return sim::ForEachPiece(*target, address, size, sim::Readable,
                             [&](sim::Region& region, std::size_t offset, std::size_t done, std::size_t count) {
                                 std::memcpy(out + done, region.bytes.data() + offset, count);
                             });
}

bool WriteMemory(Handle process, Address address, const void* data, std::size_t size) {
    std::lock_guard guard(Lock());
    sim::Process* target = sim::ProcessOfHandle(TheState(), process);
    if (target == nullptr)
        return false;
    const auto* in = static_cast<const std::uint8_t*>(data);
    return sim::ForEachPiece(*target, address, size, sim::Writable,
                             [&](sim::Region& region, std::size_t offset, std::size_t done, std::size_t count) {
                                 std::memcpy(region.bytes.data() + offset, in + done, count);
                             });
}

// Like VirtualQueryEx: inside a region its base and size, in a gap the free
// range between the neighbouring regions.
std::optional<MemoryRegion> QueryRegion(Handle process, Address address) {
    std::lock_guard guard(Lock());
    sim::Process* target = sim::ProcessOfHandle(TheState(), process);
    if (target == nullptr)
        return std::nullopt;
    auto next = target->regions.upper_bound(address);
    std::uint64_t gapStart = 0;
    if (next != target->regions.begin()) {
        auto& [base, region] = *std::prev(next);
        if (region.end(base) > address)
            return MemoryRegion{base, region.size, true};
        gapStart = region.end(base);
    }
    std::uint64_t gapEnd = next == target->regions.end() ? sim::kAddressSpaceEnd : next->first;
    return MemoryRegion{gapStart, gapEnd - gapStart, false};
}

std::optional<std::vector<ProcessSnapshotEntry>> SnapshotProcesses() {
    std::lock_guard guard(Lock());
    sim::State& state = TheState();
    ++state.processSnapshots;
    if (state.processSnapshotFails)
        return std::nullopt;
    // Windows lists the idle process first; the lookups must skip it.
    std::vector<ProcessSnapshotEntry> entries{{0, 0, "[System Process]"}};
    for (const auto& [id, process] : state.processes)
        entries.push_back({process.parentProcessId, id, process.exeName});
    return entries;
}

std::optional<std::vector<std::string>> SnapshotModulePaths(std::uint32_t processId) {
    std::lock_guard guard(Lock());
    sim::Process* process = sim::FindProcess(TheState(), processId);
    if (process == nullptr)
        return std::nullopt;
    return process->modulePaths;
}

void EnumerateTopLevelWindows(const std::function<void(WindowHandle)>& visit) {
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
    return found != nullptr && found->spec.visible;
}

std::string WindowTextAnsi(WindowHandle window) {
    std::lock_guard guard(Lock());
    sim::Window* found = sim::FindWindow(TheState(), window);
    return found == nullptr ? std::string() : found->spec.title.substr(0, 255);
}

std::string WindowClassName(WindowHandle window) {
    std::lock_guard guard(Lock());
    sim::Window* found = sim::FindWindow(TheState(), window);
    return found == nullptr ? std::string() : found->spec.className.substr(0, 255);
}

WindowOwner WindowThreadProcessId(WindowHandle window) {
    std::lock_guard guard(Lock());
    sim::Window* found = sim::FindWindow(TheState(), window);
    return found == nullptr ? WindowOwner{} : WindowOwner{found->spec.processId, found->spec.threadId};
}

WindowHandle ForegroundWindow() {
    std::lock_guard guard(Lock());
    sim::State& state = TheState();
    return sim::FindWindow(state, state.foreground) != nullptr ? state.foreground : 0;
}

std::int16_t AsyncKeyState(int virtualKey) {
    std::lock_guard guard(Lock());
    auto& keys = TheState().keysDown;
    auto found = keys.find(virtualKey);
    return found != keys.end() && found->second ? static_cast<std::int16_t>(0x8000) : std::int16_t{0};
}

} // namespace kelvane::sys
