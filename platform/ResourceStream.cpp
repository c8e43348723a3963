#include "ResourceStream.h"

#include "FileStream.h"
#include "MemoryAdvice.h"
#include "StreamError.h"

#include <QDir>
#include <QResource>

#include <cstring>

namespace platform {

namespace {

// The resource, or an invalid one when the executable carries none such.
QResource findEntry(const std::string &type, const std::string &name)
{
    const QString wanted = QString::fromStdString(name);
    const QDir folder(QStringLiteral(":/") + QString::fromStdString(type));
    const QStringList entries = folder.entryList(QDir::Files);
    for (const QString &entry : entries)
        if (entry.compare(wanted, Qt::CaseInsensitive) == 0)
            return QResource(folder.filePath(entry));
    return QResource();
}

QByteArray findResource(const std::string &type, const std::string &name)
{
    const QResource resource = findEntry(type, name);
    if (!resource.isValid())
        throw StreamError("Resource " + name + " not found");
    // Stored uncompressed, the bytes are read in place from the
    // executable's image; nothing is copied.
    if (resource.compressionAlgorithm() == QResource::NoCompression)
        return QByteArray::fromRawData(reinterpret_cast<const char *>(resource.data()),
                                       static_cast<qsizetype>(resource.size()));
    return resource.uncompressedData();
}

} // namespace

void setResourceAside(const std::string &type, const std::string &name)
{
    const QResource resource = findEntry(type, name);
    // A compressed resource is copied out when read: its image is read once.
    if (resource.isValid() && resource.compressionAlgorithm() == QResource::NoCompression)
        adviseReadLater(resource.data(), static_cast<std::size_t>(resource.size()));
}

ResourceStream::ResourceStream(const std::string &type, const std::string &name)
    : bytes_(findResource(type, name))
{
}

ResourceStream::ResourceStream(QByteArray bytes) : bytes_(std::move(bytes)) {}

void ResourceStream::read(void *buffer, std::size_t count)
{
    if (position_ > size() || count > size() - position_)
        throw StreamError(kStreamReadError);
    std::memcpy(buffer, bytes_.constData() + position_, count);
    position_ += count;
}

void ResourceStream::saveTo(FileStream &target)
{
    target.write(bytes_.constData(), static_cast<std::size_t>(bytes_.size()));
    position_ = size();
}

} // namespace platform
