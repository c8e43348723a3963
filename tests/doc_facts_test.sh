#!/usr/bin/env bash
# The table "Where each fact lives" of docs/DESIGN.md against the tree:
# every home it names is there (each path, and each name it gives in that
# path), and the facts below, each found by words that only its home (and
# the committed copies a test compares with it) may hold, have no second
# home in the code. Documents (*.md) and the tests, which state facts as
# expectations, are not searched.
#   doc_facts_test.sh SOURCE_DIR
set -euo pipefail
cd "$1"
status=0
fail() { echo "FAIL: $*"; status=1; }

table=$(sed -n '/^### Where each fact lives/,/^#/p' docs/DESIGN.md | grep '^| ' | tail -n +2)
[ -n "$table" ] || { echo "FAIL: no table of facts in docs/DESIGN.md"; exit 1; }
rows=0
while IFS= read -r row; do
    rows=$((rows + 1))
    home=$(cut -d'|' -f3 <<<"$row")
    # The row's paths: what is in backquotes and holds a slash, or names a
    # file at the top of the tree.
    mapfile -t paths < <(grep -o '`[^`]*`' <<<"$home" | tr -d '`' | while IFS= read -r token; do
        if [[ $token == */* ]] || [ -f "$token" ]; then echo "$token"; fi
    done)
    [ ${#paths[@]} -gt 0 ] || fail "a row names no file: $row"
    for path in "${paths[@]}"; do
        [ -e "$path" ] || fail "no $path, which docs/DESIGN.md gives as a home"
    done
    # The row's names (identifiers in backquotes) are found in its paths.
    while IFS= read -r name; do
        name=${name##*::}
        grep -rqF -- "$name" "${paths[@]}" 2>/dev/null ||
            fail "$name is in none of ${paths[*]}, where docs/DESIGN.md says it lives"
    done < <(grep -o '`[A-Za-z_][A-Za-z0-9_:]*`' <<<"$home" | tr -d '`')
done <<<"$table"
echo "ok: $rows rows of the table checked"

# fact @ words that give it @ the files that may hold them (extended
# regular expressions; the files' on the path)
while IFS='@' read -r fact words allowed; do
    [ -n "$fact" ] || continue
    # git grep: the files of the tree, not the build folders in it; 1 is "none".
    holders=$(git grep -lE -e "$words" -- . ':!*.md' ':!tests') || [ $? -eq 1 ] || { fail "git grep failed"; continue; }
    mapfile -t found < <(grep -vE "^($allowed)$" <<<"$holders" | grep . || true)
    if [ ${#found[@]} -gt 0 ]; then
        fail "$fact has a second home: ${found[*]} (words: $words)"
    else
        echo "ok: $fact has one home"
    fi
done <<'EOF'
the application id@io\.github\.vora_gui\.VoraGui@CMakeLists.txt
the title@"Vora_gui v2"@window/ApplicationTitle.h|packaging/man/vora_gui.1
the version@2\.0\.0\.0|vora_gui 2\.0@packaging/man/vora_(gui|brand).1|window/translations/(fr|ar).po
the icon sizes@16 32 48@resources/CMakeLists.txt
the search of the picture folder@pictures/window/\*@resources/CMakeLists.txt
the glyph's size@28, 24|28x24@window/WindowLayout.h
the brands' names@"(Samsat|DigiClass|Starnet)"@conversion/BrandCatalogue.h|window/translations/(fr|ar).po
the brand count@kBrandBlockCount = |std::array<Brand(Entry)?, 5>@conversion/FirmwareLayout.h
the change button's tool tip@ChangeButtonTip@window/WindowControls.h|window/WindowTexts.h|window/translations/(fr|ar).po
the controls, as members of a view@RadioButton2 = nullptr@
the Win32 API's settings@_WIN32_WINNT=@platform/CMakeLists.txt
EOF
exit $status
