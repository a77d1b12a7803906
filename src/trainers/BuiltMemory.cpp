/*
 * Keeps, per game process, the address ranges the trainer built and mirrors them in a profile
 * file. The constructor reads the file once through ReadFile, which drops malformed lines and the
 * ranges of processes no longer running, and rewrites the file when it dropped anything. Add
 * appends to kept_ and calls Write, which first merges in what other writers put in the file since
 * and then replaces the whole file. RangesOf answers from kept_ alone.
 */
#include "trainers/BuiltMemory.h"

#include "system/System.h"
#include "trainers/RecordTable.h"

#include <algorithm>
#include <charconv>
#include <map>

namespace kelvane {

namespace {

// A file whose first line differs is discarded whole: ReadFile returns nothing with dropped set,
// so the constructor rewrites it.
const std::string kFirstLine = "Kelvane built memory|1";

std::optional<Address> HexAddress(std::string_view text) {
    Address value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    // The end check rejects trailing bytes, so "1a2x" fails, and so does "0x10", whose parse stops
    // after the 0; no prefix or sign is accepted.
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::string Hex(Address address) {
    // Lowercase digits without prefix or padding, e.g. 0x4A0000 gives "4a0000", the form
    // HexAddress reads back.
    char digits[20];
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, address, 16);
    return std::string(digits, end);
}

} // namespace

// The file's ranges of games still running; `dropped` tells that it held
// anything else (ranges of games gone, lines that are not ranges).
std::vector<BuiltMemory::Kept> BuiltMemory::ReadFile(bool& dropped) const {
    std::vector<Kept> kept;
    dropped = false;
    const sys::FileContent file = sys::ReadProfileFile(fileName_);
    // A missing or unreadable file gives no ranges and leaves dropped false, so nothing is
    // rewritten for it.
    if (file.state != sys::FileState::Read)
        return kept;
    std::string_view rest = file.bytes;
    bool first = true;
    std::map<GameIdentity, bool> running;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        if (first) {
            if (line != kFirstLine) {
                dropped = true;
                return kept;
            }
            first = false;
            continue;
        }
        const std::vector<std::string_view> fields = SplitTableFields(line);
        const std::optional<GameIdentity> game =
            fields.size() == 3 ? GameIdentity::FromText(fields[0]) : std::nullopt;
        const std::optional<Address> from = game ? HexAddress(fields[1]) : std::nullopt;
        const std::optional<Address> to = from ? HexAddress(fields[2]) : std::nullopt;
        // An empty or reversed range, such as first 2000 and end 1000, counts as malformed and is
        // dropped.
        if (!to || *from >= *to) {
            dropped = true;
            continue;
        }
        // StillRunning is asked once per identity; later ranges of the same process reuse the
        // cached answer.
        const auto known = running.try_emplace(*game, false);
        if (known.second)
            known.first->second = game->StillRunning();
        if (known.first->second)
            kept.push_back({*game, {*from, *to}});
        else
            dropped = true;
    }
    return kept;
}

BuiltMemory::BuiltMemory(std::string fileName) : fileName_(std::move(fileName)) {
    bool dropped = false;
    kept_ = ReadFile(dropped);
    if (dropped)
        Write();
}

std::vector<AddressRange> BuiltMemory::RangesOf(const GameIdentity& game) const {
    std::vector<AddressRange> ranges;
    for (const Kept& kept : kept_) {
        if (kept.game == game)
            ranges.push_back(kept.range);
    }
    return ranges;
}

void BuiltMemory::Add(const GameIdentity& game, AddressRange range) {
    kept_.push_back({game, range});
    Write();
}

// Another window or Kelvane may have added ranges since the file was read:
// they are kept too, here and in the file, so that no writer drops the
// other's and a record one of them built never teaches.
void BuiltMemory::Write() {
    bool dropped = false;
    // Only the file's ranges are filtered by running processes here; entries already in kept_ are
    // not rechecked.
    for (const Kept& other : ReadFile(dropped)) {
        if (std::none_of(kept_.begin(), kept_.end(), [&other](const Kept& kept) {
                return kept.game == other.game && kept.range.first == other.range.first &&
                       kept.range.end == other.range.end;
            }))
            kept_.push_back(other);
    }
    // Each line ends with "|" and CRLF, as the format describes; ReadFile strips the CR before
    // comparing.
    std::string text = kFirstLine + "\r\n";
    for (const Kept& kept : kept_)
        text += kept.game.Text() + "|" + Hex(kept.range.first) + "|" + Hex(kept.range.end) + "|\r\n";
    sys::ReplaceProfileFile(fileName_, text);
}

} // namespace kelvane
