# What every check script of this folder shares. Sourced.
#   fail MESSAGE    counts a failure and says what failed, on standard error
#   finish SUMMARY  exits 1 after any failure, else prints SUMMARY
# $folder is a scratch folder, removed however the script ends.
failures=0
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

finish() {
    [ "$failures" -eq 0 ] || exit 1
    echo "$*"
}
