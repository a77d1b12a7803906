// The current directory's files, kept in memory. A replace either happens
// whole or not at all, as the rename of a finished temporary file does.

#include "system/System.h"
#include "system/sim/SimSystem.h"

#include <map>
#include <mutex>
#include <stdexcept>

namespace kelvane::sim {

namespace {

// A file's bytes and whether reads of it fail; PutFile and every replace give a readable file.
struct File {
    std::string content;
    bool readable = true;
};

// Shared by every thread and touched only under FilesLock, a std::mutex that is not recursive, so
// no function here calls another while holding it.
struct Files {
    std::map<std::string, File> byName;
    // One-shot: the next replace that reaches ReplaceFileContent fails and clears the flag.
    bool nextReplaceFails = false;
    bool noProfileFolder = false;
    // Counts every replace attempt, including failed ones and those refused for want of a profile
    // folder.
    std::size_t replaces = 0;
};

std::mutex& FilesLock() {
    static std::mutex mutex;
    return mutex;
}

Files& TheFiles() {
    static Files files;
    return files;
}

} // namespace

void ResetFiles() {
    std::lock_guard guard(FilesLock());
    TheFiles() = Files{};
}

void PutFile(const std::string& name, const std::string& content) {
    std::lock_guard guard(FilesLock());
    TheFiles().byName[name] = File{content};
}

// Gives the stored bytes even of a file made unreadable, so a test can see what a replace left
// behind.
std::optional<std::string> FileOnDisk(const std::string& name) {
    std::lock_guard guard(FilesLock());
    const auto& byName = TheFiles().byName;
    auto found = byName.find(name);
    return found == byName.end() ? std::nullopt : std::optional<std::string>(found->second.content);
}

void MakeFileUnreadable(const std::string& name) {
    std::lock_guard guard(FilesLock());
    auto& byName = TheFiles().byName;
    auto found = byName.find(name);
    // Marking a file that was never put is a mistake in the test, not a simulated state.
    if (found == byName.end())
        throw std::logic_error("simulated file does not exist");
    found->second.readable = false;
}

void FailNextFileReplace() {
    std::lock_guard guard(FilesLock());
    TheFiles().nextReplaceFails = true;
}

void MakeProfileFolderUnavailable() {
    std::lock_guard guard(FilesLock());
    TheFiles().noProfileFolder = true;
}

std::string ProfileFileName(const std::string& name) {
    // No file of the current directory can have this name, so the two
    // folders never meet.
    return "<profile>\\" + name;
}

std::size_t FileReplaceCount() {
    std::lock_guard guard(FilesLock());
    return TheFiles().replaces;
}

} // namespace kelvane::sim

namespace kelvane::sys {

// Missing only for a name never put or replaced; a file made unreadable gives Unreadable with no
// bytes.
FileContent ReadFileContent(const std::string& name) {
    std::lock_guard guard(sim::FilesLock());
    const auto& byName = sim::TheFiles().byName;
    auto found = byName.find(name);
    if (found == byName.end())
        return {FileState::Missing, {}};
    if (!found->second.readable)
        return {FileState::Unreadable, {}};
    return {FileState::Read, found->second.content};
}

bool ReplaceFileContent(const std::string& name, const std::string& bytes) {
    std::lock_guard guard(sim::FilesLock());
    sim::Files& files = sim::TheFiles();
    ++files.replaces;
    if (files.nextReplaceFails) {
        files.nextReplaceFails = false;
        return false;
    }
    // The replace stores a fresh readable file, so replacing an unreadable file makes it readable
    // again.
    files.byName[name] = sim::File{bytes};
    return true;
}

// Without the folder the file reads as Unreadable, not Missing, so callers leave it alone rather
// than write a new one.
FileContent ReadProfileFile(const std::string& name) {
    if (!ProfileFolderAvailable())
        return {FileState::Unreadable, {}};
    return ReadFileContent(sim::ProfileFileName(name));
}

// The lock is taken only in the refusing branch, because ReplaceFileContent takes it itself and
// taking it twice would deadlock.
bool ReplaceProfileFile(const std::string& name, const std::string& bytes) {
    if (!ProfileFolderAvailable()) {
        std::lock_guard guard(sim::FilesLock());
        ++sim::TheFiles().replaces;
        return false;
    }
    return ReplaceFileContent(sim::ProfileFileName(name), bytes);
}

// A simulated replace is one step: there is no temporary file for another to meet.
bool ReplaceSharedProfileFile(const std::string& name, const std::string& bytes) {
    return ReplaceProfileFile(name, bytes);
}

std::string ProfileFilePath(const std::string& name) {
    return sim::ProfileFileName(name);
}

bool ProfileFolderAvailable() {
    std::lock_guard guard(sim::FilesLock());
    return !sim::TheFiles().noProfileFolder;
}

} // namespace kelvane::sys
