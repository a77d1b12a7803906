/*
 * Reads the game's item, spoils and skill lists from outside its process and builds the bytes the
 * trainer writes back into them. Each list is a vector of little-endian words headed by its begin
 * and end pointers. Every read of words goes through ReadWords, so a short read yields nothing
 * rather than part of a list. TakeOverBytes makes the words that point the spoils vector at the
 * trainer's area, and ReadOwnedSpoils later checks that the vector still begins there before its
 * entries are used.
 */
#include "trainers/swd5/ItemsMemory.h"

#include "trainers/WritePlan.h"

#include <algorithm>

namespace kelvane::swd5 {

namespace {

// Little-endian: the bytes 01 02 00 00 give 0x0201.
std::uint32_t WordAt(const Bytes& bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

void AppendWord(Bytes& bytes, std::int32_t word) {
    const Bytes le = Int32Bytes(word);
    bytes.insert(bytes.end(), le.begin(), le.end());
}

// `count` words from `at`, in one read so that they belong together; none
// when they cannot all be read.
std::optional<Bytes> ReadWords(const GameSession& game, Address at, std::uint32_t count) {
    if (count == 0)
        return Bytes();
    Bytes words = game.ReadBytes(at, 4 * count);
    if (words.size() != 4 * static_cast<std::size_t>(count))
        return std::nullopt;
    return words;
}

} // namespace

std::vector<Address> InventoryObjects(const GameSession& game, Address vector) {
    // Only begin and end are read here; the inventory's reserved end plays no part.
    const std::optional<Bytes> ends = ReadWords(game, vector, 2);
    if (!ends)
        return {};
    const Address begin = WordAt(*ends, 0);
    const Address end = WordAt(*ends, 4);
    if (end < begin)
        return {};
    // Each slot is a 4-byte pointer: begin 0x1000 and end 0x1010 give 4 objects, and a span of
    // 8000 bytes is cut to 1000.
    const std::uint32_t count = std::min((end - begin) / 4, kMostInventoryItems);
    const std::optional<Bytes> pointers = ReadWords(game, begin, count);
    if (!pointers)
        return {};
    std::vector<Address> objects;
    objects.reserve(count);
    for (std::uint32_t item = 0; item < count; ++item)
        objects.push_back(WordAt(*pointers, 4 * static_cast<std::size_t>(item)));
    return objects;
}

Bytes TakeOverBytes(Address area, int capacity) {
    // The addresses are stored as signed words; the cast keeps their bits.
    const auto begin = static_cast<std::int32_t>(area);
    const auto reservedEnd =
        static_cast<std::int32_t>(area + kSpoilsEntrySize * static_cast<std::uint32_t>(capacity));
    Bytes words;
    // Begin twice makes the list empty, and its reserved end lies capacity entries on.
    for (std::int32_t word : {begin, begin, reservedEnd})
        AppendWord(words, word);
    return words;
}

std::optional<OwnedSpoils> ReadOwnedSpoils(const GameSession& game, Address vector, Address area,
                                           int capacity) {
    const std::optional<Bytes> words = ReadWords(game, vector, 3);
    if (!words)
        return std::nullopt;
    const Address begin = WordAt(*words, 0);
    const Address end = WordAt(*words, 4);
    const Address reservedEnd = WordAt(*words, 8);
    // The span must be a whole number of 8-byte entries; a count computed from a partial entry
    // would misplace every later code and count.
    if (begin != area || end < begin || reservedEnd < end || (end - begin) % kSpoilsEntrySize != 0)
        return std::nullopt;
    const std::uint32_t count = (end - begin) / kSpoilsEntrySize;
    // A negative capacity counts as zero, so any nonempty list is then refused.
    const auto most = static_cast<std::uint32_t>(std::max(capacity, 0));
    if (count > most)
        return std::nullopt;
    const std::optional<Bytes> entries = ReadWords(game, area, 2 * count);
    if (!entries)
        return std::nullopt;
    OwnedSpoils spoils;
    // With a reserved end 0x40 past begin, room is 8 entries, cut to the capacity.
    spoils.room = static_cast<int>(std::min((reservedEnd - begin) / kSpoilsEntrySize, most));
    for (std::size_t at = 0; at < entries->size(); at += kSpoilsEntrySize) {
        spoils.entries.push_back({static_cast<std::int32_t>(WordAt(*entries, at)),
                                  static_cast<std::int32_t>(WordAt(*entries, at + 4))});
    }
    return spoils;
}

Bytes EntryBytes(const std::vector<SpoilsEntry>& entries) {
    Bytes bytes;
    bytes.reserve(entries.size() * kSpoilsEntrySize);
    for (const SpoilsEntry& entry : entries) {
        AppendWord(bytes, entry.code);
        AppendWord(bytes, entry.count);
    }
    return bytes;
}

SkillSlots ReadSkillSlots(const GameSession& game, Address skillRecord, int maxSkills) {
    const std::optional<Bytes> countWord = ReadWords(game, skillRecord, 1);
    if (!countWord)
        return {};
    SkillSlots slots;
    slots.count = static_cast<std::int32_t>(WordAt(*countWord, 0));
    // The count is clamped only for reading; slots.count keeps the raw value so that CountIsSound
    // can refuse it.
    const auto shown = static_cast<std::uint32_t>(std::clamp(slots.count, 0, std::max(maxSkills, 0)));
    const std::optional<Bytes> codes = ReadWords(game, SkillSlot(skillRecord, 0), shown);
    if (!codes)
        return {};
    for (std::size_t at = 0; at < codes->size(); at += 4)
        slots.codes.push_back(static_cast<std::int32_t>(WordAt(*codes, at)));
    return slots;
}

} // namespace kelvane::swd5
