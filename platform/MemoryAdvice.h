#pragma once

#include <cstddef>

namespace platform {

// Bytes of the executable's image that are not read until later, then once
// and front to back (the brand payload, read only when staged). The system
// maps whole runs of cached file pages into the process when any page near
// them is read, so the payload would be resident from start-up on without
// ever being read. This takes its pages out of the process's resident memory
// and, where the system has the advice for it (POSIX), keeps reads of its
// neighbours from mapping them again; they are read from the executable when
// first used. Advice the system refuses changes nothing but memory use.
void adviseReadLater(const void *data, std::size_t size);

} // namespace platform
