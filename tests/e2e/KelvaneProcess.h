#pragma once

// Kelvane.exe run beside the test, and its windows and controls worked from
// outside as a user (or a screen reader) would: through the messages every
// Win32 control answers.

#include "ChildProcess.h"

#include <windows.h>

#include <string>
#include <vector>

namespace kelvane::e2e {

// GBK (the program's texts, as this file's literals are compiled) to UTF-16.
std::wstring Wide(const std::string& gbk);

// The Kelvane.exe of this build, or the one KELVANE_EXE names (a Windows
// path), so that a measuring script can run an earlier build beside it.
std::string KelvaneExePath();

class KelvaneProcess {
  public:
    // Starts KelvaneExePath().
    KelvaneProcess();

    // A visible top-level window of Kelvane whose caption holds the text
    // (GBK); nullptr when there is none.
    HWND FindWindowWithCaption(const std::string& fragment) const;
    HWND WaitForWindow(const std::string& fragment, DWORD milliseconds) const;
    HANDLE process() const { return process_.handle(); }
    DWORD id() const { return process_.id(); }

  private:
    std::string usualChannels_; // WINEDEBUG as it was before Kelvane started
    ChildProcess process_;
};

// Controls by their id in their window.
std::wstring ControlText(HWND window, int control);
void SetControlText(HWND window, int control, const std::string& gbk); // as typing does: the box changes
void Click(HWND window, int control);
// A click that does not wait for its handler, for a button that may open a
// message box: a sent click would return only once the box is closed.
void PostClick(HWND window, int control);
bool IsChecked(HWND window, int control);
// Selects an entry of a drop-down list as the user does, notifying the window.
void SelectEntry(HWND window, int control, int index);
// Where on the screen a list view row or a tab of a tab control lies; asked
// of the control in its own process.
POINT ListRowCenter(HANDLE owner, HWND window, int control, int row);
// Where on the screen a grid's cell lies.
POINT GridCellCenter(HANDLE owner, HWND window, int control, int row, int column);
POINT ControlCenter(HWND window, int control);
// A list view's rows and the text of a row's first column, asked of the
// control in its own process.
int ListRowCount(HWND window, int control);
std::wstring ListRowText(HANDLE owner, HWND window, int control, int row);
// The text of a cell of a list view with columns.
std::wstring ListCellText(HANDLE owner, HWND window, int control, int row, int column);
// The control that has the keyboard focus in the window's thread.
HWND FocusedControl(HWND window);
POINT TabCenter(HANDLE owner, HWND window, int tab);

// Removes a file of Kelvane's folder in the prefix's profile, so that a
// test starts and leaves without the choices it kept there.
void RemoveProfileFile(const std::wstring& name);

} // namespace kelvane::e2e
