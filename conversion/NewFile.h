#pragma once

#include <functional>
#include <string>

namespace conversion {

enum class ExistingFile {
    Refuse,  // a file (or anything else) already at the path is an error
    Replace, // a regular file already at the path is replaced as a whole
};

// Puts a new file at `path`, complete or not at all. `fill` writes the
// content to the file at the path it is given: an empty file created new
// under a temporary name in the same folder (".<name>.<random>.tmp"). That
// file is then synced, renamed to `path` in one step, and the folder synced.
// On any failure, whatever `fill` throws included, the temporary file is
// removed and the error thrown: nothing is left, and a file that was at
// `path` before is untouched. Errors are platform::StreamError or what
// `fill` throws; the texts name `path`.
void writeNewFile(const std::string &path, ExistingFile existing,
                  const std::function<void(const std::string &temporaryPath)> &fill);

} // namespace conversion
