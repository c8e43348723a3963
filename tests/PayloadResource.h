#pragma once

#include "conversion/FirmwareLayout.h"
#include "platform/ResourceStream.h"
#include "TestFiles.h"

namespace testfiles {

// The payload resource as the executable carries it.
inline Bytes payloadResource()
{
    platform::ResourceStream resource(conversion::kPayloadResourceType, conversion::kPayloadResourceName);
    Bytes bytes(resource.size());
    resource.read(bytes.data(), bytes.size());
    return bytes;
}

// The 65,492-byte block at `payloadOffset` of the payload.
inline Bytes payloadBlock(std::uint64_t payloadOffset)
{
    static const Bytes resource = payloadResource();
    const auto begin = resource.begin() + static_cast<std::ptrdiff_t>(conversion::kPayloadPrologueSize + payloadOffset);
    return Bytes(begin, begin + conversion::kBrandBlockSize);
}

} // namespace testfiles
