#include "EmbeddedResource.h"

#include "StreamError.h"

#include <string>

// What every system's embedded resources share, on top of finding them
// (EmbeddedResourcePosix.cpp, EmbeddedResourceWin32.cpp).
namespace platform {

std::span<const std::uint8_t> requireEmbeddedResource(std::string_view type, std::string_view name)
{
    if (const auto bytes = findEmbeddedResource(type, name))
        return *bytes;
    throw StreamError(Description{std::string(kResourceNotFoundWords), {textBlank("name", std::string(name))}});
}

} // namespace platform
