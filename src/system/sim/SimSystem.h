#pragma once

// The simulated operating system behind the seam, for native tests: fake
// processes with memory regions and modules, fake top-level windows, the
// foreground window and key states, and the files of the current directory.
// It fails where Win32 fails: a range that is not wholly mapped fails whole,
// read-only memory refuses writes, a handle does only what its rights allow,
// and a dead process's handle does nothing, even once its id is taken again.

#include "base/Types.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kelvane::sim {

enum class Protection { NoAccess, ReadOnly, ReadWrite };

struct WindowSpec {
    std::uint32_t processId = 0;
    std::uint32_t threadId = 0;
    std::string className;
    std::string title; // ANSI bytes
    bool visible = true;
};

// Back to a system that runs only the program itself, at time 0, with no
// timers or posted work.
void Reset();
// The program's own process, which ProcessId -1 and the pseudo-handle reach.
std::uint32_t OwnProcessId();

std::uint32_t StartProcess(const std::string& exeName, std::uint32_t parentProcessId = 1);
// A process that takes the id of one that has ended, as Windows reuses ids.
std::uint32_t StartProcessWithId(std::uint32_t processId, const std::string& exeName);
// The process exits: its windows go, handles to it stay open but reach
// nothing, and its id stays unused until a test starts a process with it.
void EndProcess(std::uint32_t processId);
// A module snapshot lists a process's modules in this order (the executable
// first), each named by the last part of its path. A process starts with
// its executable alone, at base 0 and of no size.
struct Module {
    std::string path;
    Address base = 0;
    std::uint32_t imageSize = 0;
};
void SetModules(std::uint32_t processId, const std::vector<Module>& modules);
void SetProcessSnapshotFails(bool fails);
// Asking any process for its executable's name fails (as it does without
// the right to ask).
void SetProcessNameQueryFails(bool fails);

// Zero-filled memory; regions must not overlap.
void MapRegion(std::uint32_t processId, Address base, std::uint32_t size, Protection protection);
// Direct access for tests, ignoring protection; the range must be mapped.
void Poke(std::uint32_t processId, Address address, const Bytes& bytes);
Bytes Peek(std::uint32_t processId, Address address, std::size_t size);

// Every mapped byte of a process at one moment, to compare a whole game.
// A process keeps its memory in pages that a snapshot shares instead of
// copying, and copies a shared page only when it next writes to it; a page
// never written is no page at all. So a snapshot costs the pages written
// since the last one, and comparing two looks only at the pages they do not
// share: a game of many megabytes compares as fast as the few pages a test
// or the trainer wrote.
class MemorySnapshot {
  public:
    static constexpr std::uint32_t kPageSize = 0x1000;
    using Page = std::array<std::uint8_t, kPageSize>;
    struct Region {
        std::uint32_t size = 0;
        // By index from the region's base; null for a page of zeros.
        std::vector<std::shared_ptr<const Page>> pages;
    };

    // Alike when they have the same regions (base and size) holding the same bytes.
    bool operator==(const MemorySnapshot& other) const;
    // Only the regions whose base `reference` has too.
    MemorySnapshot RegionsOf(const MemorySnapshot& reference) const;
    // Where this one first differs from `other`, for a failure message
    // ("byte at 4a0010: 07, not 00", "region 10000"); empty when alike.
    std::string FirstDifference(const MemorySnapshot& other) const;

    std::map<Address, Region> regions; // by base
};
// Its regions and how many of their pages hold something, for gtest's messages.
std::ostream& operator<<(std::ostream& out, const MemorySnapshot& snapshot);
MemorySnapshot MemoryImage(std::uint32_t processId);

