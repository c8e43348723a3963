/*
 * Renders a Description in English by filling its blanks, recursing into nested descriptions and
 * ending a blank as a sentence where it is marked.
 */
#include "Description.h"

#include "Sentence.h"

namespace platform {

std::string inEnglish(const Description &description)
{
    return fillBlanks(description.words, description.blanks, [](const Blank &blank) {
        const std::string text = blank.kind == Blank::Kind::Words && blank.words ? inEnglish(*blank.words) : blank.text;
        return blank.sentence ? asSentence(text) : text;
    });
}

} // namespace platform
