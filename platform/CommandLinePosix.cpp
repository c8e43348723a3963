/*
 * Outside Windows, argv's bytes are used unchanged, and output needs no setting up.
 */
#include "CommandLine.h"

namespace platform {

std::vector<std::string> commandLineArguments(int argc, char **argv)
{
    return std::vector<std::string>(argv, argv + argc);
}

void useUtf8Output() {}

} // namespace platform
