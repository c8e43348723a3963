#pragma once

#include <string>
#include <vector>

namespace platform {

// The user's interface languages, most preferred first, as the system names
// them ("fr-FR", "ar-DZ", "en-US"). Windows only: GetUserPreferredUILanguages
// where the system has it (Vista on), else the user's default interface
// language. (The Qt window asks Qt, which reads the POSIX locale variables.)
std::vector<std::string> userInterfaceLanguages();

} // namespace platform
