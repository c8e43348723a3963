// Loaded by terminate_tests into a program that it starts suspended (see
// terminate_test.cpp): counts the program's own file-system calls and stops
// it at one of them, to be ended there with TerminateProcess. Windows has no
// preload, so this is the Windows side of what the LD_PRELOAD fault shim's
// kill points do on Linux.
//
// On load it points the entries of the program's import table for the calls
// below at the wrappers here. Only the program's own calls pass through that
// table (the C and C++ runtimes are linked into it); the system's DLLs call
// one another directly and are not counted, nor is this DLL's own log.
//
//   VORA_STOP_EVENTS  "ARMED REACHED": two event handles the program inherited.
//                     ARMED is set once the table is patched; REACHED at the stop
//   VORA_STOP_COUNT   every counted call is appended here as one line, "KIND"
//                     or "KIND PATH" (a handle's call names the path it was
//                     opened with; "CreateFileW" adds "write" or "read")
//   VORA_STOP_AT      "K before" or "K after": at its K-th counted call (from 1)
//                     the program sets REACHED and waits until it is ended,
//                     before the call reaches the system or right after it
//                     returns
//
// Counted, from the program's start: CreateFileW, ReadFile, WriteFile,
// SetFileInformationByHandle, SetEndOfFile, FlushFileBuffers, CloseHandle,
// DeleteFileW, CreateDirectoryW, RemoveDirectoryW, MoveFileExW,
// CreateHardLinkW: every call that opens, reads, changes, syncs or closes a
// file or folder. What only looks (attributes, listings, sizes) is not.

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <cwchar>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

namespace {

HANDLE armed = nullptr, reached = nullptr;
HANDLE countLog = INVALID_HANDLE_VALUE;
std::size_t stopAt = 0; // 0: no stop
bool stopAfter = false;
std::atomic<std::size_t> calls{0};

// The paths that handles were opened with, for the log.
SRWLOCK pathsLock = SRWLOCK_INIT;
std::map<HANDLE, std::wstring> paths;

std::wstring pathOf(HANDLE handle)
{
    AcquireSRWLockShared(&pathsLock);
    const auto found = paths.find(handle);
    std::wstring path = found == paths.end() ? std::wstring() : found->second;
    ReleaseSRWLockShared(&pathsLock);
    return path;
}

std::string utf8(const std::wstring &text)
{
    if (text.empty())
        return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr,
                                         nullptr);
    std::string out(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size, nullptr, nullptr);
    return out;
}

