#include "BrandConversion.h"

#include "Identification.h"
#include "PayloadStaging.h"
#include "Sentence.h"
#include "platform/FileStream.h"
#include "platform/FileSystem.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <vector>

namespace conversion {

using platform::FileStream;
using platform::OpenMode;
using platform::StreamError;

namespace {

// What the slot held before the write, so that a failed write can be undone.
struct SlotBackup {
    platform::FileIdentity file;
    std::uint64_t fileLength = 0;
    std::vector<std::uint8_t> bytes; // the part of the slot that lay inside the file
};

SlotBackup backUpSlot(FileStream &image)
{
    SlotBackup backup;
    backup.file = image.identity();
    backup.fileLength = image.size();
    if (backup.fileLength > kBrandSlotOffset) {
        backup.bytes.resize(static_cast<std::size_t>(
            std::min<std::uint64_t>(kBrandBlockSize, backup.fileLength - kBrandSlotOffset)));
        image.seek(kBrandSlotOffset);
        image.read(backup.bytes.data(), backup.bytes.size());
    }
    return backup;
}

// Puts the slot back as it was, on an open handle. Only the bytes that now
// differ are written: a write cut short (a file-size limit, a full disk)
// changed a prefix, and rewriting just that prefix does not run into the same
// limit.
void restoreSlot(FileStream &image, const SlotBackup &backup)
{
    std::size_t first = 0, end = backup.bytes.size();
    std::vector<std::uint8_t> now(backup.bytes.size());
    try {
        image.seek(kBrandSlotOffset);
        image.read(now.data(), now.size());
        const auto [from, to] = std::mismatch(backup.bytes.begin(), backup.bytes.end(), now.begin());
        first = static_cast<std::size_t>(from - backup.bytes.begin());
        const auto last = std::mismatch(backup.bytes.rbegin(), backup.bytes.rend(), now.rbegin());
        end = backup.bytes.size() - static_cast<std::size_t>(last.first - backup.bytes.rbegin());
    } catch (const StreamError &) {
        // Unreadable: rewrite all of it.
    }
    if (first < end) {
        image.seek(kBrandSlotOffset + first);
        image.write(backup.bytes.data() + first, end - first);
    }
    if (image.size() != backup.fileLength)
        image.truncate(backup.fileLength);
    image.sync();
}

// After a failed close the handle is gone: the path is opened again, and
// written only if it still names the file that was written.
void restoreSlotByPath(const std::string &imagePath, const SlotBackup &backup)
{
    FileStream image(imagePath, OpenMode::WriteExisting);
    if (image.identity() != backup.file)
        throw StreamError("\"" + imagePath + "\" is no longer the file that was written");
    if (!image.lockExclusive(kConversionLockWait))
        throw StreamError("another conversion holds \"" + imagePath + "\"");
    restoreSlot(image, backup);
    image.close();
}

[[noreturn]] void throwMayBeDamaged(const std::string &reason)
{
    throw ImageMayBeDamaged(asSentence(reason) + " The image could not be put back as it was and may be damaged: do not flash "
                                       "it");
}

void writeAndCheck(FileStream &image, const std::string &imagePath, const BrandBlockBuffer &block)
{
    image.seek(kBrandSlotOffset);
    image.write(block.data(), block.size());
    image.sync();
    // Read from storage, not from the system's cache of what was just written.
    image.dropCachedRange(kBrandSlotOffset, block.size());
    BrandBlockBuffer readBack;
    image.seek(kBrandSlotOffset);
    image.read(readBack.data(), readBack.size());
    if (readBack != block)
        throw StreamError("The block read back from \"" + imagePath + "\" differs from the one written");
}

} // namespace

void writeBrandSlot(const std::string &imagePath, const BrandBlockBuffer &block)
{
    FileStream image(imagePath, OpenMode::WriteExisting);
    if (!image.lockExclusive(kConversionLockWait))
        throw StreamError("Cannot write to \"" + imagePath + "\". Another conversion of this image is still running; "
                          "try again when it has finished.");
    // The identification fields, read on the handle that is about to be
    // written, by the same rules as Open.
    if (!IdentifyFirmware(image))
        throw StreamError("Cannot write to \"" + imagePath + "\". It is no longer the firmware image that was "
                          "opened: it was changed or replaced since. Nothing was written; open the image again.");
    const SlotBackup backup = backUpSlot(image);

    std::optional<std::string> failure;
    try {
        writeAndCheck(image, imagePath, block);
    } catch (const std::exception &error) {
        failure = error.what();
    }
    if (failure) {
        try {
            restoreSlot(image, backup);
            image.close();
        } catch (const std::exception &) {
            throwMayBeDamaged(*failure);
        }
        throw StreamError(*failure);
    }

    try {
        image.close();
    } catch (const std::exception &error) {
        const std::string reason = error.what();
        try {
            restoreSlotByPath(imagePath, backup);
        } catch (const std::exception &) {
            throwMayBeDamaged(reason);
        }
        throw StreamError(reason);
    }
}

void WriteBrandBlock(const StagedPayload &payload, std::uint64_t payloadOffset, const std::string &imagePath,
                     BrandBlockBuffer &buffer)
{
    {
        FileStream staged(payload.payloadPath(), OpenMode::ReadExisting);
        staged.seek(payloadOffset);
        staged.read(buffer.data(), buffer.size());
        staged.close();
    }
    writeBrandSlot(imagePath, buffer);
    try {
        platform::removeFile(payload.payloadPath());
    } catch (const platform::StreamError &failure) {
        throw StagedFileLeftBehind("The brand block was written into \"" + imagePath + "\". " + failure.what());
    }
}

void convertImage(const std::string &imagePath, Brand brand, BrandBlockBuffer &buffer)
{
    // The staging folder goes when `staged` does, however the write ends.
    const std::unique_ptr<StagedPayload> staged = StagePayload();
    WriteBrandBlock(*staged, brandEntry(brand).payloadOffset(), imagePath, buffer);
}

} // namespace conversion
