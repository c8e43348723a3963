#pragma once

#include <string>
#include <vector>

namespace platform {

// The program's arguments in UTF-8, the program's name first. On Windows
// they are read as UTF-16 from the system (argv holds them in the ANSI code
// page, which cannot spell every file name) and converted once; argc and
// argv serve only if the system cannot split them, and a program that has
// none (wWinMain) passes 0 and nullptr.
std::vector<std::string> commandLineArguments(int argc, char **argv);

// Makes UTF-8 text written to std::cout and std::cerr reach the user intact:
// on Windows a console gets it as UTF-16, and a pipe or a file gets the bytes
// unchanged with "\n" line ends, as on other systems. Elsewhere nothing
// needs doing. Call once, before any output.
void useUtf8Output();

} // namespace platform
