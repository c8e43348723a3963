#pragma once

#include "FirmwareImage.h"

namespace conversion {

// True when the image is one of the supported firmware: "SMT05" at 0x20,
// "maincodeE" at 0x10010 and "Script" at 0x130010, all inside the file.
bool IdentifyFirmware(const FirmwareImage &image);

// True when "jzA" stands at 0x130223 inside the file: the slot holds Starsat's block.
bool StarsatFingerprint(const FirmwareImage &image);

} // namespace conversion
