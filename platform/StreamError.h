#pragma once

#include "Description.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace platform {

// Every failure of a file or resource stream is thrown as one of these. It
// carries what failed, on which file, with which reason (description()), so
// that a window can word it in its user's language; what() is the same
// failure in English, the text vora_brand prints: "Cannot open file
// "<path>". <reason>", "Stream read error", ...
class StreamError : public std::runtime_error {
public:
    explicit StreamError(Description description);
    // A failure told in these English words alone, with no blanks.
    explicit StreamError(const std::string &text);

    const Description &description() const { return *description_; }

private:
    std::shared_ptr<const Description> description_;
};

// The description of any failure: a StreamError's own, else its what() as it
// stands.
Description describe(const std::exception &failure);

// The system's own wording of one of its error codes (errno on POSIX), in
// the user's language.
std::string systemReason(int errorNumber);

// The English words of the streams' failures, with their blanks: {path} a
// file's path, {reason} the system's reason or one of the causes below,
// {name} a resource's name.
inline constexpr std::string_view kCannotOpenWords = "Cannot open file \"{path}\". {reason}";
inline constexpr std::string_view kCannotCreateWords = "Cannot create file \"{path}\". {reason}";
inline constexpr std::string_view kCannotRemoveWords = "Cannot remove file \"{path}\". {reason}";
// Without a reason: a file or resource shorter than expected, a write that
// stored nothing without saying why.
inline constexpr std::string_view kStreamReadErrorWords = "Stream read error";
inline constexpr std::string_view kStreamWriteErrorWords = "Stream write error";
inline constexpr std::string_view kStreamReadErrorBecauseWords = "Stream read error. {reason}";
inline constexpr std::string_view kStreamWriteErrorBecauseWords = "Stream write error. {reason}";
inline constexpr std::string_view kResourceNotFoundWords = "Resource {name} not found";
// The causes of our own, where the system has no reason to give.
inline constexpr std::string_view kNotARegularFileWords = "It is not a regular file";
inline constexpr std::string_view kIsAFolderWords = "It is a folder";
inline constexpr std::string_view kIsADeviceOrPipeWords = "It is a device or a pipe, not a file";
inline constexpr std::string_view kIsALinkWords = "It is a link, and links are not followed";
// A web page's refusals to write the user's file (FileStreamBrowser.cpp),
// whole sentences that name the file ({path}).
inline constexpr std::string_view kWriteNotAllowedWords =
    "Cannot write to \"{path}\". The browser was not allowed to write to it. Nothing was written";
inline constexpr std::string_view kChangedSinceOpenedWords =
    "Cannot write to \"{path}\". It was changed since it was opened. Nothing was written; open the image again";

// Every one of them, for a program that words them in other languages.
inline constexpr std::string_view kStreamErrorWords[] = {
    kCannotOpenWords,        kCannotCreateWords,     kCannotRemoveWords,    kStreamReadErrorWords,
    kStreamWriteErrorWords,  kStreamReadErrorBecauseWords, kStreamWriteErrorBecauseWords, kResourceNotFoundWords,
    kNotARegularFileWords,   kIsAFolderWords,        kIsADeviceOrPipeWords, kIsALinkWords,
    kWriteNotAllowedWords,   kChangedSinceOpenedWords,
};

// The failures that the streams throw, each with the system's reason for
// `errorNumber`, or with a cause (a description of its own).
Description cannotOpen(const std::string &path, int errorNumber);
Description cannotOpen(const std::string &path, Description cause);
Description cannotCreate(const std::string &path, int errorNumber);
Description cannotCreate(const std::string &path, Description cause);
Description cannotRemove(const std::string &path, int errorNumber);
Description streamReadError(int errorNumber);
Description streamWriteError(int errorNumber);
Description streamReadError();
Description streamWriteError();

// Words with no blanks, as a description: one of the causes above.
inline Description words(std::string_view english) { return {std::string(english), {}}; }

} // namespace platform
