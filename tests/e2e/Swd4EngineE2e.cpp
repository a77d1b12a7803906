#include "Swd4EngineE2e.h"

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

} // namespace kelvane::e2e
