// Writing a brand block into an image: the slot and nothing else, and a
// failed write never leaves the image changed.

#include "conversion/BrandCatalogue.h"
#include "conversion/BrandConversion.h"
#include "conversion/PayloadStaging.h"
#include "FileSizeLimit.h"
#include "PayloadResource.h"
#include "Sandbox.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

using namespace conversion;
using testfiles::Bytes;
using ::testing::StrEq;
using ::testing::ThrowsMessage;

namespace {

// Marks a file immutable while it lives: then not even root can remove it.
// Empty `reason` when that worked.
struct ImmutableFile {
    explicit ImmutableFile(const std::string &path) : fd(::open(path.c_str(), O_RDONLY))
    {
        int flags = 0;
        if (fd < 0 || ::ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0)
            reason = std::strerror(errno);
        else if (flags |= FS_IMMUTABLE_FL; ::ioctl(fd, FS_IOC_SETFLAGS, &flags) != 0)
            reason = std::strerror(errno);
        else
            set = true;
    }
    ~ImmutableFile()
    {
        int flags = 0;
        if (set && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags &= ~FS_IMMUTABLE_FL;
            ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
        }
        if (fd >= 0)
            ::close(fd);
    }
    int fd;
    bool set = false;
    std::string reason;
};

class Conversion : public ::testing::Test {
protected:
    std::string errorOfWrite(Brand brand, const std::string &image)
    {
        const std::unique_ptr<StagedPayload> staged = StagePayload();
        return testfiles::errorOf([&] { WriteBrandBlock(*staged, brandEntry(brand).payloadOffset(), image, buffer); });
    }

    testfiles::Sandbox sandbox;
    BrandBlockBuffer buffer{};
    std::string image = sandbox.work() + "/image.bin";
};

} // namespace

TEST_F(Conversion, EachBrandLandsInTheSlotAndNothingElseChanges)
{
    const Bytes original = testfiles::recognizedImage(2'097'152);
    for (const BrandEntry &entry : kBrandCatalogue) {
        SCOPED_TRACE(entry.selectorCaption);
        testfiles::writeFile(image, original);
        const std::unique_ptr<StagedPayload> staged = StagePayload();
        WriteBrandBlock(*staged, entry.payloadOffset(), image, buffer);
        EXPECT_EQ(testfiles::Sandbox::entries(staged->folder()).size(), 0) << "tmp.gps is deleted";

        const Bytes block = testfiles::payloadBlock(entry.payloadOffset());
        EXPECT_EQ(Bytes(buffer.begin(), buffer.end()), block);
        const Bytes after = testfiles::readFile(image);
        ASSERT_EQ(after.size(), original.size());
        EXPECT_TRUE(after == testfiles::convertedImage(original, block));
        // The 44 bytes that complete the 64 KiB region keep their values.
        EXPECT_TRUE(std::equal(after.begin() + 0x13FFD4, after.begin() + 0x140000, original.begin() + 0x13FFD4));
    }
}

TEST_F(Conversion, AShortRecognizedImageGrowsToTheSlotsEnd)
{
    const Bytes original = testfiles::recognizedImage(1'245'206);
    testfiles::writeFile(image, original);
    EXPECT_EQ(errorOfWrite(Brand::Starnet, image), "(no error)");
    const Bytes after = testfiles::readFile(image);
    EXPECT_EQ(after.size(), 1'310'676u);
    EXPECT_TRUE(after == testfiles::convertedImage(original, testfiles::payloadBlock(261'968)));
}

TEST_F(Conversion, AnImageThatIsGoneOrAFolderIsNeverCreated)
{
    EXPECT_EQ(errorOfWrite(Brand::FTE, image), "Cannot open file \"" + image + "\". No such file or directory");
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(image)));

    ASSERT_EQ(::mkdir(image.c_str(), 0755), 0);
    EXPECT_EQ(errorOfWrite(Brand::FTE, image), "Cannot open file \"" + image + "\". Is a directory");
    EXPECT_TRUE(testfiles::Sandbox::entries(image).isEmpty());
    EXPECT_TRUE(testfiles::Sandbox::entries(sandbox.tmp()).isEmpty());
}

TEST_F(Conversion, AWriteCutShortPutsTheSlotBack)
{
    // Limits inside the slot: the write gets part of the way and stops.
    for (const std::size_t length : {std::size_t{2'097'152}, std::size_t{1'245'206}}) {
        SCOPED_TRACE(length);
        const Bytes original = testfiles::recognizedImage(length, 7);
        testfiles::writeFile(image, original);
        const std::unique_ptr<StagedPayload> staged = StagePayload();
        {
            testfiles::FileSizeLimit limit(kBrandSlotOffset + 30'000);
            EXPECT_THAT([&] { WriteBrandBlock(*staged, brandEntry(Brand::Samsat).payloadOffset(), image, buffer); },
                        ThrowsMessage<platform::StreamError>(StrEq("Stream write error. File too large")));
        }
        EXPECT_TRUE(testfiles::readFile(image) == original) << "the image is byte-identical";
    }
}

// A staged file that cannot be removed afterwards is reported, and the report
// says that the block is in the image, as it is.
TEST_F(Conversion, StagedFileThatStaysIsReportedWithTheBlockWritten)
{
    const Bytes original = testfiles::recognizedImage(2'097'152);
    testfiles::writeFile(image, original);
    const std::unique_ptr<StagedPayload> staged = StagePayload();
    const std::string gps = staged->payloadPath();
    {
        const ImmutableFile pinned(gps);
        if (!pinned.set)
            GTEST_SKIP() << "cannot mark a file immutable here (" << pinned.reason << ")";
        EXPECT_THAT([&] { WriteBrandBlock(*staged, brandEntry(Brand::FTE).payloadOffset(), image, buffer); },
                    ThrowsMessage<StagedFileLeftBehind>(StrEq("The brand block was written into \"" + image +
                                                              "\". Cannot remove file \"" + gps +
                                                              "\". Operation not permitted")));
    }
    EXPECT_TRUE(testfiles::readFile(image) ==
                testfiles::convertedImage(original, testfiles::payloadBlock(brandEntry(Brand::FTE).payloadOffset())));
}
