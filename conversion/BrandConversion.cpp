#include "BrandConversion.h"

#include "PayloadStaging.h"
#include "platform/FileStream.h"
#include "platform/StreamError.h"

#include <algorithm>
#include <exception>
#include <vector>

namespace conversion {

using platform::FileStream;
using platform::OpenMode;

namespace {

// What the slot held before the write, so that a failed write can be undone.
struct SlotBackup {
    std::uint64_t fileLength = 0;
    std::vector<std::uint8_t> bytes; // the part of the slot that lay inside the file
};

SlotBackup backUpSlot(FileStream &image)
{
    SlotBackup backup;
    backup.fileLength = image.size();
    if (backup.fileLength > kBrandSlotOffset) {
        backup.bytes.resize(static_cast<std::size_t>(
            std::min<std::uint64_t>(kBrandBlockSize, backup.fileLength - kBrandSlotOffset)));
        image.seek(kBrandSlotOffset);
        image.read(backup.bytes.data(), backup.bytes.size());
    }
    return backup;
}

// Puts the slot back as it was. Only the bytes that now differ are written:
// a write cut short (a file-size limit, a full disk) changed a prefix, and
// rewriting just that prefix does not run into the same limit.
void restoreSlot(const std::string &imagePath, const SlotBackup &backup)
{
    FileStream image(imagePath, OpenMode::WriteExisting);
    std::size_t first = 0, end = backup.bytes.size();
    std::vector<std::uint8_t> now(backup.bytes.size());
    try {
        image.seek(kBrandSlotOffset);
        image.read(now.data(), now.size());
        const auto [from, to] = std::mismatch(backup.bytes.begin(), backup.bytes.end(), now.begin());
        first = static_cast<std::size_t>(from - backup.bytes.begin());
        const auto last = std::mismatch(backup.bytes.rbegin(), backup.bytes.rend(), now.rbegin());
        end = backup.bytes.size() - static_cast<std::size_t>(last.first - backup.bytes.rbegin());
    } catch (const platform::StreamError &) {
        // Unreadable: rewrite all of it.
    }
    if (first < end) {
        image.seek(kBrandSlotOffset + first);
        image.write(backup.bytes.data() + first, end - first);
    }
    if (image.size() != backup.fileLength)
        image.truncate(backup.fileLength);
    image.sync();
    image.close();
}

} // namespace

void writeBrandSlot(const std::string &imagePath, const BrandBlockBuffer &block)
{
    FileStream image(imagePath, OpenMode::WriteExisting);
    const SlotBackup backup = backUpSlot(image);
    try {
        image.seek(kBrandSlotOffset);
        image.write(block.data(), block.size());
        image.sync();
        image.close();
    } catch (const std::exception &failure) {
        const std::string reason = failure.what();
        try {
            restoreSlot(imagePath, backup);
        } catch (const std::exception &) {
            throw ImageMayBeDamaged(reason + ". The image could not be put back as it was and may be "
                                            "damaged: do not flash it");
        }
        throw;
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
    platform::deleteFile(payload.payloadPath());
}

} // namespace conversion
