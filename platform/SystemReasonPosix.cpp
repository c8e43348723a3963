/*
 * Words an errno value with the C library's strerror text.
 */
#include "StreamError.h"

#include <cstring>

namespace platform {

std::string systemReason(int errorNumber)
{
    return std::strerror(errorNumber);
}

} // namespace platform
