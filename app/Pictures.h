#pragma once

#include <QFileInfo>
#include <QImageReader>
#include <QPixmap>
#include <QString>

// One of the pictures the executable carries, decoded by the reader of its
// own format (named by the suffix) only. Left to detect the format, Qt asks
// every image plugin first whether it reads the file, and as no plugin claims
// PNG, the first PNG would load all of them (TIFF, WebP, MNG, ... with their
// libraries) at start-up, for nothing.
inline QPixmap loadPicture(const QString &path)
{
    QImageReader reader(path, QFileInfo(path).suffix().toLatin1());
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}
