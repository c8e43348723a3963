#include "ErrorWords.h"

#include "platform/Sentence.h"
#include "platform/StreamError.h"

namespace window {

namespace {

// Unicode's LEFT-TO-RIGHT EMBEDDING and POP DIRECTIONAL FORMATTING, in
// UTF-8. Not the newer isolates (U+2066...U+2069), which Windows draws only
// from Windows 10 on and Wine not at all: a missing glyph's box in the path.
constexpr std::string_view kLeftToRightEmbedding = "\xE2\x80\xAA";
constexpr std::string_view kPopFormatting = "\xE2\x80\xAC";

// The words of the window's text whose English words these are, in `language`.
std::string_view translatedWords(std::string_view english, const Language &language)
{
    for (const TextEntry &entry : kEnglishTexts)
        if (entry.text != Text::None && entry.words == english)
            return text(entry.text, language);
    return english;
}

} // namespace

std::string shownPath(const std::string &path, const Language &language)
{
    if (!language.rightToLeft)
        return path;
    std::string shown(kLeftToRightEmbedding);
    shown += path;
    shown += kPopFormatting;
    return shown;
}

std::string worded(const platform::Description &description, const Language &language)
{
    using platform::Blank;
    return platform::fillBlanks(
        translatedWords(description.words, language), description.blanks, [&](const Blank &blank) {
            std::string text;
            if (blank.kind == Blank::Kind::Words && blank.words)
                text = worded(*blank.words, language);
            else if (blank.kind == Blank::Kind::Path)
                text = shownPath(blank.text, language);
            else
                text = blank.text;
            return blank.sentence ? platform::asSentence(text) : text;
        });
}

std::string errorBoxText(std::string_view message)
{
    return platform::asSentence(message);
}

std::string errorBoxText(const std::exception &failure, const Language &language)
{
    return errorBoxText(worded(platform::describe(failure), language));
}

} // namespace window
