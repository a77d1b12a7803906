#include "Swd4EngineE2e.h"

#include "StandInProcess.h"

#include <windows.h>

#include <cstdio>

namespace kelvane::e2e {

std::string SettingsFileContent() {
    FILE* file = _wfopen(kSettingsFile, L"rb");
    if (file == nullptr)
        return {};
    std::string content(256, '\0');
    content.resize(std::fread(content.data(), 1, content.size(), file));
    std::fclose(file);
    return content;
}

void RemoveSettingsFile() {
    DeleteFileW(kSettingsFile);
}

std::string BytesLine(Address address, const std::string& pairs) {
    char at[16];
    std::snprintf(at, sizeof at, "%X ", address);
    return "bytes " + std::string(at) + pairs + "\n";
}

std::string WordPairs(std::uint32_t value) {
    return HexPairs(std::string{static_cast<char>(value), static_cast<char>(value >> 8),
                                static_cast<char>(value >> 16), static_cast<char>(value >> 24)});
}

} // namespace kelvane::e2e
