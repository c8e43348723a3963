// Prints the reasons that this system's file layer gives for the failures
// the command table provokes, one "name=text" line each, for a table run
// elsewhere (on Linux, through Wine) against vora_brand.exe:
//   no such file: opening a file that is not there
//   no such folder: creating a file in a folder that is not there
//   is a folder: opening a folder as a file

#include "platform/FileStream.h"
#include "platform/StreamError.h"
#include "platform/Utf16Win32.h"

#include <windows.h>

#include <cstdio>
#include <string>

namespace {

// The reason: what follows the path in "Cannot open file "<path>". <reason>".
std::string reasonOf(const std::string &path, platform::OpenMode mode)
{
    try {
        platform::FileStream file(path, mode);
    } catch (const platform::StreamError &error) {
        const std::string text = error.what();
        const std::string::size_type at = text.find(path + "\". ");
        if (at != std::string::npos)
            return text.substr(at + path.size() + 3);
        return text;
    }
    return "(no error)";
}

} // namespace

int main()
{
    wchar_t buffer[MAX_PATH + 1];
    ::GetTempPathW(MAX_PATH + 1, buffer);
    std::wstring temp(buffer);
    const std::wstring folder = temp + L"vora_reasons_" + std::to_wstring(::GetCurrentProcessId());
    if (!::CreateDirectoryW(folder.c_str(), nullptr))
        return 1;
    const std::string base = platform::toUtf8(folder);
    std::printf("no such file=%s\n", reasonOf(base + "\\missing.bin", platform::OpenMode::ReadExisting).c_str());
    std::printf("no such folder=%s\n",
                reasonOf(base + "\\none\\out.bin", platform::OpenMode::CreateNew).c_str());
    std::printf("is a folder=%s\n", reasonOf(base, platform::OpenMode::ReadExisting).c_str());
    ::RemoveDirectoryW(folder.c_str());
    return 0;
}
