#pragma once

#include "system/win32/GdiHandles_win32.h"

namespace kelvane::win32 {

// The program's font for the given DPI: a Chinese face, asked for with the
// GB2312 character set so that a system without the face still maps one with
// Chinese glyphs.
UniqueFont CreateUiFont(int dpi);

} // namespace kelvane::win32
