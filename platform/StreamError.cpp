#include "StreamError.h"

namespace platform {

std::string cannotOpenText(const std::string &path, int errorNumber)
{
    return "Cannot open file \"" + path + "\". " + systemReason(errorNumber);
}

std::string cannotCreateText(const std::string &path, int errorNumber)
{
    return "Cannot create file \"" + path + "\". " + systemReason(errorNumber);
}

std::string cannotRemoveText(const std::string &path, int errorNumber)
{
    return "Cannot remove file \"" + path + "\". " + systemReason(errorNumber);
}

std::string streamReadErrorText(int errorNumber)
{
    return std::string(kStreamReadError) + ". " + systemReason(errorNumber);
}

std::string streamWriteErrorText(int errorNumber)
{
    return std::string(kStreamWriteError) + ". " + systemReason(errorNumber);
}

} // namespace platform
