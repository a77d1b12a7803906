#include "StandInProcess.h"

#include "memory/WindowLookup.h"

#include <windows.h>

#include <cstdio>
#include <fstream>
#include <stdexcept>

namespace kelvane::e2e {

namespace {

std::string DirectoryOfThisProgram() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string text = path;
    return text.substr(0, text.find_last_of("\\/") + 1);
}

} // namespace

StandInProcess::StandInProcess(const std::string& exeName, const std::string& scenario) {
    const std::string directory = DirectoryOfThisProgram();
    const std::string exePath = directory + exeName;
    if (exeName != "standin.exe" && !CopyFileA((directory + "standin.exe").c_str(), exePath.c_str(), FALSE))
        throw std::runtime_error("cannot copy the stand-in to " + exePath);
    const std::string scenarioPath = directory + exeName + ".scenario";
    std::ofstream(scenarioPath, std::ios::binary) << scenario;

    std::string commandLine = "\"" + exePath + "\" \"" + scenarioPath + "\"";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (!CreateProcessA(exePath.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &info))
        throw std::runtime_error("cannot start " + exePath);
    CloseHandle(info.hThread);
    process_ = info.hProcess;
    processId_ = static_cast<ProcessId>(info.dwProcessId);
}

StandInProcess::~StandInProcess() { Kill(); }

void StandInProcess::Kill() {
    if (process_ == nullptr)
        return;
    TerminateProcess(process_, 0);
    WaitForSingleObject(process_, 10000);
    CloseHandle(process_);
    process_ = nullptr;
}

WindowHandle StandInProcess::WaitForWindow(const std::string& className) const {
    for (int attempt = 0; attempt < 100; ++attempt) {
        for (const WindowEntry& window : ListVisibleWindows()) {
            if (window.className == className && static_cast<ProcessId>(window.processId) == processId_)
                return window.window;
        }
        if (WaitForSingleObject(process_, 100) == WAIT_OBJECT_0)
            break; // the stand-in ended: its scenario was refused
    }
    return -1;
}

std::string HexPairs(const std::string& bytes) {
    std::string text;
    for (char byte : bytes) {
        char pair[4];
        std::snprintf(pair, sizeof pair, "%02X ", static_cast<unsigned char>(byte));
        text += pair;
    }
    return text;
}

} // namespace kelvane::e2e
