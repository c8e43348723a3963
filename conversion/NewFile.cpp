#include "NewFile.h"

#include "platform/FileStream.h"
#include "platform/FileSystem.h"
#include "platform/StreamError.h"
#include "platform/Utf8Path.h"

#include <filesystem>
#include <random>

namespace conversion {

namespace fs = std::filesystem;
using platform::StreamError;

namespace {

// A name of 64 random bits beside the target; CreateNew fails rather than
// reuse one that is taken.
std::string temporaryName(const fs::path &target)
{
    std::random_device seed;
    const std::uint64_t value = (std::uint64_t{seed()} << 32) ^ seed();
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string suffix;
    for (int shift = 60; shift >= 0; shift -= 4)
        suffix += kDigits[(value >> shift) & 0xF];
    std::string name = ".";
    name += platform::utf8String(target.filename());
    name += '.';
    name += suffix;
    name += ".tmp";
    return platform::utf8String(target.parent_path() / platform::utf8Path(name));
}

std::string folderOf(const fs::path &target)
{
    return target.has_parent_path() ? platform::utf8String(target.parent_path()) : std::string(".");
}

// Removes what a failed write left at `path`, while that failure is being
// handled: the failure is the one to report, so a file that cannot be
// removed as well goes unreported.
void removeAfterFailure(const std::string &path)
{
    try {
        platform::removeFile(path);
    } catch (const StreamError &) {
    }
}

} // namespace

void writeNewFile(const std::string &path, ExistingFile existing,
                  const std::function<void(const std::string &temporaryPath)> &fill)
{
    const fs::path target = platform::utf8Path(path);
    // Told by the platform rather than by std::filesystem's status calls,
    // which would bring all of the library's file-system calls into the
    // programs.
    const platform::NameHolds holds = platform::whatNameHolds(path);
    const bool present = holds != platform::NameHolds::Nothing;
    if (present && existing == ExistingFile::Refuse)
        throw StreamError("Cannot create file \"" + path + "\". It exists already");
    if (holds == platform::NameHolds::Other)
        throw StreamError("Cannot create file \"" + path + "\". It is not a regular file");
    if (target.filename().empty())
        throw StreamError("Cannot create file \"" + path + "\". It names a folder");

    const std::string temporary = temporaryName(target);
    try {
        platform::FileStream(temporary, platform::OpenMode::CreateNew).close();
    } catch (const StreamError &failure) {
        // Told about the file the user named, not about our temporary one.
        std::string text = failure.what();
        if (const auto at = text.find(temporary); at != std::string::npos)
            text.replace(at, temporary.size(), path);
        throw StreamError(text);
    }
    try {
        fill(temporary);
        platform::FileStream written(temporary, platform::OpenMode::WriteExisting);
        written.sync();
        written.close();
        platform::renameFile(temporary, path, existing == ExistingFile::Replace);
    } catch (...) {
        removeAfterFailure(temporary);
        throw;
    }
    try {
        platform::syncFolder(folderOf(target));
    } catch (...) {
        // The new name may not survive a power cut; take back what is ours
        // alone. A replaced file is gone already, so the new one stays.
        if (!present)
            removeAfterFailure(path);
        throw;
    }
}

} // namespace conversion
