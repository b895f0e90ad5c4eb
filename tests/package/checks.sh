# The comparison the package checks count, sourced by each of them.
passed=0 failed=0

check() { # name, expected, actual
    if [ "$2" = "$3" ]; then
        echo "PASS: $1"; passed=$((passed + 1))
    else
        echo "FAIL: $1"; diff <(printf '%s\n' "$2") <(printf '%s\n' "$3") | sed 's/^/  /'
        failed=$((failed + 1))
    fi
}
