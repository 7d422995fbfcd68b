#!/bin/sh
# Prepares a Wine prefix for unattended runs: wine-prefix.sh PREFIX
# Does nothing when the prefix is ready already; safe to call from parallel tests.
set -eu
prefix=$1
[ -f "$prefix/.chromabind-ready" ] && exit 0

mkdir -p "$prefix"
export WINEPREFIX="$prefix" WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
exec 9>"$prefix.lock"
flock 9
[ -f "$prefix/.chromabind-ready" ] && exit 0

# The prefix's own server, so that an outer persistent one (another prefix) is not used.
wineboot -i >/dev/null 2>&1
# Without a window manager every closed modal dialog would stall about two seconds.
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
# A crash prints a backtrace and ends the process instead of waiting for a click.
wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
wineserver -w
touch "$prefix/.chromabind-ready"
