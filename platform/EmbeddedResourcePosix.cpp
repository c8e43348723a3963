/*
 * Finds an embedded resource by scanning the build-generated table in order, matching type and
 * name regardless of case. The first entry that matches wins.
 */
#include "EmbeddedResource.h"

#include "EmbeddedResourceTable.h"

#include <algorithm>
#include <cctype>

namespace platform {

namespace {

bool sameIgnoringCase(std::string_view a, std::string_view b)
{
    // std::equal rather than std::ranges::equal, which the web build's C++ library lacks.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](unsigned char x, unsigned char y) {
        // The unsigned char parameters keep std::tolower's argument in range for bytes above 127.
        // The four-iterator std::equal also treats different lengths as unequal.
        return std::tolower(x) == std::tolower(y);
    });
}

} // namespace

std::optional<std::span<const std::uint8_t>> findEmbeddedResource(std::string_view type, std::string_view name)
{
    for (std::size_t i = 0; i < kEmbeddedResourceCount; ++i) {
        const EmbeddedResourceEntry &entry = kEmbeddedResources[i];
        if (sameIgnoringCase(entry.type, type) && sameIgnoringCase(entry.name, name))
            return std::span<const std::uint8_t>(entry.begin, entry.end);
    }
    // No entry matched, which includes the case of an empty table.
    return std::nullopt;
}

} // namespace platform
