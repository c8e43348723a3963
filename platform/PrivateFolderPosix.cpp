#include "PrivateFolder.h"

#include "StreamError.h"

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr char kPrefix[] = "vora_gui-";
constexpr std::size_t kPrefixLength = sizeof kPrefix - 1;

// TMPDIR as the user set it, else /tmp. A TMPDIR that does not exist is not
// silently swapped for /tmp: the error says so.
std::string temporaryLocation()
{
    const char *tmp = std::getenv("TMPDIR");
    std::string location = (tmp != nullptr && *tmp != '\0') ? tmp : "/tmp";
    while (location.size() > 1 && location.back() == '/')
        location.pop_back();
    return location;
}

// What mkdtemp makes of "vora_gui-XXXXXX": six letters or digits.
bool namedAsOurs(const std::string &name)
{
    if (name.size() != kPrefixLength + 6 || name.compare(0, kPrefixLength, kPrefix) != 0)
        return false;
    for (std::size_t i = kPrefixLength; i < name.size(); ++i) {
        const char c = name[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

// The names in the folder open as `folder`, but "." and "..".
std::vector<std::string> namesIn(int folder)
{
    std::vector<std::string> names;
    const int copy = ::dup(folder); // closedir closes the descriptor it is given
    if (copy < 0)
        return names;
    DIR *listing = ::fdopendir(copy);
    if (listing == nullptr) {
        ::close(copy);
        return names;
    }
    ::rewinddir(listing);
    while (const dirent *entry = ::readdir(listing)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    ::closedir(listing);
    return names;
}

// Removes the entries of the folder open as `folder` (named `path` in the
// lines added to `stays`), but `keep`. unlinkat removes a link itself; a
// folder inside is not removed, and it is said.
void removeEntries(int folder, const std::string &path, const char *keep, std::vector<std::string> &stays)
{
    for (const std::string &name : namesIn(folder))
        if (name != keep && ::unlinkat(folder, name.c_str(), 0) != 0 && errno != ENOENT)
            stays.push_back(path + "/" + name + ": " + systemReason(errno));
}

void closeDescriptor(int fd)
{
    // A read-only or lock descriptor: nothing written can be lost.
    if (fd >= 0)
        ::close(fd);
}

std::chrono::seconds ageOf(const struct stat &status)
{
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return std::chrono::seconds(now.tv_sec - status.st_mtim.tv_sec);
}

// Removes the folder `name` of the location open as `location` if it is
// still the folder `seen` and no live process marks it as in use.
void removeIfAbandoned(int location, const std::string &locationPath, const std::string &name, const struct stat &seen,
                       std::vector<std::string> &stays)
{
    const std::string path = locationPath + "/" + name;
    const int folder = ::openat(location, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0) {
        if (errno != ENOENT) // gone already: another conversion removed it
            stays.push_back(path + ": " + systemReason(errno));
        return;
    }
    struct stat opened {};
    if (::fstat(folder, &opened) != 0 || opened.st_dev != seen.st_dev || opened.st_ino != seen.st_ino) {
        closeDescriptor(folder); // replaced since it was looked at: left for the next time
        return;
    }
    // No mark: its program died between making the folder and marking it.
    const int mark = ::openat(folder, PrivateFolder::kInUseName, O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (mark < 0 && errno != ENOENT) {
        stays.push_back(path + ": " + systemReason(errno));
        closeDescriptor(folder);
        return;
    }
    if (mark >= 0 && ::flock(mark, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK) // a live conversion's folder is not a failure
            stays.push_back(path + ": " + systemReason(errno));
        closeDescriptor(mark);
        closeDescriptor(folder);
        return;
    }
    // Held by this process now: another one cleaning up at the same time leaves it.
    removeEntries(folder, path, PrivateFolder::kInUseName, stays);
    if (::unlinkat(folder, PrivateFolder::kInUseName, 0) != 0 && errno != ENOENT)
        stays.push_back(path + "/" + PrivateFolder::kInUseName + ": " + systemReason(errno));
    if (::unlinkat(location, name.c_str(), AT_REMOVEDIR) != 0 && errno != ENOENT)
        stays.push_back(path + ": " + systemReason(errno));
    closeDescriptor(mark);
    closeDescriptor(folder);
}

} // namespace

PrivateFolder::PrivateFolder()
{
    const std::string pattern = temporaryLocation() + "/" + kPrefix + "XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    // mkdtemp makes the folder with mode 0700 under a name nobody else holds.
    if (::mkdtemp(name.data()) == nullptr)
        throw StreamError(cannotCreate(pattern, errno));
    path_ = name.data();
    // The mark, locked for as long as this process holds the descriptor: the
    // system lets go of the lock when the process ends, however it ends.
    const std::string mark = filePath(kInUseName);
    inUse_ = ::open(mark.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (inUse_ < 0 || ::flock(inUse_, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        closeDescriptor(inUse_);
        ::unlink(mark.c_str());
        ::rmdir(path_.c_str());
        throw StreamError(cannotCreate(mark, error));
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
    const int folder = ::open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder >= 0) {
        removeEntries(folder, path_, kInUseName, ignored);
        ::unlinkat(folder, kInUseName, 0);
        closeDescriptor(folder);
    }
    ::rmdir(path_.c_str());
    closeDescriptor(inUse_);
}

std::vector<std::string> PrivateFolder::removeAbandoned(std::chrono::seconds minimumAge)
{
    std::vector<std::string> stays;
    const std::string locationPath = temporaryLocation();
    const int location = ::open(locationPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (location < 0) {
        stays.push_back(locationPath + ": " + systemReason(errno));
        return stays;
    }
    const uid_t user = ::geteuid();
    for (const std::string &name : namesIn(location)) {
        if (!namedAsOurs(name))
            continue;
        struct stat status {};
        if (::fstatat(location, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (!S_ISDIR(status.st_mode) || status.st_uid != user || ageOf(status) < minimumAge)
            continue;
        removeIfAbandoned(location, locationPath, name, status, stays);
    }
    closeDescriptor(location);
    return stays;
}

} // namespace platform
