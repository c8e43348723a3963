#pragma once

#include <algorithm>

namespace cli {

// What vora_brand's exit status means, in the words of kExitCodes below;
// with several images, the worst wins.
enum class ExitCode {
    Done = 0,
    No = 1,
    Usage = 2,
    Failed = 3,
    MayBeDamaged = 4,
};

// The exit codes, as --help shows them; the manual page's EXIT STATUS
// (packaging/man/vora_brand.1) says the same for its readers.
inline constexpr char kExitCodes[] = R"(Exit codes:
  0  done (info, verify: every image recognized / holding the brand's block)
  1  no: an image not recognized or not matching, a block refused
  2  usage error
  3  failure; the image is unchanged
  4  failure that could not be undone; the image may be damaged, do not flash it
With several images each is reported and the worst code is returned.)";

inline ExitCode worse(ExitCode a, ExitCode b)
{
    return std::max(a, b);
}

} // namespace cli
