#pragma once

#include "FirmwareLayout.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace conversion {

// Why a file too long for an image is refused, the reason of its "Cannot
// open file" (platform/StreamError.h): {length} its length in bytes,
// {mebibytes} and {capacity} the image's storage in MiB and in bytes.
inline constexpr std::string_view kImageTooLongWords =
    "It is {length} bytes long, more than the {mebibytes} MiB ({capacity} bytes) of a firmware image";

// The bytes of the last opened file, from its offset 0, and its length. The
// storage (2 MiB) is taken once, when the image is made, and every load reuses
// it: opening a file allocates no image storage.
class FirmwareImage {
public:
    FirmwareImage();

    const std::uint8_t *data() const { return bytes_.get(); }
    std::size_t length() const { return length_; }

    // Reads the whole file at `path`. A file larger than the storage is
    // refused before anything is read. On any failure (a platform::StreamError)
    // the image is left empty, so no byte of an earlier file is ever taken for
    // this one's.
    void load(const std::string &path);

    // True when `field` lies wholly inside the file and holds its bytes.
    bool holds(const ImageField &field) const;

private:
    std::unique_ptr<std::uint8_t[]> bytes_;
    std::size_t length_ = 0;
};

// Whether `path` may name an image before it is opened: a folder, or a
// link to one, never does. A drop is taken or refused by this.
bool mayNameAnImage(const std::string &path);

} // namespace conversion
