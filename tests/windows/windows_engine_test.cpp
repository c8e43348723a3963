// The engine on Windows, against what only Windows has: device names and
// pipes, share modes, the read-only attribute, UTF-16 names and long paths,
// the system's own texts, the payload as a real resource, the staging folder's
// access list. Run under Wine here.

#include "conversion/BrandCatalogue.h"
#include "conversion/BrandConversion.h"
#include "conversion/FirmwareImage.h"
#include "conversion/Identification.h"
#include "conversion/PayloadStaging.h"
#include "platform/EmbeddedResource.h"
#include "platform/FileStream.h"
#include "platform/PrivateFolder.h"
#include "platform/StreamError.h"
#include "platform/SystemFunctionWin32.h"
#include "platform/Utf16Win32.h"
#include "PayloadResource.h"
#include "Sandbox.h"
#include "SystemTexts.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <aclapi.h>
#include <sddl.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

using namespace conversion;
using platform::FileStream;
using platform::OpenMode;
using platform::toUtf16;
using testfiles::Bytes;
using testfiles::errorOf;

namespace {

bool underWine()
{
    const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
    return ntdll != nullptr && ::GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

// Whole files by UTF-8 path through the same file layer (the C++ streams of
// MinGW take narrow names in the ANSI code page).
Bytes readAll(const std::string &path)
{
    FileStream file(path, OpenMode::ReadExisting);
    Bytes bytes(file.size());
    file.read(bytes.data(), bytes.size());
    return bytes;
}

void writeAll(const std::string &path, const Bytes &bytes)
{
    FileStream file(path, OpenMode::CreateOrTruncate);
    file.write(bytes.data(), bytes.size());
    file.close();
}

bool exists(const std::string &path)
{
    return ::GetFileAttributesW(platform::win32Path(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

const std::string kDeviceReason = "It is a device or a pipe, not a file";

class WindowsEngine : public ::testing::Test {
protected:
    std::string work(const std::string &name) const { return sandbox.work() + "\\" + name; }

    // Open as the window does, then the write of the Samsat block.
    std::string loadError(const std::string &path)
    {
        return errorOf([&] { image.load(path); });
    }
    std::string writeError(const std::string &path)
    {
        return errorOf([&] { writeBrandSlot(path, block); });
    }

    // The image as a conversion to `block` leaves it.
    Bytes converted(Bytes original) const
    {
        if (original.size() < kBrandSlotEnd)
            original.resize(kBrandSlotEnd);
        std::copy(block.begin(), block.end(), original.begin() + kBrandSlotOffset);
        return original;
    }

    testfiles::Sandbox sandbox;
    FirmwareImage image;
    BrandBlockBuffer block = [] {
        const Bytes bytes = testfiles::payloadBlock(brandEntry(Brand::Samsat).payloadOffset());
        BrandBlockBuffer buffer;
        std::copy(bytes.begin(), bytes.end(), buffer.begin());
        return buffer;
    }();
};

} // namespace

// Paths that are no file to convert: each is refused at Open and at the
// write, with the reason, and nothing is created at the path.
TEST_F(WindowsEngine, WhatIsNoFileIsRefusedAtOnce)
{
    // A pipe that nobody will ever write to: opening it must not wait.
    const std::string pipe = "\\\\.\\pipe\\vora_test_" + std::to_string(::GetCurrentProcessId());
    // One instance for each of the two opens below.
    HANDLE servers[2];
    for (HANDLE &server : servers) {
        server = ::CreateNamedPipeW(toUtf16(pipe).c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE, 2, 4096, 4096, 0,
                                    nullptr);
        ASSERT_NE(server, INVALID_HANDLE_VALUE);
    }
    std::filesystem::create_directory(sandbox.work() + "\\folder.bin");

    const struct {
        std::string path, reason;
    } cases[] = {
        {work("missing.bin"), testfiles::reason::noSuchFile()},
        {work("no folder\\image.bin"), testfiles::reason::noSuchFolder()},
        {work("folder.bin"), testfiles::reason::isAFolder()},
        {"NUL", kDeviceReason},
        {"nul", kDeviceReason},
        {work("NUL"), kDeviceReason}, // the device, in any folder
        {pipe, kDeviceReason},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(loadError(c.path), "Cannot open file \"" + c.path + "\". " + c.reason);
        EXPECT_EQ(image.length(), 0u);
        EXPECT_EQ(writeError(c.path), "Cannot open file \"" + c.path + "\". " + c.reason);
    }
    // A serial port is a device too, where this user may open it; where the
    // system refuses it first (under Wine, /dev/ttyS0 is for root alone), its
    // reason is the one given.
    const auto com1Reason = [](DWORD access) {
        const HANDLE port = ::CreateFileW(L"COM1", access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                          0, nullptr);
        if (port == INVALID_HANDLE_VALUE)
            return testfiles::reason::systemText(::GetLastError());
        ::CloseHandle(port);
        return kDeviceReason;
    };
    EXPECT_EQ(loadError("COM1"), "Cannot open file \"COM1\". " + com1Reason(GENERIC_READ));
    EXPECT_EQ(writeError("COM1"), "Cannot open file \"COM1\". " + com1Reason(GENERIC_READ | GENERIC_WRITE));
    EXPECT_FALSE(exists(work("missing.bin")));
    EXPECT_FALSE(exists(work("no folder")));
    for (const HANDLE server : servers)
        ::CloseHandle(server);

    // The console: a device where there is one, refused as such; where
    // there is none (Wine without a terminal), or for reading and writing at
    // once, the open itself fails with the system's reason. Refused at once
    // either way.
    for (const std::string &error : {loadError("CON"), writeError("CON")})
        EXPECT_EQ(error.rfind("Cannot open file \"CON\". ", 0), 0u) << error;
}

// A file over 2 MiB is refused at Open and at the write, and left as it
// was; so is one past 2 and 4 GiB (sparse here), whose length a 32-bit
// program must not cut to 31 or 32 bits: the last one would pass for an
// image of 1.25 MiB.
TEST_F(WindowsEngine, AFileOverTwoMebibytesIsRefused)
{
    const std::string path = work("big.bin");
    for (const std::uint64_t length :
         {std::uint64_t{kFirmwareImageCapacity} + 1, (std::uint64_t{1} << 31) + 1, (std::uint64_t{1} << 32) + 0x140000}) {
        SCOPED_TRACE(length);
        const Bytes start = testfiles::recognizedImage(kFirmwareImageCapacity);
        {
            FileStream file(path, OpenMode::CreateOrTruncate);
            file.write(start.data(), start.size());
            file.truncate(length);
            file.close();
        }
        EXPECT_EQ(loadError(path), "Cannot open file \"" + path + "\". It is " + std::to_string(length) +
                                       " bytes long, more than the 2 MiB (2097152 bytes) of a firmware image");
        {
            FileStream file(path, OpenMode::ReadExisting);
            EXPECT_FALSE(IdentifyFirmware(file));
        }
        EXPECT_EQ(writeError(path), "Cannot write to \"" + path +
                                        "\". It is no longer the firmware image that was opened: it was changed or "
                                        "replaced since. Nothing was written; open the image again.");
        FileStream file(path, OpenMode::ReadExisting);
        EXPECT_EQ(file.size(), length);
        Bytes head(start.size());
        file.read(head.data(), head.size());
        EXPECT_TRUE(head == start);
    }
    ::DeleteFileW(platform::win32Path(path).c_str());
}

// Another file renamed over the image between Open and the write (as an
// editor's save does): it is not written.
TEST_F(WindowsEngine, AnImageSwappedAfterRecognitionIsNotWritten)
{
    const std::string path = work("image.bin"), other = work("other.bin");
    writeAll(path, testfiles::recognizedImage(kFirmwareImageCapacity));
    image.load(path);
    ASSERT_TRUE(IdentifyFirmware(image));

    Bytes replacement = testfiles::recognizedImage(kFirmwareImageCapacity, 2);
    replacement[0x20] = 'X'; // no longer "SMT05"
    writeAll(other, replacement);
    ASSERT_TRUE(::MoveFileExW(toUtf16(other).c_str(), toUtf16(path).c_str(), MOVEFILE_REPLACE_EXISTING));

    EXPECT_EQ(writeError(path), "Cannot write to \"" + path +
                                    "\". It is no longer the firmware image that was opened: it was changed or "
                                    "replaced since. Nothing was written; open the image again.");
    EXPECT_TRUE(readAll(path) == replacement);
}

// The hold of a conversion is the share mode: while another program has the
// image open for writing, or open without letting others write, nothing is
// written; a reader that lets others write does not stand in the way.
TEST_F(WindowsEngine, AnotherProgramHoldingTheImageStopsTheWrite)
{
    const std::string path = work("image.bin");
    const Bytes original = testfiles::recognizedImage(kFirmwareImageCapacity);
    const struct {
        const char *who;
        DWORD access, share;
        bool blocks;
    } cases[] = {
        {"a writer", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, true},
        {"a reader that shares only reading", GENERIC_READ, FILE_SHARE_READ, true},
        {"a reader that shares writing", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.who);
        writeAll(path, original);
        const HANDLE other = ::CreateFileW(toUtf16(path).c_str(), c.access, c.share, nullptr, OPEN_EXISTING,
                                           FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(other, INVALID_HANDLE_VALUE);
        const std::string error = writeError(path);
        ::CloseHandle(other);
        if (c.blocks) {
            EXPECT_EQ(error, "Cannot open file \"" + path + "\". " + testfiles::reason::inUse());
            EXPECT_TRUE(readAll(path) == original);
        } else {
            EXPECT_EQ(error, "(no error)");
            EXPECT_TRUE(readAll(path) == converted(original));
        }
    }
}

// Names beyond the ANSI code page, with spaces, and paths longer than
// MAX_PATH: the whole road of a conversion, staging included.
TEST_F(WindowsEngine, NonAsciiNamesWithSpacesAndLongPathsWork)
{
    std::string longFolder = sandbox.work();
    for (char letter = 'a'; letter < 'f'; ++letter) {
        longFolder += "\\" + std::string(60, letter);
        ASSERT_TRUE(::CreateDirectoryW(platform::win32Path(longFolder).c_str(), nullptr));
    }
    const std::string named = sandbox.work() + "\\Прошивки ü 固件";
    ASSERT_TRUE(::CreateDirectoryW(toUtf16(named).c_str(), nullptr));

    ASSERT_GT(longFolder.size(), MAX_PATH);

    const Bytes original = testfiles::recognizedImage(kFirmwareImageCapacity);
    for (const std::string &path : {named + "\\my image é 🛰.bin", longFolder + "\\image.bin"}) {
        SCOPED_TRACE(path);
        writeAll(path, original);
        image.load(path);
        ASSERT_TRUE(IdentifyFirmware(image));
        const std::unique_ptr<StagedPayload> staged = StagePayload();
        BrandBlockBuffer buffer{};
        WriteBrandBlock(*staged, brandEntry(Brand::Samsat).payloadOffset(), path, buffer);
        EXPECT_TRUE(readAll(path) == converted(original));
        // The name comes back in the texts as it was given.
        const std::string missing = path + " gone";
        EXPECT_EQ(loadError(missing), "Cannot open file \"" + missing + "\". " + testfiles::reason::noSuchFile());
    }
    // The name on disk is the UTF-16 of the UTF-8 given.
    EXPECT_NE(::GetFileAttributesW((toUtf16(sandbox.work()) +
                                    L"\\\u041f\u0440\u043e\u0448\u0438\u0432\u043a\u0438 \u00fc \u56fa\u4ef6\\my image "
                                    L"\u00e9 \U0001F6F0.bin")
                                       .c_str()),
              INVALID_FILE_ATTRIBUTES);
}

// Windows refuses to open a file marked read-only for writing. Wine maps the
// attribute to the Unix mode bits, which root's writes ignore: there the case
// cannot be staged, and the test says so.
TEST(WindowsReadOnly, AReadOnlyImageIsRefusedAndLeftAsItWas)
{
    testfiles::Sandbox sandbox;
    const std::string path = sandbox.work() + "\\read-only.bin";
    const Bytes original = testfiles::recognizedImage(kFirmwareImageCapacity);
    writeAll(path, original);
    const std::wstring wide = toUtf16(path);
    ASSERT_TRUE(::SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_READONLY));
    ASSERT_NE(::GetFileAttributesW(wide.c_str()) & FILE_ATTRIBUTE_READONLY, 0u);

    const HANDLE probe = ::CreateFileW(wide.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                       FILE_ATTRIBUTE_NORMAL, nullptr);
    const bool honoured = probe == INVALID_HANDLE_VALUE;
    if (!honoured)
        ::CloseHandle(probe);
    if (!honoured && underWine()) {
        ::SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_NORMAL);
        GTEST_SKIP() << "Wine does not honour the read-only attribute here: it clears the file's Unix write bits, "
                        "and this Unix user (root) may write any file";
    }
    ASSERT_TRUE(honoured) << "Windows opened a read-only file for writing";

    BrandBlockBuffer block{};
    EXPECT_EQ(errorOf([&] { writeBrandSlot(path, block); }),
              "Cannot open file \"" + path + "\". " + testfiles::reason::systemText(ERROR_ACCESS_DENIED));
    ::SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_TRUE(readAll(path) == original);
}

// The system's sentences, as FormatMessageW gives them: whole, ending in a
// full stop, without the line break the system puts after them.
TEST(WindowsSystemReason, IsTheSystemsSentence)
{
    for (const DWORD code : {ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND, ERROR_ACCESS_DENIED, ERROR_SHARING_VIOLATION,
                             ERROR_DISK_FULL, ERROR_WRITE_PROTECT}) {
        const std::string reason = platform::systemReason(static_cast<int>(code));
        SCOPED_TRACE(reason);
        EXPECT_EQ(reason, testfiles::reason::systemText(code));
        ASSERT_GT(reason.size(), 1u);
        EXPECT_EQ(reason.back(), '.');
        EXPECT_EQ(reason.find_first_of("\r\n"), std::string::npos);
        EXPECT_NE(reason, platform::systemReason(0x2000ABCD)) << "no text for a real code";
    }
    EXPECT_EQ(platform::systemReason(0x2000ABCD), "The system gives no description of this error.");
    EXPECT_EQ(platform::inEnglish(platform::streamWriteError(ERROR_DISK_FULL)),
              "Stream write error. " + testfiles::reason::systemText(ERROR_DISK_FULL));
}

// The payload is a resource of the executable: type "EXEFILE", name
// "VERSIONHI", French (France), found whatever the case of the names.
// The DLLs loaded when first needed come from the system's folder, by the
// search flag and by the full path that stands in for it on a Windows 7
// without KB2533623; a DLL the system lacks is null either way.
TEST(WindowsSystemDll, BothRoutesLoadTheSystemsOwnCopy)
{
    std::vector<std::wstring> systemFolders;
    for (const auto folderOf : {::GetSystemDirectoryW, ::GetSystemWow64DirectoryW}) {
        wchar_t folder[MAX_PATH];
        const UINT length = folderOf(folder, MAX_PATH);
        if (length > 0 && length < MAX_PATH) // no WOW64 folder on 32-bit Windows
            systemFolders.push_back(std::wstring(folder, length) + L"\\");
    }
    ASSERT_FALSE(systemFolders.empty());
    const struct {
        const char *route;
        HMODULE (*load)(const wchar_t *);
    } routes[] = {{"search flag", platform::systemDll}, {"full path", platform::systemDllByPath}};
    for (const auto &route : routes) {
        SCOPED_TRACE(route.route);
        const HMODULE module = route.load(L"comdlg32.dll");
        ASSERT_NE(module, nullptr);
        EXPECT_NE(::GetProcAddress(module, "GetOpenFileNameW"), nullptr);
        wchar_t name[MAX_PATH];
        const DWORD length = ::GetModuleFileNameW(module, name, MAX_PATH);
        ASSERT_GT(length, 0u);
        const std::wstring file(name, length);
        EXPECT_TRUE(std::any_of(systemFolders.begin(), systemFolders.end(), [&](const std::wstring &folder) {
            return ::CompareStringOrdinal(file.c_str(), static_cast<int>(folder.size()), folder.c_str(),
                                          static_cast<int>(folder.size()), TRUE) == CSTR_EQUAL;
        })) << platform::toUtf8(file);
        EXPECT_EQ(route.load(L"vora_no_such_system.dll"), nullptr);
    }
}

TEST(WindowsResource, ThePayloadIsAResourceOfTheExecutable)
{
    const HRSRC french = ::FindResourceExW(nullptr, L"EXEFILE", L"VERSIONHI", MAKELANGID(LANG_FRENCH, SUBLANG_FRENCH));
    ASSERT_NE(french, nullptr);
    EXPECT_EQ(::SizeofResource(nullptr, french), kPayloadResourceSize);
    const auto found = platform::findEmbeddedResource("exefile", "VersionHI");
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->size(), kPayloadResourceSize);
    EXPECT_FALSE(platform::findEmbeddedResource("EXEFILE", "VERSIONLO").has_value());
    EXPECT_FALSE(platform::findEmbeddedResource("RCDATA", "VERSIONHI").has_value());
}

// The staging folder: under the user's temporary folder (TMP here), a fresh
// name, an access list that lets in the user alone, gone afterwards with what
// it held.
TEST(WindowsPrivateFolder, IsTheUsersAloneAndGoesAfterwards)
{
    testfiles::Sandbox sandbox;
    std::string path;
    {
        platform::PrivateFolder folder;
        path = folder.path();
        EXPECT_EQ(path.rfind(sandbox.tmp() + "\\vora_gui-", 0), 0u) << path;
        EXPECT_EQ(path.size(), sandbox.tmp().size() + 1 + 15);
        writeAll(folder.filePath("tmp.gps"), Bytes{1, 2, 3});

        PACL acl = nullptr;
        PSECURITY_DESCRIPTOR descriptor = nullptr;
        ASSERT_EQ(::GetNamedSecurityInfoW(toUtf16(path).c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                                          nullptr, &acl, nullptr, &descriptor),
                  ERROR_SUCCESS);
        std::unique_ptr<void, decltype(&::LocalFree)> owned(descriptor, &::LocalFree);
        ASSERT_NE(acl, nullptr);
        HANDLE token = nullptr;
        ASSERT_TRUE(::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token));
        unsigned char user[256];
        DWORD size = sizeof user;
        ASSERT_TRUE(::GetTokenInformation(token, TokenUser, user, size, &size));
        ::CloseHandle(token);
        const PSID userSid = reinterpret_cast<TOKEN_USER *>(user)->User.Sid;

        // Windows keeps the list as made: protected (nothing inherited from
        // the temporary folder), one entry, the user's. Wine keeps no list:
        // it turns it into the Unix mode 0700 and reports that back as the
        // owner's entry and SYSTEM's; a list that let others in would come
        // back with an entry for Everyone.
        SECURITY_DESCRIPTOR_CONTROL control = 0;
        DWORD revision = 0;
        ASSERT_TRUE(::GetSecurityDescriptorControl(descriptor, &control, &revision));
        if (!underWine()) {
            EXPECT_NE(control & SE_DACL_PROTECTED, 0) << "inherits nothing from the temporary folder";
            EXPECT_EQ(acl->AceCount, 1);
        }
        bool userAllowed = false;
        for (DWORD i = 0; i < acl->AceCount; ++i) {
            ACCESS_ALLOWED_ACE *ace = nullptr;
            ASSERT_TRUE(::GetAce(acl, i, reinterpret_cast<void **>(&ace)));
            ASSERT_EQ(ace->Header.AceType, ACCESS_ALLOWED_ACE_TYPE);
            const PSID sid = &ace->SidStart;
            const bool isUser = ::EqualSid(sid, userSid);
            userAllowed = userAllowed || isUser;
            EXPECT_TRUE(isUser || (underWine() && ::IsWellKnownSid(sid, WinLocalSystemSid)))
                << "entry " << i << " lets in someone other than the user";
        }
        EXPECT_TRUE(userAllowed);

        platform::PrivateFolder second;
        EXPECT_NE(second.path(), path);
    }
    EXPECT_FALSE(exists(path));
    EXPECT_TRUE(testfiles::Sandbox::entries(sandbox.tmp()).empty());
}
