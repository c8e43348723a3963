// Runs a Windows program with TMP and TEMP set to the folder in VORA_TEMP:
//   with_temp.exe PROGRAM [ARGUMENT...]
// Wine gives every program it starts the TMP and TEMP of the prefix's
// registry, whatever the Unix environment says; a child inherits its
// parent's environment, though. The rest of the command line is passed on as
// it came, and the program's exit code is returned.

#include <windows.h>

#include <cwchar>

int wmain()
{
    wchar_t folder[32768];
    const DWORD length = ::GetEnvironmentVariableW(L"VORA_TEMP", folder, 32768);
    if (length == 0 || length >= 32768) {
        std::fwprintf(stderr, L"with_temp: VORA_TEMP is not set\n");
        return 125;
    }
    ::SetEnvironmentVariableW(L"TMP", folder);
    ::SetEnvironmentVariableW(L"TEMP", folder);
    ::SetEnvironmentVariableW(L"VORA_TEMP", nullptr);

    // Past this program's own name (quoted or up to a blank), then the blanks.
    const wchar_t *rest = ::GetCommandLineW();
    if (*rest == L'"') {
        rest = std::wcschr(rest + 1, L'"');
        rest = rest != nullptr ? rest + 1 : L"";
    } else {
        while (*rest != L'\0' && *rest != L' ' && *rest != L'\t')
            ++rest;
    }
    while (*rest == L' ' || *rest == L'\t')
        ++rest;
    wchar_t *commandLine = _wcsdup(rest);

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = ::GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = ::GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(nullptr, commandLine, nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process)) {
        std::fwprintf(stderr, L"with_temp: cannot start %ls (error %lu)\n", commandLine, ::GetLastError());
        return 126;
    }
    ::WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 1;
    ::GetExitCodeProcess(process.hProcess, &code);
    return static_cast<int>(code);
}
