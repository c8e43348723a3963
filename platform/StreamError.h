#pragma once

#include <stdexcept>
#include <string>

namespace platform {

// Every failure of a file or resource stream is thrown as one of these. The
// text is what the user reads in the error box, so it is worded for people:
// "Cannot open file "<path>". <reason>", "Stream read error", ...
class StreamError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The system's own wording of one of its error codes (errno on POSIX).
std::string systemReason(int errorNumber);

// The texts that the streams throw, each with the system's reason.
std::string cannotOpenText(const std::string &path, int errorNumber);
std::string cannotCreateText(const std::string &path, int errorNumber);
std::string cannotRemoveText(const std::string &path, int errorNumber);
std::string streamReadErrorText(int errorNumber);
std::string streamWriteErrorText(int errorNumber);
// Without a reason: a file or resource shorter than expected, a write that
// stored nothing without saying why.
inline constexpr const char *kStreamReadError = "Stream read error";
inline constexpr const char *kStreamWriteError = "Stream write error";

} // namespace platform
