#pragma once

// A function of a system DLL, looked up the first time it is needed: the
// DLLs that only the window's file dialog (comdlg32), a drop or named files
// on the command line (shell32) use are then loaded when they are, not at
// every start-up, where they cost Wine as much time as the window takes to
// draw. Only System32 is searched.

#include <windows.h>

#include <string>

namespace platform {

// System DLL `dll` by its full path in the system folder (for a 32-bit
// program under 64-bit Windows, the folder that holds the 32-bit DLLs);
// null when it cannot be loaded.
inline HMODULE systemDllByPath(const wchar_t *dll)
{
    wchar_t folder[MAX_PATH];
    const UINT length = ::GetSystemDirectoryW(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return nullptr;
    const std::wstring path = std::wstring(folder, length) + L"\\" + dll;
    return ::LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

// System DLL `dll`, loaded from System32 alone. Windows 7 knows
// LOAD_LIBRARY_SEARCH_SYSTEM32 only with update KB2533623, and refuses it
// (ERROR_INVALID_PARAMETER) without: there the full path does the same.
inline HMODULE systemDll(const wchar_t *dll)
{
    const HMODULE module = ::LoadLibraryExW(dll, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (module == nullptr && ::GetLastError() == ERROR_INVALID_PARAMETER)
        return systemDllByPath(dll);
    return module;
}

// The function `name` of system DLL `dll`; null when either is missing.
template <typename Function> Function *systemFunction(const wchar_t *dll, const char *name)
{
    const HMODULE module = systemDll(dll);
    if (module == nullptr)
        return nullptr;
    return reinterpret_cast<Function *>(reinterpret_cast<void *>(::GetProcAddress(module, name)));
}

} // namespace platform
