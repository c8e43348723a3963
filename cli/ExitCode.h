#pragma once

#include <algorithm>

namespace cli {

// What vora_brand's exit status means; with several images, the worst wins.
enum class ExitCode {
    Done = 0,         // done; for info and verify: every image recognized / matching
    No = 1,           // a "no": not recognized, not matching, a block refused
    Usage = 2,        // the command line is wrong
    Failed = 3,       // a failure; the image is unchanged
    MayBeDamaged = 4, // a failure that could not be undone: the image may be damaged
};

inline ExitCode worse(ExitCode a, ExitCode b)
{
    return std::max(a, b);
}

} // namespace cli
