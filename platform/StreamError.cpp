/*
 * Builds the streams' failures as descriptions, English words plus named blanks, and wraps them in
 * StreamError, whose what() is that English text; describe turns any caught exception back into a
 * description.
 */
#include "StreamError.h"

namespace platform {

// what() is fixed here; the description sits behind a shared pointer, so copies of the exception
// share it rather than copy it.
StreamError::StreamError(Description description)
    : std::runtime_error(inEnglish(description)),
      description_(std::make_shared<const Description>(std::move(description)))
{
}

StreamError::StreamError(const std::string &text) : StreamError(Description{text, {}}) {}

Description describe(const std::exception &failure)
{
    // Only a StreamError has blanks to fill; any other exception becomes its what() as words with
    // none.
    if (const auto *described = dynamic_cast<const StreamError *>(&failure))
        return described->description();
    return {failure.what(), {}};
}

namespace {

Description fileFailure(std::string_view words, const std::string &path, Blank reason)
{
    // Renamed whatever the caller called it, so each file failure fills the {reason} of its words.
    reason.name = "reason";
    return {std::string(words), {pathBlank("path", path), std::move(reason)}};
}

} // namespace

Description cannotOpen(const std::string &path, int errorNumber)
{
    return fileFailure(kCannotOpenWords, path, textBlank("reason", systemReason(errorNumber)));
}

Description cannotOpen(const std::string &path, Description cause)
{
    return fileFailure(kCannotOpenWords, path, wordsBlank("reason", std::move(cause)));
}

Description cannotCreate(const std::string &path, int errorNumber)
{
    return fileFailure(kCannotCreateWords, path, textBlank("reason", systemReason(errorNumber)));
}

Description cannotCreate(const std::string &path, Description cause)
{
    return fileFailure(kCannotCreateWords, path, wordsBlank("reason", std::move(cause)));
}

Description cannotRemove(const std::string &path, int errorNumber)
{
    return fileFailure(kCannotRemoveWords, path, textBlank("reason", systemReason(errorNumber)));
}

Description streamReadError(int errorNumber)
{
    // Only the reason blank: these words name no file.
    return {std::string(kStreamReadErrorBecauseWords), {textBlank("reason", systemReason(errorNumber))}};
}

Description streamWriteError(int errorNumber)
{
    return {std::string(kStreamWriteErrorBecauseWords), {textBlank("reason", systemReason(errorNumber))}};
}

Description streamReadError() { return words(kStreamReadErrorWords); }
Description streamWriteError() { return words(kStreamWriteErrorWords); }

} // namespace platform
