// A conversion ended by SIGKILL at each of its file-system steps in turn,
// through vora_brand and through the window's change command.
//
// The conversion runs in a child process with the I/O fault shim preloaded.
// A first run counts its calls (from the making of the staging folder on);
// then, for each call K and for a kill before it reaches the system and one
// right after it returns, a fresh image is converted and the child dies at
// K. After each kill: the image is byte-identical to before or holds exactly
// the brand's block, every other byte and its length as before, the one
// exactly when the kill came before the block's write returned; one staging
// folder is left exactly when the kill came between its making and its
// removal; the working folder is empty; a following conversion succeeds, and afterwards nothing
// is left in the temporary folder or the working folder. The following
// conversion is run as a later one: the folders the kill left are made older
// than the age below which a folder is not taken for abandoned.

#include "ChangeInWindow.h"
#include "PayloadResource.h"
#include "FileAge.h"
#include "Sandbox.h"
#include "TestFiles.h"
#include "cli/Program.h"
#include "platform/PrivateFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <iostream>
#include <map>
#include <set>
#include <sstream>

namespace fs = std::filesystem;
using conversion::Brand;
using testfiles::Bytes;

namespace {

constexpr Brand kBrand = Brand::FTE;
constexpr const char kBrandName[] = "fte";

std::string selfPath()
{
    return fs::read_symlink("/proc/self/exe").string();
}

struct Route {
    const char *name;
    std::vector<std::string> (*command)(const std::string &image);
};

const Route kRoutes[] = {
    {"VoraBrandConvert",
     [](const std::string &image) {
         return std::vector<std::string>{VORA_BRAND, "convert", "--brand", kBrandName, image};
     }},
    {"WindowChangeCommand",
     [](const std::string &image) { return std::vector<std::string>{selfPath(), "--change-in-window", image}; }},
};

void PrintTo(const Route &route, std::ostream *out)
{
    *out << route.name;
}

// The scratch of one route: the image's folder, the working folder, the
// temporary folder (TMPDIR) and the child's captured output.
struct Scratch {
    testfiles::TempFolder root;
    std::string image = root.path("image.bin"), work = root.path("work"), tmp = root.path("tmp"),
                logs = root.path("logs");
    Scratch()
    {
        for (const std::string &folder : {work, tmp, logs})
            fs::create_directory(folder);
    }
};

clitest::Outcome runConversion(const Route &route, const Scratch &scratch,
                               std::vector<std::pair<std::string, std::string>> environment)
{
    environment.emplace_back("TMPDIR", scratch.tmp);
    environment.emplace_back("LD_PRELOAD", FAULT_SHIM);
    return clitest::run({.command = route.command(scratch.image),
                         .workingDirectory = scratch.work,
                         .environment = environment,
                         .captureFolder = scratch.logs},
                        120);
}

// Makes whatever is in `folder` look as a later run finds it: older than the
// age at which a staging folder counts as abandoned.
void makeOlder(const std::string &folder)
{
    for (const fs::directory_entry &entry : fs::directory_iterator(folder))
        testfiles::makeOlder(entry.path().string(), 2 * platform::PrivateFolder::kAbandonedAge);
}

class KillAtEveryStep : public ::testing::TestWithParam<Route> {};

TEST_P(KillAtEveryStep, LeavesTheImageAsItWasOrConvertedAndTheNextRunLeavesNothing)
{
    const Route &route = GetParam();
    Scratch scratch;
    const Bytes original = testfiles::recognizedImage(2'097'152, 5);
    const Bytes converted = testfiles::convertedImage(
        original, testfiles::payloadBlock(conversion::brandEntry(kBrand).payloadOffset()));
    ASSERT_FALSE(original == converted);

    // The calls of one whole conversion, counted.
    testfiles::writeFile(scratch.image, original);
    const std::string countLog = scratch.root.path("calls");
    const clitest::Outcome counted = runConversion(route, scratch, {{"VORA_KILL_COUNT", countLog}});
    ASSERT_EQ(counted.exitCode, 0) << counted.err;
    ASSERT_TRUE(testfiles::readFile(scratch.image) == converted);
    std::vector<std::string> calls;
    std::set<std::string> kinds;
    {
        std::istringstream lines(testfiles::readFile<std::string>(countLog));
        for (std::string line; std::getline(lines, line);) {
            calls.push_back(line);
            kinds.insert(line.substr(0, line.find(' ')));
        }
    }
    // Every kind of step of a conversion was seen, so each is killed at.
    for (const char *kind : {"mkdtemp", "open", "flock", "pwrite", "fsync", "close", "unlink", "unlinkat", "rmdir"})
        EXPECT_TRUE(kinds.count(kind)) << kind << " was not counted";
    // The calls that change what a kill leaves: the staging folder's making
    // and removal, and the block's write (the first write after the image
    // is opened). Each kill must leave what the calls it came after made.
    const auto callOf = [&](auto &&is, std::size_t from = 1) {
        for (std::size_t k = from; k <= calls.size(); ++k)
            if (is(calls[k - 1]))
                return k;
        return std::size_t{0};
    };
    const std::size_t made = callOf([](const std::string &call) { return call == "mkdtemp"; });
    const std::size_t opened = callOf([](const std::string &call) {
        return call.starts_with("open ") && call.ends_with("/image.bin");
    });
    const std::size_t written = callOf([](const std::string &call) { return call == "pwrite"; }, opened + 1);
    const std::size_t removed = callOf([](const std::string &call) { return call.starts_with("rmdir "); });
    ASSERT_TRUE(made > 0 && opened > made && written > opened && removed > written)
        << "the staging folder made, the image opened and written, the folder removed, in that order";

    std::map<std::string, int> outcomes; // "before: original, staging left" -> how many
    for (std::size_t k = 1; k <= calls.size(); ++k)
        for (const char *when : {"before", "after"}) {
            const std::string point = std::to_string(k) + " " + when;
            SCOPED_TRACE("killed " + std::string(when) + " call " + std::to_string(k) + ": " + calls[k - 1]);
            testfiles::writeFile(scratch.image, original);
            const clitest::Outcome killed = runConversion(route, scratch, {{"VORA_KILL_AT", point}});
            ASSERT_TRUE(killed.finished);
            ASSERT_EQ(killed.signal, SIGKILL) << "not killed: exit " << killed.exitCode << "\n" << killed.err;

            // Whether the kill came after call `c` had returned.
            const auto past = [&](std::size_t c) { return std::string(when) == "after" ? k >= c : k > c; };
            const Bytes after = testfiles::readFile(scratch.image);
            const bool asItWas = after == original, isConverted = after == converted;
            EXPECT_TRUE(asItWas || isConverted) << "the image is neither as it was nor converted";
            EXPECT_EQ(isConverted, past(written)) << "the image must be converted exactly when the block's write was done";
            EXPECT_EQ(testfiles::Sandbox::entries(scratch.work), std::vector<std::string>{});
            const std::vector<std::string> left = testfiles::Sandbox::entries(scratch.tmp);
            EXPECT_EQ(left.size(), past(made) && !past(removed) ? 1u : 0u)
                << "one staging folder must be left exactly when the kill came between its making and its removal";
            for (const std::string &name : left)
                EXPECT_EQ(name.rfind("vora_gui-", 0), 0u) << name << " is not a staging folder";
            ++outcomes[std::string(when) + ": " + (asItWas ? "image as it was" : "image converted") +
                       (left.empty() ? ", nothing left" : ", staging folder left")];

            makeOlder(scratch.tmp);
            const clitest::Outcome next = runConversion(route, scratch, {});
            EXPECT_EQ(next.exitCode, 0) << "the following conversion failed\n" << next.err;
            EXPECT_TRUE(testfiles::readFile(scratch.image) == converted);
            EXPECT_EQ(testfiles::Sandbox::entries(scratch.tmp), std::vector<std::string>{}) << "left behind";
            EXPECT_EQ(testfiles::Sandbox::entries(scratch.work), std::vector<std::string>{});
            if (HasFatalFailure() || HasNonfatalFailure())
                return;
        }

    std::cout << route.name << ": " << calls.size() << " counted calls, " << 2 * calls.size() << " kills\n";
    for (const std::string &call : calls)
        std::cout << "  " << call << '\n';
    for (const auto &[outcome, count] : outcomes)
        std::cout << "  killed " << outcome << ": " << count << '\n';
}

INSTANTIATE_TEST_SUITE_P(Routes, KillAtEveryStep, ::testing::ValuesIn(kRoutes),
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
