// A conversion ended by TerminateProcess at each of its file-system calls in
// turn, under Wine: through vora_brand.exe and through the window's change
// command (the window model with a view that answers Yes, run by this
// program as its child).
//
// The conversion runs in a child started suspended, with stop_hook.dll
// loaded into it before it runs (a thread of the child's own calls
// LoadLibraryW); the DLL points the child's import table at wrappers that
// count its file-system calls. A first run counts them; then, for each call
// K and for a stop before it reaches the system and one right after it
// returns, a fresh image is converted and the child stops at K, says so
// through an event and waits; the test looks at what it has done so far and
// ends it with TerminateProcess. Nothing waits on time: the child is held by
// the DLL until it is ended, and each step is an event or a process ending.
//
// At each stop, before the termination and again after it: the image is
// byte-identical to before or holds exactly the brand's block, every other
// byte and its length as before, the one exactly when the stop came after
// the block's write (the first write on the image) returned; one staging
// folder is there exactly when the stop came between its making and its
// removal; the working folder is empty. While the child lives and holds its
// in-use mark, its folder is never taken for abandoned, however old; once
// it is ended, the system has let go of the mark. Then a following
// conversion (the folders the termination left made older, as a later run
// finds them) succeeds, and nothing is left in the temporary folder or the
// working folder.

#include "ChangeInWindow.h"
#include "PayloadResource.h"
#include "FileAge.h"
#include "Sandbox.h"
#include "TestFiles.h"
#include "platform/PrivateFolder.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cwchar>
#include <filesystem>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using conversion::Brand;
using testfiles::Bytes;

namespace {

constexpr Brand kBrand = Brand::Starnet;
constexpr UINT kTerminated = 77;
// Only ends a hang: a child that neither stops nor ends.
constexpr DWORD kHangMs = 120'000;

std::wstring wide(const std::string &text)
{
    return fs::path(text).wstring();
}

std::string selfPath()
{
    wchar_t path[MAX_PATH * 4];
    const DWORD length = ::GetModuleFileNameW(nullptr, path, MAX_PATH * 4);
    return fs::path(std::wstring(path, length)).string();
}

struct Route {
    const char *name;
    std::vector<std::string> (*command)(const std::string &image);
};

const Route kRoutes[] = {
    {"VoraBrandConvert",
     [](const std::string &image) {
         return std::vector<std::string>{VORA_BRAND, "convert", "--brand", "starnet", image};
     }},
    {"WindowChangeCommand",
     [](const std::string &image) { return std::vector<std::string>{selfPath(), "--change-in-window", image}; }},
};

void PrintTo(const Route &route, std::ostream *out)
{
    *out << route.name;
}

// This process's environment with `added` set.
std::vector<wchar_t> environmentWith(const std::vector<std::pair<std::wstring, std::wstring>> &added)
{
    std::vector<wchar_t> block;
    wchar_t *const current = ::GetEnvironmentStringsW();
    for (const wchar_t *entry = current; *entry != L'\0'; entry += std::wcslen(entry) + 1)
        block.insert(block.end(), entry, entry + std::wcslen(entry) + 1);
    ::FreeEnvironmentStringsW(current);
    for (const auto &[name, value] : added) {
        const std::wstring entry = name + L"=" + value;
        block.insert(block.end(), entry.c_str(), entry.c_str() + entry.size() + 1);
    }
    block.push_back(L'\0');
    return block;
}

class Handle {
public:
    explicit Handle(HANDLE handle = nullptr) : handle_(handle == INVALID_HANDLE_VALUE ? nullptr : handle) {}
    ~Handle()
    {
        if (handle_ != nullptr)
            ::CloseHandle(handle_);
    }
    Handle(const Handle &) = delete;
    Handle &operator=(const Handle &) = delete;
    HANDLE get() const { return handle_; }

private:
    HANDLE handle_;
};

// An event that a child inherits.
HANDLE inheritableEvent()
{
    SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
    return ::CreateEventW(&inheritable, TRUE, FALSE, nullptr);
}

// One run of a route in a child process, its output in a file. With the
// hook, the child is started suspended and runs once stop_hook.dll is loaded.
class Child {
public:
    struct Hook {
        std::string countLog; // VORA_STOP_COUNT, or empty
        std::string stopAt;   // VORA_STOP_AT, or empty
    };