void log(const std::string &line)
{
    if (countLog == INVALID_HANDLE_VALUE)
        return;
    const std::string text = line + "\n";
    DWORD written = 0;
    WriteFile(countLog, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

// Tells the test, then waits for TerminateProcess, which is what the test
// does next; the wait on the process itself ends only with the process.
[[noreturn]] void stopHere()
{
    SetEvent(reached);
    for (;;)
        WaitForSingleObject(GetCurrentProcess(), INFINITE);
}

// One counted call: `run` makes the real one. The system's last error is
// the real call's, for the program to read.
template <typename Run> auto counted(const std::string &line, Run &&run)
{
    const std::size_t index = ++calls;
    log(line);
    if (index == stopAt && !stopAfter)
        stopHere();
    const auto result = run();
    if (index == stopAt)
        stopHere();
    return result;
}

std::string onHandle(const char *kind, HANDLE handle)
{
    const std::wstring path = pathOf(handle);
    return path.empty() ? std::string(kind) : std::string(kind) + " " + utf8(path);
}

std::string onPath(const char *kind, const wchar_t *path)
{
    return std::string(kind) + " " + utf8(path ? path : L"");
}

// ---- The wrappers, each with the real function it stands for.

decltype(&CreateFileW) realCreateFileW;
decltype(&ReadFile) realReadFile;
decltype(&WriteFile) realWriteFile;
decltype(&SetFileInformationByHandle) realSetFileInformationByHandle;
decltype(&SetEndOfFile) realSetEndOfFile;
decltype(&FlushFileBuffers) realFlushFileBuffers;
decltype(&CloseHandle) realCloseHandle;
decltype(&DeleteFileW) realDeleteFileW;
decltype(&CreateDirectoryW) realCreateDirectoryW;
decltype(&RemoveDirectoryW) realRemoveDirectoryW;
decltype(&MoveFileExW) realMoveFileExW;
decltype(&CreateHardLinkW) realCreateHardLinkW;

HANDLE WINAPI countedCreateFileW(LPCWSTR path, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                                 DWORD disposition, DWORD flags, HANDLE model)
{
    const char *kind = (access & (GENERIC_WRITE | FILE_WRITE_DATA)) != 0 ? "CreateFileW write" : "CreateFileW read";
    return counted(onPath(kind, path), [&] {
        const HANDLE handle = realCreateFileW(path, access, share, security, disposition, flags, model);
        if (handle != INVALID_HANDLE_VALUE) {
            const DWORD error = GetLastError();
            AcquireSRWLockExclusive(&pathsLock);
            paths[handle] = path;
            ReleaseSRWLockExclusive(&pathsLock);
            SetLastError(error);
        }
        return handle;
    });
}

BOOL WINAPI countedReadFile(HANDLE file, LPVOID buffer, DWORD count, LPDWORD done, LPOVERLAPPED overlapped)
{
    return counted(onHandle("ReadFile", file), [&] { return realReadFile(file, buffer, count, done, overlapped); });
}

BOOL WINAPI countedWriteFile(HANDLE file, LPCVOID buffer, DWORD count, LPDWORD done, LPOVERLAPPED overlapped)
{
    return counted(onHandle("WriteFile", file), [&] { return realWriteFile(file, buffer, count, done, overlapped); });
}

BOOL WINAPI countedSetFileInformationByHandle(HANDLE file, FILE_INFO_BY_HANDLE_CLASS kind, LPVOID information,
                                              DWORD size)
{
    return counted(onHandle("SetFileInformationByHandle", file),
                   [&] { return realSetFileInformationByHandle(file, kind, information, size); });
}

BOOL WINAPI countedSetEndOfFile(HANDLE file)
{
    return counted(onHandle("SetEndOfFile", file), [&] { return realSetEndOfFile(file); });
}

BOOL WINAPI countedFlushFileBuffers(HANDLE file)
{
    return counted(onHandle("FlushFileBuffers", file), [&] { return realFlushFileBuffers(file); });
}

BOOL WINAPI countedCloseHandle(HANDLE handle)
{
    return counted(onHandle("CloseHandle", handle), [&] {
        const BOOL closed = realCloseHandle(handle);
        const DWORD error = GetLastError();
        AcquireSRWLockExclusive(&pathsLock);
        paths.erase(handle);
        ReleaseSRWLockExclusive(&pathsLock);
        SetLastError(error);
        return closed;
    });
}

BOOL WINAPI countedDeleteFileW(LPCWSTR path)
{
    return counted(onPath("DeleteFileW", path), [&] { return realDeleteFileW(path); });
}

BOOL WINAPI countedCreateDirectoryW(LPCWSTR path, LPSECURITY_ATTRIBUTES security)
{
    return counted(onPath("CreateDirectoryW", path), [&] { return realCreateDirectoryW(path, security); });
}

BOOL WINAPI countedRemoveDirectoryW(LPCWSTR path)
{
    return counted(onPath("RemoveDirectoryW", path), [&] { return realRemoveDirectoryW(path); });
}

BOOL WINAPI countedMoveFileExW(LPCWSTR from, LPCWSTR to, DWORD flags)
{
    return counted(onPath("MoveFileExW", to), [&] { return realMoveFileExW(from, to, flags); });
}

BOOL WINAPI countedCreateHardLinkW(LPCWSTR to, LPCWSTR from, LPSECURITY_ATTRIBUTES security)
{
    return counted(onPath("CreateHardLinkW", to), [&] { return realCreateHardLinkW(to, from, security); });
}

struct Wrapper {
    const char *name;
    void *wrapper;
    void **real;
};

template <typename Fn> Wrapper wrap(const char *name, Fn wrapper, Fn &real)
{
    return {name, reinterpret_cast<void *>(wrapper), reinterpret_cast<void **>(&real)};
}

// The import's name, its wrapper and where its real address goes, from one name.
#define VORA_WRAP(name) wrap(#name, &counted##name, real##name)

const Wrapper kWrappers[] = {
    VORA_WRAP(CreateFileW), VORA_WRAP(ReadFile), VORA_WRAP(WriteFile), VORA_WRAP(SetFileInformationByHandle),
    VORA_WRAP(SetEndOfFile), VORA_WRAP(FlushFileBuffers), VORA_WRAP(CloseHandle), VORA_WRAP(DeleteFileW),
    VORA_WRAP(CreateDirectoryW), VORA_WRAP(RemoveDirectoryW), VORA_WRAP(MoveFileExW), VORA_WRAP(CreateHardLinkW),
};

// Points the program's import entries for the calls above at the wrappers.
void patchImports()
{
    auto *base = reinterpret_cast<unsigned char *>(GetModuleHandleW(nullptr));
    const auto *dos = reinterpret_cast<const IMAGE_DOS_HEADER *>(base);
    const auto *nt = reinterpret_cast<const IMAGE_NT_HEADERS *>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY &imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (imports.VirtualAddress == 0)
        return;
    for (auto *module = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR *>(base + imports.VirtualAddress);
         module->Name != 0; ++module) {
        const auto *names = reinterpret_cast<const IMAGE_THUNK_DATA *>(base + module->OriginalFirstThunk);
        auto *slots = reinterpret_cast<IMAGE_THUNK_DATA *>(base + module->FirstThunk);
        for (; names->u1.AddressOfData != 0; ++names, ++slots) {
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal))
                continue;
            const auto *byName = reinterpret_cast<const IMAGE_IMPORT_BY_NAME *>(base + names->u1.AddressOfData);
            for (const Wrapper &wrapper : kWrappers) {
                if (std::strcmp(reinterpret_cast<const char *>(byName->Name), wrapper.name) != 0)
                    continue;
                DWORD protection = 0;
                VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, PAGE_READWRITE, &protection);
                *wrapper.real = reinterpret_cast<void *>(slots->u1.Function);
                slots->u1.Function = reinterpret_cast<ULONG_PTR>(wrapper.wrapper);
                VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, protection, &protection);
            }
        }
    }
}

std::wstring environment(const wchar_t *name)
{
    wchar_t value[1024];
    const DWORD length = GetEnvironmentVariableW(name, value, sizeof value / sizeof value[0]);
    return length > 0 && length < sizeof value / sizeof value[0] ? std::wstring(value, length) : std::wstring();
}

HANDLE handleIn(const wchar_t *text, wchar_t **end)
{
    return reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(std::wcstoull(text, end, 10)));
}

void readSettings()
{
    const std::wstring events = environment(L"VORA_STOP_EVENTS");
    wchar_t *end = nullptr;
    armed = handleIn(events.c_str(), &end);
    reached = handleIn(end, nullptr);
    const std::wstring at = environment(L"VORA_STOP_AT");
    stopAt = std::wcstoull(at.c_str(), &end, 10);
    stopAfter = std::wcsstr(end, L"after") != nullptr;
    const std::wstring count = environment(L"VORA_STOP_COUNT");
    if (!count.empty())
        countLog = CreateFileW(count.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
}

} // namespace

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH) {
        readSettings();
        patchImports();
        SetEvent(armed);
    }
    return TRUE;
}
