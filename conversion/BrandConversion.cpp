#include "BrandConversion.h"

#include "Identification.h"
#include "PayloadStaging.h"
#include "platform/FileStream.h"
#include "platform/FileSystem.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <string_view>
#include <utility>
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
    // Not told: a failure here is told as the image that may be damaged.
    if (image.identity() != backup.file)
        throw StreamError("\"" + imagePath + "\" is no longer the file that was written");
    if (!image.lockExclusive(kConversionLockWait))
        throw StreamError("another conversion holds \"" + imagePath + "\"");
    restoreSlot(image, backup);
    image.close();
}

[[noreturn]] void throwMayBeDamaged(platform::Description failure)
{
    throw ImageMayBeDamaged(
        platform::Description{std::string(kMayBeDamagedWords), {platform::wordsBlank("failure", std::move(failure), true)}});
}

// A failure about the image at `path`, in words without other blanks.
platform::Description aboutImage(std::string_view words, const std::string &path)
{
    return {std::string(words), {platform::pathBlank("path", path)}};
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
        throw StreamError(aboutImage(kReadBackDiffersWords, imagePath));
}

} // namespace

void writeBrandSlot(const std::string &imagePath, const BrandBlockBuffer &block)
{
    FileStream image(imagePath, OpenMode::WriteExisting);
    if (!image.lockExclusive(kConversionLockWait))
        throw StreamError(aboutImage(kConversionRunningWords, imagePath));
    // The identification fields, read on the handle that is about to be
    // written, by the same rules as Open.
    if (!IdentifyFirmware(image))
        throw StreamError(aboutImage(kNoLongerTheImageWords, imagePath));
    const SlotBackup backup = backUpSlot(image);

    std::optional<platform::Description> failure;
    try {
        writeAndCheck(image, imagePath, block);
    } catch (const std::exception &error) {
        failure = platform::describe(error);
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
        const platform::Description reason = platform::describe(error);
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
        throw StagedFileLeftBehind(platform::Description{
            std::string(kStagedFileLeftWords),
            {platform::pathBlank("path", imagePath), platform::wordsBlank("failure", failure.description())}});
    }
}

void convertImage(const std::string &imagePath, Brand brand, BrandBlockBuffer &buffer)
{
    // The staging folder goes when `staged` does, however the write ends.
    const std::unique_ptr<StagedPayload> staged = StagePayload();
    WriteBrandBlock(*staged, brandEntry(brand).payloadOffset(), imagePath, buffer);
}

} // namespace conversion
