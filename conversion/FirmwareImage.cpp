#include "FirmwareImage.h"

#include "platform/FileStream.h"
#include "platform/FileSystem.h"
#include "platform/StreamError.h"

#include <cstring>
#include <string>

namespace conversion {

namespace {

constexpr std::size_t kMebibyte = 1024 * 1024;
static_assert(kFirmwareImageCapacity % kMebibyte == 0, "the refusal names the capacity in whole MiB");

} // namespace

// Left uninitialized, as std::make_unique_for_overwrite would leave it (which
// the web build's C++ library lacks): every load writes what it reads.
FirmwareImage::FirmwareImage() : bytes_(new std::uint8_t[kFirmwareImageCapacity]) {}

void FirmwareImage::load(const std::string &path)
{
    length_ = 0;
    platform::FileStream file(path, platform::OpenMode::ReadExisting);
    const std::uint64_t size = file.size();
    if (size > kFirmwareImageCapacity)
        throw platform::StreamError(platform::cannotOpen(
            path, platform::Description{std::string(kImageTooLongWords),
                                        {platform::textBlank("length", std::to_string(size)),
                                         platform::textBlank("mebibytes", std::to_string(kFirmwareImageCapacity / kMebibyte)),
                                         platform::textBlank("capacity", std::to_string(kFirmwareImageCapacity))}}));
    // A file that shrinks while it is read ends in "Stream read error".
    file.read(bytes_.get(), static_cast<std::size_t>(size));
    file.close();
    length_ = static_cast<std::size_t>(size);
}

bool FirmwareImage::holds(const ImageField &field) const
{
    if (field.offset > length_ || field.bytes.size() > length_ - field.offset)
        return false;
    return std::memcmp(bytes_.get() + field.offset, field.bytes.data(), field.bytes.size()) == 0;
}

bool mayNameAnImage(const std::string &path) { return !platform::isFolder(path); }

} // namespace conversion
