#pragma once

#include "BrandCatalogue.h"
#include "FirmwareImage.h"
#include "FirmwareLayout.h"
#include "platform/StreamError.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace conversion {

class StagedPayload;

// Holds one brand block between reading it from the payload and writing it
// into the image.
using BrandBlockBuffer = std::array<std::uint8_t, kBrandBlockSize>;

// How long a conversion waits for another one of the same image to finish.
inline constexpr std::chrono::seconds kConversionLockWait{5};

// The English words of a conversion's own failures (platform/Description.h),
// with their blanks: {path} the image's path, {failure} an earlier failure.
inline constexpr std::string_view kConversionRunningWords =
    "Cannot write to \"{path}\". Another conversion of this image is still running; try again when it has finished.";
inline constexpr std::string_view kNoLongerTheImageWords =
    "Cannot write to \"{path}\". It is no longer the firmware image that was opened: it was changed or replaced since. "
    "Nothing was written; open the image again.";
inline constexpr std::string_view kReadBackDiffersWords =
    "The block read back from \"{path}\" differs from the one written";
// {failure} ended as a sentence.
inline constexpr std::string_view kMayBeDamagedWords =
    "{failure} The image could not be put back as it was and may be damaged: do not flash it";
inline constexpr std::string_view kStagedFileLeftWords = "The brand block was written into \"{path}\". {failure}";

// Every one of them, with the image's refusal (FirmwareImage.h), for a
// program that words them in other languages.
inline constexpr std::string_view kConversionErrorWords[] = {
    kImageTooLongWords, kConversionRunningWords, kNoLongerTheImageWords, kReadBackDiffersWords, kMayBeDamagedWords,
    kStagedFileLeftWords,
};

// A write failed and the slot could not be put back: the image may be
// damaged. Every other failure of writeBrandSlot leaves the image unchanged.
class ImageMayBeDamaged : public platform::StreamError {
public:
    using platform::StreamError::StreamError;
};

// Writes `block` over the brand slot (0x130000..0x13FFD3) of the existing
// file at `imagePath`, and nothing else: the file is never created or
// truncated. On the one handle that writes it, in this order:
//  - takes the exclusive lock of a conversion (waiting at most
//    kConversionLockWait for another conversion of the same file);
//  - checks that the file still passes identification, so that a file put at
//    the path since it was opened is never written;
//  - writes, syncs, and reads the slot back from storage to compare.
// On any failure after the first byte is written, the slot's earlier bytes
// and the file's earlier length are put back on the same handle (after a
// failed close, on a reopened one only if the path still names the same
// file) and the error is thrown; if that fails too, ImageMayBeDamaged.
void writeBrandSlot(const std::string &imagePath, const BrandBlockBuffer &block);

// The block is in the image, but the staged "tmp.gps" could not be removed
// afterwards; the text says both.
class StagedFileLeftBehind : public platform::StreamError {
public:
    using platform::StreamError::StreamError;
};

// Reads the block at `payloadOffset` of the staged payload into `buffer`,
// writes it with writeBrandSlot, then deletes the staged "tmp.gps" (or throws
// StagedFileLeftBehind).
void WriteBrandBlock(const StagedPayload &payload, std::uint64_t payloadOffset, const std::string &imagePath,
                     BrandBlockBuffer &buffer);

// One whole conversion, the one that the window and vora_brand both run:
// stages the payload that the executable carries (StagePayload), writes
// `brand`'s block from it into the image at `imagePath` through `buffer`
// (WriteBrandBlock, so with all of writeBrandSlot's guarantees), and removes
// the staging folder with whatever is left in it, on success and on failure
// alike. Throws what those throw.
void convertImage(const std::string &imagePath, Brand brand, BrandBlockBuffer &buffer);

} // namespace conversion
