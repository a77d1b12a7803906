#pragma once

// What another process holds, as the system tells it: its handles and memory.

#include <windows.h>

#include <string>

namespace kelvane::e2e {

struct ProcessFigures {
    DWORD handles = 0;         // 0 when the system does not say
    SIZE_T workingSet = 0;     // bytes
    SIZE_T peakWorkingSet = 0; // bytes
    SIZE_T privateBytes = 0;   // bytes
};

ProcessFigures FiguresOf(HANDLE process);
// "handles 123, working set 4567 KiB (peak 5000 KiB), private 3456 KiB"
std::string Describe(const ProcessFigures& figures);

} // namespace kelvane::e2e
