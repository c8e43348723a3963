#include "FileStream.h"

#include <algorithm>

// What every system's file stream does the same way, on top of its reads
// and writes (FileStreamPosix.cpp, FileStreamWin32.cpp).
namespace platform {

void FileStream::copyFrom(FileStream &source, std::size_t count)
{
    unsigned char chunk[64 * 1024];
    while (count > 0) {
        const std::size_t n = std::min(count, sizeof chunk);
        source.read(chunk, n);
        write(chunk, n);
        count -= n;
    }
}

} // namespace platform
