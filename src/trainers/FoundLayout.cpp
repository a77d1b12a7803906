/*
 * Finds a game release's data by content and weighs where it lies. FindWholeTexts scans a module
 * image for a zero-bounded text, giving anchor addresses; ChooseLayout ranks candidates and takes
 * the one confirming most roles unless another ties it. ReadReleaseKey gathers the image size, the
 * linker time stamp from the executable header and an optional version text. The other helpers
 * decode little-endian numbers and zero-terminated texts from probed bytes.
 */
#include "trainers/FoundLayout.h"

#include <algorithm>
#include <cstring>

namespace kelvane {

namespace {

// Large enough that reading costs little per byte, small enough to stay in
// the processor's cache while it is searched.
constexpr std::uint32_t kPieceBytes = 256 * 1024;
constexpr std::uint32_t kLongestVersion = 32;

// Where in the header of an executable image its linker's time stamp lies.
constexpr Address kNewHeaderOffset = 0x3C;
// A PE header is the four bytes "PE\0\0", a 2-byte machine and a 2-byte section count, so the time
// stamp sits 8 bytes in.
constexpr Address kTimeStampInNewHeader = 8;
constexpr std::uint32_t kLargestNewHeaderOffset = 0x1000;

} // namespace

int LayoutCandidate::Confirmed() const {
    return static_cast<int>(std::count_if(
        roles.begin(), roles.end(), [](const RoleFinding& r) { return r.state == RoleState::Confirmed; }));
}

bool LayoutCandidate::Confirms(const std::string& role) const {
    return std::any_of(roles.begin(), roles.end(), [&role](const RoleFinding& r) {
        return r.role == role && r.state == RoleState::Confirmed;
    });
}

// Confirmed counts 5, 3, 5 give TwoPlaces and no chosen; 5, 3 choose the first. Only empty input
// keeps NoCandidate; a lone candidate confirming nothing is still Chosen.
LayoutSearch ChooseLayout(std::vector<LayoutCandidate> candidates) {
    LayoutSearch search;
    search.candidates = std::move(candidates);
    if (search.candidates.empty())
        return search;
    const auto best = std::max_element(
        search.candidates.begin(), search.candidates.end(),
        [](const LayoutCandidate& a, const LayoutCandidate& b) { return a.Confirmed() < b.Confirmed(); });
    const int most = best->Confirmed();
    const auto equal = std::count_if(search.candidates.begin(), search.candidates.end(),
                                     [most](const LayoutCandidate& c) { return c.Confirmed() == most; });
    if (equal > 1) {
        search.choice = LayoutChoice::TwoPlaces;
        return search;
    }
    search.choice = LayoutChoice::Chosen;
    search.chosen = *best;
    return search;
}

// The search keeps the last bytes of each piece in front of the next, one
// fewer than a match needs, so a match across two pieces is seen once and
// no match is seen twice. A region that cannot be read breaks the carry.
std::vector<Address> FindWholeTexts(const GameSession& game, ModuleImage image, const Bytes& text) {
    std::vector<Address> found;
    if (text.empty() || image.size == 0)
        return found;
    Bytes whole;
    // The bounding zeros let only whole texts match; each hit lands on the leading zero, hence the
    // +1 below.
    whole.push_back(0);
    whole.insert(whole.end(), text.begin(), text.end());
    whole.push_back(0);
    // For text "AB", whole is 00 41 42 00 and carried is 3: three bytes cannot hold a full match,
    // yet any match reaching into a new piece starts within them.
    const std::size_t carried = whole.size() - 1;

    const std::uint64_t end = std::uint64_t{image.base} + image.size;
    Bytes buffer;
    std::uint64_t bufferStart = image.base;
    Bytes piece;
    for (std::uint64_t at = image.base; at < end;) {
        const std::optional<MemoryRegion> region = game.ProbeRegion(static_cast<Address>(at));
        // Besides a vanished game, a region ending at or before `at` would never advance the loop,
        // so it ends the scan too.
        if (!region || region->base + region->size <= at)
            break; // the game has gone
        const std::uint64_t regionEnd = std::min(region->base + region->size, end);
        for (; at < regionEnd;) {
            const auto length =
                static_cast<std::uint32_t>(std::min<std::uint64_t>(kPieceBytes, regionEnd - at));
            piece.resize(length);
            if (!region->committed || !game.ProbeInto(static_cast<Address>(at), piece)) {
                buffer.clear();
                at = regionEnd;
                break;
            }
            // bufferStart is the address of buffer[0]; it restarts at the first piece and after
            // each gap.
            if (buffer.empty())
                bufferStart = at;
            buffer.insert(buffer.end(), piece.begin(), piece.end());
            // Restarting one past each hit finds matches that share a zero: text "A" in 00 41 00
            // 41 00 is reported at both 41 bytes.
            for (auto hit = std::search(buffer.begin(), buffer.end(), whole.begin(), whole.end());
                 hit != buffer.end(); hit = std::search(hit + 1, buffer.end(), whole.begin(), whole.end()))
                found.push_back(
                    static_cast<Address>(bufferStart + static_cast<std::uint64_t>(hit - buffer.begin()) + 1));
            at += length;
            // Trimmed only after searching, so the carried bytes meet the next piece; a
            // 262144-byte buffer with carried 3 moves bufferStart on by 262141.
            if (buffer.size() > carried) {
                bufferStart += buffer.size() - carried;
                buffer.erase(buffer.begin(), buffer.end() - static_cast<std::ptrdiff_t>(carried));
            }
        }
    }
    return found;
}

std::string ReadVersionText(const GameSession& game, Address versionAt) {
    if (versionAt == 0)
        return {};
    const Bytes bytes = game.ProbeBytes(versionAt, kLongestVersion);
    const std::optional<std::string> text = TextIn(bytes, bytes.size());
    if (!text || text->empty())
        return {};
    // One control, non-ASCII or "|" byte empties the result instead of cutting it short.
    const bool plain =
        std::all_of(text->begin(), text->end(), [](char c) { return c >= 0x20 && c < 0x7F && c != '|'; });
    return plain ? *text : std::string();
}

ReleaseKey ReadReleaseKey(const GameSession& game, ModuleImage image, Address versionAt) {
    ReleaseKey key;
    key.imageSize = image.size;
    key.version = ReadVersionText(game, versionAt);
    const Bytes start = game.ProbeBytes(image.base, 2);
    if (start.size() == 2 && start[0] == 'M' && start[1] == 'Z') {
        const Bytes offset = game.ProbeBytes(image.base + kNewHeaderOffset, 4);
        // WordAt is signed; read as unsigned, a negative offset becomes huge and fails the bound,
        // like any offset from 0x1000 up.
        if (offset.size() == 4 && static_cast<std::uint32_t>(WordAt(offset, 0)) < kLargestNewHeaderOffset) {
            const Address header = image.base + static_cast<Address>(WordAt(offset, 0));
            const Bytes bytes = game.ProbeBytes(header, kTimeStampInNewHeader + 4);
            // Without the "PE\0\0" signature the time stamp stays 0, the key's value for no
            // readable header.
            if (bytes.size() == kTimeStampInNewHeader + 4 && std::memcmp(bytes.data(), "PE\0\0", 4) == 0)
                key.timeStamp = static_cast<std::uint32_t>(WordAt(bytes, kTimeStampInNewHeader));
        }
    }
    return key;
}

std::int32_t WordAt(const Bytes& bytes, std::size_t offset) {
    // Bytes 78 56 34 12 give 0x12345678; FF FF FF FF gives -1.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(bytes[offset]) |
                                     static_cast<std::uint32_t>(bytes[offset + 1]) << 8 |
                                     static_cast<std::uint32_t>(bytes[offset + 2]) << 16 |
                                     static_cast<std::uint32_t>(bytes[offset + 3]) << 24);
}

