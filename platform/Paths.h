#pragma once

#include <QString>

#include <string>

namespace platform {

// File names cross between the window (QString) and the file layer (the
// system's bytes; UTF-8 on Windows) only through these two.
std::string nativePath(const QString &path);
QString displayPath(const std::string &path);

} // namespace platform
