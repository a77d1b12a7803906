#pragma once

// What the end-to-end tests of the two SWD4-engine trainers share: the
// settings file both trainers keep in Kelvane's current directory.

#include <string>

namespace kelvane::e2e {

inline const wchar_t* const kSettingsFile = L"\u8F694.ini"; // 轩4.ini

// The settings file's bytes; empty while there is none.
std::string SettingsFileContent();
void RemoveSettingsFile();

} // namespace kelvane::e2e
