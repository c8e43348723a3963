// Prints what an executable carries besides its code, read as Windows reads
// it, one "what: value" line each, for the test that checks vora_gui.exe:
//
//   resources_of PROGRAM.exe
//
//   version NAME: VALUE        the version resource's strings (US English, Unicode)
//   manifest: TEXT             the manifest, on one line
//   icon: SIZE                 each size of the first icon group, in pixels
//   bitmap NAME: WxH BITS      each still picture's size and colour depth
//   animation NAME: COUNT frames, DELAYS ms, WxH   each animation's frames
//   jpeg NAME: WxH             each picture carried as a JPEG file
//   resource TYPE/NAME: BYTES  the other named resources (EXEFILE/VERSIONHI)
// Exit status 1 when the program cannot be read.

#include <windows.h>
#include <zlib.h>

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

// A picture's bytes deflated as the build deflates them (resources/make_dib.cpp):
// the inflated length, 32 bits big-endian, then a zlib stream; none when damaged.
std::vector<std::uint8_t> inflated(const std::uint8_t *bytes, std::size_t size)
{
    if (size < 4)
        return {};
    const std::uint32_t length = std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 |
                                 std::uint32_t{bytes[2]} << 8 | std::uint32_t{bytes[3]};
    std::vector<std::uint8_t> out(length);
    uLongf outLength = length;
    if (length == 0 || ::uncompress(out.data(), &outLength, bytes + 4, static_cast<uLong>(size - 4)) != Z_OK ||
        outLength != length)
        return {};
    return out;
}

// A JPEG file's size, from its start-of-frame marker: "WxH", or nothing.
std::string jpegSize(const std::uint8_t *bytes, std::size_t size)
{
    for (std::size_t at = 2; at + 9 <= size;) {
        if (bytes[at] != 0xFF)
            return {};
        const unsigned marker = bytes[at + 1], length = bytes[at + 2] << 8 | bytes[at + 3];
        if (marker >= 0xC0 && marker <= 0xC3)
            return std::to_string(bytes[at + 7] << 8 | bytes[at + 8]) + "x" + std::to_string(bytes[at + 5] << 8 | bytes[at + 6]);
        at += 2 + length;
    }
    return {};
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

    // The window's pictures (resources/CMakeLists.txt), each by the form it is carried in.
    for (const std::wstring &name : namesOf(module, L"PICTURE")) {
        const Found picture = resource(module, L"PICTURE", name.c_str());
        const std::string named = narrow(name.c_str());
        if (picture.size >= 2 && picture.bytes[0] == 0xFF && picture.bytes[1] == 0xD8) {
            std::printf("jpeg %s: %s\n", named.c_str(), jpegSize(picture.bytes, picture.size).c_str());
            continue;
        }
        if (picture.size < 4)
            continue;
        const std::vector<std::uint8_t> bytes = inflated(picture.bytes + 4, picture.size - 4);
        if (std::memcmp(picture.bytes, "DIBZ", 4) == 0 && bytes.size() >= sizeof(BITMAPINFOHEADER)) {
            BITMAPINFOHEADER header;
            std::memcpy(&header, bytes.data(), sizeof header);
            std::printf("bitmap %s: %ldx%ld %u\n", named.c_str(), header.biWidth, header.biHeight, header.biBitCount);
        } else if (std::memcmp(picture.bytes, "ANIZ", 4) == 0 && bytes.size() >= 4) {
            const std::uint32_t count = read32(bytes.data());
            std::string delays;
            BITMAPINFOHEADER header{};
            std::size_t at = 4;
            for (std::uint32_t i = 0; i < count && at + 8 + sizeof header <= bytes.size(); ++i) {
                delays += (i ? "," : "") + std::to_string(read32(bytes.data() + at));
                if (i == 0) // the others are carried XORed with the one before
                    std::memcpy(&header, bytes.data() + at + 8, sizeof header);
                at += 8 + read32(bytes.data() + at + 4);
            }
            std::printf("animation %s: %u frames, %s ms, %ldx%ld\n", named.c_str(), count, delays.c_str(), header.biWidth,
                        header.biHeight);
        } else {
            std::printf("picture %s: damaged\n", named.c_str());
        }
    }

    for (const std::wstring &name : namesOf(module, L"EXEFILE"))
        std::printf("resource EXEFILE/%s: %lu\n", narrow(name.c_str()).c_str(),
                    resource(module, L"EXEFILE", name.c_str()).size);
    ::FreeLibrary(module);
    return 0;
}
