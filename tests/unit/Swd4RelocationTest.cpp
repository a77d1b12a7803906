// The hero-name search against its literal form, which reads the text of each
// of the 10001 candidates afresh, to the end of its region, and compares it.
// The search reads the window once; on every layout both must name the same
// address.

#include "trainers/swd4/Relocation.h"

#include "memory/GameSession.h"
#include "system/sim/SimSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace kelvane {
namespace {

using swd4::FindHeroName;
using swd4::HeroNameAt;
using swd4::kHeroNameReach;

// Checks FindHeroName and HeroNameAt on simulated process memory laid out stretch by stretch as
// readable, read-only, no-access or unmapped. Each test starts a game with NewGame, lays memory
// with Lay or its helpers and writes names with Put. It then calls Search, which runs FindHeroName
// and LiteralSearch on the same session and expects them to agree. A match is the whole text at a
// candidate, ended by a zero or by the end of its region. A fixed-seed generator picks every
// address, so each run lays the same memory.
constexpr Address kSwd4Anchor = 0xC0E018;
constexpr Address kSwd4wAnchor = 0xBD3028;
const std::string kShuijing = "\xA4\xF4\xC3\xE8"; // 水鏡, SWD4's hero, in BIG5
const std::string kCheyun = "\xA8\xAE\xAA\xE5";   // 車芸, SWD4W's hero
// A name typed by a player, longer, with BIG5 trail bytes in the ASCII range.
const std::string kTypedName = "\xA4\x40\xA4\x48\xA4\x54";

// Pairs an anchor with the name searched around it. The name is held by reference, so it must
// refer to the long-lived constants above.
struct Edition {
    Address anchor;
    const std::string& name;
};
// The typed name reuses SWD4's anchor, so the same window is also tried with a six-byte name.
const Edition kEditions[] = {{kSwd4Anchor, kShuijing}, {kSwd4wAnchor, kCheyun}, {kSwd4Anchor, kTypedName}};

// Probes the candidates from expected - kHeroNameReach up to expected + kHeroNameReach in rising
// order and returns the first whose probed text equals the name, so the lowest match wins. An
// empty name matches nowhere.
std::optional<Address> LiteralSearch(const GameSession& game, Address expected, const std::string& name) {
    for (Address i = 0; i <= 2 * kHeroNameReach; ++i) {
        const Address candidate = expected - kHeroNameReach + i;
        if (!name.empty() && game.ProbeText(candidate) == name)
            return candidate;
    }
    return std::nullopt;
}

// Only Unmapped leaves a hole; the other kinds map a region whose protection Protect picks.
enum class Memory { Readable, ReadOnly, NoAccess, Unmapped };
struct Stretch {
    Memory memory;
    std::uint32_t size;
};

// One game per layout. The session finds it and is never verified: the search
// is the release check, made before anything else may be read.
class Swd4HeroNameSearchTest : public ::testing::Test {
  protected:
    // Resets the simulator before each layout, then starts a process and attaches the session to a
    // new window of it.
    void NewGame(const Edition& edition) {
        sim::Reset();
        game = sim::StartProcess("swd4.exe");
        session.Attach(sim::AddWindow({game, 7, "SWD4", "SWD4", true}));
        anchor = edition.anchor;
        name = edition.name;
        // Put consults mapped to skip holes, so it is cleared together with the game.
        mapped.clear();
    }

    // The window's ends, both inclusive: First is the lowest candidate and Last the highest.
    Address First() const { return anchor - kHeroNameReach; }
    Address Last() const { return anchor + kHeroNameReach; }
    std::uint32_t Length() const { return static_cast<std::uint32_t>(name.size()); }
    // Both ends are inclusive, as with any uniform_int_distribution.
    Address Pick(Address from, Address to) {
        return std::uniform_int_distribution<Address>(from, to)(random);
    }

