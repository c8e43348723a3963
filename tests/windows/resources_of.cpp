// Prints what an executable carries besides its code, read as Windows reads
// it, one "what: value" line each, for the test that checks vora_gui.exe:
//
//   resources_of PROGRAM.exe
//
//   version NAME: VALUE        the version resource's strings (US English, Unicode)
//   manifest: TEXT             the manifest, on one line
//   icon: SIZE                 each size of the first icon group, in pixels
//   bitmap NAME: WxH BITS      each named bitmap's size and colour depth
//   animation NAME: COUNT frames, DELAYS ms   each animation's frames
//   resource TYPE/NAME: BYTES  the other named resources (EXEFILE/VERSIONHI)
// Exit status 1 when the program cannot be read.

#include <windows.h>

#include <cstdio>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::string narrow(const wchar_t *text)
{
    const int length = ::WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string out(length > 0 ? length - 1 : 0, '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), length, nullptr, nullptr);
    return out;
}

struct Found {
    const std::uint8_t *bytes;
    DWORD size;
};

Found resource(HMODULE module, LPCWSTR type, LPCWSTR name)
{
    const HRSRC found = ::FindResourceW(module, name, type);
    if (found == nullptr)
        return {nullptr, 0};
    const HGLOBAL loaded = ::LoadResource(module, found);
    return {static_cast<const std::uint8_t *>(::LockResource(loaded)), ::SizeofResource(module, found)};
}

std::uint32_t read32(const std::uint8_t *bytes)
{
    std::uint32_t value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

// A function, not a lambda: 32-bit Windows calls it as stdcall (CALLBACK).
BOOL CALLBACK addName(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR into)
{
    reinterpret_cast<std::vector<std::wstring> *>(into)->push_back(
        IS_INTRESOURCE(name) ? L"#" + std::to_wstring(reinterpret_cast<std::uintptr_t>(name)) : name);
    return TRUE;
}

std::vector<std::wstring> namesOf(HMODULE module, LPCWSTR type)
{
    std::vector<std::wstring> names;
    ::EnumResourceNamesW(module, type, addName, reinterpret_cast<LONG_PTR>(&names));
    return names;
}

void printVersion(const wchar_t *program)
{
    DWORD handle = 0;
    const DWORD size = ::GetFileVersionInfoSizeW(program, &handle);
    std::vector<std::uint8_t> info(size);
    if (size == 0 || !::GetFileVersionInfoW(program, 0, size, info.data()))
        return;
    for (const wchar_t *field : {L"ProductName", L"FileDescription", L"OriginalFilename", L"FileVersion",
                                 L"ProductVersion"}) {
        const std::wstring query = std::wstring(L"\\StringFileInfo\\040904B0\\") + field;
        wchar_t *value = nullptr;
        UINT length = 0;
        if (::VerQueryValueW(info.data(), query.c_str(), reinterpret_cast<void **>(&value), &length))
            std::printf("version %s: %s\n", narrow(field).c_str(), narrow(value).c_str());
    }
}

} // namespace

int wmain(int argc, wchar_t **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: resources_of PROGRAM.exe\n");
        return 2;
    }
    const HMODULE module = ::LoadLibraryExW(argv[1], nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (module == nullptr) {
        std::fprintf(stderr, "resources_of: cannot read %s (error %lu)\n", narrow(argv[1]).c_str(), ::GetLastError());
        return 1;
    }
    printVersion(argv[1]);

    const Found manifest = resource(module, RT_MANIFEST, MAKEINTRESOURCEW(1));
    if (manifest.bytes != nullptr) {
        std::string text(reinterpret_cast<const char *>(manifest.bytes), manifest.size);
        for (char &c : text)
            if (c == '\r' || c == '\n')
                c = ' ';
        std::printf("manifest: %s\n", text.c_str());
    }

    for (const std::wstring &name : namesOf(module, RT_GROUP_ICON)) {
        // GRPICONDIR: reserved, type, count; then 14-byte entries whose first byte is the width (0: 256).
        const Found group = resource(module, RT_GROUP_ICON, name.c_str());
        const unsigned count = group.size >= 6 ? group.bytes[4] | group.bytes[5] << 8 : 0;
        for (unsigned i = 0; i < count && 6 + 14 * (i + 1) <= group.size; ++i)
            std::printf("icon: %d\n", group.bytes[6 + 14 * i] == 0 ? 256 : group.bytes[6 + 14 * i]);
        break;
    }

    for (const std::wstring &name : namesOf(module, RT_BITMAP)) {
        const Found bitmap = resource(module, RT_BITMAP, name.c_str());
        if (bitmap.size < sizeof(BITMAPINFOHEADER))
            continue;
        BITMAPINFOHEADER header;
        std::memcpy(&header, bitmap.bytes, sizeof header);
        std::printf("bitmap %s: %ldx%ld %u\n", narrow(name.c_str()).c_str(), header.biWidth, header.biHeight,
                    header.biBitCount);
    }

    for (const std::wstring &name : namesOf(module, L"ANIMATION")) {
        const Found animation = resource(module, L"ANIMATION", name.c_str());
        if (animation.size < 4)
            continue;
        const std::uint32_t count = read32(animation.bytes);
        std::string delays;
        std::size_t at = 4;
        for (std::uint32_t i = 0; i < count && at + 8 <= animation.size; ++i) {
            delays += (i ? "," : "") + std::to_string(read32(animation.bytes + at));
            at += 8 + read32(animation.bytes + at + 4);
        }
        std::printf("animation %s: %u frames, %s ms\n", narrow(name.c_str()).c_str(), count, delays.c_str());
    }

    for (const std::wstring &name : namesOf(module, L"EXEFILE"))
        std::printf("resource EXEFILE/%s: %lu\n", narrow(name.c_str()).c_str(),
                    resource(module, L"EXEFILE", name.c_str()).size);
    ::FreeLibrary(module);
    return 0;
}
