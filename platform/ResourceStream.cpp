/*
 * Reads an embedded resource in place: read copies from a moving position, and saveTo writes the
 * whole span at once.
 */
#include "ResourceStream.h"

#include "EmbeddedResource.h"
#include "FileStream.h"
#include "MemoryAdvice.h"
#include "StreamError.h"

#include <cstring>

namespace platform {

void setResourceAside(const std::string &type, const std::string &name)
{
    if (const auto bytes = findEmbeddedResource(type, name))
        adviseReadLater(bytes->data(), bytes->size());
}

ResourceStream::ResourceStream(const std::string &type, const std::string &name)
    : bytes_(requireEmbeddedResource(type, name))
{
}

void ResourceStream::read(void *buffer, std::size_t count)
{
    // The first test catches a seek past the end, so size() - position_ cannot wrap around.
    if (position_ > size() || count > size() - position_)
        throw StreamError(streamReadError());
    std::memcpy(buffer, bytes_.data() + position_, count);
    position_ += count;
}

void ResourceStream::saveTo(FileStream &target)
{
    target.write(bytes_.data(), bytes_.size());
    // A later read then fails as at the end.
    position_ = size();
}

} // namespace platform
