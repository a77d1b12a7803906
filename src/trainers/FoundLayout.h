#pragma once

// A release of a game that no edition knows: where its data lie, found by
// what they hold rather than by known addresses, without writing anything.
//
// A game's records keep their shape across releases, and its data mostly
// move as one block. So an anchor that only the right place satisfies (the
// hero's name as a whole text, with its record's fields in range) gives a
// delta from the known release, and every other role of the data is then
// checked at that delta by its own shape. A candidate is weighed by how many
// roles its delta confirms; a copy of the name in a text buffer or a stale
// save block confirms little beside itself. Two candidates that confirm
// equally much are two places, and neither is taken.

#include "base/Types.h"
#include "memory/GameSession.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kelvane {

enum class RoleState {
    Confirmed,   // its shape checked at the delta
    CheckFailed, // looked for and not as it must be: not used
    NotUsed,     // never looked for: nothing to check it by, or code
};

// One role of a game's data, as a layout found it.
struct RoleFinding {
    std::string role; // as layout files and diagnostics name it
    RoleState state = RoleState::CheckFailed;
    std::string why; // GBK, for a role not confirmed
};

// One place the anchor was seen, and what the delta from it confirmed.
struct LayoutCandidate {
    std::int64_t delta = 0; // from the known release's addresses
    std::vector<RoleFinding> roles;

    int Confirmed() const;
    bool Confirms(const std::string& role) const;
};

enum class LayoutChoice {
    Chosen,      // one candidate confirmed more than any other
    NoCandidate, // the anchor was seen nowhere it holds
    TwoPlaces,   // the best confirmed no more than another
};

struct LayoutSearch {
    LayoutChoice choice = LayoutChoice::NoCandidate;
    std::optional<LayoutCandidate> chosen;
    std::vector<LayoutCandidate> candidates; // every one weighed, for the diagnostics
};

// The candidate that confirms most roles, where it is the only one that
// confirms that many.
LayoutSearch ChooseLayout(std::vector<LayoutCandidate> candidates);

// Where `text` lies in the image as a whole text (a zero byte on either
// side), in address order. The image is read once, readable region by
// region in large pieces, through the session's probes: it works before the
// session is verified and writes nothing.
std::vector<Address> FindWholeTexts(const GameSession& game, ModuleImage image, const Bytes& text);

// How a release is told at its next start: its image's size and the time
// stamp its linker wrote into the executable's header, and its version text
// where it has one. The key alone is never trusted: a layout kept for it is
// checked role by role again.
struct ReleaseKey {
    std::uint32_t imageSize = 0;
    std::uint32_t timeStamp = 0; // 0 when the image has no readable header
    std::string version;         // printable ASCII, or empty

    bool operator==(const ReleaseKey&) const = default;
};

ReleaseKey ReadReleaseKey(const GameSession& game, ModuleImage image, Address versionAt);

// The text at the address when it is a short run of printable ASCII
// without "|"; empty otherwise, and where nothing can be read.
std::string ReadVersionText(const GameSession& game, Address versionAt);

// A 32-bit word or a 16-bit half of the bytes at the offset, little-endian;
// the bytes must hold it.
std::int32_t WordAt(const Bytes& bytes, std::size_t offset);
std::int32_t HalfAt(const Bytes& bytes, std::size_t offset);

// The game's text of at most `room` bytes at the start of the bytes, up to
// its terminating zero; nullopt where there is no zero in the room.
std::optional<std::string> TextIn(const Bytes& bytes, std::size_t room);

// A text a game keeps in BIG5 or GBK: ASCII without control bytes, and
// two-byte characters of either code page.
bool LooksLikeGameText(const std::string& text);

} // namespace kelvane
