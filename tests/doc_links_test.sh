#!/usr/bin/env bash
# Every link of the README and of docs/ leads somewhere: a file or folder of
# the source tree, and, after a #, a heading of that Markdown file (its
# anchor as GitHub makes it). Web addresses are not followed.
#   doc_links_test.sh SOURCE_DIR
set -euo pipefail
cd "$1"
status=0

# The anchors of a Markdown file's headings, one a line: lower case, with
# punctuation but hyphens and underscores dropped and spaces as hyphens.
anchors() {
    grep -E '^#{1,6} ' "$1" | sed -E 's/^#+ +//' | tr '[:upper:]' '[:lower:]' |
        sed -E 's/[^a-z0-9 _-]//g; s/ /-/g'
}

checked=0
for page in README.md docs/*.md; do
    folder=$(dirname "$page")
    # Each link target of the page: ](target) or ](target "title").
    while IFS= read -r target; do
        case $target in http://* | https://* | mailto:*) continue ;; esac
        path=${target%%#*}
        anchor=
        [[ $target == *'#'* ]] && anchor=${target#*#}
        file=$page
        [ -n "$path" ] && file=$folder/$path
        checked=$((checked + 1))
        if [ ! -e "$file" ]; then
            echo "FAIL: $page links to $target: no $file"
            status=1
        elif [ -n "$anchor" ] && ! anchors "$file" | grep -qxF -- "$anchor"; then
            echo "FAIL: $page links to $target: $file has no heading #$anchor"
            status=1
        fi
    done < <(grep -oE '\]\([^) ]+' "$page" | sed 's/^](//')
done
echo "$checked links checked"
[ "$checked" -gt 0 ] || { echo "FAIL: no link found"; status=1; }
exit $status
