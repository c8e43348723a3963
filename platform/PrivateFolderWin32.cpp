#include "PrivateFolder.h"

#include "StreamError.h"
#include "Utf16Win32.h"

#include <windows.h>
#include <aclapi.h>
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

struct LocalFreer {
    void operator()(void *memory) const { ::LocalFree(memory); }
};
using OwnedDescriptor = std::unique_ptr<void, LocalFreer>;

// The current user's TOKEN_USER, or nothing.
std::unique_ptr<unsigned char[]> currentUser()
{
    HANDLE token = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token))
        return nullptr;
    DWORD size = 0;
    ::GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::unique_ptr<unsigned char[]> user(new unsigned char[size]);
    const BOOL gotUser = ::GetTokenInformation(token, TokenUser, user.get(), size, &size);
    ::CloseHandle(token);
    return gotUser ? std::move(user) : nullptr;
}

PSID sidOf(const std::unique_ptr<unsigned char[]> &user)
{
    return reinterpret_cast<TOKEN_USER *>(user.get())->User.Sid;
}

// A security descriptor whose access list lets the current user, and nobody
// else, into the folder and everything made in it.
OwnedDescriptor ownerOnlyDescriptor()
{
    const std::unique_ptr<unsigned char[]> user = currentUser();
    wchar_t *sid = nullptr;
    if (!user || !::ConvertSidToStringSidW(sidOf(user), &sid))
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

constexpr wchar_t kPrefix[] = L"vora_gui-";
constexpr std::size_t kPrefixLength = sizeof kPrefix / sizeof kPrefix[0] - 1;
constexpr wchar_t kLetters[] = L"abcdefghijklmnopqrstuvwxyz0123456789";

std::wstring randomSuffix()
{
    std::random_device random;
    std::wstring suffix(6, L'a');
    for (wchar_t &letter : suffix)
        letter = kLetters[random() % (sizeof kLetters / sizeof kLetters[0] - 1)];
    return suffix;
}

// What randomSuffix makes after the prefix, and nothing else.
bool namedAsOurs(const std::wstring &name)
{
    return name.size() == kPrefixLength + 6 && name.starts_with(kPrefix) &&
           name.find_first_not_of(kLetters, kPrefixLength) == std::wstring::npos;
}

// The mark's name in the system's form.
std::wstring markName()
{
    return toUtf16(PrivateFolder::kInUseName);
}

// Removes the files in `folder` (a Win32 path, named `path` in the lines
// added to `stays`) but `keep`. A link is removed, never followed; a folder
// inside is left, and it is said.
void removeEntries(const std::wstring &folder, const std::string &path, const std::wstring &keep,
                   std::vector<std::string> &stays)
{
    WIN32_FIND_DATAW entry{};
    HANDLE search = ::FindFirstFileW((folder + L"\\*").c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        const std::wstring name = entry.cFileName;
        if (name == L"." || name == L".." || name == keep)
            continue;
        const std::string named = path + PrivateFolder::kSeparator + toUtf8(name);
        if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
            stays.push_back(named + ": a folder");
        else if (!::DeleteFileW((folder + L"\\" + name).c_str()))
            stays.push_back(named + ": " + systemReason(static_cast<int>(::GetLastError())));
    } while (::FindNextFileW(search, &entry));
    ::FindClose(search);
}

bool ownedBy(const std::wstring &folder, PSID user)
{
    PSID owner = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (::GetNamedSecurityInfoW(folder.c_str(), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr, nullptr,
                                nullptr, &descriptor) != ERROR_SUCCESS)
        return false;
    const bool same = owner != nullptr && ::EqualSid(owner, user);
    ::LocalFree(descriptor);
    return same;
}

std::chrono::seconds ageOf(const FILETIME &lastWrite)
{
    FILETIME now{};
    ::GetSystemTimeAsFileTime(&now);
    const auto ticks = [](const FILETIME &time) {
        return static_cast<long long>((static_cast<unsigned long long>(time.dwHighDateTime) << 32) | time.dwLowDateTime);
    };
    return std::chrono::seconds((ticks(now) - ticks(lastWrite)) / 10'000'000); // 100 ns ticks
}

// Removes `folder` (a Win32 path, named `path`) unless a live process holds
// its mark open.
void removeIfAbandoned(const std::wstring &folder, const std::string &path, std::vector<std::string> &stays)
{
    // Opened alone, and deleted when closed: a live owner's handle refuses
    // it; a mark that outlived its owner (a power cut) goes with the folder.
    HANDLE mark = ::CreateFileW((folder + L"\\" + markName()).c_str(), DELETE, 0, nullptr, OPEN_EXISTING,
                                FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (mark == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        if (error == ERROR_SHARING_VIOLATION) // a live conversion's folder is not a failure
            return;
        // No mark: its program died between making the folder and marking it.
        if (error != ERROR_FILE_NOT_FOUND) {
            if (error != ERROR_PATH_NOT_FOUND) // gone already: another conversion removed it
                stays.push_back(path + ": " + systemReason(static_cast<int>(error)));
            return;
        }
    }
    removeEntries(folder, path, markName(), stays);
    if (mark != INVALID_HANDLE_VALUE)
        ::CloseHandle(mark);
    if (!::RemoveDirectoryW(folder.c_str()) && ::GetLastError() != ERROR_FILE_NOT_FOUND)
        stays.push_back(path + ": " + systemReason(static_cast<int>(::GetLastError())));
}

} // namespace

PrivateFolder::PrivateFolder()
{
    const std::wstring location = temporaryLocation();
    // Named in errors as on other systems, by the pattern of its name.
    const std::string pattern = toUtf8(location) + kSeparator + "vora_gui-XXXXXX";
    const OwnedDescriptor descriptor = ownerOnlyDescriptor();
    if (!descriptor)
        throw StreamError(cannotCreate(pattern, static_cast<int>(::GetLastError())));
    SECURITY_ATTRIBUTES attributes{sizeof attributes, descriptor.get(), FALSE};
    // A name nobody holds yet: CreateDirectoryW never reuses an existing folder.
    for (int attempt = 0;; ++attempt) {
        const std::wstring folder = location + L"\\" + kPrefix + randomSuffix();
        if (::CreateDirectoryW(win32Path(toUtf8(folder)).c_str(), &attributes)) {
            path_ = toUtf8(folder);
            break;
        }
        const DWORD error = ::GetLastError();
        if (error != ERROR_ALREADY_EXISTS || attempt == 100)
            throw StreamError(cannotCreate(pattern, static_cast<int>(error)));
    }
    // The mark: a file no one else may open, deleted by the system when its
    // last handle closes, which it does when the process ends, however it ends.
    const std::string mark = filePath(kInUseName);
    inUse_ = ::CreateFileW(win32Path(mark).c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (inUse_ == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        inUse_ = nullptr;
        ::RemoveDirectoryW(win32Path(path_).c_str());
        throw StreamError(cannotCreate(mark, static_cast<int>(error)));
    }
    try {
        removeAbandoned();
    } catch (...) {
        // Out of memory while listing: the abandoned folders wait for the next time.
    }
}

PrivateFolder::~PrivateFolder()
{
    // Nothing to report from a destructor: the folder is private and under
    // the temporary location, and what stays of it is removed by the next
    // PrivateFolder once it is old enough.
    std::vector<std::string> ignored;
    const std::wstring folder = win32Path(path_);
    removeEntries(folder, path_, markName(), ignored);
    ::CloseHandle(inUse_); // the mark goes with its handle
    ::RemoveDirectoryW(folder.c_str());
}

std::vector<std::string> PrivateFolder::removeAbandoned(std::chrono::seconds minimumAge)
{
    std::vector<std::string> stays;
    const std::wstring location = temporaryLocation();
    const std::wstring base = win32Path(toUtf8(location));
    const std::unique_ptr<unsigned char[]> user = currentUser();
    if (!user) {
        stays.push_back(toUtf8(location) + ": " + systemReason(static_cast<int>(::GetLastError())));
        return stays;
    }
    WIN32_FIND_DATAW entry{};
    HANDLE search = ::FindFirstFileW((base + L"\\" + kPrefix + L"*").c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE)
        return stays;
    do {
        const std::wstring name = entry.cFileName;
        const std::wstring folder = base + L"\\" + name;
        // A link or junction named like ours is never followed.
        if (!namedAsOurs(name) || (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 ||
            (entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 || ageOf(entry.ftLastWriteTime) < minimumAge ||
            !ownedBy(folder, sidOf(user)))
            continue;
        removeIfAbandoned(folder, toUtf8(location) + kSeparator + toUtf8(name), stays);
    } while (::FindNextFileW(search, &entry));
    ::FindClose(search);
    return stays;
}

} // namespace platform