// Where AllocateMemory puts a block in the process: at the lowest free spot
// at or above the floor (0x10000 unless a test moves it), on a 64 KiB
// boundary as Windows does, whole pages of zeros, readable and writable.
void SetAllocationFloor(std::uint32_t processId, Address floor);
// The next AllocateMemory fails.
void FailNextAllocation();
struct AllocatedBlock {
    Address base = 0;
    std::uint32_t size = 0; // as asked for
    bool operator==(const AllocatedBlock&) const = default;
};
// The blocks AllocateMemory gave in the process and FreeMemory has not taken
// back, oldest first.
std::vector<AllocatedBlock> AllocatedBlocks(std::uint32_t processId);

// A new window goes on top of the Z-order.
WindowHandle AddWindow(const WindowSpec& spec);
void RemoveWindow(WindowHandle window);
void SetForeground(WindowHandle window);
// 1024 × 768 until a test sets another.
void SetScreenSize(int width, int height);
// The user's interface language, a LANGID: Chinese (PRC), 0x0804, until a
// test sets another.
inline constexpr std::uint16_t kChinesePrc = 0x0804;
void SetUserInterfaceLanguage(std::uint16_t languageId);
// Down: GetAsyncKeyState reads negative. A press that began and ended
// between two queries reads 1 at the next query (pressed since the last
// one); otherwise an up key reads 0.
void SetKeyDown(int virtualKey, bool down);

// Key events sent through the seam, in order.
struct KeyEvent {
    int virtualKey = 0;
    unsigned scanCode = 0;
    unsigned flags = 0; // 1 extended, 2 key up
    std::int64_t atMs = 0;
};
const std::vector<KeyEvent>& SentKeyEvents();

// Files of the current directory, by their exact GBK name. A new file, or
// one put again, is readable.
void PutFile(const std::string& name, const std::string& content);
// The content whether readable or not; nullopt when there is no such file.
std::optional<std::string> FileOnDisk(const std::string& name);
// The file stays, but reading it fails. Replacing it still succeeds, as a
// rename over a file one may not read does, so a test sees any overwrite.
void MakeFileUnreadable(const std::string& name);
// The next replace fails and leaves every file as it was.
void FailNextFileReplace();
// From now on (until Reset) Kelvane's profile folder cannot be had.
void MakeProfileFolderUnavailable();
// The name under which the functions above see a file of Kelvane's folder in
// the user's profile.
std::string ProfileFileName(const std::string& name);

// A fault a test arms in the accesses of one process's memory through the
// seam, counted from the arming (1 is the next): the Nth read fails, the Nth
// write fails and changes nothing, or the process vanishes right before its
// Nth access (read or write). A vanished process's windows, memory and
// handles are gone, and the system gives its id at once to a program with the
// same memory map, zero-filled and without a window, so that a write by the
// stale id lands there and is seen. One fault at a time, and a second one
// armed behind it; arming a fault disarms both, and so does Reset.
enum class Fault { ReadFails, WriteFails, ProcessVanishes };
void ArmFault(std::uint32_t processId, Fault fault, std::size_t nth);
// A second fault in the same process, counted from the access the first
// fault struck (1 is the next access of its kind after it): what a program
// does to recover from the first fault (put back what it wrote) meets a
// failing read or write, or the process vanishing.
void ArmSecondFault(Fault fault, std::size_t nth);
// Reads and writes of the armed process's memory since the arming, the
// failed and the vanished one too.
std::size_t AccessesSinceArmed();
bool FaultHappened();
bool SecondFaultHappened();
// Writes that landed in the program that took a vanished process's id.
std::size_t WritesAfterVanishing();

// What the tests observe of how the seam was used.
std::size_t ProcessOpenCount(); // real opens so far (the pseudo-handle is not one)
std::size_t OpenHandleCount();  // handles opened and not yet closed
std::size_t WindowEnumerationCount();
std::size_t ProcessSnapshotCount();
std::size_t ProcessNameQueryCount(); // processes asked for their executable's name
std::size_t WindowDetailQueryCount(); // windows asked for their title or their owner
std::size_t FileReplaceCount(); // replaces asked for, failed ones too
std::size_t BytesReadCount();   // bytes that reads of process memory delivered so far

} // namespace kelvane::sim
