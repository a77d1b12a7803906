/*
 * Finds the DOSBox window and its process, then follows a two-read pointer chain to the emulated
 * memory's base. It offers reads and writes at offsets into that memory. While the last attach
 * tick found no DOSBox, each of them reads nothing and writes nothing: reads answer a fixed value
 * and writes answer false.
 */
#include "trainers/dos/DosBox.h"

#include "memory/HexText.h"
#include "memory/RemoteMemory.h"
#include "memory/WindowLookup.h"

namespace kelvane {

WindowHandle FindDosBoxWindow() {
    return FindGameWindow("dosbox.exe", "Mainframe", "");
}

Address ReadDosBoxBase(ProcessId process, Address pointer, const std::string& overrideText) {
    // The override replaces only the first read, the cell's address, and not the base itself; the
    // base is still read from the cell.
    const Address cell = overrideText.empty() ? static_cast<Address>(ReadInt32(process, pointer))
                                              : static_cast<Address>(HexToInt(overrideText));
    return static_cast<Address>(ReadInt32(process, cell));
}

void AttachDosBox(DosBoxSession& session, Address pointer, const std::string& overrideText) {
    session.window = FindDosBoxWindow();
    // A window that closed between the search and this question yields -1,
    // which the memory routines would take for the program itself.
    const ProcessId process = session.window > 0 ? WindowProcessId(session.window) : -1;
    // Every DosMemory call checks attached first, so a process and base kept from an earlier tick
    // are never used once DOSBox is gone.
    session.attached = process > 0;
    if (!session.attached)
        return;
    session.process = process;
    session.base = ReadDosBoxBase(session.process, pointer, overrideText);
}

bool HasReleaseMark(ProcessId process, Address base, const DosReleaseMark& mark) {
    const std::string text = ReadRegionText(process, base + mark.offset);
    // A whole-text mark needs the region text to equal the mark exactly. Otherwise only the first
    // mark.text.size() bytes are compared, and a text shorter than the mark fails.
    return mark.wholeText ? text == mark.text : text.substr(0, mark.text.size()) == mark.text;
}

std::int32_t DosMemory::Read16(std::uint32_t offset) const {
    // Failure values differ by width: -1 for a word, 0 for a byte, an empty string for text and
    // false for a write.
    return session_.attached ? ReadInt16(session_.process, session_.base + offset) : -1;
}

std::int32_t DosMemory::ReadU8(std::uint32_t offset) const {
    return session_.attached ? ReadByte(session_.process, session_.base + offset, 0) : 0;
}

bool DosMemory::Write16(std::uint32_t offset, std::int32_t value) const {
    return session_.attached && WriteInt16(session_.process, session_.base + offset, value);
}

bool DosMemory::WriteU8(std::uint32_t offset, std::int32_t value) const {
    return session_.attached && WriteByte(session_.process, session_.base + offset, value);
}

std::string DosMemory::ReadText(std::uint32_t offset) const {
    return session_.attached ? ReadRegionText(session_.process, session_.base + offset) : std::string();
}

} // namespace kelvane
