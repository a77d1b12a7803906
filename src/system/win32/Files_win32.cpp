// Files of the current directory and of Kelvane's folder in the user's
// profile, through the wide API: names are GBK bytes converted with code page
// 936, so a Chinese name means the same file on any system locale, and the
// profile's path (which may hold any character of the user's name) never
// passes through an 8-bit code page.

#include "system/System.h"

#include "system/win32/GbkText_win32.h"

#include <windows.h>

#include <knownfolders.h>
#include <shlobj.h>

#include <algorithm>
#include <limits>
#include <string>
#include <utility>

namespace kelvane::sys {

namespace {

// Beside the file, so that the rename stays on one volume and is one step.
constexpr char kTemporarySuffix[] = ".tmp";
constexpr DWORD kReadChunk = 16 * 1024;

class FileHandle {
  public:
    explicit FileHandle(HANDLE handle) : handle_(handle) {}
    ~FileHandle() { Close(); }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return handle_; }
    // False when the system could not finish writing what it had buffered.
    bool Close() {
        if (!valid())
            return true;
        return ::CloseHandle(std::exchange(handle_, INVALID_HANDLE_VALUE)) != FALSE;
    }

  private:
    HANDLE handle_;
};

bool ReadToEnd(HANDLE file, std::string& bytes) {
    char chunk[kReadChunk];
    for (;;) {
        DWORD read = 0;
        if (!::ReadFile(file, chunk, kReadChunk, &read, nullptr))
            return false;
        if (read == 0)
            return true;
        bytes.append(chunk, read);
    }
}

bool WriteAll(HANDLE file, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const DWORD piece =
            static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, std::numeric_limits<DWORD>::max()));
        DWORD written = 0;
        if (!::WriteFile(file, bytes.data() + done, piece, &written, nullptr) || written == 0)
            return false;
        done += written;
    }
    return true;
}

// The whole content reaches the disk before the rename, so that the name
// never stands for a file half written.
bool WriteNewFile(const std::wstring& path, const std::string& bytes) {
    FileHandle file(
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid())
        return false;
    const bool written = WriteAll(file.get(), bytes) && FlushFileBuffers(file.get());
    return file.Close() && written;
}

FileContent ReadPath(const std::wstring& path) {
    FileHandle file(
        CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) {
        const DWORD error = GetLastError();
        const bool missing = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
        return {missing ? FileState::Missing : FileState::Unreadable, {}};
    }
    FileContent content{FileState::Read, {}};
    if (!ReadToEnd(file.get(), content.bytes))
        return {FileState::Unreadable, {}};
    return content;
}

bool ReplacePath(const std::wstring& path, const std::string& bytes,
                 const std::wstring& temporarySuffix = win32::WideFromGbk(kTemporarySuffix)) {
    const std::wstring temporary = path + temporarySuffix;
    if (WriteNewFile(temporary, bytes) &&
        MoveFileExW(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    DeleteFileW(temporary.c_str());
    return false;
}

constexpr wchar_t kProfileFolderName[] = L"Kelvane";

// Empty when the system cannot name the roaming application-data folder.
std::wstring ProfileFolder() {
    PWSTR roaming = nullptr;
    std::wstring folder;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &roaming)))
        folder = std::wstring(roaming) + L"\\" + kProfileFolderName;
    CoTaskMemFree(roaming);
    return folder;
}

} // namespace

FileContent ReadFileContent(const std::string& name) {
    return ReadPath(win32::WideFromGbk(name));
}

bool ReplaceFileContent(const std::string& name, const std::string& bytes) {
    return ReplacePath(win32::WideFromGbk(name), bytes);
}

FileContent ReadProfileFile(const std::string& name) {
    const std::wstring folder = ProfileFolder();
    if (folder.empty())
        return {FileState::Unreadable, {}};
    return ReadPath(folder + L"\\" + win32::WideFromGbk(name));
}

namespace {

bool MakeProfileFolder(const std::wstring& folder) {
    return !folder.empty() &&
           (CreateDirectoryW(folder.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
}

} // namespace

bool ReplaceProfileFile(const std::string& name, const std::string& bytes) {
    const std::wstring folder = ProfileFolder();
    if (!MakeProfileFolder(folder))
        return false;
    return ReplacePath(folder + L"\\" + win32::WideFromGbk(name), bytes);
}

bool ReplaceSharedProfileFile(const std::string& name, const std::string& bytes) {
    const std::wstring folder = ProfileFolder();
    if (!MakeProfileFolder(folder))
        return false;
    const std::wstring ownSuffix =
        L"." + std::to_wstring(GetCurrentProcessId()) + win32::WideFromGbk(kTemporarySuffix);
    return ReplacePath(folder + L"\\" + win32::WideFromGbk(name), bytes, ownSuffix);
}

std::string ProfileFilePath(const std::string& name) {
    const std::wstring folder = ProfileFolder();
    return folder.empty() ? name : win32::GbkFromWide(folder) + "\\" + name;
}

bool ProfileFolderAvailable() {
    return MakeProfileFolder(ProfileFolder());
}

} // namespace kelvane::sys
