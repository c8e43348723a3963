// Staging the payload: "tmp.gps" in a private folder of its own, never in the
// working directory, and nothing left behind.

#include "conversion/PayloadStaging.h"
#include "platform/ResourceStream.h"
#include "platform/StreamError.h"
#include "PayloadResource.h"
#include "Sandbox.h"
#include "SystemTexts.h"

#include <gtest/gtest.h>

#include <filesystem>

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
            EXPECT_EQ(testfiles::Sandbox::entries(folder), std::vector<std::string>{"tmp.gps"});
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
