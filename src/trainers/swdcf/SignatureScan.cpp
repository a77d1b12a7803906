#include "trainers/swdcf/SignatureScan.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace kelvane::swdcf {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// A stretch of the image that can be read, in address order; neighbours
// that can both be read are one run.
struct Run {
    std::uint64_t begin = 0;
    std::uint64_t end = 0;
};

// A region is a run of pages alike in state and protection, so one byte
// tells whether all of it can be read, as a chunk read would find it.
std::vector<Run> ReadableRuns(const GameSession& game, std::uint64_t begin, std::uint64_t end) {
    std::vector<Run> runs;
    for (std::uint64_t at = begin; at < end;) {
        const std::optional<MemoryRegion> region = game.ProbeRegion(static_cast<Address>(at));
        if (!region || region->base + region->size <= at)
            break; // the game has gone: nothing further can be read
        const std::uint64_t regionEnd = std::min(region->base + region->size, end);
        if (!game.ProbeBytes(static_cast<Address>(at), 1).empty()) {
            if (!runs.empty() && runs.back().end == at)
                runs.back().end = regionEnd;
            else
                runs.push_back({at, regionEnd});
        }
        at = regionEnd;
    }
    return runs;
}

bool WithinOneRun(const std::vector<Run>& runs, std::uint64_t begin, std::uint64_t end) {
    auto after = std::upper_bound(runs.begin(), runs.end(), begin,
                                  [](std::uint64_t at, const Run& run) { return at < run.begin; });
    return after != runs.begin() && std::prev(after)->end >= end;
}

// One pattern's part in the search.
struct Sought {
    const Bytes* bytes = nullptr;
    std::uint64_t stride = 0; // from one chunk's start to the next
    std::uint64_t reach = 0;  // the end of the last chunk
    std::optional<Address> found;
    bool done = false;
};

class Scanner {
  public:
    Scanner(ModuleImage image, const std::vector<Bytes>& patterns)
        : base_(image.base), end_(std::uint64_t{image.base} + image.size) {
        for (const Bytes& pattern : patterns) {
            Sought sought;
            sought.bytes = &pattern;
            sought.done = pattern.size() < kShortestPattern || pattern.size() > kLongestPattern;
            sought.stride = kChunkStride - pattern.size();
            sought.reach = std::min(end_, base_ + (kMaxChunks - 1) * sought.stride + kChunkBytes);
            sought_.push_back(sought);
        }
        RebuildFilter();
    }

    std::uint64_t base() const { return base_; }
    // Past it no chunk of any pattern still sought reaches.
    std::uint64_t reach() const {
        std::uint64_t reach = base_;
        for (const Sought& sought : sought_) {
            if (!sought.done)
                reach = std::max(reach, sought.reach);
        }
        return reach;
    }
    bool finished() const {
        return std::all_of(sought_.begin(), sought_.end(), [](const Sought& s) { return s.done; });
    }
    std::vector<std::optional<Address>> results() const {
        std::vector<std::optional<Address>> results;
        for (const Sought& sought : sought_)
            results.push_back(sought.found);
        return results;
    }
    void SetRuns(std::vector<Run> runs) { runs_ = std::move(runs); }

    // Looks for occurrences that start at the first `starts` of the `size`
    // bytes read at `address`; the bytes after those starts are all that
    // could be read of what the longest pattern needs.
    void Scan(std::uint64_t address, const std::uint8_t* data, std::size_t size, std::size_t starts) {
        if (size < kShortestPattern)
            return;
        starts = std::min(starts, size - 1);
        for (std::size_t i = 0; i < starts; ++i) {
            const unsigned key = data[i] | static_cast<unsigned>(data[i + 1]) << 8;
            if ((filter_[key >> 6] >> (key & 63) & 1) != 0 && Check(address + i, data + i, size - i))
                return;
        }
    }

  private:
    // The first two bytes of every pattern still sought, as a set of
    // 65536 bits: nearly every position of the image fails this one test.
    void RebuildFilter() {
        filter_.fill(0);
        for (const Sought& sought : sought_) {
            if (sought.done)
                continue;
            const unsigned key = (*sought.bytes)[0] | static_cast<unsigned>((*sought.bytes)[1]) << 8;
            filter_[key >> 6] |= std::uint64_t{1} << (key & 63);
        }
    }

