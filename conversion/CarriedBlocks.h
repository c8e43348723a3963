#pragma once

#include "BrandCatalogue.h"

#include <cstdint>
#include <span>

namespace conversion {

// The brand blocks as the executable carries them, read in place from the
// payload resource (no staging: for looking, never for writing).

// The 65,492 bytes of `entry`'s block. Throws platform::StreamError when the
// executable carries no payload, or one too short for the blocks.
std::span<const std::uint8_t> carriedBlock(const BrandEntry &entry);

// The brand whose carried block `slot` holds exactly; nullptr for any other bytes.
const BrandEntry *brandHeldIn(std::span<const std::uint8_t> slot);

} // namespace conversion
