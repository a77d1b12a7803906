#pragma once

#include "ChildProcess.h"

#include "base/Types.h"

#include <cstdint>
#include <string>

namespace kelvane::e2e {

// Runs the stand-in game beside the test with a scenario, started under an
// executable name of the test's choosing (a copy of standin.exe), and ends it
// when it goes out of scope.
class StandInProcess {
  public:
    StandInProcess(const std::string& exeName, const std::string& scenario);
    StandInProcess(const StandInProcess&) = delete;
    StandInProcess& operator=(const StandInProcess&) = delete;

    ProcessId processId() const { return static_cast<ProcessId>(process_.id()); }
    // Waits up to ten seconds for a visible window of the class to appear.
    WindowHandle WaitForWindow(const std::string& className) const;
    void Kill() { process_.Kill(); }

  private:
    ChildProcess process_;
};

// The text of a scenario of the scenarios folder beside the tests (those the
// demo starts), by name without ".scenario"; empty when there is none.
std::string ScenarioText(const std::string& name);

// Scenario text for the title line: each byte as a hex pair.
std::string HexPairs(const std::string& bytes);
// A scenario line that puts bytes (hex pairs) at an address, and a 32-bit
// value as the hex pairs of its little-endian bytes.
std::string BytesLine(Address address, const std::string& pairs);
std::string WordPairs(std::uint32_t value);

} // namespace kelvane::e2e
