#include "LiteralSignatureSearch.h"
#include "SwdcfFixture.h"

#include <algorithm>
#include <random>
#include <vector>

namespace kelvane::testing {
namespace {

using swdcf::FindAddresses;
using swdcf::FindPatterns;
using swdcf::kSignatures;
using swdcf::PairFilter;
using swdcf::ParsePattern;

class SwdcfSearchTest : public SwdcfFixture {
  protected:
    GameSession Probing() const {
        GameSession session;
        session.Attach(window);
        return session;
    }
};

TEST_F(SwdcfSearchTest, APatternIsHexPairsWithBlanksAnywhere) {
    const std::pair<const char*, Bytes> cases[] = {
        {"8B 50 0C 8B CF 52", {0x8B, 0x50, 0x0C, 0x8B, 0xCF, 0x52}},
        {" 8b500c ", {0x8B, 0x50, 0x0C}},
        {"8 B", {0x8B}},
        {"8B 5", {}},  // half a byte
        {"8B G0", {}}, // not hexadecimal
        {"8B\t50", {}},
    };
    for (const auto& [text, bytes] : cases)
        EXPECT_EQ(ParsePattern(text), bytes) << text;
}

// The usual build costs one 32-bit read a signature, nothing more.
TEST_F(SwdcfSearchTest, TheKnownBuildIsFoundByOneReadEachAtTheUsualPlaces) {
    StartKnownGame();
    const std::size_t before = sim::BytesReadCount();
    const swdcf::AddressSet found = FindAddresses(Probing(), {kSwdcfBase, kSwdcfImageSize});
    EXPECT_EQ(sim::BytesReadCount() - before, 4 * kSignatures.size());
    EXPECT_EQ(found.playerPointerHolder, kSwdcfBase + 0x3D962C);
    EXPECT_EQ(found.encounterBranch, kSwdcfBase + 0x1627E + 19);
    EXPECT_EQ(found.money, kSwdcfBase + 0x3D93CC);
    EXPECT_EQ(found.itemTable, kSwdcfBase + 0x3D93A4 - 4);
    EXPECT_EQ(found.battleFlagHolder, kSwdcfBase + 0x3DBD6C);
    EXPECT_EQ(found.creatureVector, kSwdcfBase + 0x4267EC);
    EXPECT_EQ(found.magicItemList, kSwdcfBase + 0x3D938C);
    EXPECT_EQ(found.freeSaveCode, kSwdcfBase + 0xF921D + 21);
}

// Every check fails; each pattern lies elsewhere, and its operand (or its
// place) gives the same entry as the known build's. A pattern that is
// nowhere leaves its entry absent, not at an address a failure makes up.
TEST_F(SwdcfSearchTest, AnotherBuildIsSearchedAndAMissingPatternLeavesItsEntryAbsent) {
    for (int without = -1; without < static_cast<int>(kSignatures.size()); ++without) {
        SCOPED_TRACE(without);
        SetUp();
        StartMovedGame(without);
        const swdcf::AddressSet found = FindAddresses(Probing(), {kSwdcfBase, kSwdcfImageSize});
        for (std::size_t i = 0; i < kSignatures.size(); ++i) {
            const swdcf::Signature& signature = kSignatures[i];
            const std::optional<Address> expected = static_cast<int>(i) == without ? std::nullopt
                                                    : signature.answer == swdcf::Answer::ValueAtHit
                                                        ? std::optional(KnownEntry(kSwdcfBase, signature))
                                                        : std::optional(MovedEntry(i));
            EXPECT_EQ(found.*signature.entry, expected) << signature.pattern;
        }
    }
}

TEST_F(SwdcfSearchTest, NothingIsFoundWithoutTheGame) {
    StartMovedGame();
    GameSession session = Probing();
    sim::EndProcess(game);
    const swdcf::AddressSet found = FindAddresses(session, {kSwdcfBase, kSwdcfImageSize});
    for (const swdcf::Signature& signature : kSignatures)
        EXPECT_FALSE(found.*signature.entry) << signature.pattern;
}

// A randomised module: regions that can be read and some that cannot (or
// are not there at all), bytes from a small alphabet so that patterns half
// match everywhere, and occurrences placed where the chunked search is
// easiest to get wrong: across the end of a chunk, at the image's end,
// beside and inside memory that cannot be read, and across the end of a
// piece of the one read. Short patterns occur by chance many times over.
class RandomModule {
  public:
    RandomModule(std::uint32_t process, std::uint32_t seed) : random_(seed) {
        base_ = 0x400000 + 0x1000 * Below(0x100);
        size_ = 0x10000 + Below(0xA0000);
        MapRegions(process);
        for (const swdcf::Signature& signature : kSignatures)
            patterns_.push_back(ParsePattern(signature.pattern));
        for (int i = 0; i < 3; ++i) {
            Bytes pattern(2 + Below(3));
            for (std::uint8_t& byte : pattern)
                byte = Letter();
            patterns_.push_back(pattern);
        }
        for (const Bytes& pattern : patterns_) {
            for (std::uint32_t i = Below(4); i > 0; --i)
                Place(process, pattern);
        }
    }

    ModuleImage image() const { return {base_, size_}; }
    const std::vector<Bytes>& patterns() const { return patterns_; }

