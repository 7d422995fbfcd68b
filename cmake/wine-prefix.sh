#!/bin/sh
# Prepares a Wine prefix for unattended runs: wine-prefix.sh PREFIX
# Does nothing when the prefix is ready already; safe to call from parallel tests.
set -eu
prefix=$1

# Windows draws the caption buttons with glyphs of its Marlett font. Debian's 32-bit Wine
# does not find the fonts it ships itself, and without a window manager the buttons then
# show the glyphs' letters ("0 1 r"): the prefix gets Wine's own copy.
caption_font() {
  fonts="$prefix/drive_c/windows/Fonts"
  [ -f "$fonts/marlett.ttf" ] && return 0
  for shipped in /usr/share/wine/fonts /usr/local/share/wine/fonts /opt/wine*/share/wine/fonts; do
    if [ -f "$shipped/marlett.ttf" ]; then
      mkdir -p "$fonts"
      cp "$shipped/marlett.ttf" "$fonts/"
      return 0
    fi
  done
}

if [ -f "$prefix/.chromabind-ready" ]; then
  caption_font
  exit 0
fi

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
caption_font
touch "$prefix/.chromabind-ready"
