#!/usr/bin/env bash
# check_windows_readme.sh README.txt README.md
# The Windows README.txt reads in every Notepad (UTF-8 with a byte-order mark, CR LF line
# ends, no Markdown code marks) and holds every section of README.md that it names in quotes.
set -uo pipefail
txt=$1 md=$2
status=0
fail() { echo "$txt: $*" >&2; status=1; }

[ "$(head -c 3 "$txt" | od -An -tx1 | tr -d ' ')" = efbbbf ] || fail "no UTF-8 byte-order mark"
iconv -f UTF-8 -t UTF-8 "$txt" >/dev/null 2>&1 || fail "not UTF-8"
bare=$(tr -d '\n' <"$txt" | tr -cd '\r' | wc -c)
[ "$bare" = "$(wc -l <"$txt")" ] && ! grep -q $'\r\r' "$txt" || fail "a line end that is not CR LF"
[ "$(tail -c 2 "$txt" | od -An -tx1 | tr -d ' ')" = 0d0a ] || fail "the last line has no CR LF"
! grep -q '`' "$txt" || fail "Markdown code marks"

# A heading of the text is a line underlined with "-" or "=".
headings=$(tr -d '\r' <"$txt" | sed 's/^\xef\xbb\xbf//' | awk 'prev != "" && /^[-=]+$/ {print prev} {prev = $0}')
# The text in one line, as a name in quotes may be broken across two.
joined=$(tr '\r\n' '  ' <"$txt" | tr -s ' ')
while IFS= read -r section; do
    if grep -qF "\"$section\"" <<<"$joined" && ! grep -qxF "$section" <<<"$headings"; then
        fail "names the section \"$section\", which it does not hold"
    fi
done < <(sed -n 's/^##* //p' "$md")
[ $status -eq 0 ] && echo "$txt: readable, holds the sections it names"
exit $status
