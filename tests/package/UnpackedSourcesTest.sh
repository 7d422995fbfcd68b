#!/usr/bin/env bash
# Sources unpacked from an archive configure without git's help and name no commit,
# also when they were unpacked inside some other git repository.
#   UnpackedSourcesTest.sh SOURCE_DIR
set -uo pipefail
source=$(realpath "$1")
. "$(dirname "$0")/Checks.sh"

# Configures a copy of the sources in FOLDER and prints the commit it took.
configured_commit() {
    local copy=$1/chromabind
    mkdir -p "$copy"
    tar -C "$source" --exclude=./build --exclude=./.git -c . | tar -C "$copy" -x
    cmake -S "$copy" -B "$copy/build" >"$1/configure.log" 2>&1 ||
        { cat "$1/configure.log" >&2; echo "configure failed"; return; }
    sed -n 's/^#define CHROMABIND_COMMIT "\(.*\)"$/\1/p' "$copy/build/generated/version/Version.h"
}

mkdir "$folder/plain" "$folder/other-repository"
got=$(configured_commit "$folder/plain")
[ -z "$got" ] || fail "sources outside any checkout name commit \"$got\""

git -C "$folder/other-repository" init -q
git -C "$folder/other-repository" -c user.name=t -c user.email=t@example.org \
    commit -q --allow-empty -m other
got=$(configured_commit "$folder/other-repository")
[ -z "$got" ] || fail "sources inside another repository take its commit \"$got\""

finish "unpacked sources: no commit named"
