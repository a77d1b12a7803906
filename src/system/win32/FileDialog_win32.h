#pragma once

// The system's Open and Save dialogs for the files a player shares.

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvane::win32 {

struct FileDialogTexts {
    std::string textFiles; // the "*.txt" filter's caption, GBK as shown
    std::string allFiles;  // the "*.*" filter's caption
};

// GetOpenFileNameW / GetSaveFileNameW, owned by the window: modal to it.
// The chosen file's full path in GBK, or nothing (cancelled, or a path GBK
// cannot hold, which no program text could name again).
std::optional<std::string> AskFile(HWND owner, bool save, std::string_view suggestedName,
                                   const FileDialogTexts& texts);

} // namespace kelvane::win32
