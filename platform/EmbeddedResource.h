#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace platform {

// The bytes of a resource that the running executable carries, found by its
// type and name, both compared regardless of case. The bytes live as long as
// the program and are never copied. Empty when there is no such resource.
//
// Each system keeps its own way of carrying them: on Windows a resource
// compiled from a .rc file (FindResourceW), elsewhere the table of objects
// that the build generates (EmbeddedResourceTable.h).
std::optional<std::span<const std::uint8_t>> findEmbeddedResource(std::string_view type, std::string_view name);

// The same for a resource the caller cannot do without: throws StreamError
// "Resource <name> not found" when there is no such resource.
std::span<const std::uint8_t> requireEmbeddedResource(std::string_view type, std::string_view name);

} // namespace platform
