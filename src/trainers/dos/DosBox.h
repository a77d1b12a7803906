#pragma once

// Attachment to DOSBox, which hosts the three DOS games: the trainers find
// its window, take its process and follow a pointer chain inside it to the
// block DOSBox uses as the emulated machine's memory. Every game address of
// a DOS trainer is an offset into that block.

#include "system/Types.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace kelvane {

// Where the trainers (and the Launcher) find the cell that holds the base.
inline constexpr const char* kTrainerDosBoxPointer = "40F2C9";
inline constexpr const char* kLauncherDosBoxPointer = "41A2E9";

// A BIG5 text in the emulated memory that tells which DOS game DOSBox runs.
struct DosReleaseMark {
    std::uint32_t offset = 0;
    std::string_view text;
    bool wholeText = false; // the text there must end with the mark, not merely start with it
};
inline constexpr DosReleaseMark kSwd2ReleaseMark{0x119D2, "\xB0\x67\xC2\xDC\xB5\x55\xAE\xB1\xA1\x40\xA1\x40",
                                                 true};                                // 迷蹤猴拳　　
inline constexpr DosReleaseMark kSwd2wReleaseMark{0x3D2E6, "\xBB\xC8\xB6\xF4", false}; // 銀塊

bool HasReleaseMark(ProcessId process, Address base, const DosReleaseMark& mark);

struct DosBoxSession {
    WindowHandle window = 0;
    ProcessId process = -1; // kept from the last tick that found DOSBox
    Address base = 0;       // the emulated memory's first byte
    bool attached = false;  // whether the last tick found DOSBox
};

WindowHandle FindDosBoxWindow();

// The emulated memory's base: the cell address comes from the override text
// (hexadecimal, as typed) when it is not empty, else from the fixed pointer;
// the base is the 32-bit value in that cell. A failed read gives -1's bits.
Address ReadDosBoxBase(ProcessId process, Address pointer, const std::string& overrideText);

// One attach tick's search: finds DOSBox and, when found, its process and
// base. When it is gone only `attached` changes.
void AttachDosBox(DosBoxSession& session, Address pointer, const std::string& overrideText);

// Reads and writes in the emulated memory of an attached DOSBox. Nothing is
// read or written while the last tick did not find DOSBox: its process id may
// by then belong to an unrelated process.
class DosMemory {
  public:
    explicit DosMemory(const DosBoxSession& session) : session_(session) {}

    std::int32_t Read16(std::uint32_t offset) const; // -1 on failure
    std::int32_t ReadU8(std::uint32_t offset) const; // 0 on failure
    bool Write16(std::uint32_t offset, std::int32_t value) const;
    bool WriteU8(std::uint32_t offset, std::int32_t value) const;
    std::string ReadText(std::uint32_t offset) const;
    bool attached() const { return session_.attached; }

  private:
    const DosBoxSession& session_;
};

} // namespace kelvane
