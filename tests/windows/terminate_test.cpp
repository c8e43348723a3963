// A conversion ended by TerminateProcess, under Wine. Windows offers no
// preload of our own to count a program's calls, so this does not end the
// product's conversion at each of its steps, as the kill test does on
// Linux; what it proves is narrower, and said here as it is.
//
// At four points, a child of this program is ended in a state that a
// conversion passes through: its staging folder made and marked, the
// payload staged (both by the engine's own calls), the brand's block in the
// image with the staging folder still there (written by the child itself,
// the expected block through writeBrandSlot: the product's own write is not
// stopped midway here), and the whole conversion done (the engine's own
// WriteBrandBlock). The child says so through a pipe and waits, and is
// terminated there. After each: the image is as it was or holds exactly the
// brand's block; the system let go of the staging folder's in-use mark; a
// later vora_brand.exe convert (the folder made older, as a later run finds
// it) succeeds and leaves nothing in the temporary or the working folder.
//
// Then vora_brand.exe itself, the product as a user runs it, is terminated
// as soon as its staging folder appears, wherever it has got to by then:
// round after round until one has ended a conversion midway (its staging
// folder left behind), which at least one must, with the same checks.

#include "conversion/BrandConversion.h"
#include "conversion/PayloadStaging.h"
#include "platform/PrivateFolder.h"

#include "PayloadResource.h"
#include "FileAge.h"
#include "Sandbox.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

namespace fs = std::filesystem;
using conversion::Brand;
using testfiles::Bytes;

namespace {

constexpr Brand kBrand = Brand::Starnet;
constexpr UINT kTerminated = 77;
constexpr const char kReady = 'r';

// Where the child stops; each point is further along one conversion.
enum class Point { FolderMarked, PayloadStaged, BlockInTheImage, StagedFileRemoved };

struct PointCase {
    const char *name;
    Point point;
    bool converted; // the image holds the block when the child is ended there
};

const PointCase kPoints[] = {
    {"FolderMarked", Point::FolderMarked, false},
    {"PayloadStaged", Point::PayloadStaged, false},
    {"BlockInTheImage", Point::BlockInTheImage, true},
    {"StagedFileRemoved", Point::StagedFileRemoved, true},
};

// ---- The child: the steps up to its point, then "ready" on its standard
// output, then it waits to be ended.

[[noreturn]] void readyAndWait()
{
    DWORD written = 0;
    ::WriteFile(::GetStdHandle(STD_OUTPUT_HANDLE), &kReady, 1, &written, nullptr);
    for (;;)
        ::Sleep(INFINITE);
}

int stopAt(const std::string &pointName, const std::string &image)
{
    const PointCase *c = nullptr;
    for (const PointCase &candidate : kPoints)
        if (pointName == candidate.name)
            c = &candidate;
    if (c == nullptr)
        return 2;
    if (c->point == Point::FolderMarked) {
        const platform::PrivateFolder folder;
        readyAndWait();
    }
    const std::unique_ptr<conversion::StagedPayload> staged = conversion::StagePayload();
    if (c->point == Point::PayloadStaged)
        readyAndWait();
    conversion::BrandBlockBuffer buffer;
    const std::uint64_t offset = conversion::brandEntry(kBrand).payloadOffset();
    // Not the product's write stopped after it returned: the test's own write
    // of the expected block, for the state that write leaves.
    if (c->point == Point::BlockInTheImage) {
        const Bytes block = testfiles::payloadBlock(offset);
        std::memcpy(buffer.data(), block.data(), buffer.size());
        conversion::writeBrandSlot(image, buffer);
        readyAndWait();
    }
    conversion::WriteBrandBlock(*staged, offset, image, buffer);
    readyAndWait();
}

// ---- The parent.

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

// A child process with its standard output on a pipe of ours.
class Child {
public:
    Child(const std::vector<std::string> &words, const std::string &folder)
    {
        std::wstring commandLine;
        for (const std::string &word : words)
            commandLine += (commandLine.empty() ? L"\"" : L" \"") + wide(word) + L"\"";
        SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
        HANDLE write = nullptr;
        if (!::CreatePipe(&output_, &write, &inheritable, 0))
            return;
        ::SetHandleInformation(output_, HANDLE_FLAG_INHERIT, 0);
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdOutput = write;
        startup.hStdError = write;
        startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
        PROCESS_INFORMATION process{};
        // The environment is ours, the test's TMP included.
        if (::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, wide(folder).c_str(),
                             &startup, &process)) {
            process_ = process.hProcess;
            ::CloseHandle(process.hThread);
        }
        ::CloseHandle(write);
    }
    ~Child()
    {
        if (process_ != nullptr) {
            ::TerminateProcess(process_, kTerminated);
            ::WaitForSingleObject(process_, INFINITE);
            ::CloseHandle(process_);
        }
        if (output_ != nullptr)
            ::CloseHandle(output_);
    }
    Child(const Child &) = delete;
    Child &operator=(const Child &) = delete;

    bool started() const { return process_ != nullptr; }
    HANDLE process() const { return process_; }

    // The next byte it writes; 0 when it ends without writing one.
    char nextByte()
    {
        char byte = 0;
        DWORD read = 0;
        return ::ReadFile(output_, &byte, 1, &read, nullptr) && read == 1 ? byte : 0;
    }

