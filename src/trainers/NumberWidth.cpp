/*
 * Reads and writes one number at a chosen width through the game session. Integer widths go
 * straight to the session's readers and writers, and floats are turned to and from whole numbers
 * here.
 */
#include "trainers/NumberWidth.h"

#include "memory/GameSession.h"

#include <algorithm>

namespace kelvane {

std::int32_t ReadNumber(const GameSession& game, Address address, Width width) {
    switch (width) {
    case Width::Byte:
        return game.ReadByte(address);
    case Width::Int16:
        return game.ReadInt16(address);
    case Width::Int32:
        return game.ReadInt32(address);
    case Width::Float:
        break;
    }
    // Clamping to the int32 range before the cast makes large floats saturate instead of
    // overflowing; the cast then cuts toward zero, so 3.9 reads 3, -3.9 reads -3 and 5e9 reads
    // 2147483647.
    const double value =
        std::clamp(static_cast<double>(game.ReadFloat(address)), -2147483648.0, 2147483647.0);
    return static_cast<std::int32_t>(value);
}

bool WriteNumber(const GameSession& game, Address address, Width width, std::int32_t value) {
    switch (width) {
    case Width::Byte:
        return game.WriteByte(address, value);
    case Width::Int16:
        return game.WriteInt16(address, value);
    case Width::Int32:
        return game.WriteInt32(address, value);
    case Width::Float:
        break;
    }
    // A float slot is written with the whole number turned into a float.
    return game.WriteFloat(address, static_cast<float>(value));
}

} // namespace kelvane
