# Sourced by the window tests that run in another language: the words of a
# window's text in a catalogue (window/translations/), as the program shows
# them.
#   catalogue_words CATALOGUE NAME     NAME: the text's name, its context there
catalogue_words() {
    awk -v context="msgctxt \"$2\"" '$0 == context {found = 1; next} found && /^msgstr "/ {print; found = 0}' "$1" |
        sed 's/^msgstr "//; s/"$//; s/\\"/"/g'
}
