#!/usr/bin/env bash
# The plug-in zip holds, in one folder, the plug-in, the host core library it imports,
# the README and the licence, and nothing else; the README tells the version.
#   PluginZipTest.sh ZIP FOLDER VERSION PLUGIN HOST_CORE
set -uo pipefail
zip=$1 top=$2 version=$3 plugin=$4 hostcore=$5
. "$(dirname "$0")/Checks.sh"

[ -f "$zip" ] || { echo "FAIL: no $zip" >&2; exit 1; }
listing=$(cmake -E tar tf "$zip" | grep -v '/$' | sort)
expected=$(printf '%s\n' "$top/Chromabind.dlu" "$top/HostCore.dll" "$top/LICENSE.txt" \
                         "$top/README.txt" | sort)
[ "$listing" = "$expected" ] || fail "the zip holds:"$'\n'"$listing"$'\n'"expected:"$'\n'"$expected"

cd "$folder" && cmake -E tar xf "$zip" || { echo "FAIL: cannot unpack $zip" >&2; exit 1; }
# A zip left from an earlier build would pass every other check.
cmp -s "$top/Chromabind.dlu" "$plugin" || fail "Chromabind.dlu is not the one just built"
cmp -s "$top/HostCore.dll" "$hostcore" || fail "HostCore.dll is not the one just built"
readme=$top/README.txt
grep -q "^Chromabind $version " "$readme" || fail "README.txt does not name version $version"
for words in plugins "Properties, Details" VersionInfo.FileVersion HostCore.dll; do
    grep -qF "$words" "$readme" || fail "README.txt does not mention $words"
done
grep -q $'\r$' "$readme" || fail "README.txt has LF line ends, which old Notepads show as one line"

finish "plug-in zip: $(basename "$zip") holds $(wc -l <<<"$listing") files"
