#pragma once

#include "BrandCatalogue.h"
#include "BrandConversion.h"
#include "FirmwareImage.h"
#include "NewFile.h"

#include <functional>
#include <string>

namespace conversion {

// The one way a converted copy of an image is made (vora_brand's --output,
// the web page's download): a new file at `copyPath`, by writeNewFile's
// rules (`existing` for a file already there), that holds `image`'s bytes,
// into which `writeSlot` then writes the slot, on the path it is given (the
// copy's temporary one). The copy is thrown away on failure, so a failure
// that the slot write could not undo damaged nothing that remains: it is told
// as the copy not created ("Cannot create file ... The block could not be
// written into it"), never as ImageMayBeDamaged.
void writeConvertedCopy(const std::string &copyPath, ExistingFile existing, const FirmwareImage &image,
                        const std::function<void(const std::string &)> &writeSlot);

// A whole conversion into a copy: reads the image at `imagePath`, which is
// left as it is, and writes its copy at `copyPath` (writeConvertedCopy) with
// `brand`'s block in it (convertImage, through `buffer`). A staged file that
// could not be removed leaves the copy in place and is then told as
// StagedFileLeftBehind, naming `copyPath`.
void convertImageCopy(const std::string &imagePath, const std::string &copyPath, ExistingFile existing, Brand brand,
                      BrandBlockBuffer &buffer);

} // namespace conversion
