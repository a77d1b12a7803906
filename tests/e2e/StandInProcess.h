#pragma once

#include "system/Types.h"

#include <cstdint>
#include <string>

namespace kelvane::e2e {

// Runs the stand-in game beside the test with a scenario, started under an
// executable name of the test's choosing (a copy of standin.exe), and ends it
// when it goes out of scope.
class StandInProcess {
  public:
    StandInProcess(const std::string& exeName, const std::string& scenario);
    ~StandInProcess();
    StandInProcess(const StandInProcess&) = delete;
    StandInProcess& operator=(const StandInProcess&) = delete;

    ProcessId processId() const { return processId_; }
    // Waits up to ten seconds for a visible window of the class to appear.
    WindowHandle WaitForWindow(const std::string& className) const;
    void Kill();

  private:
    void* process_ = nullptr;
    ProcessId processId_ = -1;
};

// Scenario text for the title line: each byte as a hex pair.
std::string HexPairs(const std::string& bytes);

} // namespace kelvane::e2e
