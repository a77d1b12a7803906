// GetOpenFileNameW and GetSaveFileNameW rather than the common item dialog:
// they come with every Windows and Wine, and on Windows since Vista an
// explorer-style call without hooks shows the same new dialog.

#include "system/win32/FileDialog_win32.h"

#include "system/win32/GbkText_win32.h"
#include "system/win32/SystemLibrary_win32.h"

#include <commdlg.h>
#include <knownfolders.h>
#include <shlobj.h>

#include <algorithm>

namespace kelvane::win32 {

namespace {

// Long enough for any path the wide API accepts.
constexpr DWORD kPathChars = 32768;

// Empty when the system cannot name it; the dialog then starts where it likes.
std::wstring DocumentsFolder() {
    PWSTR documents = nullptr;
    std::wstring folder;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Documents, 0, nullptr, &documents)))
        folder = documents;
    CoTaskMemFree(documents);
    return folder;
}

using FileDialogFunction = BOOL(WINAPI*)(LPOPENFILENAMEW);

// comdlg32 brings the printing stack with it (under Wine: winspool, CUPS and
// the TLS libraries: 5 MB of a 39 MB working set), which a player who
// never shares records would carry from the start; so it is loaded at the
// first dialog. A system without it shows no dialog, as if one were cancelled.
FileDialogFunction FileDialogEntry(bool save) {
    static const auto open = LoadSystemFunction<FileDialogFunction>(L"comdlg32.dll", "GetOpenFileNameW");
    static const auto saveAs = LoadSystemFunction<FileDialogFunction>(L"comdlg32.dll", "GetSaveFileNameW");
    return save ? saveAs : open;
}

// "caption\0*.txt\0caption\0*.*\0\0", as the dialog reads its filters.
std::wstring Filters(const FileDialogTexts& texts) {
    std::wstring filters;
    filters += WideFromGbk(texts.textFiles) + L" (*.txt)" + L'\0' + L"*.txt" + L'\0';
    filters += WideFromGbk(texts.allFiles) + L" (*.*)" + L'\0' + L"*.*" + L'\0';
    return filters + L'\0';
}

} // namespace

std::optional<std::string> AskFile(HWND owner, bool save, std::string_view suggestedName,
                                   const FileDialogTexts& texts) {
    const FileDialogFunction ask = FileDialogEntry(save);
    if (ask == nullptr)
        return std::nullopt;
    std::vector<wchar_t> path(kPathChars, L'\0');
    const std::wstring suggested = WideFromGbk(suggestedName);
    suggested.copy(path.data(), std::min<std::size_t>(suggested.size(), kPathChars - 1));
    const std::wstring filters = Filters(texts);
    const std::wstring folder = DocumentsFolder();
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = filters.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = path.data();
    dialog.nMaxFile = kPathChars;
    dialog.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
    dialog.lpstrDefExt = L"txt";
    // The current directory stays where the program was started.
    dialog.Flags = OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY;
    dialog.Flags |= save ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST;
    if (!ask(&dialog))
        return std::nullopt;
    const std::wstring wide(path.data());
    std::string gbk = GbkFromWide(wide);
    if (WideFromGbk(gbk) != wide)
        return std::nullopt;
    return gbk;
}

} // namespace kelvane::win32
