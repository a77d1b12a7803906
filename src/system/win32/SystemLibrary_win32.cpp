#include "system/win32/SystemLibrary_win32.h"

#include <string>

namespace kelvane::win32 {

namespace {

// Systems before Windows 8 have these only with the update KB2533623, so
// they are looked up rather than imported: an import the system lacks would
// stop the program from starting at all.
using SetDefaultDllDirectoriesFunction = BOOL(WINAPI*)(DWORD);

SetDefaultDllDirectoriesFunction FindSetDefaultDllDirectories() {
    HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
    return kernel == nullptr ? nullptr
                             : reinterpret_cast<SetDefaultDllDirectoriesFunction>(reinterpret_cast<void*>(
                                   GetProcAddress(kernel, "SetDefaultDllDirectories")));
}

// Where the search flag is not understood (no KB2533623), the same file is
// named by its full path in the system folder, which is searched nowhere else.
HMODULE LoadByFullSystemPath(const wchar_t* name) {
    wchar_t folder[MAX_PATH] = {};
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return nullptr;
    const std::wstring path = std::wstring(folder, length) + L"\\" + name;
    return LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

} // namespace

void RestrictDllSearchToSystem() {
    if (SetDefaultDllDirectoriesFunction restrict = FindSetDefaultDllDirectories())
        restrict(LOAD_LIBRARY_SEARCH_SYSTEM32);
    // The empty text also takes the current directory out of the search
    // order that older systems use without the call above.
    SetDllDirectoryW(L"");
}

HMODULE LoadSystemLibrary(const wchar_t* name) {
    HMODULE module = LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (module == nullptr && GetLastError() == ERROR_INVALID_PARAMETER)
        module = LoadByFullSystemPath(name);
    return module;
}

} // namespace kelvane::win32
