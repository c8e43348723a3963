#pragma once

#include "FirmwareImage.h"
#include "FirmwareLayout.h"

namespace platform {
class FileStream;
}

namespace conversion {

// True when every identification field holds, as `holds(field)` tells: the
// one rule, whether the bytes are in memory or read from a file.
template <typename Holds> bool identifiesByFields(Holds &&holds)
{
    for (const ImageField &field : kIdentificationFields)
        if (!holds(field))
            return false;
    return true;
}

// True when the image is one of the supported firmware: "SMT05" at 0x20,
// "maincodeE" at 0x10010 and "Script" at 0x130010, all inside the file.
bool IdentifyFirmware(const FirmwareImage &image);

// The same rule read straight from an open file, without loading it: only the
// fields are read, and a file longer than an image (2 MiB) is not one.
bool IdentifyFirmware(platform::FileStream &file);

// True when "jzA" stands at 0x130223 inside the file: the slot holds Starsat's block.
bool StarsatFingerprint(const FirmwareImage &image);

} // namespace conversion
