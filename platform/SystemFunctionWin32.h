#pragma once

// A function of a system DLL, looked up the first time it is needed: the
// DLLs that only the window's file dialog (comdlg32), a drop or named files
// on the command line (shell32) use are then loaded when they are, not at
// every start-up, where they cost Wine as much time as the window takes to
// draw. Only System32 is searched.

#include <windows.h>

namespace platform {

// The function `name` of system DLL `dll`; null when either is missing.
template <typename Function> Function *systemFunction(const wchar_t *dll, const char *name)
{
    const HMODULE module = ::LoadLibraryExW(dll, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (module == nullptr)
        return nullptr;
    return reinterpret_cast<Function *>(reinterpret_cast<void *>(::GetProcAddress(module, name)));
}

} // namespace platform
