#include "trainers/swd4/Swd4bAddresses.h"

#include "memory/HexText.h"

namespace kelvane::swd4b {

namespace {

// By role: the text for SWD4, then for SWD4W; empty where the game has no
// such address.
constexpr const char* kTexts[kRoles][2] = {
    {"00C0E03C", "BD304C"},
    {"5A4", "5FC"},
    {"0", "32"},
    {"0", "8"},
    {"C0F208", "BD3CFC"},
    {"94FA04", "90EEA0 "},
    {"1AAC", "1C7C"},
    // The side story's enemies start at 0x91932C: one unit stride lower,
    // 0x9176B0, is the party's unit 4, whose life a victory must not take.
    {"958FC0", "91932C"},
    {"AC3DA8", "A88D30"},
    {"A35CD0", "9F8020"},
    {"969298", "92A354"},
    {"969340", "92A2A8"},
    {"969380", "92A394"},
    {"AB8F76", "A7B46E"},
    {"AC063C", ""},
    {"", "915A00"},
    {"240", "1C7C"},
    {"950A30", ""},
    {"94EF84", ""},
    {"B3E944", "BD3D08"},
    {"", "B038D4"},
};

} // namespace

AddressSet AddressesOf(Game game) {
    AddressSet set{};
    if (game == Game::None)
        return set;
    const int column = game == Game::Swd4 ? 0 : 1;
    for (int role = 0; role < kRoles; ++role)
        set[static_cast<std::size_t>(role)] = static_cast<std::uint32_t>(HexToInt(kTexts[role][column]));
    return set;
}

} // namespace kelvane::swd4b
