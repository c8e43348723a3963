#pragma once

#include "FirmwareLayout.h"

#include <array>
#include <cstdint>
#include <string>

namespace conversion {

class StagedPayload;

// Holds one brand block between reading it from the payload and writing it
// into the image.
using BrandBlockBuffer = std::array<std::uint8_t, kBrandBlockSize>;

// Reads the block at `payloadOffset` of the staged payload into `buffer` and
// writes it over the brand slot (0x130000..0x13FFD3) of the existing file at
// `imagePath`, then deletes the staged "tmp.gps". No other byte of the image
// is written; the file is never created or truncated.
//
// The block is synced to storage before this returns. If the write, the sync
// or the close fails, the slot's earlier bytes (and the file's earlier length)
// are put back and the error is thrown; should putting them back fail too,
// the error's text says that the image may be damaged.
void WriteBrandBlock(const StagedPayload &payload, std::uint64_t payloadOffset, const std::string &imagePath,
                     BrandBlockBuffer &buffer);

} // namespace conversion
