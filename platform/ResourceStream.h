#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace platform {

class FileStream;

// Keeps a resource that is read only when needed out of the program's
// resident memory until then (see MemoryAdvice.h). Does nothing when the
// executable carries no such resource: reading it reports that.
void setResourceAside(const std::string &type, const std::string &name);

// A read-only stream over a resource embedded in the executable, found by
// type and name regardless of case (EmbeddedResource.h). The bytes are read
// in place; nothing is copied.
class ResourceStream {
public:
    // Throws as requireEmbeddedResource does when the executable carries no
    // such resource.
    ResourceStream(const std::string &type, const std::string &name);

    // Over bytes that the caller keeps alive for the stream's lifetime: lets
    // tests stage a damaged resource.
    explicit ResourceStream(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::uint64_t size() const { return bytes_.size(); }
    std::uint64_t position() const { return position_; }
    void seek(std::uint64_t position) { position_ = position; }

    // Exactly `count` bytes, or "Stream read error".
    void read(void *buffer, std::size_t count);

    // Writes the whole resource to `target`.
    void saveTo(FileStream &target);

private:
    std::span<const std::uint8_t> bytes_;
    std::uint64_t position_ = 0;
};

} // namespace platform
