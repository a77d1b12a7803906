/*
 * Fills each entry of an AddressSet from the game's module in two passes. Every signature in
 * kSignatures is first tried with QuickCheck, one 32-bit probe at a fixed offset from the module
 * base. Those that pass set their entry at once. The rest are collected with their parsed
 * patterns, and only then is FindPatterns run, once, over the module for all of them, each hit
 * turned into an answer by AnswerAtHit. Either answer goes through Entry, which adds the
 * signature's adjust and keeps only positive 32-bit results.
 */
#include "trainers/swdcf/AddressSearch.h"

#include "trainers/swdcf/SignatureScan.h"

#include <limits>
#include <vector>

namespace kelvane::swdcf {

// Worked row: for the second signature the quick check reads the 32-bit value at base + 0x1627E;
// if it equals the constant, the answer is that place itself and the entry is place + 19.
const std::array<Signature, 8> kSignatures = {{
    {"8B 50 0C 8B CF 52", 13, 0x1A323, 0x3D962C, true, Answer::ValueAtHit, 0,
     &AddressSet::playerPointerHolder},
    {"8B 4F 60 55 51", 0, 0x1627E, 0x55604F8B, false, Answer::HitAddress, 19, &AddressSet::encounterBranch},
    {"55 8B EC 83 E4 F8 83 EC 28 53 55 83 C1 28 56", 17, 0x113D71, 0x3D93CC, true, Answer::ValueAtHit, 0,
     &AddressSet::money},
    {"B9 22 00 00 00 33 C0 55 8B AC 24 20 01 00 00 56", 18, 0x7D222, 0x3D93A4, true, Answer::ValueAtHit, -4,
     &AddressSet::itemTable},
    {"8B 7A 2C 8B 0F 3B CF", -4, 0x185B9D, 0x3DBD6C, true, Answer::ValueAtHit, 0,
     &AddressSet::battleFlagHolder},
    {"8B 54 24 08 56 57 B9 32 00 00 00 33 C0 8B FA", 18, 0xBA702, 0x4267EC, true, Answer::ValueAtHit, 0,
     &AddressSet::creatureVector},
    {"56 57 8B 01 3B C1", -4, 0x4DD92, 0x3D938C, true, Answer::ValueAtHit, 0, &AddressSet::magicItemList},
    {"B9 67 00 00 00 8B F0 8D 7C 24 10 F3 A5", 0, 0xF921D, 0x000067B9, false, Answer::HitAddress, 21,
     &AddressSet::freeSaveCode},
}};

namespace {

// The game's addresses are positive 32-bit values; anything else names
// nothing the trainer may touch.
std::optional<Address> Entry(std::int64_t answer, std::int32_t adjust) {
    // Summed in 64 bits so nothing wraps: an answer of 0x7FFFFFF0 with adjust 19 gives 0x80000003,
    // above the int32 maximum, so no entry.
    const std::int64_t entry = answer + adjust;
    if (answer <= 0 || entry <= 0 || entry > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<Address>(entry);
}

std::optional<std::int64_t> QuickCheck(const GameSession& game, Address base, const Signature& signature) {
    const Address place = base + signature.checkOffset;
    // Unsigned addition wraps modulo 2^32, matching the probe's 32 bits; with base 0x400000 the
    // first row wants 0x7D962C at base + 0x1A323.
    const std::uint32_t expected = signature.expected + (signature.expectedFromBase ? base : 0);
    if (static_cast<std::uint32_t>(game.ProbeInt32(place)) != expected)
        return std::nullopt;
    // For ValueAtHit the value just read equals expected, so no second read is needed.
    return signature.answer == Answer::HitAddress ? std::int64_t{place} : std::int64_t{expected};
}

std::int64_t AnswerAtHit(const GameSession& game, Address hit, const Signature& signature) {
    // The offset may be negative, such as -4, so the sum is taken signed before casting back.
    const auto at = static_cast<Address>(static_cast<std::int64_t>(hit) + signature.offset);
    return signature.answer == Answer::HitAddress ? std::int64_t{at} : std::int64_t{game.ProbeInt32(at)};
}

} // namespace

AddressSet FindAddresses(const GameSession& game, ModuleImage module) {
    AddressSet addresses;
    // missed and patterns grow together, and hits[i] below is read as the result for missed[i].
    std::vector<const Signature*> missed;
    std::vector<Bytes> patterns;
    for (const Signature& signature : kSignatures) {
        if (const std::optional<std::int64_t> answer = QuickCheck(game, module.base, signature)) {
            addresses.*signature.entry = Entry(*answer, signature.adjust);
        } else {
            missed.push_back(&signature);
            patterns.push_back(ParsePattern(signature.pattern));
        }
    }
    // Every quick check held, so the module is not searched.
    if (missed.empty())
        return addresses;
    const std::vector<std::optional<Address>> hits = FindPatterns(game, module, patterns);
    for (std::size_t i = 0; i < missed.size(); ++i) {
        // A pattern not found leaves its entry empty.
        if (hits[i])
            addresses.*missed[i]->entry = Entry(AnswerAtHit(game, *hits[i], *missed[i]), missed[i]->adjust);
    }
    return addresses;
}

} // namespace kelvane::swdcf
