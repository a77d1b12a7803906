#pragma once

// What the end-to-end tests of the two SWD4-engine trainers share: the
// settings file both trainers keep in Kelvane's current directory, and the
// scenario lines of their stand-in games.

#include "system/Types.h"

#include <cstdint>
#include <string>

namespace kelvane::e2e {

inline const wchar_t* const kSettingsFile = L"\u8F694.ini"; // 轩4.ini

// The settings file's bytes; empty while there is none.
std::string SettingsFileContent();
void RemoveSettingsFile();

// A scenario line that puts bytes (hex pairs) at an address, and a 32-bit
// value as the hex pairs of its little-endian bytes.
std::string BytesLine(Address address, const std::string& pairs);
std::string WordPairs(std::uint32_t value);

} // namespace kelvane::e2e
