#include "MemoryAdvice.h"

#include <cstdint>

#include <sys/mman.h>
#include <unistd.h>

namespace platform {

void adviseReadLater(const void *data, std::size_t size)
{
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto begin = (reinterpret_cast<std::uintptr_t>(data) + page - 1) / page * page;
    const auto end = (reinterpret_cast<std::uintptr_t>(data) + size) / page * page;
    if (end <= begin)
        return;
    auto *const first = reinterpret_cast<void *>(begin);
    // Sequential: the pages get a mapping of their own, which a fault in the
    // pages around them does not fill, and are read ahead when staged. The
    // image is mapped privately and never written, so dropping the pages
    // loses nothing: they are mapped again from the file when read.
    if (madvise(first, end - begin, MADV_SEQUENTIAL) == 0)
        madvise(first, end - begin, MADV_DONTNEED);
}

} // namespace platform