    // Lays the stretches one after another from `start`. Mapped memory,
    // readable or not, holds short texts: lowercase letters, which begin no
    // name, and zeros.
    void Lay(Address start, const std::vector<Stretch>& stretches) {
        Address at = start;
        for (const Stretch& stretch : stretches) {
            if (stretch.memory != Memory::Unmapped) {
                sim::MapRegion(game, at, stretch.size, Protect(stretch.memory));
                Bytes texts(stretch.size);
                std::generate(texts.begin(), texts.end(), [this] {
                    // 'a' - 1 stands for a zero, so about one byte in 27 ends a text, and the
                    // texts run a few letters.
                    const Address letter = Pick('a' - 1, 'z');
                    return static_cast<std::uint8_t>(letter < 'a' ? 0 : letter);
                });
                sim::Poke(game, at, texts);
                // The range is half-open, [at, at + size).
                mapped.emplace_back(at, at + stretch.size);
            }
            // Unmapped stretches still advance the position, leaving a hole of their size.
            at += stretch.size;
        }
    }
    // One readable region reaching well beyond the window on both sides.
    void LayOneRegion() { Lay(First() - 0x400, {{Memory::Readable, 2 * kHeroNameReach + Length() + 0x800}}); }
    // Readable memory from below the window up to `boundary`, then the
    // stretches, then readable memory again.
    void LayBoundary(Address boundary, const std::vector<Stretch>& between) {
        // The first stretch ends exactly at boundary, so the region ends there; boundary must lie
        // above First() - 0x400.
        std::vector<Stretch> stretches{{Memory::Readable, boundary - (First() - 0x400)}};
        stretches.insert(stretches.end(), between.begin(), between.end());
        // A trailing readable page, so the memory after the stretches in between is readable
        // again.
        stretches.push_back({Memory::Readable, 0x1000});
        Lay(First() - 0x400, stretches);
    }

    // Writes the bytes that fall into mapped memory, whatever its protection.
    void Put(Address at, const std::string& bytes) {
        // Bytes aimed at holes are dropped, which lets a name be split across unmapped memory.
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            const Address address = at + static_cast<Address>(i);
            if (std::any_of(mapped.begin(), mapped.end(),
                            [&](auto range) { return range.first <= address && address < range.second; }))
                sim::Poke(game, address, {static_cast<std::uint8_t>(bytes[i])});
        }
    }

    // Both forms of the search; they must agree.
    std::optional<Address> Search() {
        // Both forms run on the same session; a disagreement is reported here, while the case
        // compares what FindHeroName returned.
        const std::optional<Address> found = FindHeroName(session, anchor, name);
        EXPECT_EQ(found, LiteralSearch(session, anchor, name));
        return found;
    }

    // Readable maps as read-write; Unmapped never gets here because Lay skips it.
    static sim::Protection Protect(Memory memory) {
        switch (memory) {
        case Memory::ReadOnly:
            return sim::Protection::ReadOnly;
        case Memory::NoAccess:
            return sim::Protection::NoAccess;
        default:
            return sim::Protection::ReadWrite;
        }
    }

    // A fixed seed, so every run picks the same addresses.
    std::mt19937 random{20261213};
    std::uint32_t game = 0;
    GameSession session;
    Address anchor = 0;
    std::string name;
    std::vector<std::pair<Address, Address>> mapped;
};

// std::string(1, '\0') holds one zero byte; a "\0" literal would give an empty string.
const std::string kZero(1, '\0');