std::int32_t HalfAt(const Bytes& bytes, std::size_t offset) {
    // The int16 cast sign-extends: FE FF gives -2, not 65534.
    return static_cast<std::int16_t>(bytes[offset] | bytes[offset + 1] << 8);
}

std::optional<std::string> TextIn(const Bytes& bytes, std::size_t room) {
    // For "AB\0C", room 2 gives nullopt and room 3 gives "AB"; a leading zero gives an empty text.
    const auto last = bytes.begin() + static_cast<std::ptrdiff_t>(std::min(room, bytes.size()));
    const auto zero = std::find(bytes.begin(), last, std::uint8_t{0});
    if (zero == last)
        return std::nullopt;
    return std::string(bytes.begin(), zero);
}

bool LooksLikeGameText(const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<std::uint8_t>(text[i]);
        if (c >= 0x20 && c < 0x7F)
            continue;
        // A high byte needs a lead from 81 to FE and a trail from 40 to FE other than 7F, covering
        // both code pages' ranges; a lead as the last byte fails. An empty text passes.
        if (c < 0x81 || c == 0xFF || i + 1 == text.size())
            return false;
        const auto trail = static_cast<std::uint8_t>(text[++i]);
        if (trail < 0x40 || trail == 0x7F || trail == 0xFF)
            return false;
    }
    return true;
}

} // namespace kelvane