    // All that it writes until it ends, then its exit code.
    DWORD finish(std::string &text)
    {
        char chunk[512];
        DWORD read = 0;
        while (::ReadFile(output_, chunk, sizeof chunk, &read, nullptr) && read > 0)
            text.append(chunk, read);
        ::WaitForSingleObject(process_, INFINITE);
        DWORD code = 0;
        ::GetExitCodeProcess(process_, &code);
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
    HANDLE process_ = nullptr;
    HANDLE output_ = nullptr;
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

struct Images {
    Bytes original = testfiles::recognizedImage(2'097'152, 9);
    Bytes converted = testfiles::convertedImage(
        original, testfiles::payloadBlock(conversion::brandEntry(kBrand).payloadOffset()));
};

// A later vora_brand.exe convert, once what the kill left is old enough to
// be taken for abandoned: it succeeds and leaves nothing.
void expectTheNextRunCleansUp(const testfiles::Sandbox &sandbox, const std::string &image, const Images &images)
{
    for (const std::string &folder : stagingFolders(sandbox.tmp()))
        testfiles::makeOlder(folder, 2 * platform::PrivateFolder::kAbandonedAge);
    Child next({VORA_BRAND, "convert", "--brand", "starnet", image}, sandbox.work());
    ASSERT_TRUE(next.started());
    std::string output;
    EXPECT_EQ(next.finish(output), 0u) << output;
    EXPECT_TRUE(testfiles::readFile(image) == images.converted);
    EXPECT_EQ(testfiles::Sandbox::entries(sandbox.tmp()), std::vector<std::string>{}) << "left behind";
    EXPECT_EQ(testfiles::Sandbox::entries(sandbox.work()), std::vector<std::string>{});
}

class Terminated : public ::testing::TestWithParam<PointCase> {};

void PrintTo(const PointCase &c, std::ostream *out)
{
    *out << c.name;
}

TEST_P(Terminated, AtAPointOfTheConversion)
{
    const PointCase &c = GetParam();
    testfiles::Sandbox sandbox;
    const std::string image = sandbox.path("image.bin");
    const Images images;
    testfiles::writeFile(image, images.original);

    Child child({selfPath(), "--stop-at", c.name, image}, sandbox.work());
    ASSERT_TRUE(child.started());
    ASSERT_EQ(child.nextByte(), kReady) << "the child did not reach its point";
    const std::vector<std::string> live = stagingFolders(sandbox.tmp());
    ASSERT_EQ(live.size(), 1u);
    // While it lives, its folder is never taken for abandoned, however old.
    testfiles::makeOlder(live[0], 2 * platform::PrivateFolder::kAbandonedAge);
    EXPECT_EQ(platform::PrivateFolder::removeAbandoned(), std::vector<std::string>{});
    EXPECT_EQ(stagingFolders(sandbox.tmp()), live);

    ASSERT_EQ(child.terminate(), kTerminated);
    EXPECT_TRUE(testfiles::readFile(image) == (c.converted ? images.converted : images.original));
    // The system let go of the mark with the process.
    EXPECT_FALSE(fs::exists(live[0] + "\\" + platform::PrivateFolder::kInUseName));
    EXPECT_EQ(testfiles::Sandbox::entries(sandbox.work()), std::vector<std::string>{});
    expectTheNextRunCleansUp(sandbox, image, images);
}

INSTANTIATE_TEST_SUITE_P(Points, Terminated, ::testing::ValuesIn(kPoints),
                         [](const ::testing::TestParamInfo<PointCase> &info) { return std::string(info.param.name); });

// vora_brand.exe ended as soon as its staging folder shows, wherever it has
// got to by then (it may have finished): the same outcomes. At least three
// rounds, and more (up to a bound that only ends a run that never gets
// there) until one has ended a conversion midway, its staging folder left.
TEST(TerminatedVoraBrand, AsSoonAsItsStagingFolderShows)
{
    testfiles::Sandbox sandbox;
    const std::string image = sandbox.path("image.bin");
    const Images images;
    int midway = 0;
    for (int round = 0; round < 3 || (midway == 0 && round < 30); ++round) {
        SCOPED_TRACE(round);
        testfiles::writeFile(image, images.original);
        Child run({VORA_BRAND, "convert", "--brand", "starnet", image}, sandbox.work());
        ASSERT_TRUE(run.started());
        while (stagingFolders(sandbox.tmp()).empty() && ::WaitForSingleObject(run.process(), 0) == WAIT_TIMEOUT)
            ::Sleep(0);
        const DWORD code = run.terminate();
        EXPECT_TRUE(code == kTerminated || code == 0) << code;
        const Bytes after = testfiles::readFile(image);
        EXPECT_TRUE(after == images.original || after == images.converted);
        const std::size_t left = stagingFolders(sandbox.tmp()).size();
        EXPECT_LE(left, 1u);
        if (code == kTerminated && left == 1)
            ++midway;
        // Where it was ended, for the log.
        std::cout << "round " << round << ": " << (code == kTerminated ? "terminated" : "had finished") << ", image "
                  << (after == images.original ? "as it was" : "converted") << ", " << left
                  << " staging folder(s) left\n";
        expectTheNextRunCleansUp(sandbox, image, images);
        if (HasFatalFailure())
            return;
    }
    EXPECT_GT(midway, 0) << "no round ended a conversion midway, with its staging folder left";
}

} // namespace

int main(int argc, char **argv)
{
    // --stop-at POINT IMAGE: the child's side.
    if (argc == 4 && std::string(argv[1]) == "--stop-at")
        return stopAt(argv[2], argv[3]);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
