#pragma once

// Finding a game: a visible top-level window matched by the owning process's
// executable name, its window class and a fragment of its title.

#include "base/Types.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvane {

struct ProcessEntry {
    std::uint32_t parentProcessId = 0;
    std::uint32_t processId = 0;
    std::string exeName;    // file name without directory, as the snapshot gives it
    std::string modulePath; // filled only when asked for
};

// Only the class is read for every window: the games are told apart by class
// first, and under Wine each question about another program's window (its
// title, its owner) is a round trip to the Wine server, asked every second.
struct WindowEntry {
    WindowHandle window = 0;
    std::string className; // at most 255 bytes
};

// Every running process but the idle process (id 0); empty when no snapshot
// can be taken.
std::vector<ProcessEntry> ListProcesses(bool withPaths);
// Full path of the process's executable; empty when its modules cannot be listed.
std::string ModulePathOfProcess(std::uint32_t processId);
// The process's executable name from a process snapshot; empty when the
// snapshot lists no process of that id.
std::string ExeNameOfProcess(std::uint32_t processId);
// The first of the process's modules whose name is the given one, ASCII
// letter case aside; nullopt when none is, or when it does not lie wholly
// in a 32-bit address space, as every game's module does.
std::optional<ModuleImage> FindModule(std::uint32_t processId, std::string_view name);
// Visible top-level windows, top of the Z-order first.
std::vector<WindowEntry> ListVisibleWindows();

// An empty criterion is not tested. The exe name is compared ignoring ASCII
// case, the class exactly, and the title fragment must occur in "'" + title +
// "'", so a fragment may anchor itself with quotes. Returns the first match in
// Z-order, -1 when none matches, 0 when all three criteria are empty.
WindowHandle FindGameWindow(std::string_view exeName, std::string_view className,
                            std::string_view titleFragment);
// Same search over a list of windows the caller has already taken, so that
// several lookups in one tick share one listing. The exe name is asked only
// of the processes of windows that pass the other tests.
WindowHandle FindGameWindow(const std::vector<WindowEntry>& windows, std::string_view exeName,
                            std::string_view className, std::string_view titleFragment);

// The owning process of a window, or -1 when the window does not exist.
ProcessId WindowProcessId(WindowHandle window);

} // namespace kelvane
