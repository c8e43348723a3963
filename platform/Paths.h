#pragma once

#include <QString>

#include <string>

namespace platform {

// A file name the window holds (QString) in the system's bytes (UTF-8 on
// Windows), as the file layer takes it.
std::string nativePath(const QString &path);

} // namespace platform
