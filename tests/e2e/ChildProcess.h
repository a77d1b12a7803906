#pragma once

#include <windows.h>

#include <string>

namespace kelvane::e2e {

// The folder of the running test program, with a trailing separator: the
// build puts the stand-in beside it.
std::string DirectoryOfThisProgram();

// A Windows program the test starts and ends: the end comes with the object
// at the latest, so no stand-in or Kelvane outlives its test.
class ChildProcess {
  public:
    ChildProcess(const std::string& exePath, const std::string& arguments);
    ~ChildProcess() { Kill(); }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    HANDLE handle() const { return process_; }
    DWORD id() const { return processId_; }
    bool HasEnded() const { return process_ == nullptr || WaitForSingleObject(process_, 0) == WAIT_OBJECT_0; }
    void Kill();

  private:
    HANDLE process_ = nullptr;
    DWORD processId_ = 0;
};

} // namespace kelvane::e2e
