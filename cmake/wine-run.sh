#!/bin/sh
# Runs a program of the cross build under Wine: wine-run.sh PROGRAM [ARGUMENTS...]
# The prefix is $WINEPREFIX, or one per user in the temporary folder; it is prepared
# on first use. Without a display the program gets an Xvfb of its own.
set -eu
here=$(dirname "$0")
: "${WINEPREFIX:=${TMPDIR:-/tmp}/chromabind-wine-$(id -u)}"
export WINEPREFIX WINEARCH=win32
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
"$here/wine-prefix.sh" "$WINEPREFIX"
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" wine "$@"
fi
exec wine "$@"
