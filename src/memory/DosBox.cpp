/*
 * Finds the DOSBox window, follows a two-step pointer chain to the emulated memory's base, and
 * reads and writes game values as offsets from that base. Attach runs on each attach tick before
 * any accessor is used: it attaches the session, and when a base is found, keeps it; otherwise the
 * base stays 0 and Verify is told that no base was found.
 */
#include "memory/DosBox.h"

#include "memory/HexText.h"
#include "memory/WindowLookup.h"

namespace kelvane {

namespace {

constexpr Address kNoBase = 0xFFFFFFFF;

} // namespace

WindowHandle FindDosBoxWindow() {
    return FindGameWindow("dosbox.exe", "Mainframe", "");
}

std::optional<Address> ReadDosBoxBase(const GameSession& dosbox, Address pointer, const std::string& overrideText) {
    // First hop: the cell's address is the override parsed as hexadecimal when one is given,
    // otherwise the value read at the fixed pointer; the second hop reads the base from that cell.
    const Address cell = overrideText.empty() ? static_cast<Address>(dosbox.ProbeInt32(pointer))
                                              : static_cast<Address>(HexToInt(overrideText));
    const auto base = static_cast<Address>(dosbox.ProbeInt32(cell));
    // Only the value read from the cell is checked against kNoBase.
    if (base == kNoBase)
        return std::nullopt;
    return base;
}

void DosBoxSession::Attach(Address pointer, const std::string& overrideText) {
    dosbox_.Attach(FindDosBoxWindow());
    if (!dosbox_.found())
        return;
    const std::optional<Address> base = ReadDosBoxBase(dosbox_, pointer, overrideText);
    // A failed chain leaves the base at 0.
    base_ = base.value_or(0);
    dosbox_.Verify(base.has_value());
}

bool HasReleaseMark(const std::string& textAtMark, const DosReleaseMark& mark) {
    // wholeText demands the exact text; otherwise only the start is compared, and a text shorter
    // than the mark fails.
    return mark.wholeText ? textAtMark == mark.text : textAtMark.substr(0, mark.text.size()) == mark.text;
}

std::int32_t DosBoxSession::Read16(std::uint32_t offset) const {
    return dosbox_.ReadInt16(base_ + offset);
}

std::int32_t DosBoxSession::ReadU8(std::uint32_t offset) const {
    return dosbox_.ReadByte(base_ + offset, 0);
}

bool DosBoxSession::Write16(std::uint32_t offset, std::int32_t value) const {
    return dosbox_.WriteInt16(base_ + offset, value);
}

bool DosBoxSession::WriteU8(std::uint32_t offset, std::int32_t value) const {
    return dosbox_.WriteByte(base_ + offset, value);
}

Bytes DosBoxSession::ReadBlock(std::uint32_t offset, std::uint32_t length) const {
    Bytes bytes = dosbox_.ReadBytes(base_ + offset, length);
    // A short read returns no bytes at all instead of a partial record.
    if (bytes.size() != length)
        bytes.clear();
    return bytes;
}

std::string DosBoxSession::ReadText(std::uint32_t offset) const {
    return dosbox_.ReadRegionText(base_ + offset);
}

} // namespace kelvane
