#pragma once

// Work handed to a form from any thread waits in a queue of the form's own;
// a private message wakes the form's window, whose thread then runs it.

#include "ui/Form.h"

#include <windows.h>

namespace kelvane::win32 {

inline constexpr UINT kRunPostedWorkMessage = WM_APP + 1;

// From now on work posted to the form is queued and its window woken.
void AcceptPostedWork(ui::FormId form, HWND window);
// The form is going: its queued work is dropped and later work refused.
void RefusePostedWork(ui::FormId form);
// On the window's thread: runs the form's queued work in posting order.
void RunPostedWork(ui::FormId form);

} // namespace kelvane::win32
