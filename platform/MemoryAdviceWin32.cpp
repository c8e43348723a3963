#include "MemoryAdvice.h"

#include <windows.h>

namespace platform {

// The range's pages that are in the working set are taken out of it:
// VirtualUnlock on pages that were never locked does only that, and reports
// ERROR_NOT_LOCKED, which is expected here. Windows has no advice that keeps
// reads of the pages around them from bringing them in again.
void adviseReadLater(const void *data, std::size_t size)
{
    if (size != 0)
        ::VirtualUnlock(const_cast<void *>(data), size);
}

} // namespace platform
