#!/usr/bin/env bash
# The Debian package of the command, made by cpack from the build tree, unpacked into
# a temporary root with dpkg -x: it holds the files where they belong, depends on the
# packages of every library the program links, and its program translates the
# example it ships as the build tree's program does.
#   DebPackageTest.sh BUILD_DIR CHROMABIND VERSION
set -uo pipefail
build=$(realpath "$1") chromabind=$(realpath "$2") version=$3
. "$(dirname "$0")/Checks.sh"

if ! cpack --config "$build/CPackConfig.cmake" -G DEB -B "$folder/cpack" >"$folder/cpack.log" 2>&1
then
    cat "$folder/cpack.log" >&2
    echo "FAIL: cpack could not make the package" >&2
    exit 1
fi
debs=("$folder"/cpack/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "FAIL: no single .deb: ${debs[*]}" >&2; exit 1; }
deb=${debs[0]}

[ "$(dpkg-deb -f "$deb" Package)" = chromabind ] || fail "package name $(dpkg-deb -f "$deb" Package)"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "package version $(dpkg-deb -f "$deb" Version)"

root=$folder/root
dpkg -x "$deb" "$root" || { echo "FAIL: dpkg -x" >&2; exit 1; }
for file in usr/bin/chromabind usr/share/man/man1/chromabind.1.gz \
            usr/share/bash-completion/completions/chromabind \
            usr/share/doc/chromabind/copyright usr/share/doc/chromabind/README.md \
            usr/share/doc/chromabind/examples/office.json \
            usr/share/doc/chromabind/examples/office.aci; do
    [ -f "$root/$file" ] || fail "the package has no /$file"
done
# Only the command's files: a library that installs itself must not come along.
unexpected=$(cd "$root" && find . -type f | grep -v -e '^\./usr/bin/chromabind$' \
    -e '^\./usr/share/man/man1/' -e '^\./usr/share/bash-completion/' \
    -e '^\./usr/share/doc/chromabind/')
[ -z "$unexpected" ] || fail "files the package should not hold:"$'\n'"$unexpected"

# The package holding FILE; with merged /usr a library has two paths, dpkg knows one.
owner_of() {
    local path found
    for path in "$1" "$(realpath "$1")" "/usr$1" "${1#/usr}"; do
        found=$(dpkg -S "$path" 2>/dev/null) && { cut -d: -f1 <<<"$found" | head -1; return; }
    done
}

# Each library the program links comes from a package the package depends on.
depends=$(dpkg-deb -f "$deb" Depends)
# "libc6 (>= 2.34), libgcc-s1 (>= 3.0)": the names, one a line.
depended=$(tr ',' '\n' <<<"$depends" | sed 's/(.*)//; s/ //g')
for library in $(readelf -d "$root/usr/bin/chromabind" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
    path=$(ldconfig -p | awk -v lib="$library" '$1 == lib && /x86-64/ { print $NF; exit }')
    owner=$(owner_of "$path")
    [ -n "$owner" ] && grep -qxF "$owner" <<<"$depended" ||
        fail "links $library (package ${owner:-unknown}) but depends only on: $depends"
done

MANWIDTH=80 man -l "$root/usr/share/man/man1/chromabind.1.gz" 2>/dev/null | grep -q "EXIT STATUS" ||
    fail "man cannot read the installed manual page"

installed=$root/usr/bin/chromabind
examples=$root/usr/share/doc/chromabind/examples
got=$("$installed" --version) || fail "--version exits with $?"
[[ $got == "chromabind $version"* ]] || fail "--version prints \"$got\""

"$installed" translate "$examples/office.json" "$examples/office.aci" --yes \
    --output "$folder/translated.json" </dev/null 2>"$folder/stderr" ||
    fail "translate exits with $?: $(cat "$folder/stderr")"
"$chromabind" translate "$examples/office.json" "$examples/office.aci" --yes \
    --output "$folder/expected.json" </dev/null 2>/dev/null
cmp -s "$folder/translated.json" "$folder/expected.json" ||
    fail "the installed program translates otherwise than the build tree's"
grep -q '"material": "Brick"' "$folder/translated.json" ||
    fail "the translated example has no Brick"

finish "package: $(basename "$deb"), Depends: $depends"
