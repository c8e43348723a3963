#include "PrivateFolder.h"

#include "StreamError.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace platform {

namespace {

// TMPDIR as the user set it, else /tmp. Unlike QDir::tempPath(), a TMPDIR
// that does not exist is not silently swapped for /tmp: the error says so.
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
    QDir(QFile::decodeName(QByteArray::fromStdString(path_))).removeRecursively();
}

} // namespace platform
