#pragma once

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

class FileStream;

// Keeps a resource that is read only when needed out of the program's
// resident memory until then (see MemoryAdvice.h). Does nothing when the
// executable carries no such resource: reading it reports that.
void setResourceAside(const std::string &type, const std::string &name);

// A read-only stream over a resource embedded in the executable. Resources
// are grouped by type (":/<TYPE>/") and found by name regardless of case.
class ResourceStream {
public:
    // Throws StreamError when the executable carries no such resource.
    ResourceStream(const std::string &type, const std::string &name);

    // Over bytes supplied by the caller (kept, not copied, by Qt's implicit
    // sharing): lets tests stage a damaged resource.
    explicit ResourceStream(QByteArray bytes);

    std::uint64_t size() const { return static_cast<std::uint64_t>(bytes_.size()); }
    std::uint64_t position() const { return position_; }
    void seek(std::uint64_t position) { position_ = position; }

    // Exactly `count` bytes, or "Stream read error".
    void read(void *buffer, std::size_t count);

    // Writes the whole resource to `target`.
    void saveTo(FileStream &target);

private:
    QByteArray bytes_;
    std::uint64_t position_ = 0;
};

} // namespace platform
