#include "Paths.h"

#include <QFile>

namespace platform {

std::string nativePath(const QString &path)
{
    return QFile::encodeName(path).toStdString();
}

} // namespace platform
