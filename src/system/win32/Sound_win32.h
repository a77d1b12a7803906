#pragma once

#include "base/Types.h"

namespace kelvane::win32 {

// Starts an in-memory RIFF WAVE and returns at once; the process has one sound
// at a time, so a new one cuts the one playing.
void PlayWaveAsync(const Bytes& wave);

} // namespace kelvane::win32
