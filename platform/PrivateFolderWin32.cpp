#include "PrivateFolder.h"

#include "StreamError.h"
#include "Utf16Win32.h"

#include <windows.h>
#include <sddl.h>

#include <memory>
#include <random>

namespace platform {

namespace {

// The user's temporary folder as GetTempPathW finds it (TMP, else TEMP,
// else USERPROFILE, else the Windows folder), without its last backslash.
// A folder that does not exist is kept as it is: the error says so.
std::wstring temporaryLocation()
{
    std::wstring location(MAX_PATH + 1, L'\0');
    for (;;) {
        const DWORD length = ::GetTempPathW(static_cast<DWORD>(location.size()), location.data());
        if (length == 0)
            return L".";
        if (length < location.size()) {
            location.resize(length);
            break;
        }
        location.resize(length + 1);
    }
    while (location.size() > 1 && (location.back() == L'\\' || location.back() == L'/'))
        location.pop_back();
    return location;
}

// A security descriptor whose access list lets the current user, and nobody
// else, into the folder and everything made in it.
struct LocalFreer {
    void operator()(void *memory) const { ::LocalFree(memory); }
};
using OwnedDescriptor = std::unique_ptr<void, LocalFreer>;

OwnedDescriptor ownerOnlyDescriptor()
{
    HANDLE token = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token))
        return nullptr;
    DWORD size = 0;
    ::GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::unique_ptr<unsigned char[]> user(new unsigned char[size]);
    const BOOL gotUser = ::GetTokenInformation(token, TokenUser, user.get(), size, &size);
    ::CloseHandle(token);
    wchar_t *sid = nullptr;
    if (!gotUser || !::ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER *>(user.get())->User.Sid, &sid))
        return nullptr;
    // Protected (no inherited entries); full access for the user, inherited
    // by files and folders inside.
    const std::wstring sddl = L"D:P(A;OICI;FA;;;" + std::wstring(sid) + L")";
    ::LocalFree(sid);
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!::ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1, &descriptor, nullptr))
        return nullptr;
    return OwnedDescriptor(descriptor);
}

std::wstring randomSuffix()
{
    static constexpr wchar_t kLetters[] = L"abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device random;
    std::wstring suffix(6, L'a');
    for (wchar_t &letter : suffix)
        letter = kLetters[random() % (sizeof kLetters / sizeof kLetters[0] - 1)];
    return suffix;
}

void removeTree(const std::wstring &folder)
{
    WIN32_FIND_DATAW entry{};
    HANDLE search = ::FindFirstFileW((folder + L"\\*").c_str(), &entry);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = entry.cFileName;
            if (name == L"." || name == L"..")
                continue;
            const std::wstring path = folder + L"\\" + name;
            // A link inside is removed, never followed.
            if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 &&
                (entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0)
                removeTree(path);
            else if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
                ::RemoveDirectoryW(path.c_str());
            else
                ::DeleteFileW(path.c_str());
        } while (::FindNextFileW(search, &entry));
        ::FindClose(search);
    }
    ::RemoveDirectoryW(folder.c_str());
}

} // namespace

PrivateFolder::PrivateFolder()
{
    const std::wstring location = temporaryLocation();
    // Named in errors as on other systems, by the pattern of its name.
    const std::string pattern = toUtf8(location) + kSeparator + "vora_gui-XXXXXX";
    const OwnedDescriptor descriptor = ownerOnlyDescriptor();
    if (!descriptor)
        throw StreamError(cannotCreateText(pattern, static_cast<int>(::GetLastError())));
    SECURITY_ATTRIBUTES attributes{sizeof attributes, descriptor.get(), FALSE};
    // A name nobody holds yet: CreateDirectoryW never reuses an existing folder.
    for (int attempt = 0;; ++attempt) {
        const std::wstring folder = location + L"\\vora_gui-" + randomSuffix();
        if (::CreateDirectoryW(win32Path(toUtf8(folder)).c_str(), &attributes)) {
            path_ = toUtf8(folder);
            return;
        }
        const DWORD error = ::GetLastError();
        if (error != ERROR_ALREADY_EXISTS || attempt == 100)
            throw StreamError(cannotCreateText(pattern, static_cast<int>(error)));
    }
}

PrivateFolder::~PrivateFolder()
{
    removeTree(win32Path(path_));
}

} // namespace platform
