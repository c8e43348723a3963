// Staging the payload: "tmp.gps" in a private folder of its own, never in the
// working directory, and nothing left behind.

#include "conversion/PayloadStaging.h"
#include "platform/ResourceStream.h"
#include "platform/StreamError.h"
#include "PayloadResource.h"
#include "FileAge.h"
#include "Sandbox.h"
#include "SystemTexts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <thread>

namespace fs = std::filesystem;

using namespace conversion;
using testfiles::Bytes;
using testfiles::errorOf;

constexpr char kSeparator = platform::PrivateFolder::kSeparator;

TEST(Staging, TmpGpsHoldsThePayloadInAPrivateFolderThatGoesAfterwards)
{
    const Bytes resource = testfiles::payloadResource();
    // A user's own files under the names the staging uses, then links with
    // those names: neither is touched. (Windows lets only administrators
    // make links, and Wine makes none: files only there.)
#ifdef _WIN32
    for (const bool links : {false}) {
#else
    for (const bool links : {false, true}) {
#endif
        SCOPED_TRACE(links ? "links" : "files");
        testfiles::Sandbox sandbox;
        const std::string gps = sandbox.work() + "/tmp.gps", tm = sandbox.work() + "/tmp.tm";
        if (links) {
            testfiles::writeFile(sandbox.path("target"), Bytes{'t'});
            fs::create_symlink(sandbox.path("target"), gps);
            fs::create_symlink(sandbox.path("nowhere"), tm);
        } else {
            testfiles::writeFile(gps, Bytes{'m', 'i', 'n', 'e'});
            testfiles::writeFile(tm, Bytes{'a', 'l', 's', 'o'});
        }

        std::string folder;
        {
            const std::unique_ptr<StagedPayload> staged = StagePayload();
            folder = staged->folder();
            EXPECT_EQ(folder.rfind(sandbox.tmp() + kSeparator + "vora_gui-", 0), 0u) << folder;
            EXPECT_EQ(testfiles::Sandbox::entries(folder), (std::vector<std::string>{platform::PrivateFolder::kInUseName, "tmp.gps"}));
            EXPECT_EQ(staged->payloadPath(), folder + kSeparator + "tmp.gps");
            EXPECT_TRUE(testfiles::readFile(staged->payloadPath()) == Bytes(resource.begin() + 96, resource.end()));
        }
        EXPECT_TRUE(testfiles::Sandbox::entries(sandbox.tmp()).empty());
        EXPECT_EQ(testfiles::Sandbox::entries(sandbox.work()).size(), 2);
        if (links) {
            EXPECT_EQ(testfiles::readFile(sandbox.path("target")), Bytes{'t'});
            EXPECT_FALSE(fs::exists(sandbox.path("nowhere")));
        } else {
            EXPECT_EQ(testfiles::readFile(gps), (Bytes{'m', 'i', 'n', 'e'}));
            EXPECT_EQ(testfiles::readFile(tm), (Bytes{'a', 'l', 's', 'o'}));
        }
    }
}

TEST(Staging, AnUnusableTemporaryLocationGivesTheCreateError)
{
    testfiles::Sandbox sandbox;
    const std::string missing = sandbox.path("missing");
    const std::string regular = sandbox.path("regular");
    testfiles::writeFile(regular, Bytes{1});
    const struct {
        std::string location, reason;
    } cases[] = {{missing, testfiles::reason::noSuchFolder()}, {regular, testfiles::reason::notAFolder()}};
    for (const auto &c : cases) {
        testfiles::Sandbox::setTemporaryLocation(c.location);
        EXPECT_EQ(errorOf([] { StagePayload(); }),
                  "Cannot create file \"" + c.location + kSeparator + "vora_gui-XXXXXX\". " + c.reason);
    }
    EXPECT_FALSE(fs::exists(missing));
    EXPECT_TRUE(testfiles::Sandbox::entries(sandbox.work()).empty());
}

TEST(Staging, AShortResourceGivesAReadErrorAndLeavesNothing)
{
    testfiles::Sandbox sandbox;
    const Bytes resource = testfiles::payloadResource();
    platform::ResourceStream shortResource(std::span<const std::uint8_t>(resource.data(), resource.size() - 1));
    EXPECT_EQ(errorOf([&] { StagedPayload staged(shortResource); }), "Stream read error");
    EXPECT_TRUE(testfiles::Sandbox::entries(sandbox.tmp()).empty());
    EXPECT_TRUE(testfiles::Sandbox::entries(sandbox.work()).empty());
}

namespace {

constexpr std::chrono::seconds kOld = 2 * platform::PrivateFolder::kAbandonedAge;

// A folder as a staging of a program that died left it: `files` in it, and
// its last change long ago.
void leaveFolder(const std::string &folder, const std::vector<std::string> &files)
{
    fs::create_directory(folder);
    for (const std::string &name : files)
        testfiles::writeFile(folder + kSeparator + name, Bytes{'x'});
    testfiles::makeOlder(folder, kOld);
}

} // namespace

TEST(AbandonedStaging, OnlyOldUnmarkedFoldersOfOurNamingGo)
{
    testfiles::Sandbox sandbox;
    const std::string tmp = sandbox.tmp() + kSeparator;
    const std::string mark = platform::PrivateFolder::kInUseName;
    // Kept: a live one, however old its last change. (Made first: making
    // one removes the abandoned folders already there.)
    const platform::PrivateFolder live;
    testfiles::writeFile(live.filePath("tmp.gps"), Bytes{'l'});
    testfiles::makeOlder(live.path(), kOld);
    // Gone: killed before its mark was made, or after (the mark held by no
    // one: on Windows only a power cut leaves one).
    leaveFolder(tmp + "vora_gui-dead01", {"tmp.tm", "tmp.gps"});
    leaveFolder(tmp + "vora_gui-dead02", {mark, "tmp.gps"});
    // Kept: just made and not yet marked; other names; a file of our naming.
    fs::create_directory(tmp + "vora_gui-young1");
    testfiles::writeFile(tmp + "vora_gui-young1" + kSeparator + "tmp.gps", Bytes{'x'});
    for (const char *other : {"vora_gui-abcde", "vora_gui-abcdefg", "vora_gui_abcdef", "vora_gui-ab.def",
                              "other-abcdef", "vora_gui-abcdef.d"})
        leaveFolder(tmp + other, {"tmp.gps"});
    testfiles::writeFile(tmp + "vora_gui-file01", Bytes{'f'});
    testfiles::makeOlder(tmp + "vora_gui-file01", kOld);
    // Stays, and is said: a folder inside is never removed.
    leaveFolder(tmp + "vora_gui-inner1", {"tmp.gps"});
    fs::create_directory(tmp + "vora_gui-inner1" + kSeparator + "inner");
    testfiles::makeOlder(tmp + "vora_gui-inner1", kOld);

    const std::vector<std::string> stays = platform::PrivateFolder::removeAbandoned();
    ASSERT_EQ(stays.size(), 2u) << testing::PrintToString(stays);
    EXPECT_EQ(stays[0].rfind(tmp + "vora_gui-inner1" + kSeparator + "inner: ", 0), 0u) << stays[0];
    EXPECT_EQ(stays[1].rfind(tmp + "vora_gui-inner1: ", 0), 0u) << stays[1];

    std::vector<std::string> kept = {"other-abcdef",     "vora_gui-ab.def", "vora_gui-abcde", "vora_gui-abcdef.d",
                                     "vora_gui-abcdefg", "vora_gui-file01", "vora_gui-inner1", "vora_gui-young1",
                                     "vora_gui_abcdef",  fs::path(live.path()).filename().string()};
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(testfiles::Sandbox::entries(sandbox.tmp()), kept);
    EXPECT_EQ(testfiles::Sandbox::entries(live.path()), (std::vector<std::string>{mark, "tmp.gps"}));
    EXPECT_EQ(testfiles::Sandbox::entries(tmp + "vora_gui-inner1"), std::vector<std::string>{"inner"});
    EXPECT_EQ(testfiles::Sandbox::entries(tmp + "vora_gui-young1"), std::vector<std::string>{"tmp.gps"});
}

TEST(AbandonedStaging, TheNextStagingRemovesThem)
{
    testfiles::Sandbox sandbox;
    leaveFolder(sandbox.tmp() + kSeparator + "vora_gui-dead01", {"tmp.gps"});
    const std::unique_ptr<StagedPayload> staged = StagePayload();
    EXPECT_EQ(testfiles::Sandbox::entries(sandbox.tmp()),
              std::vector<std::string>{fs::path(staged->folder()).filename().string()});
}

// Conversions starting at the same moment, each removing abandoned folders
// as it makes its own: none loses the folder it is using, and none is left.
// Each folder is made older than the age that protects a young one as soon
// as it holds its file, so that only its in-use mark keeps it from the
// others' removals and from one more of its own conversion.
TEST(AbandonedStaging, FoldersMadeAtOnceNeverRemoveEachOther)
{
    testfiles::Sandbox sandbox;
    leaveFolder(sandbox.tmp() + kSeparator + "vora_gui-dead01", {"tmp.gps"});
    std::atomic<int> lost{0};
    std::vector<std::thread> conversions;
    for (int i = 0; i < 4; ++i)
        conversions.emplace_back([&] {
            for (int round = 0; round < 50; ++round) {
                const platform::PrivateFolder folder;
                try {
                    testfiles::writeFile(folder.filePath("tmp.gps"), Bytes{'p'});
                    testfiles::makeOlder(folder.path(), kOld);
                    platform::PrivateFolder::removeAbandoned();
                    if (testfiles::readFile(folder.filePath("tmp.gps")) != Bytes{'p'})
                        ++lost;
                } catch (const std::exception &) {
                    ++lost;
                }
            }
        });
    for (std::thread &conversion : conversions)
        conversion.join();
    EXPECT_EQ(lost, 0);
    EXPECT_TRUE(testfiles::Sandbox::entries(sandbox.tmp()).empty());
}
