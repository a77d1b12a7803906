#pragma once

namespace kelvane {

// Shown in the window captions; the version resource of the exe carries the same.
inline constexpr const char* kVersion = "0.1.0";
inline constexpr const char* kReleaseDate = "2026-12-13";

} // namespace kelvane
