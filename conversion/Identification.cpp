#include "Identification.h"

namespace conversion {

bool IdentifyFirmware(const FirmwareImage &image)
{
    return identifiesByFields([&](const ImageField &field) { return image.holds(field); });
}

bool StarsatFingerprint(const FirmwareImage &image)
{
    return image.holds(kStarsatFingerprint);
}

} // namespace conversion