TEST_F(Swd4HeroNameSearchTest, FindsTheLowestAddressWhoseWholeTextIsTheName) {
    using Expected = std::optional<Address>;
    struct Case {
        const char* layout;
        std::function<Expected()> lay; // lays out the game, says where the name is to be found
    };
    const Case cases[] = {
        {"once anywhere in the window, then a zero",
         [&]() -> Expected {
             LayOneRegion();
             // Any candidate in the window, ends included.
             const Address at = Pick(First(), Last());
             Put(at, name + kZero);
             return at;
         }},
        {"absent",
         [&]() -> Expected {
             LayOneRegion();
             return std::nullopt;
         }},
        {"followed by more text",
         [&]() -> Expected {
             LayOneRegion();
             // A 'q' in place of the zero makes the text longer than the name, so it does not
             // match.
             Put(Pick(First(), Last()), name + "q");
             return std::nullopt;
         }},
        {"only its beginning",
         [&]() -> Expected {
             LayOneRegion();
             // The name without its last byte, then a zero.
             Put(Pick(First(), Last()), name.substr(0, name.size() - 1) + kZero);
             return std::nullopt;
         }},
        {"without its first byte",
         [&]() -> Expected {
             LayOneRegion();
             // Starts one byte late, then a zero.
             Put(Pick(First(), Last()), name.substr(1) + kZero);
             return std::nullopt;
         }},
        {"several times, with a near miss below them: the lowest wins",
         [&]() -> Expected {
             LayOneRegion();
             // Each later pick starts past the previous name's zero: nearMiss + Length() + 1 is
             // its first free byte, so no two names overlap.
             const Address nearMiss = Pick(First(), First() + 1000);
             const Address lowest = Pick(nearMiss + Length() + 1, First() + 4000);
             const Address middle = Pick(lowest + Length() + 1, First() + 7000);
             Put(Pick(middle + Length() + 1, Last()), name + kZero);
             Put(middle, name + kZero);
             Put(lowest, name + kZero);
             // The near miss is the lowest text but is followed by 'q', so lowest is the first
             // whole match.
             Put(nearMiss, name + "q");
             return lowest;
         }},
        {"ending where its region ends, readable memory after it",
         [&]() -> Expected {
             // end runs from First() + Length() to Last() + Length(), so the name's start, end -
             // Length(), can be any candidate from First to Last.
             const Address end = Pick(First() + Length(), Last() + Length());
             // Nothing in between: the name's region ends at end and a new readable region begins
             // there, yet the name matches with no zero after it.
             LayBoundary(end, {});
             Put(end - Length(), name);
             return end - Length();
         }},
        {"ending where its region ends, an unreadable page after it",
         [&]() -> Expected {
             const Address end = Pick(First() + Length(), Last() + Length());
             LayBoundary(end, {{Memory::NoAccess, 0x1000}});
             Put(end - Length(), name);
             return end - Length();
         }},
        {"ending where its region ends, unmapped memory after it",
         [&]() -> Expected {
             const Address end = Pick(First() + Length(), Last() + Length());
             LayBoundary(end, {{Memory::Unmapped, 0x1000}});
             Put(end - Length(), name);
             return end - Length();
         }},
        {"ending where a read-only region ends",
         [&]() -> Expected {
             // The read-only stretch starts at end - 0x100. Both names are shorter than 0x100
             // bytes, so the name lies wholly in read-only memory and ends where it ends.
             const Address end = Pick(First() + 0x100, Last() + Length());
             LayBoundary(end - 0x100, {{Memory::ReadOnly, 0x100}, {Memory::Unmapped, 0x1000}});
             Put(end - Length(), name);
             return end - Length();
         }},
        {"running into an unreadable page",
         [&]() -> Expected {
             // boundary lies above First, so at least one byte of the name fits below it.
             const Address boundary = Pick(First() + 1, Last());
             LayBoundary(boundary, {{Memory::NoAccess, 0x1000}});
             // The name starts 1 to Length() - 1 bytes below boundary and runs into the no-access
             // page, so its text cannot be read whole.
             Put(boundary - Pick(1, Length() - 1), name + kZero);
             return std::nullopt;
         }},
        {"running across unmapped memory",
         [&]() -> Expected {
             const Address boundary = Pick(First() + 1, Last());
             // before bytes go below the hole and the rest resume right after it. The text read at
             // boundary - before stops at the region's end and holds only the first part.
             const std::uint32_t before = Pick(1, Length() - 1);
             LayBoundary(boundary, {{Memory::Unmapped, 0x1000}});
             Put(boundary - before, name.substr(0, before));
             Put(boundary + 0x1000, name.substr(before) + kZero);
             return std::nullopt;
         }},
        {"running across two readable regions",
         [&]() -> Expected {
             const Address boundary = Pick(First() + 1, Last());
             LayBoundary(boundary, {});
             // The name straddles two adjacent readable regions. The text read at its start stops
             // at the first region's end, so it does not match even though the bytes follow on.
             Put(boundary - Pick(1, Length() - 1), name + kZero);
             return std::nullopt;
         }},
        {"inside memory that cannot be read",
         [&]() -> Expected {
             // The name and its zero go inside the 0x800-byte no-access stretch: 0x700 plus at
             // most seven bytes stays within it.
             const Address boundary = Pick(First(), Last() - 0x800);
             LayBoundary(boundary, {{Memory::NoAccess, 0x800}});
             Put(Pick(boundary, boundary + 0x700), name + kZero);
             return std::nullopt;
         }},
        {"at the start of a region that begins inside the window",
         [&]() -> Expected {
             const Address start = Pick(First(), Last());
             // Memory below start is a hole, so the region begins at start, inside the window, and
             // its first byte is a candidate.
             Lay(First() - 0x400,
                 {{Memory::Unmapped, start - (First() - 0x400)}, {Memory::Readable, 0x3000}});
             Put(start, name + kZero);
             return start;
         }},
        {"nowhere: no memory around the window at all", [&]() -> Expected { return std::nullopt; }},
        {"at the window's first address",
         [&]() -> Expected {
             LayOneRegion();
             Put(First(), name + kZero);
             return First();
         }},
        {"just below the window",
         [&]() -> Expected {
             LayOneRegion();
             // The candidate at First() sees the name without its first byte, so nothing matches.
             Put(First() - 1, name + kZero);
             return std::nullopt;
         }},
        {"at the window's last address, then a zero",
         [&]() -> Expected {
             LayOneRegion();
             Put(Last(), name + kZero);
             // LayOneRegion leaves room above Last for the name and its zero.
             return Last();
         }},
        {"at the window's last address, ending its region",
         [&]() -> Expected {
             // The region ends right after a name put at Last, then a no-access page follows, so
             // the region's end closes the name.
             LayBoundary(Last() + Length(), {{Memory::NoAccess, 0x1000}});
             Put(Last(), name);
             return Last();
         }},
        {"just above the window",
         [&]() -> Expected {
             LayOneRegion();
             // The candidate at Last holds a filler byte before the name, so it cannot match.
             Put(Last() + 1, name + kZero);
             return std::nullopt;
         }},
    };
    // Each literal search takes 10001 reads: the editions' names take turns.
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // Case i uses edition i mod 3, so the three names share the cases.
        NewGame(kEditions[i % std::size(kEditions)]);
        const Expected expected = cases[i].lay();
        // The name's length in the message tells which edition failed.
        EXPECT_EQ(Search(), expected) << cases[i].layout << ", name of " << name.size() << " bytes";
    }
}

