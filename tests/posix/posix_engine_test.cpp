// Engine cases that only POSIX systems can stage: a lowered file-size limit
// (RLIMIT_FSIZE), links refused by O_NOFOLLOW, a FIFO, folder modes, a file
// that cannot be removed (its folder read-only). The portable engine tests
// are in the folder above.

#include "conversion/BrandCatalogue.h"
#include "conversion/BrandConversion.h"
#include "conversion/FirmwareImage.h"
#include "conversion/PayloadStaging.h"
#include "platform/FileStream.h"
#include "platform/StreamError.h"
#include "FileSizeLimit.h"
#include "PayloadResource.h"
#include "Sandbox.h"
#include "TestFiles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

using namespace conversion;
using platform::FileStream;
using platform::OpenMode;
using testfiles::Bytes;
using testfiles::errorOf;
using ::testing::StrEq;
using ::testing::ThrowsMessage;

namespace {

// Makes a file impossible to remove while it lives, for whichever user runs
// the test: its folder is made read-only. Root, whom modes do not stop
// through CAP_DAC_OVERRIDE, has this thread give up that capability
// meanwhile (capabilities are a thread's own; it stays permitted, and comes
// back afterwards). `error` is what removing the file then fails with; empty
// `reason` when that worked.
struct UnremovableFile {
    explicit UnremovableFile(const std::string &folder) : folder(folder)
    {
        if (::syscall(SYS_capget, &header, saved) != 0) {
            reason = std::string("capget: ") + std::strerror(errno);
            return;
        }
        __user_cap_data_struct lowered[2] = {saved[0], saved[1]};
        lowered[CAP_TO_INDEX(CAP_DAC_OVERRIDE)].effective &= ~CAP_TO_MASK(CAP_DAC_OVERRIDE);
        if (::syscall(SYS_capset, &header, lowered) != 0) {
            reason = std::string("capset: ") + std::strerror(errno);
            return;
        }
        lowered_ = true;
        if (::chmod(folder.c_str(), 0500) != 0)
            reason = std::strerror(errno);
    }
    ~UnremovableFile()
    {
        ::chmod(folder.c_str(), 0700);
        if (lowered_)
            ::syscall(SYS_capset, &header, saved);
    }
    UnremovableFile(const UnremovableFile &) = delete;
    UnremovableFile &operator=(const UnremovableFile &) = delete;

    std::string folder;
    int error = EACCES;
    std::string reason;

private:
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved[2]{};
    bool lowered_ = false;
};

} // namespace

TEST(PosixFileStream, CreateNeverFollowsALink)
{
    testfiles::TempFolder folder;
    const std::string target = folder.path("target.bin"), link = folder.path("link.bin");
    testfiles::writeFile(target, Bytes{1, 2, 3});
    ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
    EXPECT_EQ(errorOf([&] { FileStream f(link, OpenMode::CreateOrTruncate); }),
              "Cannot create file \"" + link + "\". Too many levels of symbolic links");
    EXPECT_EQ(testfiles::readFile(target), (Bytes{1, 2, 3}));
}

TEST(PosixFileStream, AWriteCutShortIsAnError)
{
    testfiles::TempFolder folder;
    const std::string file = folder.path("limited.bin");
    testfiles::writeFile(file, Bytes(4096, 0));
    FileStream stream(file, OpenMode::WriteExisting);
    const Bytes data(2048, 0xEE);
    std::string error;
    {
        // The first 1,000 bytes go through, the rest is refused.
        testfiles::FileSizeLimit limit(3000);
        stream.seek(2000);
        error = errorOf([&] { stream.write(data.data(), data.size()); });
    }
    EXPECT_EQ(error, "Stream write error. File too large");
    EXPECT_EQ(testfiles::readFile(file).size(), 4096u);
}

TEST(PosixIdentification, AFifoIsRefusedAtOnce)
{
    // A FIFO with no writer would block a plain open; it is refused at once.
    testfiles::TempFolder folder;
    const std::string fifo = folder.path("fifo.bin");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    FirmwareImage image;
    EXPECT_EQ(errorOf([&] { image.load(fifo); }), "Cannot open file \"" + fifo + "\". It is not a regular file");
    EXPECT_EQ(image.length(), 0u);
}

TEST(PosixStaging, TheFolderIsTheOwnersAlone)
{
    testfiles::Sandbox sandbox;
    const std::unique_ptr<StagedPayload> staged = StagePayload();
    struct stat st {};
    ASSERT_EQ(::stat(staged->folder().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST(PosixConversion, AWriteCutShortPutsTheSlotBack)
{
    testfiles::Sandbox sandbox;
    const std::string image = sandbox.work() + "/image.bin";
    BrandBlockBuffer buffer{};
    // Limits inside the slot: the write gets part of the way and stops.
    for (const std::size_t length : {std::size_t{2'097'152}, std::size_t{1'245'206}}) {
        SCOPED_TRACE(length);
        const Bytes original = testfiles::recognizedImage(length, 7);
        testfiles::writeFile(image, original);
        const std::unique_ptr<StagedPayload> staged = StagePayload();
        std::string error;
        {
            testfiles::FileSizeLimit limit(kBrandSlotOffset + 30'000);
            error = errorOf([&] { WriteBrandBlock(*staged, brandEntry(Brand::Samsat).payloadOffset(), image, buffer); });
        }
        EXPECT_EQ(error, "Stream write error. File too large");
        EXPECT_TRUE(testfiles::readFile(image) == original) << "the image is byte-identical";
    }
}

// A staged file that cannot be removed afterwards is reported, and the report
// says that the block is in the image, as it is.
TEST(PosixConversion, StagedFileThatStaysIsReportedWithTheBlockWritten)
{
    testfiles::Sandbox sandbox;
    const std::string image = sandbox.work() + "/image.bin";
    BrandBlockBuffer buffer{};
    const Bytes original = testfiles::recognizedImage(2'097'152);
    testfiles::writeFile(image, original);
    const std::unique_ptr<StagedPayload> staged = StagePayload();
    const std::string gps = staged->payloadPath();
    {
        const UnremovableFile pinned(staged->folder());
        ASSERT_EQ(pinned.reason, "") << "cannot make a file unremovable here";
        EXPECT_THAT([&] { WriteBrandBlock(*staged, brandEntry(Brand::FTE).payloadOffset(), image, buffer); },
                    ThrowsMessage<StagedFileLeftBehind>(StrEq("The brand block was written into \"" + image +
                                                              "\". Cannot remove file \"" + gps + "\". " +
                                                              std::strerror(pinned.error))));
    }
    EXPECT_TRUE(testfiles::readFile(image) ==
                testfiles::convertedImage(original, testfiles::payloadBlock(brandEntry(Brand::FTE).payloadOffset())));
}
