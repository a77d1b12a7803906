#pragma once

// Where the game keeps what the trainer works on, found in the game's own
// code: each address is an operand of an instruction the game runs, next to
// a run of code bytes that is the same in every build. In the known build
// one 32-bit read at the usual place confirms it; only where that fails is
// the module searched for the code (SignatureScan.h).

#include "base/Types.h"
#include "memory/GameSession.h"
#include "trainers/swdcf/Session.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace kelvane::swdcf {

enum class Answer {
    HitAddress, // where the code lies, plus the offset
    ValueAtHit, // the 32-bit operand at the code plus the offset
};

struct Signature {
    std::string_view pattern; // hexadecimal byte pairs
    std::int32_t offset = 0;
    // The quick check: the 32-bit value at the module's base plus
    // checkOffset is `expected` (plus the base where expectedFromBase) in
    // the known build, and is then the answer for ValueAtHit; for
    // HitAddress it is the code's first four bytes and the answer is the
    // place read.
    std::uint32_t checkOffset = 0;
    std::uint32_t expected = 0;
    bool expectedFromBase = false;
    Answer answer = Answer::HitAddress;
    std::int32_t adjust = 0; // from the answer to the entry
    std::optional<Address> AddressSet::*entry = nullptr;
};

extern const std::array<Signature, 8> kSignatures;

// Every entry of the set, each present only when its quick check held or
// its search found the code and the entry it gives is an address above 0.
// Reads through the session's probes: the session need not be verified.
AddressSet FindAddresses(const GameSession& game, ModuleImage module);

} // namespace kelvane::swdcf
