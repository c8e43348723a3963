/*
 * Makes a converted copy. The image's bytes go into writeNewFile's temporary file, the slot write
 * runs on that temporary path, and the file takes the copy's name only when fill returns.
 */
#include "ConvertedCopy.h"

#include "platform/FileStream.h"
#include "platform/StreamError.h"

#include <optional>

namespace conversion {

void writeConvertedCopy(const std::string &copyPath, ExistingFile existing, const FirmwareImage &image,
                        const std::function<void(const std::string &)> &writeSlot)
{
    writeNewFile(copyPath, existing, [&](const std::string &temporaryPath) {
        platform::FileStream copy(temporaryPath, platform::OpenMode::WriteExisting);
        copy.write(image.data(), image.length());
        copy.close();
        try {
            writeSlot(temporaryPath);
        } catch (const ImageMayBeDamaged &) {
            throw platform::StreamError("Cannot create file \"" + copyPath +
                                        "\". The block could not be written into it");
        }
    });
}

void convertImageCopy(const std::string &imagePath, const std::string &copyPath, ExistingFile existing, Brand brand,
                      BrandBlockBuffer &buffer)
{
    FirmwareImage image;
    image.load(imagePath);
    std::optional<platform::Description> leftBehind;
    writeConvertedCopy(copyPath, existing, image, [&](const std::string &temporaryPath) {
        try {
            convertImage(temporaryPath, brand, buffer);
        } catch (const StagedFileLeftBehind &warning) {
            // Named as the copy is known, not by its temporary name.
            leftBehind = warning.description();
            // The warning is caught inside fill so that the copy is still renamed into place. Its
            // path blank is rewritten from the temporary name to copyPath.
            for (platform::Blank &blank : leftBehind->blanks)
                if (blank.kind == platform::Blank::Kind::Path && blank.text == temporaryPath)
                    blank.text = copyPath;
        }
    });
    if (leftBehind)
        throw StagedFileLeftBehind(*leftBehind);
}

} // namespace conversion