  private:
    std::uint32_t Below(std::uint32_t limit) {
        return std::uniform_int_distribution<std::uint32_t>(0, limit - 1)(random_);
    }
    std::uint8_t Letter() {
        static const std::uint8_t kAlphabet[] = {0x8B, 0x50, 0x0C, 0x55, 0x56, 0x57,
                                                 0xB9, 0x00, 0x33, 0xC0, 0x4F};
        return kAlphabet[Below(sizeof kAlphabet)];
    }

    void MapRegions(std::uint32_t process) {
        std::vector<std::uint32_t> cuts{0, size_};
        for (std::uint32_t i = Below(5); i > 0; --i)
            cuts.push_back(0x1000 * (1 + Below(size_ / 0x1000 - 1)));
        std::sort(cuts.begin(), cuts.end());
        cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
        for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
            const Address at = base_ + cuts[i];
            const std::uint32_t length = cuts[i + 1] - cuts[i];
            const std::uint32_t kind = i == 0 ? 0 : Below(5); // the first region holds the header
            if (kind == 4)
                continue; // not there at all
            sim::MapRegion(process, at, length,
                           kind == 3 ? sim::Protection::NoAccess : sim::Protection::ReadWrite);
            Bytes bytes(length);
            for (std::uint8_t& byte : bytes)
                byte = Letter();
            sim::Poke(process, at, bytes);
            mapped_.push_back({at, at + length});
        }
    }

    void Place(std::uint32_t process, const Bytes& pattern) {
        const auto length = static_cast<std::uint32_t>(pattern.size());
        const std::uint32_t stride = swdcf::kChunkStride - length;
        const std::uint32_t chunk = Below(size_ / stride + 1);
        std::uint64_t at = 0;
        switch (Below(5)) {
        case 0: // across the end of a chunk
            at = std::uint64_t{base_} + chunk * stride + swdcf::kChunkBytes - length / 2;
            break;
        case 1: // at the image's end
            at = std::uint64_t{base_} + size_ - length;
            break;
        case 2: { // just before or after the edge of a region
            const auto& [begin, end] = mapped_[Below(static_cast<std::uint32_t>(mapped_.size()))];
            at = Below(2) == 0 ? end - length : begin;
            break;
        }
        case 3: // across the end of a piece read from the start of the image
            at = std::uint64_t{base_} +
                 swdcf::kReadPieceBytes * (1 + Below(size_ / swdcf::kReadPieceBytes + 1)) - length / 2;
            break;
        default:
            at = base_ + Below(size_ - length);
        }
        const bool whollyMapped = std::any_of(mapped_.begin(), mapped_.end(), [&](const auto& region) {
            return region.first <= at && at + length <= region.second;
        });
        if (whollyMapped)
            sim::Poke(process, static_cast<Address>(at), pattern);
    }

    std::mt19937 random_;
    Address base_ = 0;
    std::uint32_t size_ = 0;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> mapped_;
    std::vector<Bytes> patterns_;
};

// Both filters of the positions, the one the processor offers and the
// portable one, against the literal search on the same modules.
TEST_F(SwdcfSearchTest, ReadingTheImageOnceFindsWhatTheChunkedSearchFinds) {
    for (std::uint32_t seed = 1; seed <= 30; ++seed) {
        SCOPED_TRACE(seed);
        sim::Reset();
        game = sim::StartProcess("swdcf.exe");
        const RandomModule module(game, seed);
        window = sim::AddWindow({game, 7, "SwdCF", "SwdCF", true});
        const GameSession session = Probing();
        std::vector<std::optional<Address>> literal;
        for (const Bytes& pattern : module.patterns())
            literal.push_back(LiteralSignatureSearch(session, module.image(), pattern));
        for (const PairFilter filter : {PairFilter::Fastest, PairFilter::Portable}) {
            SCOPED_TRACE(filter == PairFilter::Fastest ? "fastest" : "portable");
            EXPECT_EQ(FindPatterns(session, module.image(), module.patterns(), filter), literal);
        }
    }
}

// The chunked search stops after its 1500th chunk, some 30 MB from the
// base, however large the image is.
TEST_F(SwdcfSearchTest, APatternPastTheLastChunkIsNotFound) {
    game = sim::StartProcess("swdcf.exe");
    const ModuleImage image{kSwdcfBase, 32 << 20};
    sim::MapRegion(game, image.base, image.size, sim::Protection::ReadWrite);
    window = sim::AddWindow({game, 7, "SwdCF", "SwdCF", true});
    const Bytes within = ParsePattern(kSignatures[1].pattern);
    const Bytes beyond = ParsePattern(kSignatures[6].pattern);
    const auto reach = [](const Bytes& pattern) {
        return kSwdcfBase +
               (swdcf::kMaxChunks - 1) * (swdcf::kChunkStride - static_cast<std::uint32_t>(pattern.size())) +
               swdcf::kChunkBytes;
    };
    Poke(reach(within) - static_cast<std::uint32_t>(within.size()), within);
    Poke(reach(beyond) - static_cast<std::uint32_t>(beyond.size()) + 1, beyond);
    const GameSession session = Probing();
    for (const PairFilter filter : {PairFilter::Fastest, PairFilter::Portable}) {
        const std::vector<std::optional<Address>> found = FindPatterns(session, image, {within, beyond}, filter);
        EXPECT_EQ(found[0], reach(within) - within.size());
        EXPECT_EQ(found[1], std::nullopt);
    }
    EXPECT_EQ(LiteralSignatureSearch(session, image, within), reach(within) - within.size());
}

} // namespace
} // namespace kelvane::testing
