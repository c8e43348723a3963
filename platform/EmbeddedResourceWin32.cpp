#include "EmbeddedResource.h"

#include "Utf16Win32.h"

#include <windows.h>

namespace platform {

// A resource compiled into the executable from a .rc file. FindResourceW
// compares type and name regardless of case and takes whichever language
// the resource was compiled in.
std::optional<std::span<const std::uint8_t>> findEmbeddedResource(std::string_view type, std::string_view name)
{
    const std::wstring wideType = toUtf16(type);
    const std::wstring wideName = toUtf16(name);
    const HRSRC found = ::FindResourceW(nullptr, wideName.c_str(), wideType.c_str());
    if (found == nullptr)
        return std::nullopt;
    const HGLOBAL loaded = ::LoadResource(nullptr, found);
    const DWORD size = ::SizeofResource(nullptr, found);
    const void *bytes = loaded != nullptr ? ::LockResource(loaded) : nullptr;
    if (bytes == nullptr)
        return std::nullopt;
    // Mapped with the executable: valid for as long as the program runs.
    const auto *begin = static_cast<const std::uint8_t *>(bytes);
    return std::span<const std::uint8_t>(begin, size);
}

} // namespace platform
