#pragma once

// The Windows virtual-key codes the program polls and presses.

namespace kelvane::vk {

inline constexpr int kReturn = 0x0D;
inline constexpr int kShift = 0x10;
inline constexpr int kControl = 0x11;
inline constexpr int kAlt = 0x12; // VK_MENU
inline constexpr int kSpace = 0x20;
inline constexpr int kLeft = 0x25;
inline constexpr int kUp = 0x26;
inline constexpr int kRight = 0x27;
inline constexpr int kDown = 0x28;
inline constexpr int kA = 0x41;
inline constexpr int kB = 0x42;
inline constexpr int kC = 0x43;
inline constexpr int kH = 0x48;
inline constexpr int kN = 0x4E;
inline constexpr int kV = 0x56;
inline constexpr int kX = 0x58;
inline constexpr int kZ = 0x5A;
inline constexpr int kLeftWin = 0x5B;
inline constexpr int kRightWin = 0x5C;
inline constexpr int kF1 = 0x70;

// F1 to F12 by number.
constexpr int F(int number) {
    return kF1 + number - 1;
}

} // namespace kelvane::vk