    // True when the last pattern is done.
    bool Check(std::uint64_t at, const std::uint8_t* data, std::size_t available) {
        bool changed = false;
        for (Sought& sought : sought_) {
            const Bytes& pattern = *sought.bytes;
            if (sought.done || pattern.size() > available ||
                std::memcmp(data, pattern.data(), pattern.size()) != 0)
                continue;
            if (at + pattern.size() > sought.reach) {
                sought.done = true; // and so is every later occurrence
            } else if (Visible(at, sought)) {
                sought.found = static_cast<Address>(at);
                sought.done = true;
            }
            changed = changed || sought.done;
        }
        if (!changed)
            return false;
        RebuildFilter();
        return finished();
    }

    // Some chunk holds the occurrence wholly and can be read. At most two
    // chunks hold any one position.
    bool Visible(std::uint64_t at, const Sought& sought) const {
        const std::uint64_t length = sought.bytes->size();
        const std::uint64_t last = std::min<std::uint64_t>((at - base_) / sought.stride, kMaxChunks - 1);
        const std::uint64_t lowestStart =
            at + length > base_ + kChunkBytes ? at + length - kChunkBytes : base_;
        const std::uint64_t first = (lowestStart - base_ + sought.stride - 1) / sought.stride;
        for (std::uint64_t chunk = first; chunk <= last; ++chunk) {
            const std::uint64_t start = base_ + chunk * sought.stride;
            if (WithinOneRun(runs_, start, std::min(start + kChunkBytes, end_)))
                return true;
        }
        return false;
    }

    std::uint64_t base_;
    std::uint64_t end_;
    std::vector<Sought> sought_;
    std::vector<Run> runs_;
    std::array<std::uint64_t, 65536 / 64> filter_{};
};

} // namespace

Bytes ParsePattern(std::string_view text) {
    Bytes bytes;
    int high = -1;
    for (char c : text) {
        if (c == ' ')
            continue;
        const int digit = HexDigit(c);
        if (digit < 0)
            return {};
        if (high < 0) {
            high = digit;
        } else {
            bytes.push_back(static_cast<std::uint8_t>(high << 4 | digit));
            high = -1;
        }
    }
    return high < 0 ? bytes : Bytes();
}

// Each run is read piece by piece; the bytes after a piece's last starts
// that a pattern beginning there needs stay for the next piece, so an
// occurrence across two pieces is found as one within a chunk is.
std::vector<std::optional<Address>> FindPatterns(const GameSession& game, ModuleImage image,
                                                 const std::vector<Bytes>& patterns) {
    Scanner scanner(image, patterns);
    if (scanner.finished())
        return scanner.results();
    std::size_t longest = 0;
    for (const Bytes& pattern : patterns)
        longest = std::max(longest, pattern.size());
    const std::size_t keep = std::min(longest, kLongestPattern) - 1;
    const std::vector<Run> runs = ReadableRuns(game, scanner.base(), scanner.reach());
    scanner.SetRuns(runs);
    Bytes buffer;
    buffer.reserve(kReadPieceBytes + keep);
    for (const Run& run : runs) {
        buffer.clear();
        std::uint64_t bufferAt = run.begin;
        for (std::uint64_t at = run.begin; at < run.end && !scanner.finished();) {
            const auto length =
                static_cast<std::uint32_t>(std::min<std::uint64_t>(kReadPieceBytes, run.end - at));
            const Bytes piece = game.ProbeBytes(static_cast<Address>(at), length);
            if (piece.empty())
                break; // it could be read a moment ago: the game is changing it or has gone
            buffer.insert(buffer.end(), piece.begin(), piece.end());
            at += length;
            const std::size_t starts =
                at == run.end ? buffer.size() : buffer.size() - std::min(keep, buffer.size());
            scanner.Scan(bufferAt, buffer.data(), buffer.size(), starts);
            buffer.erase(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(starts));
            bufferAt += starts;
        }
        if (scanner.finished())
            break;
    }
    return scanner.results();
}

} // namespace kelvane::swdcf
