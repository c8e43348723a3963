// Prints the system's reasons for the failures the command table provokes,
// one "name=text" line each, asked of the system (FormatMessageW), for a
// table run elsewhere (on Linux, through Wine) against vora_brand.exe:
//   no such file: opening a file that is not there
//   no such folder: creating a file in a folder that is not there
//   is a folder: opening a folder as a file (the program's own words)

#include "SystemTexts.h"

#include <cstdio>

int main()
{
    std::printf("no such file=%s\n", testfiles::reason::noSuchFile().c_str());
    std::printf("no such folder=%s\n", testfiles::reason::noSuchFolder().c_str());
    std::printf("is a folder=%s\n", testfiles::reason::isAFolder().c_str());
    return 0;
}
