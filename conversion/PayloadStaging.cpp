/*
 * Stages the embedded brand payload as a file in the object's own private folder. The constructor
 * streams the whole resource into a scratch copy, then copies the payload after the prologue into
 * the payload file, which callers reach through payloadPath().
 */
#include "PayloadStaging.h"

#include "FirmwareLayout.h"
#include "platform/FileStream.h"
#include "platform/FileSystem.h"
#include "platform/ResourceStream.h"

namespace conversion {

using platform::FileStream;
using platform::OpenMode;

StagedPayload::StagedPayload(platform::ResourceStream &resource)
{
    const std::string copyPath = folder_.filePath(kResourceCopyName);
    {
        // Scoped so that the copy is written and closed before it is opened again for reading,
        // with close() reporting any write error.
        FileStream copy(copyPath, OpenMode::CreateOrTruncate);
        resource.saveTo(copy);
        copy.close();
    }
    FileStream copy(copyPath, OpenMode::ReadExisting);
    // Skips the prologue; the payload starts right after it.
    copy.seek(kPayloadPrologueSize);
    FileStream payload(payloadPath(), OpenMode::CreateOrTruncate);
    payload.copyFrom(copy, kBrandPayloadSize);
    payload.close();
    copy.close();
    // If anything above throws, folder_ is still destroyed, because it is a member that was
    // already constructed.
    platform::removeFile(copyPath);
}

void setPayloadAside()
{
    platform::setResourceAside(kPayloadResourceType, kPayloadResourceName);
}

std::unique_ptr<StagedPayload> StagePayload()
{
    platform::ResourceStream resource(kPayloadResourceType, kPayloadResourceName);
    return std::make_unique<StagedPayload>(resource);
}

} // namespace conversion
