#pragma once

#include "platform/PrivateFolder.h"

#include <memory>
#include <string>

namespace platform {
class ResourceStream;
}

namespace conversion {

inline constexpr const char kResourceCopyName[] = "tmp.tm";
inline constexpr const char kPayloadFileName[] = "tmp.gps";

// The brand payload staged for one conversion: "tmp.gps" holds the 458,532
// payload bytes, in a private folder of its own that goes, with whatever is
// left in it, when this object goes (on success and on failure alike).
class StagedPayload {
public:
    // Stages `resource`: copies all of it to "tmp.tm", copies its bytes from
    // offset 96 on to "tmp.gps", then deletes "tmp.tm". Failures are the
    // file streams' exceptions, and leave no folder behind.
    explicit StagedPayload(platform::ResourceStream &resource);

    const std::string &folder() const { return folder_.path(); }
    std::string payloadPath() const { return folder_.filePath(kPayloadFileName); }

private:
    platform::PrivateFolder folder_;
};

// The payload is read only when staged: keeps it out of the program's resident
// memory until then. Called once at start-up.
void setPayloadAside();

// Stages the payload resource that the executable carries.
std::unique_ptr<StagedPayload> StagePayload();

} // namespace conversion
