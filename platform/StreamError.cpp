#include "StreamError.h"

#include <cstring>

namespace platform {

std::string cannotOpenText(const std::string &path, int errorNumber)
{
    return "Cannot open file \"" + path + "\". " + std::strerror(errorNumber);
}

std::string cannotCreateText(const std::string &path, int errorNumber)
{
    return "Cannot create file \"" + path + "\". " + std::strerror(errorNumber);
}

} // namespace platform
