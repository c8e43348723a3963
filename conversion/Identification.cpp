/*
 * Applies the one identification rule, either to a loaded image or by seeking to and reading each
 * field from an open file.
 */
#include "Identification.h"

#include "platform/FileStream.h"

#include <string>

namespace conversion {

bool IdentifyFirmware(const FirmwareImage &image)
{
    return identifiesByFields([&](const ImageField &field) { return image.holds(field); });
}

bool IdentifyFirmware(platform::FileStream &file)
{
    const std::uint64_t length = file.size();
    if (length > kFirmwareImageCapacity)
        return false;
    return identifiesByFields([&](const ImageField &field) {
        // Split into two checks so that offset plus size cannot overflow; a field that runs past
        // the end fails.
        if (field.offset > length || field.bytes.size() > length - field.offset)
            return false;
        std::string found(field.bytes.size(), '\0');
        file.seek(field.offset);
        file.read(found.data(), found.size());
        return found == field.bytes;
    });
}

bool StarsatFingerprint(const FirmwareImage &image)
{
    return image.holds(kStarsatFingerprint);
}

} // namespace conversion
