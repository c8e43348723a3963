#include "PrivateFolder.h"

#include "StreamError.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

namespace platform {

namespace {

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

} // namespace

PrivateFolder::PrivateFolder()
{
    const std::string pattern = temporaryLocation() + "/vora_gui-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    // mkdtemp makes the folder with mode 0700 under a name nobody else holds.
    if (::mkdtemp(name.data()) == nullptr)
        throw StreamError(cannotCreateText(pattern, errno));
    path_ = name.data();
}

PrivateFolder::~PrivateFolder()
{
    // Links inside are removed, never followed. Nothing to report from a
    // destructor: the folder is private and under the temporary location.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

} // namespace platform
