#pragma once

// Attachment to DOSBox, which hosts the three DOS games: the trainers find
// its window, take its process and follow a pointer chain inside it to the
// block DOSBox uses as the emulated machine's memory. Every game address of
// a DOS trainer is an offset into that block.

#include "base/Types.h"
#include "memory/GameSession.h"

#include <cstdint>
#include <optional>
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

// Whether the text read at the mark's offset from the base is the mark.
bool HasReleaseMark(const std::string& textAtMark, const DosReleaseMark& mark);

WindowHandle FindDosBoxWindow();

// The emulated memory's base: the cell address comes from the override text
// (hexadecimal, as typed) when it is not empty, else from the fixed pointer;
// the base is the 32-bit value in that cell. Nothing when either read fails:
// a failed read gives -1's bits, and 0xFFFFFFFF plus an offset wraps round
// to an address in DOSBox's own memory, which no cheat may write.
std::optional<Address> ReadDosBoxBase(const GameSession& dosbox, Address pointer, const std::string& overrideText);

// DOSBox as a DOS trainer is attached to, and the game values in its
// emulated memory, each an offset from the base. Nothing is read or written
// while DOSBox is gone (its process id may by then belong to an unrelated
// process) or while the last tick found no base.
class DosBoxSession {
  public:
    // One attach tick: finds DOSBox, its process and the base.
    void Attach(Address pointer, const std::string& overrideText);
    bool found() const { return dosbox_.found(); }
    bool open() const { return dosbox_.open(); }
    bool InFront() const { return dosbox_.InFront(); }
    // Where the trainer's acts become operations.
    const GameSession& gate() const { return dosbox_; }
    // The offset as an address in DOSBox, as the gate reads and writes it.
    Address AddressOf(std::uint32_t offset) const { return base_ + offset; }

    std::int32_t Read16(std::uint32_t offset) const; // -1 on failure
    std::int32_t ReadU8(std::uint32_t offset) const; // 0 on failure
    bool Write16(std::uint32_t offset, std::int32_t value) const;
    bool WriteU8(std::uint32_t offset, std::int32_t value) const;
    std::string ReadText(std::uint32_t offset) const;
    // All `length` bytes or none: under Wine every read is a round trip to
    // the Wine server, so a refresh that shows a record reads it at once.
    Bytes ReadBlock(std::uint32_t offset, std::uint32_t length) const;

  private:
    GameSession dosbox_;
    Address base_ = 0;
};

} // namespace kelvane
