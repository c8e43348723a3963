#include "Identification.h"

namespace conversion {

bool IdentifyFirmware(const FirmwareImage &image)
{
    for (const ImageField &field : kIdentificationFields)
        if (!image.holds(field))
            return false;
    return true;
}

bool StarsatFingerprint(const FirmwareImage &image)
{
    return image.holds(kStarsatFingerprint);
}

} // namespace conversion
