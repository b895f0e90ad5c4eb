#!/usr/bin/env bash
# Renders the English and the Russian manual page as man and groff do, with every warning
# enabled, and checks that neither warns and that each shows its own sections.
# Usage: check_manuals.sh english-page russian-page
set -uo pipefail
# Where they are installed: man takes a page under man/ru/ for a Russian one (and then
# hyphenates none of its words, so every long one must have a place to break).
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/man/man1" "$scratch/man/ru/man1"
english=$scratch/man/man1/ter_pick.1 russian=$scratch/man/ru/man1/ter_pick.1
cp "$1" "$english" && cp "$2" "$russian" || exit 1

. "$(dirname "$(readlink -f "$0")")/checks.sh"

# The headings of a rendered page, in order: its unindented lines but the header and footer.
headings() { sed -n '2,$p' | grep -E '^[^[:space:]]' | sed '$d'; }

render() { # page: the text man shows on a UTF-8 terminal
    MANROFFSEQ= MANWIDTH=80 LC_ALL=C.UTF-8 man -E UTF-8 -l "$1" 2>/dev/null
}

for page in "$english" "$russian"; do
    name=${page#"$scratch/"}
    # man's own check, and groff's with all warnings (preconv reads the page's coding line).
    check "$name: man --warnings says nothing" "" \
        "$(MANROFFSEQ= MANWIDTH=80 LC_ALL=C.UTF-8 man --warnings=w -E UTF-8 -l "$page" 2>&1 >/dev/null)"
    check "$name: groff -ww says nothing" "" "$(groff -k -ww -z -man -Tutf8 "$page" 2>&1)"
    check "$name: declares its coding" '.\" -*- coding: UTF-8 -*-' "$(head -n 1 "$page")"
done

check "English sections" "\
NAME
SYNOPSIS
DESCRIPTION
OPTIONS
KEYS
EXIT STATUS
FILES
ENVIRONMENT
NOTES
EXAMPLES
SEE ALSO" "$(render "$english" | headings)"
check "Russian sections" "\
ИМЯ
СИНТАКСИС
ОПИСАНИЕ
ПАРАМЕТРЫ
КЛАВИШИ
КОД ВОЗВРАТА
ФАЙЛЫ
ОКРУЖЕНИЕ
ЗАМЕЧАНИЯ
ПРИМЕРЫ
СМОТРИТЕ ТАКЖЕ" "$(render "$russian" | headings)"

# The same options, keys, exit statuses and files in both: the tags of their tagged
# paragraphs (the bold ones, and the file names), in order.
tags() {
    grep -A1 -E '^\.TP' "$1" | grep -vE '^(\.TP|--)$' \
        | sed -nE 's/^\.(B|BI|BR) ([^ ]+).*/\2/p; s/^\.I ([^ ]*[./][^ ]*)$/\1/p'
}
check "the same tagged items in both pages" "$(tags "$english")" "$(tags "$russian")"

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
