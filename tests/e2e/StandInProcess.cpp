#include "StandInProcess.h"

#include "Desktop.h"

#include "memory/WindowLookup.h"

#include <windows.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace kelvane::e2e {

namespace {

// The stand-in under the executable name the test wants to be found by.
std::string StandInNamed(const std::string& exeName) {
    const std::string directory = DirectoryOfThisProgram();
    const std::string exePath = directory + exeName;
    // The copy overwrites an earlier one; standin.exe itself runs in place.
    if (exeName != "standin.exe" && !CopyFileA((directory + "standin.exe").c_str(), exePath.c_str(), FALSE))
        throw std::runtime_error("cannot copy the stand-in to " + exePath);
    return exePath;
}

// The scenario file's path, quoted for the command line.
std::string WrittenScenario(const std::string& exeName, const std::string& scenario) {
    const std::string path = DirectoryOfThisProgram() + exeName + ".scenario";
    std::ofstream(path, std::ios::binary) << scenario;
    std::string quoted(1, '"');
    // Quoted so that a path with spaces stays one argument.
    quoted.append(path).push_back('"');
    return quoted;
}

} // namespace

StandInProcess::StandInProcess(const std::string& exeName, const std::string& scenario)
    : process_(StandInNamed(exeName), WrittenScenario(exeName, scenario)) {}

// Stops early when the stand-in ends: its scenario was refused.
WindowHandle StandInProcess::WaitForWindow(const std::string& className) const {
    WindowHandle found = -1;
    WaitFor([&] {
        for (const WindowEntry& window : ListVisibleWindows()) {
            if (window.className == className &&
                WindowProcessId(window.window) == static_cast<ProcessId>(process_.id())) {
                found = window.window;
                return true;
            }
        }
        // Ending early matters: otherwise a refused scenario would cost WaitFor's whole wait
        // before -1 is returned.
        return process_.HasEnded();
    });
    return found;
}

std::string ScenarioText(const std::string& name) {
    // A missing file gives an empty text.
    std::ifstream file(DirectoryOfThisProgram() + "scenarios\\" + name + ".scenario", std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string HexPairs(const std::string& bytes) {
    std::string text;
    for (char byte : bytes) {
        char pair[4];
        // Three characters and a terminator fit the four; "\xB0\x61" gives "B0 61 ".
        std::snprintf(pair, sizeof pair, "%02X ", static_cast<unsigned char>(byte));
        text += pair;
    }
    return text;
}

std::string BytesLine(Address address, const std::string& pairs) {
    char at[16];
    // No leading zeros: 0x4AB790 gives "bytes 4AB790 ".
    std::snprintf(at, sizeof at, "%X ", address);
    return "bytes " + std::string(at) + pairs + "\n";
}

std::string WordPairs(std::uint32_t value) {
    // Lowest byte first: 0x600100 gives "00 01 60 00 ".
    return HexPairs(std::string{static_cast<char>(value), static_cast<char>(value >> 8),
                                static_cast<char>(value >> 16), static_cast<char>(value >> 24)});
}

} // namespace kelvane::e2e
