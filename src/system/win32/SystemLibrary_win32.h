#pragma once

// Kelvane runs as administrator from whatever folder a player keeps it in,
// where anything may lie beside it: a DLL that is not one of the system's
// known DLLs is therefore never imported, nor looked for in the exe's folder
// or the current directory, but loaded from the system folder at first use.

#include <windows.h>

namespace kelvane::win32 {

// Takes the exe's folder and the current directory out of every later DLL
// search, the system DLLs' own loads included. Called first thing, before any
// DLL is loaded by name.
void RestrictDllSearchToSystem();

// Loads the system folder's DLL of that name ("winmm.dll"); nullptr when it
// cannot be loaded, which the caller takes as its feature's failure.
HMODULE LoadSystemLibrary(const wchar_t* name);

// The entry `entry` of the system folder's DLL `library`, loaded now; nullptr
// when either is missing.
template <typename Function>
Function LoadSystemFunction(const wchar_t* library, const char* entry) {
    HMODULE module = LoadSystemLibrary(library);
    return module == nullptr ? nullptr
                             : reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, entry)));
}

} // namespace kelvane::win32
