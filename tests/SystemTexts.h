#pragma once

// The system's reasons in the error texts that the tests provoke: the C
// library's wording on Linux; on Windows the system's own (FormatMessageW),
// which Wine words differently from Windows ("File not found." where Windows
// says "The system cannot find the file specified."), so it is asked for.

#include <string>

#ifdef _WIN32
#include "platform/StreamError.h"
#include <windows.h>
#endif

namespace testfiles::reason {

#ifdef _WIN32
inline const std::string kNoSuchFile = platform::systemReason(ERROR_FILE_NOT_FOUND);
// A folder on the way to the file is missing or is a file.
inline const std::string kNoSuchFolder = platform::systemReason(ERROR_PATH_NOT_FOUND);
inline const std::string kNotAFolder = kNoSuchFolder;
inline const std::string kIsAFolder = "It is a folder";
inline const std::string kInUse = platform::systemReason(ERROR_SHARING_VIOLATION);
#else
inline const std::string kNoSuchFile = "No such file or directory";
inline const std::string kNoSuchFolder = kNoSuchFile;
inline const std::string kNotAFolder = "Not a directory";
inline const std::string kIsAFolder = "Is a directory";
#endif

} // namespace testfiles::reason
