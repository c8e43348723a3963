#pragma once

// Makes a file or folder look older, as a later run finds it. Windows lets
// no standard call set a folder's time (it must be opened with backup
// semantics), so it has a version of its own.

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

namespace testfiles {

// Gives `path` a last change `age` before now.
inline void makeOlder(const std::string &path, std::chrono::seconds age)
{
#ifdef _WIN32
    HANDLE handle = ::CreateFileW(std::filesystem::path(path).wstring().c_str(), FILE_WRITE_ATTRIBUTES,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        throw std::runtime_error("cannot open " + path + " to set its time");
    FILETIME now{};
    ::GetSystemTimeAsFileTime(&now);
    ULARGE_INTEGER ticks{};
    ticks.LowPart = now.dwLowDateTime;
    ticks.HighPart = now.dwHighDateTime;
    ticks.QuadPart -= static_cast<ULONGLONG>(age.count()) * 10'000'000; // 100 ns ticks
    const FILETIME then{ticks.LowPart, ticks.HighPart};
    const BOOL set = ::SetFileTime(handle, nullptr, nullptr, &then);
    ::CloseHandle(handle);
    if (!set)
        throw std::runtime_error("cannot set the time of " + path);
#else
    std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() - age);
#endif
}

} // namespace testfiles
