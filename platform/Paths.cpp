#include "Paths.h"

#include <QDir>
#include <QFile>

namespace platform {

// On Windows the file layer takes UTF-8 and makes it UTF-16 itself
// (QFile::encodeName would give the ANSI code page there), and the names
// in its texts read with the system's backslashes.
std::string nativePath(const QString &path)
{
#ifdef Q_OS_WIN
    return QDir::toNativeSeparators(path).toStdString();
#else
    return QFile::encodeName(path).toStdString();
#endif
}

} // namespace platform
