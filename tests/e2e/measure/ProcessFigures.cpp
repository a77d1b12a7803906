#include "ProcessFigures.h"

#include <psapi.h>
#include <winternl.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <vector>

namespace kelvane::e2e {

namespace {

// The system's list of every open handle (SystemHandleInformation), one
// entry per handle with its owner; its layout is not in the SDK headers.
constexpr auto kSystemHandleInformation = static_cast<SYSTEM_INFORMATION_CLASS>(16);
struct HandleEntry {
    ULONG ownerProcessId;
    BYTE objectType;
    BYTE flags;
    USHORT value;
    void* object;
    ACCESS_MASK access;
};
struct HandleList {
    ULONG count;
    HandleEntry entries[1];
};

// Wine answers GetProcessHandleCount for another process with 0, and its
// process list gives the size of the handle table, not the handles in it:
// counted one by one in the list of every handle instead.
DWORD CountHandles(DWORD processId) {
    std::vector<unsigned char> buffer(1 << 20);
    ULONG needed = 0;
    while (NtQuerySystemInformation(kSystemHandleInformation, buffer.data(),
                                    static_cast<ULONG>(buffer.size()), &needed) != 0) {
        if (buffer.size() >= (256u << 20))
            return 0;
        buffer.resize(std::max<std::size_t>(buffer.size() * 2, needed));
    }
    ULONG count = 0;
    std::memcpy(&count, buffer.data(), sizeof count);
    DWORD owned = 0;
    for (ULONG i = 0; i < count; ++i) {
        HandleEntry entry;
        std::memcpy(&entry, buffer.data() + offsetof(HandleList, entries) + i * sizeof(HandleEntry),
                    sizeof entry);
        if (entry.ownerProcessId == processId)
            ++owned;
    }
    return owned;
}

} // namespace

ProcessFigures FiguresOf(HANDLE process) {
    ProcessFigures figures;
    GetProcessHandleCount(process, &figures.handles);
    if (figures.handles == 0)
        figures.handles = CountHandles(GetProcessId(process));
    PROCESS_MEMORY_COUNTERS memory{};
    memory.cb = sizeof memory;
    if (GetProcessMemoryInfo(process, &memory, sizeof memory)) {
        figures.workingSet = memory.WorkingSetSize;
        figures.peakWorkingSet = memory.PeakWorkingSetSize;
        // Windows counts the page file usage of a process as its private
        // bytes; Wine leaves the field of that name empty for other processes.
        figures.privateBytes = memory.PagefileUsage;
    }
    return figures;
}

// SIZE_T is unsigned long on x86 and unsigned long long on x64: size_t prints both.
std::string Describe(const ProcessFigures& figures) {
    char text[160];
    std::snprintf(text, sizeof text, "handles %lu, working set %zu KiB (peak %zu KiB), private %zu KiB",
                  static_cast<unsigned long>(figures.handles), static_cast<std::size_t>(figures.workingSet / 1024),
                  static_cast<std::size_t>(figures.peakWorkingSet / 1024),
                  static_cast<std::size_t>(figures.privateBytes / 1024));
    return text;
}

} // namespace kelvane::e2e