    Child(const std::vector<std::string> &words, const std::string &folder, const std::string &outputFile,
          const Hook *hook = nullptr)
        : outputFile_(outputFile)
    {
        std::wstring commandLine;
        for (const std::string &word : words)
            commandLine += (commandLine.empty() ? L"\"" : L" \"") + wide(word) + L"\"";
        SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
        const Handle output(::CreateFileW(wide(outputFile).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                          &inheritable, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (output.get() == nullptr) {
            failure_ = "cannot open " + outputFile + ": error " + std::to_string(::GetLastError());
            return;
        }
        std::vector<std::pair<std::wstring, std::wstring>> settings;
        if (hook != nullptr) {
            settings.emplace_back(L"VORA_STOP_EVENTS", std::to_wstring(reinterpret_cast<std::uintptr_t>(armed_.get())) +
                                                           L" " +
                                                           std::to_wstring(reinterpret_cast<std::uintptr_t>(reached_.get())));
            if (!hook->countLog.empty())
                settings.emplace_back(L"VORA_STOP_COUNT", wide(hook->countLog));
            if (!hook->stopAt.empty())
                settings.emplace_back(L"VORA_STOP_AT", wide(hook->stopAt));
        }
        std::vector<wchar_t> environment = environmentWith(settings);
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdOutput = output.get();
        startup.hStdError = output.get();
        startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
        PROCESS_INFORMATION process{};
        const DWORD flags = CREATE_UNICODE_ENVIRONMENT | (hook != nullptr ? CREATE_SUSPENDED : 0);
        if (!::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, flags, environment.data(),
                              wide(folder).c_str(), &startup, &process)) {
            failure_ = "CreateProcessW failed: error " + std::to_string(::GetLastError());
            return;
        }
        process_ = process.hProcess;
        if (hook != nullptr && !(loadHook() && ::ResumeThread(process.hThread) != static_cast<DWORD>(-1))) {
            failure_ = "stop_hook.dll was not loaded, or the child not resumed";
            ::TerminateProcess(process_, kTerminated);
            ::WaitForSingleObject(process_, INFINITE);
            ::CloseHandle(process_);
            process_ = nullptr;
        }
        ::CloseHandle(process.hThread);
    }
    ~Child()
    {
        if (process_ != nullptr) {
            ::TerminateProcess(process_, kTerminated);
            ::WaitForSingleObject(process_, INFINITE);
            ::CloseHandle(process_);
        }
    }
    Child(const Child &) = delete;
    Child &operator=(const Child &) = delete;

    // Running, and with a hook, the hook loaded.
    bool started() const { return process_ != nullptr; }
    // Why it did not start.
    const std::string &failure() const { return failure_; }

    // True once the child has stopped at its call; false when it ended
    // first (or hung).
    bool stopped() const
    {
        const HANDLE either[] = {reached_.get(), process_};
        return ::WaitForMultipleObjects(2, either, FALSE, kHangMs) == WAIT_OBJECT_0;
    }

    // Waits for its end; its exit code, and what it wrote.
    DWORD finish(std::string &output)
    {
        DWORD code = 0;
        if (::WaitForSingleObject(process_, kHangMs) != WAIT_OBJECT_0)
            return terminate();
        ::GetExitCodeProcess(process_, &code);
        output = testfiles::readFile<std::string>(outputFile_);
        return code;
    }

    // Ends it now; its exit code.
    DWORD terminate()
    {
        ::TerminateProcess(process_, kTerminated);
        ::WaitForSingleObject(process_, INFINITE);
        DWORD code = 0;
        ::GetExitCodeProcess(process_, &code);
        return code;
    }

private:
    // stop_hook.dll, loaded by a thread of the child's own that runs
    // LoadLibraryW on its path; the DLL sets `armed_` once it has patched
    // the import table.
    bool loadHook()
    {
        const std::wstring dll = wide(STOP_HOOK);
        const std::size_t bytes = (dll.size() + 1) * sizeof(wchar_t);
        void *remote = ::VirtualAllocEx(process_, nullptr, bytes, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
        if (remote == nullptr || !::WriteProcessMemory(process_, remote, dll.c_str(), bytes, nullptr))
            return false;
        // The system's DLLs lie at the same address in every process.
        const auto load = reinterpret_cast<LPTHREAD_START_ROUTINE>(
            reinterpret_cast<void *>(::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "LoadLibraryW")));
        const Handle thread(::CreateRemoteThread(process_, nullptr, 0, load, remote, 0, nullptr));
        const bool ended = thread.get() != nullptr && ::WaitForSingleObject(thread.get(), kHangMs) == WAIT_OBJECT_0;
        ::VirtualFreeEx(process_, remote, 0, MEM_RELEASE);
        return ended && ::WaitForSingleObject(armed_.get(), 0) == WAIT_OBJECT_0;
    }

    std::string outputFile_;
    std::string failure_;
    Handle armed_{inheritableEvent()}, reached_{inheritableEvent()};
    HANDLE process_ = nullptr;
};

// The staging folders now in the temporary folder.
std::vector<std::string> stagingFolders(const std::string &tmp)
{
    std::vector<std::string> found;
    for (const std::string &name : testfiles::Sandbox::entries(tmp))
        if (name.rfind("vora_gui-", 0) == 0)
            found.push_back(tmp + "\\" + name);
    return found;
}

// The counted calls of one whole conversion, one line each, and where in
// them lie the calls that change what a termination leaves.
struct Calls {
    std::vector<std::string> lines;
    std::size_t made = 0, marked = 0, opened = 0, written = 0, unmarked = 0, removed = 0;

