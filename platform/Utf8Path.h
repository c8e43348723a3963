#pragma once

// std::filesystem paths to and from the program's UTF-8 strings. A path made
// from a plain std::string is read in the system's narrow encoding, which on
// Windows is the ANSI code page, not UTF-8: "é" would name another file.

#include <filesystem>
#include <string>

namespace platform {

inline std::filesystem::path utf8Path(const std::string &utf8)
{
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

inline std::string utf8String(const std::filesystem::path &path)
{
    const std::u8string utf8 = path.u8string();
    return std::string(utf8.begin(), utf8.end());
}

} // namespace platform