// Stretches of every kind and size, names whole, cut or unterminated strewn
// over them and their boundaries: whatever the literal search finds, the
// search finds, and the name check agrees with a literal one everywhere the
// names were put.
TEST_F(Swd4HeroNameSearchTest, RandomLayoutsAgreeWithTheLiteralSearch) {
    // Readable appears three times in six, so about half the stretches are readable.
    const Memory kinds[] = {Memory::Readable, Memory::Readable, Memory::Readable,
                            Memory::ReadOnly, Memory::NoAccess, Memory::Unmapped};
    int found = 0;
    int missed = 0;
    for (std::size_t layout = 0; layout < 24; ++layout) {
        NewGame(kEditions[layout % std::size(kEditions)]);
        std::vector<Stretch> stretches;
        std::vector<Address> boundaries;
        const Address start = First() - 0x100;
        // Stretches of 1 to 2500 bytes cover from First() - 0x100 to past Last() + 0x100, and each
        // end is kept as a boundary.
        for (Address at = start; at < Last() + 0x100;) {
            stretches.push_back({kinds[Pick(0, 5)], Pick(1, 2500)});
            at += stretches.back().size;
            boundaries.push_back(at);
        }
        Lay(start, stretches);

        std::vector<Address> places;
        // Zero to six names per layout, so some layouts hold none and the search must miss.
        for (Address count = Pick(0, 6); count > 0; --count) {
            const Address boundary = boundaries[Pick(0, static_cast<Address>(boundaries.size() - 1))];
            // Half the names land anywhere from 8 below the window to 8 above it. The rest start
            // from Length() + 1 bytes below a boundary up to the boundary itself, so they end
            // before it, at it or across it.
            const Address at =
                Pick(0, 1) == 0 ? Pick(First() - 8, Last() + 8) : boundary - Pick(0, Length() + 1);
            // Whole with a zero, whole with no zero, or a prefix of 1 to Length() bytes with a
            // zero; the full-length prefix is the whole name again.
            const std::string variants[] = {name + kZero, name, name.substr(0, Pick(1, Length())) + kZero};
            Put(at, variants[Pick(0, 2)]);
            places.push_back(at);
        }
        (Search() ? found : missed) += 1;
        for (const Address at : places) {
            // Each placed address and its neighbours are checked, which catches a match reported
            // one byte off.
            for (const Address address : {at - 1, at, at + 1})
                EXPECT_EQ(HeroNameAt(session, address, name), session.ProbeText(address) == name)
                    << "layout " << layout << " at " << std::hex << address;
        }
    }
    // Both outcomes were exercised.
    EXPECT_GT(found, 0);
    EXPECT_GT(missed, 0);
}