    explicit Calls(const std::string &log)
    {
        std::istringstream text(log);
        for (std::string line; std::getline(text, line);)
            lines.push_back(line);
        made = find([](const std::string &line) {
            return line.starts_with("CreateDirectoryW ") && line.find("\\vora_gui-") != std::string::npos;
        });
        const std::string folder = made > 0 ? lines[made - 1].substr(std::string("CreateDirectoryW ").size()) : "";
        const std::string mark = folder + "\\" + platform::PrivateFolder::kInUseName;
        marked = find([&](const std::string &line) { return line == "CreateFileW write " + mark; }, made + 1);
        opened = find([](const std::string &line) {
            return line.starts_with("CreateFileW write ") && line.ends_with("\\image.bin");
        });
        written = find([](const std::string &line) {
            return line.starts_with("WriteFile ") && line.ends_with("\\image.bin");
        }, opened + 1);
        unmarked = find([&](const std::string &line) { return line == "CloseHandle " + mark; }, marked + 1);
        removed = find([&](const std::string &line) { return line == "RemoveDirectoryW " + folder; }, made + 1);
    }

    // The first line from `from` (counted from 1) that `is` takes; 0 if none.
    template <typename Is> std::size_t find(Is &&is, std::size_t from = 1) const
    {
        for (std::size_t k = from; k <= lines.size(); ++k)
            if (is(lines[k - 1]))
                return k;
        return 0;
    }

