/*
 * Reads and writes the magic-item list in game memory. ReadMagicItems follows the node links from
 * the pointer at headPointer and turns each of the first thirteen nodes into a row. WriteMagicStat
 * writes one 16-bit stat into a row's record. Rows keep the record address and code they were read
 * with, and the write checks these again before touching memory.
 */
#include "trainers/swd5/MagicItems.h"

#include <algorithm>

namespace kelvane::swd5 {

namespace {

const char* const kNoMagicItem = "未得到法宝";

bool IsMagicItem(std::int32_t code) {
    return code >= kFirstMagicItem && code <= kLastMagicItem;
}

std::uint32_t WordAt(const Bytes& bytes, std::size_t at) {
    // Little-endian: bytes 01 02 03 04 give 0x04030201.
    return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

std::int32_t HalfAt(const Bytes& bytes, std::size_t at) {
    // Sign-extended from 16 bits, so bytes FF FF give -1.
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8));
}

std::string MagicName(const std::vector<CodeEntry>& names, std::int32_t code) {
    const auto found = std::find_if(names.begin(), names.end(),
                                    [code](const CodeEntry& entry) { return entry.code == code; });
    return found == names.end() ? "未知法宝" + std::to_string(code) : found->name;
}

} // namespace

std::vector<MagicItemRow> ReadMagicItems(const GameSession& game, Address headPointer,
                                         const std::vector<CodeEntry>& names) {
    // Prefilled, so rows left over when the walk stops early show no magic item.
    std::vector<MagicItemRow> rows(kMagicItemRows, MagicItemRow{0, 0, kNoMagicItem, 0, 0});
    const Bytes head = game.ReadBytes(headPointer, 4);
    Address node = head.size() == 4 ? WordAt(head, 0) : 0;
    for (MagicItemRow& row : rows) {
        // Eight bytes from node + 4: the next-node word, then the record word at node + 8.
        const Bytes links = node == 0 ? Bytes() : game.ReadBytes(node + 4, 8);
        if (links.size() != 8)
            break;
        const Address record = WordAt(links, 4);
        const Bytes magic =
            record <= kLowestMagicRecord ? Bytes() : game.ReadBytes(record, kMagicExperience + 2);
        if (magic.size() == kMagicExperience + 2) {
            const auto code = static_cast<std::int32_t>(WordAt(magic, 0));
            if (IsMagicItem(code)) {
                row = {record, code, MagicName(names, code), HalfAt(magic, kMagicLevel),
                       HalfAt(magic, kMagicExperience)};
            }
        }
        // The walk goes on past a row left empty, so only an unreadable node ends it.
        node = WordAt(links, 0);
    }
    return rows;
}

bool WriteMagicStat(const GameSession& game, const MagicItemRow& row, MagicStat stat, std::int32_t value) {
    // A record that no longer starts with the row's code gets no write.
    if (row.record <= kLowestMagicRecord || game.ReadInt32(row.record, 0, true) != row.code)
        return false;
    return game.WriteInt16(row.record + (stat == MagicStat::Level ? kMagicLevel : kMagicExperience), value);
}

} // namespace kelvane::swd5