TEST_F(Swd4HeroNameSearchTest, AnEmptyNameOrOneHoldingAZeroMatchesNowhere) {
    NewGame(kEditions[0]);
    const Address boundary = Pick(First() + 1, Last());
    // A no-access stretch and then a hole follow boundary, so the empty name is tried on readable,
    // no-access and unmapped addresses.
    LayBoundary(boundary, {{Memory::NoAccess, 0x100}, {Memory::Unmapped, 0x100}});
    const Address zero = Pick(First(), boundary - 1);
    // The text at zero is empty, exactly what an empty name would equal.
    Put(zero, kZero);
    EXPECT_EQ(FindHeroName(session, anchor, ""), std::nullopt);
    for (const Address address : {zero, boundary, boundary + 0x100, boundary + 0x180})
        EXPECT_FALSE(HeroNameAt(session, address, "")) << std::hex << address;

    // The length argument keeps all five bytes, including the inner zero that a plain literal
    // would cut off.
    const std::string holdingAZero("\xA4\xF4\0\xC3\xE8", 5);
    // Read at zero, the text stops at the inner zero and equals only the first two bytes, never
    // the five-byte name.
    Put(zero, holdingAZero + kZero);
    EXPECT_EQ(FindHeroName(session, anchor, holdingAZero), std::nullopt);
    EXPECT_EQ(LiteralSearch(session, anchor, holdingAZero), std::nullopt);
    EXPECT_FALSE(HeroNameAt(session, zero, holdingAZero));
}

TEST_F(Swd4HeroNameSearchTest, AGameThatIsGoneHoldsNoName) {
    NewGame(kEditions[0]);
    LayOneRegion();
    Put(anchor, name + kZero);
    EXPECT_TRUE(HeroNameAt(session, anchor, name));
    // Once the process has ended, the same address no longer holds the name.
    sim::EndProcess(game);
    EXPECT_FALSE(HeroNameAt(session, anchor, name));
    EXPECT_EQ(FindHeroName(session, anchor, name), std::nullopt);
}

// A game heap is megabytes: the search reads the window and the name's length
// beyond it, never a candidate's whole rest of region.
TEST_F(Swd4HeroNameSearchTest, ReadsTheWindowOnceNotTheRegionsBehindIt) {
    NewGame(kEditions[0]);
    // 16 MB mapped from First(), so a read from each candidate to its region's end would run far
    // past the bound below.
    sim::MapRegion(game, First(), 16 << 20, sim::Protection::ReadWrite);
    const std::size_t before = sim::BytesReadCount();
    EXPECT_EQ(FindHeroName(session, anchor, name), std::nullopt);
    // The window's 2 * kHeroNameReach + 1 bytes plus the name's length is enough to see a name at
    // Last and the zero after it.
    EXPECT_LE(sim::BytesReadCount() - before, 2 * kHeroNameReach + 1 + Length());

    const std::size_t beforeCheck = sim::BytesReadCount();
    EXPECT_FALSE(HeroNameAt(session, First(), name));
    // A single check reads at most the name and one more byte for its zero.
    EXPECT_LE(sim::BytesReadCount() - beforeCheck, Length() + 1);
}

} // namespace
} // namespace kelvane
