/*
 * Starts a Windows program and keeps its process handle and id; Kill terminates it, waits up to
 * ten seconds for it to end and closes the handle, and a later Kill does nothing.
 */
#include "ChildProcess.h"

#include <stdexcept>

namespace kelvane::e2e {

std::string DirectoryOfThisProgram() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string text = path;
    // Without any separator, find_last_of gives npos, and npos + 1 wraps to 0, so the result is
    // empty.
    return text.substr(0, text.find_last_of("\\/") + 1);
}

ChildProcess::ChildProcess(const std::string& exePath, const std::string& arguments) {
    // The quotes keep a path with blanks as one word; CreateProcessA may write into the command
    // line, hence a mutable string.
    std::string commandLine = "\"" + exePath + "\"" + (arguments.empty() ? "" : " " + arguments);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (!CreateProcessA(exePath.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &info))
        throw std::runtime_error("cannot start " + exePath);
    CloseHandle(info.hThread);
    process_ = info.hProcess;
    processId_ = info.dwProcessId;
}

void ChildProcess::Kill() {
    if (process_ == nullptr)
        return;
    TerminateProcess(process_, 0);
    WaitForSingleObject(process_, 10000);
    CloseHandle(process_);
    // Nulling the handle lets the destructor's Kill return at once after an explicit one.
    process_ = nullptr;
}

} // namespace kelvane::e2e
