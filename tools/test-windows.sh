#!/usr/bin/env bash
# Cross-builds the Windows plug-in, host and tests, then runs the tests under Wine in
# one headless X server.
#   tools/test-windows.sh [BUILD_DIR] [-- CTEST_ARGUMENTS...]
# BUILD_DIR defaults to build/windows in the source tree. Installs the cross compiler, Wine,
# Xvfb and the tools that drive the host from outside first when they are missing
# (tools/install-deps windows drive).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/windows"
if [ $# -gt 0 ] && [ "$1" != -- ]; then
  build=$(realpath -m "$1")
  shift
fi
[ "${1:-}" = -- ] && shift

"$root/tools/install-deps" windows drive

cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" \
  ${CHROMABIND_WERROR:+-DCHROMABIND_WERROR=$CHROMABIND_WERROR}
cmake --build "$build" -j "$(nproc)"

export WINEPREFIX="$build/wine-prefix"
"$root/cmake/wine-prefix.sh" "$WINEPREFIX"

# Inside the X server: one persistent Wine server for the whole run, so that no test
# waits for services that an earlier one started; ended however ctest ends.
session='
  export WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  wineserver -p </dev/null >/dev/null 2>&1
  wine wineboot </dev/null >/dev/null 2>&1
  trap "wineserver -k >/dev/null 2>&1 || true" EXIT
  ctest --test-dir "$1" --output-on-failure --timeout 120 "${@:2}"
'
timeout 1800 xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" \
  bash -c "$session" session "$build" "$@"
