#include "memory/WindowLookup.h"

#include "system/System.h"

#include <algorithm>

namespace kelvane {

namespace {

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

// The window's own process is asked, not a snapshot of all of them: the
// same answer (its exe name) at a fraction of the cost, and only for the
// windows that the free tests left.
bool OwnedByExe(const WindowEntry& window, std::string_view exeName) {
    const ProcessId owner = WindowProcessId(window.window);
    if (owner <= 0)
        return false;
    const std::optional<std::string> name = sys::ProcessExeName(static_cast<std::uint32_t>(owner));
    return name && EqualsIgnoringAsciiCase(*name, exeName);
}

bool TitleHolds(const std::string& title, std::string_view fragment) {
    std::string quoted = "'" + title + "'";
    return quoted.find(fragment) != std::string::npos;
}

// All given tests must pass, so their order does not change the answer: the
// class, already read, comes first, and the exe name, the dearest, last.
bool Matches(const WindowEntry& window, std::string_view exeName, std::string_view className,
             std::string_view titleFragment) {
    if (!className.empty() && window.className != className)
        return false;
    if (!titleFragment.empty() && !TitleHolds(sys::WindowTextAnsi(window.window), titleFragment))
        return false;
    return exeName.empty() || OwnedByExe(window, exeName);
}

} // namespace

std::vector<ProcessEntry> ListProcesses(bool withPaths) {
    std::vector<ProcessEntry> result;
    auto snapshot = sys::SnapshotProcesses();
    if (!snapshot)
        return result;
    for (const sys::ProcessSnapshotEntry& entry : *snapshot) {
        if (entry.processId == 0)
            continue;
        result.push_back({entry.parentProcessId, entry.processId, entry.exeName,
                          withPaths ? ModulePathOfProcess(entry.processId) : std::string()});
    }
    return result;
}

std::string ModulePathOfProcess(std::uint32_t processId) {
    auto modules = sys::SnapshotModules(processId);
    if (!modules || modules->empty())
        return {};
    return modules->front().path.substr(0, 255);
}

std::string ExeNameOfProcess(std::uint32_t processId) {
    auto snapshot = sys::SnapshotProcesses();
    if (!snapshot || processId == 0)
        return {};
    for (const sys::ProcessSnapshotEntry& entry : *snapshot) {
        if (entry.processId == processId)
            return entry.exeName;
    }
    return {};
}

// Only the first module of the name counts, as the game itself is the first
// module its loader maps under its own name.
std::optional<ModuleImage> FindModule(std::uint32_t processId, std::string_view name) {
    auto modules = sys::SnapshotModules(processId);
    if (!modules || name.empty())
        return std::nullopt;
    for (const sys::ModuleSnapshotEntry& module : *modules) {
        if (!EqualsIgnoringAsciiCase(module.name, name))
            continue;
        if (module.imageSize == 0 || module.base + module.imageSize > std::uint64_t{1} << 32)
            return std::nullopt;
        return ModuleImage{static_cast<Address>(module.base), static_cast<std::uint32_t>(module.imageSize)};
    }
    return std::nullopt;
}

std::vector<WindowEntry> ListVisibleWindows() {
    std::vector<WindowEntry> windows;
    sys::EnumerateTopLevelWindows([&](WindowHandle window) {
        if (!sys::IsWindowVisible(window))
            return;
        windows.push_back({window, sys::WindowClassName(window)});
    });
    return windows;
}

WindowHandle FindGameWindow(std::string_view exeName, std::string_view className,
                            std::string_view titleFragment) {
    if (exeName.empty() && className.empty() && titleFragment.empty())
        return 0;
    return FindGameWindow(ListVisibleWindows(), exeName, className, titleFragment);
}

WindowHandle FindGameWindow(const std::vector<WindowEntry>& windows, std::string_view exeName,
                            std::string_view className, std::string_view titleFragment) {
    if (exeName.empty() && className.empty() && titleFragment.empty())
        return 0;
    for (const WindowEntry& window : windows) {
        if (Matches(window, exeName, className, titleFragment))
            return window.window;
    }
    return -1;
}

ProcessId WindowProcessId(WindowHandle window) {
    std::uint32_t processId = sys::WindowThreadProcessId(window).processId;
    return processId == 0 ? -1 : static_cast<ProcessId>(processId);
}

} // namespace kelvane