    // The kinds of call seen ("CreateFileW", "WriteFile", ...).
    std::map<std::string, int> kinds() const
    {
        std::map<std::string, int> seen;
        for (const std::string &line : lines)
            ++seen[line.substr(0, line.find(' '))];
        return seen;
    }
};

class TerminateAtEveryCall : public ::testing::TestWithParam<Route> {};

TEST_P(TerminateAtEveryCall, LeavesTheImageAsItWasOrConvertedAndTheNextRunLeavesNothing)
{
    const Route &route = GetParam();
    testfiles::Sandbox sandbox;
    const std::string image = sandbox.path("image.bin"), output = sandbox.path("output.txt");
    const Bytes original = testfiles::recognizedImage(2'097'152, 9);
    const Bytes converted = testfiles::convertedImage(
        original, testfiles::payloadBlock(conversion::brandEntry(kBrand).payloadOffset()));
    ASSERT_FALSE(original == converted);

    // The calls of one whole conversion, counted.
    testfiles::writeFile(image, original);
    const std::string countLog = sandbox.path("calls.txt");
    {
        const Child::Hook counting{countLog, ""};
        Child counted(route.command(image), sandbox.work(), output, &counting);
        ASSERT_TRUE(counted.started()) << counted.failure();
        std::string said;
        ASSERT_EQ(counted.finish(said), 0u) << said;
    }
    ASSERT_TRUE(testfiles::readFile(image) == converted);
    ASSERT_EQ(testfiles::Sandbox::entries(sandbox.tmp()), std::vector<std::string>{});
    const Calls calls(testfiles::readFile<std::string>(countLog));
    // Every kind of call a conversion makes was seen, so each is stopped at.
    const std::map<std::string, int> kinds = calls.kinds();
    for (const char *kind : {"CreateDirectoryW", "CreateFileW", "ReadFile", "WriteFile", "SetFileInformationByHandle",
                             "FlushFileBuffers", "CloseHandle", "DeleteFileW", "RemoveDirectoryW"})
        EXPECT_TRUE(kinds.count(kind)) << kind << " was not counted";
    ASSERT_TRUE(calls.made > 0 && calls.marked > calls.made && calls.opened > calls.marked &&
                calls.written > calls.opened && calls.unmarked > calls.written && calls.removed > calls.unmarked)
        << "the staging folder made and marked, the image opened and written, the mark let go, the folder removed, "
           "in that order; counted:\n"
        << testfiles::readFile<std::string>(countLog);

    std::map<std::string, int> outcomes; // "before: image as it was, staging folder left" -> how many
    for (std::size_t k = 1; k <= calls.lines.size(); ++k)
        for (const char *when : {"before", "after"}) {
            SCOPED_TRACE("stopped " + std::string(when) + " call " + std::to_string(k) + ", in the counted run " +
                         calls.lines[k - 1]);
            // Whether the stop came after call `c` had returned.
            const auto past = [&](std::size_t c) { return std::string(when) == "after" ? k >= c : k > c; };
            const Bytes expected = past(calls.written) ? converted : original;
            const std::size_t folders = past(calls.made) && !past(calls.removed) ? 1 : 0;
            const auto expectItsState = [&](const char *moment) {
                SCOPED_TRACE(moment);
                const Bytes now = testfiles::readFile(image);
                EXPECT_TRUE(now == original || now == converted) << "the image is neither as it was nor converted";
                EXPECT_TRUE(now == expected) << "the image must be converted exactly when the block's write was done";
                EXPECT_EQ(stagingFolders(sandbox.tmp()).size(), folders)
                    << "one staging folder must be there exactly between its making and its removal";
                EXPECT_EQ(testfiles::Sandbox::entries(sandbox.work()), std::vector<std::string>{});
            };

            testfiles::writeFile(image, original);
            {
                const Child::Hook stopping{"", std::to_string(k) + " " + when};
                Child child(route.command(image), sandbox.work(), output, &stopping);
                ASSERT_TRUE(child.started()) << child.failure();
                ASSERT_TRUE(child.stopped()) << "the child did not stop at its call\n"
                                             << testfiles::readFile<std::string>(output);
                expectItsState("stopped, before the termination");
                if (past(calls.marked) && !past(calls.unmarked)) {
                    // While it lives, its folder is never taken for abandoned, however old.
                    const std::vector<std::string> live = stagingFolders(sandbox.tmp());
                    ASSERT_EQ(live.size(), 1u);
                    EXPECT_TRUE(fs::exists(live[0] + "\\" + platform::PrivateFolder::kInUseName));
                    testfiles::makeOlder(live[0], 2 * platform::PrivateFolder::kAbandonedAge);
                    EXPECT_EQ(platform::PrivateFolder::removeAbandoned(), std::vector<std::string>{});
                    EXPECT_EQ(stagingFolders(sandbox.tmp()), live);
                }
                ASSERT_EQ(child.terminate(), kTerminated);
            }
            expectItsState("after the termination");
            const std::vector<std::string> left = stagingFolders(sandbox.tmp());
            // The system let go of the mark with the process.
            for (const std::string &folder : left)
                EXPECT_FALSE(fs::exists(folder + "\\" + platform::PrivateFolder::kInUseName));
            ++outcomes[std::string(when) + ": " + (past(calls.written) ? "image converted" : "image as it was") +
                       (left.empty() ? ", nothing left" : ", staging folder left")];

            // A later conversion, once what the termination left is old
            // enough to be taken for abandoned: it succeeds and leaves nothing.
            for (const std::string &folder : left)
                testfiles::makeOlder(folder, 2 * platform::PrivateFolder::kAbandonedAge);
            {
                Child next(route.command(image), sandbox.work(), output);
                ASSERT_TRUE(next.started()) << next.failure();
                std::string said;
                EXPECT_EQ(next.finish(said), 0u) << "the following conversion failed\n" << said;
            }
            EXPECT_TRUE(testfiles::readFile(image) == converted);
            EXPECT_EQ(testfiles::Sandbox::entries(sandbox.tmp()), std::vector<std::string>{}) << "left behind";
            EXPECT_EQ(testfiles::Sandbox::entries(sandbox.work()), std::vector<std::string>{});
            if (HasFatalFailure() || HasNonfatalFailure())
                return;
        }

    std::cout << route.name << ": " << calls.lines.size() << " counted calls, " << 2 * calls.lines.size()
              << " terminations\n";
    for (const std::string &line : calls.lines)
        std::cout << "  " << line << '\n';
    for (const auto &[outcome, count] : outcomes)
        std::cout << "  terminated " << outcome << ": " << count << '\n';
}

INSTANTIATE_TEST_SUITE_P(Routes, TerminateAtEveryCall, ::testing::ValuesIn(kRoutes),
                         [](const ::testing::TestParamInfo<Route> &info) { return std::string(info.param.name); });

} // namespace

int main(int argc, char **argv)
{
    // --change-in-window IMAGE: the child's side of the window's route.
    if (argc == 3 && std::string(argv[1]) == "--change-in-window")
        return testfiles::changeInWindow(argv[2], kBrand);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
