// The program: a DLL search that leaves out the exe's folder, one Kelvane
// at a time, the common controls its windows use, the Launcher, and the
// message loop, which runs until the Launcher ends it.

#include "launcher/LauncherWindow.h"
#include "system/System.h"
#include "system/win32/SystemLibrary_win32.h"
#include "trainers/TrainerCatalog.h"

#include <windows.h>
// windows.h must come first.
#include <commctrl.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    kelvane::win32::RestrictDllSearchToSystem();

    // The global hotkeys and the profile's files belong to one Kelvane: a
    // second one shows the player the first and ends.
    if (!kelvane::sys::ClaimOnlyInstance("Kelvane.Launcher")) {
        kelvane::sys::BringOtherInstanceToFront();
        return 0;
    }

    INITCOMMONCONTROLSEX controls{};
    controls.dwSize = sizeof controls;
    controls.dwICC =
        ICC_STANDARD_CLASSES | ICC_TAB_CLASSES | ICC_LISTVIEW_CLASSES | ICC_BAR_CLASSES | ICC_HOTKEY_CLASS;
    InitCommonControlsEx(&controls);

    kelvane::LauncherWindow launcher(kelvane::BuiltInTrainers());

    // Tab and the arrow keys move between a window's controls, as players
    // expect of a form full of number boxes.
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        HWND window = GetAncestor(message.hwnd, GA_ROOT);
        if (window != nullptr && IsDialogMessageW(window, &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}
