#include "UserLanguages.h"

#include "Utf16Win32.h"

#include <windows.h>

namespace platform {

std::vector<std::string> userInterfaceLanguages()
{
    std::vector<std::string> languages;
    // Looked up, so that a system without it still starts the program.
    using Preferred = BOOL(WINAPI *)(DWORD, PULONG, PZZWSTR, PULONG);
    const auto preferred = reinterpret_cast<Preferred>(reinterpret_cast<void *>(
        ::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "GetUserPreferredUILanguages")));
    ULONG count = 0, length = 0;
    if (preferred != nullptr && preferred(MUI_LANGUAGE_NAME, &count, nullptr, &length) && length > 0) {
        std::wstring names(length, L'\0');
        if (preferred(MUI_LANGUAGE_NAME, &count, names.data(), &length)) {
            // One name after another, each ended by a null, the list by a second one.
            for (std::size_t at = 0; at < names.size() && names[at] != L'\0';) {
                const std::wstring name(names.c_str() + at);
                languages.push_back(toUtf8(name));
                at += name.size() + 1;
            }
        }
    }
    if (languages.empty()) {
        wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
        if (::GetLocaleInfoW(MAKELCID(::GetUserDefaultUILanguage(), SORT_DEFAULT), LOCALE_SISO639LANGNAME, name,
                             LOCALE_NAME_MAX_LENGTH) > 0)
            languages.push_back(toUtf8(name));
    }
    return languages;
}

} // namespace platform
