#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

struct Description;

enum class OpenMode {
    ReadExisting,     // an existing file, for reading
    WriteExisting,    // an existing file, for reading and writing; never created, never truncated
    CreateOrTruncate, // a new file, or an existing one cut to zero length
    CreateNew,        // a new file for writing; fails when the name exists, even as a link
};

// Which file a stream has open, so that a path opened again can be checked
// to still name the same file: device and inode (on Windows the volume's
// serial number and the file index; in a web page, for the user's file, its
// time and length when the stream opened it, so that a file changed or
// replaced since reads as another file).
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t index = 0;
    bool operator==(const FileIdentity &) const = default;
};

// A file opened by path, with a current position, whose every failure is a
// StreamError carrying the texts the user sees. Only regular files are
// accepted: a folder, a FIFO or a device is refused at open, so that nothing
// ever blocks on a pipe or writes into a device.
//
// The path is used at open only (for the error texts) and is not kept, so
// that opening a file allocates nothing.
//
// Reads and writes move exactly the count asked for, or throw. Where the
// system gives a reason for a failure, the text carries it after the
// stream's own: "Stream write error. No space left on device". A read that
// finds the end of the file is plain "Stream read error". A stream that
// was written to must be closed with close(), which reports flush and close
// errors; the destructor only releases the descriptor (for the error paths).
class FileStream {
public:
    FileStream(const std::string &path, OpenMode mode);
    ~FileStream();
    FileStream(const FileStream &) = delete;
    FileStream &operator=(const FileStream &) = delete;

    // The file's length now, from the file system.
    std::uint64_t size() const;

    std::uint64_t position() const { return position_; }
    void seek(std::uint64_t position) { position_ = position; }

    // Reads exactly `count` bytes at the current position and advances it;
    // fewer bytes (end of file, a file that shrank) throw "Stream read error".
    void read(void *buffer, std::size_t count);

    // Writes exactly `count` bytes at the current position and advances it;
    // an error or a short write throws "Stream write error".
    void write(const void *buffer, std::size_t count);

    // Copies `count` bytes from `source`'s position to this stream's.
    void copyFrom(FileStream &source, std::size_t count);

    // Sets the file's length (used to undo a write that made the file grow).
    void truncate(std::uint64_t length);

    // Forces what was written to storage; a failure throws "Stream write error".
    void sync();

    // The identity of the open file.
    FileIdentity identity() const;

    // Takes an exclusive hold on the file that other streams asking for it
    // respect (an advisory lock on POSIX), kept until the stream is closed.
    // On Windows the hold is the share mode of the open itself: a stream
    // opened for writing lets others read but not write, so this returns
    // true at once there, and a second writer is refused when it opens.
    // A web page has no hold on a file at all: this returns true at once
    // (the page runs one call at a time), and another program may write the
    // user's file meanwhile; a stream opened to write it refuses a file whose
    // time or length changed since the page opened it (kChangedSinceOpenedWords).
    // Waits at most `wait` for another holder to let go; false when it still
    // holds the file then.
    bool lockExclusive(std::chrono::milliseconds wait);

    // Tells the system that its cached copy of these bytes is not needed any
    // more, so that the next read of them goes to storage where the system
    // allows it. Only a hint: it never fails. Windows has no such call for
    // part of a file, so there it does nothing.
    void dropCachedRange(std::uint64_t offset, std::uint64_t length);

    // Closes the file. After writing, a failure here means the data may not
    // have reached the file, so it throws "Stream write error".
    void close();

private:
    // A failed open of `path`: "Cannot create file" in a mode that creates
    // one, else "Cannot open file"; with the system's reason for an error
    // code, or a cause of our own.
    [[noreturn]] static void throwOpenFailure(const std::string &path, OpenMode mode, int errorCode);
    [[noreturn]] static void throwOpenFailure(const std::string &path, OpenMode mode, Description cause);
    // One system call's read or write of up to `count` bytes at `offset`:
    // how many it moved (0 at the end of the file), or a StreamError.
    std::size_t readAt(void *buffer, std::size_t count, std::uint64_t offset);
    std::size_t writeAt(const void *buffer, std::size_t count, std::uint64_t offset);

#ifdef _WIN32
    void *handle_ = nullptr; // a Win32 HANDLE
    bool exclusive_ = false; // opened with no other writer allowed
#else
    int fd_ = -1;
#endif
#ifdef __EMSCRIPTEN__
    int userFile_ = 0; // the page's stream on the file the user granted (FileStreamBrowser.cpp), or 0
    FileIdentity identity_;
#endif
    bool written_ = false;
    std::uint64_t position_ = 0;
};

} // namespace platform
