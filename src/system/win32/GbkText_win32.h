#pragma once

// Program texts are GBK bytes; the screen takes UTF-16. Code page 936 is named
// explicitly so that captions read right whatever the system's ANSI code page.

#include <windows.h>

#include <string>
#include <string_view>

namespace kelvane::win32 {

std::wstring WideFromGbk(std::string_view text);
std::string GbkFromWide(std::wstring_view text);

// A window's text or caption, as the user sees it, in GBK bytes.
std::string WindowTextGbk(HWND window);
void SetWindowTextGbk(HWND window, std::string_view text);

} // namespace kelvane::win32
