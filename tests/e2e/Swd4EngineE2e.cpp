/*
 * Deletes the SWD4-engine trainers' settings file and the game's keys file around the shared
 * trainer start and teardown, so no test inherits a kept choice.
 */
#include "Swd4EngineE2e.h"

#include <windows.h>

#include <cstdio>

namespace kelvane::e2e {

std::string SettingsFileContent() {
    FILE* file = _wfopen(kSettingsFile, L"rb");
    if (file == nullptr)
        return {};
    std::string content(256, '\0');
    // Shrinks the 256-byte buffer to the count fread returned, so the result holds only the bytes
    // read.
    content.resize(std::fread(content.data(), 1, content.size(), file));
    std::fclose(file);
    return content;
}

void RemoveSettingsFile() {
    DeleteFileW(kSettingsFile);
}

void Swd4EngineE2e::Start(const Swd4EngineGame& chosen, const std::string& scenario) {
    engineGame = chosen;
    // Removed before the trainer starts, so it cannot load settings kept by an earlier test.
    RemoveSettingsFile();
    RemoveProfileFile(engineGame.keysFile);
    TrainerE2e::Start(engineGame.trainer, scenario);
}

void Swd4EngineE2e::TearDown() {
    TrainerE2e::TearDown();
    RemoveSettingsFile();
    RemoveProfileFile(engineGame.keysFile);
}

} // namespace kelvane::e2e
