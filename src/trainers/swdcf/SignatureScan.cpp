#include "trainers/swdcf/SignatureScan.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define KELVANE_NIBBLE_FILTER 1
#endif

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

// The first two bytes of up to eight patterns (more share), looked up by
// their nibbles many positions at a time: a byte of the tables holds one
// bit for each pattern whose byte has that nibble, so a position whose
// four lookups share a bit begins with that pattern's two bytes.
struct NibbleTables {
    alignas(16) std::uint8_t table[4][16] = {}; // first byte low, high; second byte low, high

    void Add(const Bytes& pattern, int bucket) {
        const auto bit = static_cast<std::uint8_t>(1u << bucket);
        table[0][pattern[0] & 15] |= bit;
        table[1][pattern[0] >> 4] |= bit;
        table[2][pattern[1] & 15] |= bit;
        table[3][pattern[1] >> 4] |= bit;
    }
};

// A run of positions, with a bit for each that may begin a pattern.
constexpr std::size_t kBlockPositions = 32;
struct Block {
    std::size_t at = 0;
    std::uint32_t candidates = 0;
};

#ifdef KELVANE_NIBBLE_FILTER
bool HasNibbleLookups() {
    static const bool has = __builtin_cpu_supports("ssse3");
    return has;
}

// The bits of the patterns whose byte has the nibbles of each of the bytes.
__attribute__((target("ssse3"))) inline __m128i Lookup(__m128i bytes, const std::uint8_t* lowTable,
                                                       const std::uint8_t* highTable) {
    const __m128i nibble = _mm_set1_epi8(15);
    const __m128i low = _mm_load_si128(reinterpret_cast<const __m128i*>(lowTable));
    const __m128i high = _mm_load_si128(reinterpret_cast<const __m128i*>(highTable));
    return _mm_and_si128(_mm_shuffle_epi8(low, _mm_and_si128(bytes, nibble)),
                         _mm_shuffle_epi8(high, _mm_and_si128(_mm_srli_epi16(bytes, 4), nibble)));
}

// Which of sixteen positions may begin a pattern, a bit each.
__attribute__((target("ssse3"))) inline std::uint32_t Candidates16(const std::uint8_t* at,
                                                                   const NibbleTables& tables) {
    const auto& t = tables.table;
    const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    const __m128i second = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 1));
    const __m128i both = _mm_and_si128(Lookup(first, t[0], t[1]), Lookup(second, t[2], t[3]));
    return static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(both, _mm_setzero_si128()))) ^ 0xFFFFu;
}

// The first block from `from` on with a candidate, or the place where the
// blocks end without one: a block starts before `starts`, and the second
// bytes of its positions lie within `size`.
__attribute__((target("ssse3"))) Block NextCandidates(const std::uint8_t* data, std::size_t from,
                                                      std::size_t starts, std::size_t size,
                                                      const NibbleTables& tables) {
    std::size_t at = from;
    for (; at < starts && at + kBlockPositions + 1 <= size; at += kBlockPositions) {
        const std::uint32_t candidates =
            Candidates16(data + at, tables) | Candidates16(data + at + 16, tables) << 16;
        if (candidates != 0)
            return {at, candidates};
    }
    return {at, 0};
}
#endif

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
    Scanner(ModuleImage image, const std::vector<Bytes>& patterns, PairFilter filter)
        : base_(image.base), end_(std::uint64_t{image.base} + image.size), filter_(filter) {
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
        std::size_t i = 0;
#ifdef KELVANE_NIBBLE_FILTER
        while (filter_ == PairFilter::Fastest && HasNibbleLookups()) {
            const Block block = NextCandidates(data, i, starts, size, nibbles_);
            i = block.at;
            if (block.candidates == 0)
                break;
            for (std::uint32_t candidates = block.candidates; candidates != 0; candidates &= candidates - 1) {
                const std::size_t at = block.at + static_cast<std::size_t>(std::countr_zero(candidates));
                if (at < starts && Check(address + at, data + at, size - at))
                    return;
            }
            i += kBlockPositions;
        }
#endif
        // Where a block's positions and the byte after them are not there
        // to look up together, and where the processor cannot look them up.
        for (; i < starts; ++i) {
            const unsigned key = data[i] | static_cast<unsigned>(data[i + 1]) << 8;
            if ((pairs_[key >> 6] >> (key & 63) & 1) != 0 && Check(address + i, data + i, size - i))
                return;
        }
    }

  private:
    // The first two bytes of every pattern still sought, as a set of
    // 65536 bits and as nibble tables: nearly every position of the image
    // fails this one test. A pattern done leaves them.
    void RebuildFilter() {
        pairs_.fill(0);
        nibbles_ = NibbleTables();
        int bucket = 0;
        for (const Sought& sought : sought_) {
            if (sought.done)
                continue;
            const unsigned key = (*sought.bytes)[0] | static_cast<unsigned>((*sought.bytes)[1]) << 8;
            pairs_[key >> 6] |= std::uint64_t{1} << (key & 63);
            nibbles_.Add(*sought.bytes, bucket++ % 8);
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
    PairFilter filter_;
    std::array<std::uint64_t, 65536 / 64> pairs_{};
    NibbleTables nibbles_;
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
                                                 const std::vector<Bytes>& patterns, PairFilter filter) {
    Scanner scanner(image, patterns, filter);
    if (scanner.finished())
        return scanner.results();
    std::size_t longest = 0;
    for (const Bytes& pattern : patterns)
        longest = std::max(longest, pattern.size());
    const std::size_t keep = std::min(longest, kLongestPattern) - 1;
    const std::vector<Run> runs = ReadableRuns(game, scanner.base(), scanner.reach());
    scanner.SetRuns(runs);
    // No piece is longer than the longest run: a small image needs no full
    // piece's buffer.
    std::uint64_t longestRun = 0;
    for (const Run& run : runs)
        longestRun = std::max(longestRun, run.end - run.begin);
    std::vector<std::uint8_t> buffer(
        keep + static_cast<std::size_t>(std::min<std::uint64_t>(kReadPieceBytes, longestRun)));
    for (const Run& run : runs) {
        std::size_t kept = 0;
        std::uint64_t bufferAt = run.begin;
        for (std::uint64_t at = run.begin; at < run.end && !scanner.finished();) {
            const auto length =
                static_cast<std::size_t>(std::min<std::uint64_t>(kReadPieceBytes, run.end - at));
            if (!game.ProbeInto(static_cast<Address>(at), {buffer.data() + kept, length}))
                break; // it could be read a moment ago: the game is changing it or has gone
            at += length;
            const std::size_t size = kept + length;
            const std::size_t starts = at == run.end ? size : size - std::min(keep, size);
            scanner.Scan(bufferAt, buffer.data(), size, starts);
            kept = size - starts;
            std::memmove(buffer.data(), buffer.data() + starts, kept);
            bufferAt += starts;
        }
        if (scanner.finished())
            break;
    }
    return scanner.results();
}

} // namespace kelvane::swdcf
