#pragma once

#include "FirmwareLayout.h"
#include "platform/StreamError.h"

#include <array>
#include <cstdint>
#include <string>

namespace conversion {

class StagedPayload;

// Holds one brand block between reading it from the payload and writing it
// into the image.
using BrandBlockBuffer = std::array<std::uint8_t, kBrandBlockSize>;

// Thrown when a failed write could not be undone: the image may be damaged.
class ImageMayBeDamaged : public platform::StreamError {
public:
    using platform::StreamError::StreamError;
};

// Writes `block` over the brand slot of the existing file at `imagePath`,
// syncs it, and on any failure puts the slot's earlier bytes back. Failures
// are platform::StreamError (the image is unchanged) or ImageMayBeDamaged.
void writeBrandSlot(const std::string &imagePath, const BrandBlockBuffer &block);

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
