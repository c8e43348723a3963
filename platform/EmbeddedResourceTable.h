#pragma once

// Where executables without a system resource section (Linux, macOS) keep
// their embedded resources: a table that the build generates next to the
// bytes themselves (resources/payload/embedded_payload.cpp.in). Only
// EmbeddedResourcePosix.cpp reads it; every program on platform_core links
// it (platform/CMakeLists.txt).

#include <cstddef>
#include <cstdint>

namespace platform {

struct EmbeddedResourceEntry {
    const char *type;
    const char *name;
    const std::uint8_t *begin;
    const std::uint8_t *end;
};

extern const EmbeddedResourceEntry kEmbeddedResources[];
extern const std::size_t kEmbeddedResourceCount;

} // namespace platform
