/*
 * Checks platform::FileStream against real files in a temporary folder that each test gets anew:
 * how each open mode treats a missing or existing file, that a read or copy past the end fails
 * whole with a StreamError, that identity tells two files at one path apart, and that an exclusive
 * hold admits one holder at a time. Errors are compared by their full message, the open or create
 * wording plus the system reason from testfiles::reason.
 */
#include "platform/FileStream.h"
#include "platform/StreamError.h"
#include "Sandbox.h"
#include "SystemTexts.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>

using platform::FileStream;
using platform::OpenMode;
using testfiles::Bytes;

namespace {

class FileStreamTest : public ::testing::Test {
protected:
    std::string path(const std::string &name) const { return folder.path(name); }
    testfiles::TempFolder folder;
};

// Every failure of a stream is a StreamError.
const auto errorOf = [](auto &&action) { return testfiles::errorOf<platform::StreamError>(action); };

} // namespace

TEST_F(FileStreamTest, WriteExistingNeitherCreatesNorTruncates)
{
    const std::string missing = path("missing.bin");
    // WriteExisting on a missing path must fail and, as the next check shows, leave no file
    // behind.
    EXPECT_EQ(errorOf([&] { FileStream f(missing, OpenMode::WriteExisting); }),
              "Cannot open file \"" + missing + "\". " + testfiles::reason::noSuchFile());
    EXPECT_FALSE(std::filesystem::exists(missing));

    const std::string file = path("ten.bin");
    testfiles::writeFile(file, Bytes{0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    FileStream stream(file, OpenMode::WriteExisting);
    // Seeking to 2 and writing 3 bytes overwrites bytes 2 to 4, so the position ends at 2 + 3 = 5
    // and the length stays 10.
    stream.seek(2);
    const std::uint8_t three[] = {0xA, 0xB, 0xC};
    stream.write(three, sizeof three);
    EXPECT_EQ(stream.position(), 5u);
    stream.close();
    EXPECT_EQ(testfiles::readFile(file), (Bytes{0, 1, 0xA, 0xB, 0xC, 5, 6, 7, 8, 9}));
}

TEST_F(FileStreamTest, CreateTruncatesAndNeedsItsFolder)
{
    const std::string file = path("old.bin");
    testfiles::writeFile(file, Bytes(100, 7));
    // A stream opened with CreateOrTruncate and closed at once turns the 100 bytes into an empty
    // file.
    FileStream(file, OpenMode::CreateOrTruncate).close();
    EXPECT_TRUE(testfiles::readFile(file).empty());

    // The parent folder "no" does not exist, and CreateOrTruncate does not make it.
    const std::string noFolder = path("no/such.bin");
    EXPECT_EQ(errorOf([&] { FileStream f(noFolder, OpenMode::CreateOrTruncate); }),
              "Cannot create file \"" + noFolder + "\". " + testfiles::reason::noSuchFolder());
}

TEST_F(FileStreamTest, ShortReadsAndCopiesFail)
{
    const std::string file = path("five.bin");
    testfiles::writeFile(file, Bytes{1, 2, 3, 4, 5});
    FileStream stream(file, OpenMode::ReadExisting);
    EXPECT_EQ(stream.size(), 5u);
    std::uint8_t buffer[8];
    stream.seek(3);
    // From offset 3 of a 5-byte file only 2 of the 3 bytes remain, so the read fails; from offset
    // 1, 4 bytes fit exactly.
    EXPECT_EQ(errorOf([&] { stream.read(buffer, 3); }), "Stream read error");
    stream.seek(1);
    stream.read(buffer, 4);
    EXPECT_EQ(Bytes(buffer, buffer + 4), (Bytes{2, 3, 4, 5}));

    FileStream copy(path("copy.bin"), OpenMode::CreateOrTruncate);
    stream.seek(0);
    // Asking for 6 bytes from a 5-byte source fails with the same read error.
    EXPECT_EQ(errorOf([&] { copy.copyFrom(stream, 6); }), "Stream read error");
}

TEST_F(FileStreamTest, IdentityTellsWhetherAPathStillNamesTheSameFile)
{
    const std::string file = path("image.bin"), other = path("other.bin");
    testfiles::writeFile(file, Bytes(10, 1));
    testfiles::writeFile(other, Bytes(10, 1));
    const platform::FileIdentity first = FileStream(file, OpenMode::ReadExisting).identity();
    // Opening the same path in another mode still gives an equal identity.
    EXPECT_EQ(FileStream(file, OpenMode::WriteExisting).identity(), first);
    EXPECT_NE(FileStream(other, OpenMode::ReadExisting).identity(), first);
    // Another file renamed over the path (closed first: Windows replaces no
    // open file): the path names another file now.
    std::filesystem::rename(other, file);
    EXPECT_NE(FileStream(file, OpenMode::ReadExisting).identity(), first);
}

TEST_F(FileStreamTest, OneExclusiveHoldAtATime)
{
    const std::string file = path("image.bin");
    testfiles::writeFile(file, Bytes(10, 1));
    auto holder = std::make_unique<FileStream>(file, OpenMode::WriteExisting);
    // A zero timeout tries the lock once without waiting.
    ASSERT_TRUE(holder->lockExclusive(std::chrono::milliseconds(0)));
#ifdef _WIN32
    // The hold is the writer's share mode: a second writer is refused when
    // it opens, readers are let in.
    EXPECT_EQ(errorOf([&] { FileStream second(file, OpenMode::WriteExisting); }),
              "Cannot open file \"" + file + "\". " + testfiles::reason::inUse());
    FileStream reader(file, OpenMode::ReadExisting);
    holder->close();
    FileStream second(file, OpenMode::WriteExisting);
#else
    // Here a second writer can open the file, and only lockExclusive shows the hold.
    FileStream second(file, OpenMode::WriteExisting);
    EXPECT_FALSE(second.lockExclusive(std::chrono::milliseconds(0))) << "two holders at once";
    holder->close();
#endif
    // Once the holder is closed, the second stream can take the hold on either platform.
    EXPECT_TRUE(second.lockExclusive(std::chrono::milliseconds(0))) << "the hold goes with the close";
}
